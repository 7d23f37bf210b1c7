// A theme's card in the theme menu: the pack's thumbnail and name, with a
// mark on the theme the level has now. The current theme's card cannot be
// chosen again and shows no roll-over.
#pragma once

#include "menus/packs/PDLevelpackThumbnail.h"

class PDEditorThemeThumbnail;
using PDEditorThemeThumbnailRef = std::shared_ptr<PDEditorThemeThumbnail>;

class PDEditorThemeThumbnail : public PDLevelpackThumbnail {
public:
    static constexpr const char* kCurrentMarker = "editor_current_theme_icon.png";
    static constexpr int kCurrentMarkerTag = 391;
    static constexpr int kPictureTag = 202;
    static constexpr float kNameDropPixels = 18;
    static constexpr float kMarkerShare = 0.4f;
    // In the theme menu the white name stands over the dimmed editor, not on
    // an info panel: a black tag of its own keeps its thin strokes clear.
    static constexpr const char* kNamePlate = "editor_theme_name_plate.png";
    // How far the tag reaches past the letters on every side, in shares of
    // their height: clear of the ring of pixels a reader sees around them.
    static constexpr float kNamePlateMargin = 0.3f;

    static PDEditorThemeThumbnailRef levelpackThumbnailWithID(std::uint32_t id, const std::optional<std::string>& icon);
    void initWithID(std::uint32_t id, const std::optional<std::string>& andIconFilename) override;

    // The theme menu's name on its plate; on a phone as large as the icon's
    // width allows, never smaller than a pack card's.
    void setThemeName(const std::string& text);
    void markAsCurrent();
    void unmarkAsCurrent();
    bool isCurrent() const { return m_current; }
    engine::NodeRef getCurrentMarker() const { return getChildByTag(kCurrentMarkerTag); }
    // A picture laid over the icon, tinted (the level browsers' cards).
    void addThumbnail(const engine::TextureRef& image, engine::Color3B withColor);

    void invisibleButtonClicked() override;
    void invisibleButtonRollover() override;
    void invisibleButtonRollout() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;

    std::string className() const override { return "PDEditorThemeThumbnail"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void fadeParts(float duration, uint8_t opacity);
    bool m_current = false;
};
