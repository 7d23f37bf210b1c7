// One own or downloaded level in the custom-level browser: a level button
// of the level grid's kind showing the level's picture, its completion mark
// per mode and its stars, time or score; read lazily like every browser
// thumbnail, with the same delete mode.
#pragma once

#include "editor/browsers/PDLoadLevelThumbnail.h"

class PDEditorCustomLevelThumbnail;
using PDEditorCustomLevelThumbnailRef = std::shared_ptr<PDEditorCustomLevelThumbnail>;

class PDEditorCustomLevelThumbnail final : public PDLoadLevelThumbnail {
public:
    static constexpr const char* kButtonPicture = "level_button";
    static constexpr float kDeleteButtonShare = 0.25f;
    static constexpr float kDeleteButtonScale = 0.75f;
    static constexpr float kInvisibleButtonShare = 0.6f;
    static constexpr float kLoadingScreenScale = 0.9f;
    static constexpr float kPictureShare = 0.9f;
    static constexpr int kButtonZ = -1;

    void initWithID(std::uint32_t id, const std::string& path) override;

    void callDelegatedClickMethod() override;
    void markAsCompletedInMode(int mode);
    void markAsCheated();
    void showStars(int stars);
    void setLevelTime(float seconds);
    void setScore(unsigned score);
    void toggleStats();

    // The button keeps its own picture whatever the theme.
    void addNewCardGraphics(const std::optional<std::string>& cardName) override;
    void changeLevelpackNameTo(const std::string& text) override;

    std::string className() const override { return "PDEditorCustomLevelThumbnail"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    void addLevelPicture(const engine::Image& picture, engine::Color3B colour) override;
};
