// The level list of the two special packs: the player's own levels and the
// downloaded ones, forty a page (32 on phones), each with its completion
// mark and stars, time or score; a tap plays the level in the custom-level
// game. Pictures are read lazily and a long press deletes, as in the
// load-level browser it derives from. While the folder is not full, a
// button leads to the editor to make another level.
#pragma once

#include "editor/browsers/PDEditorCustomLevelThumbnail.h"
#include "editor/browsers/PDLoadLevel.h"

class PDEditorLevelSelection;
using PDEditorLevelSelectionRef = std::shared_ptr<PDEditorLevelSelection>;

class PDEditorLevelSelection final : public PDLoadLevel {
public:
    static constexpr int kCreateButtonTag = 703;
    static constexpr int kStatsToggleTag = 704;
    static constexpr int kTabletThumbnailsPerPage = 40, kPhoneThumbnailsPerPage = 32;
    static constexpr unsigned kColumns = 8, kTabletRows = 5, kPhoneRows = 4;
    // Grid distances in tablet pixels.
    static constexpr unsigned kVerticalSpace = 100, kHorizontalSpace = 100;
    static constexpr int kTabletVerticalShift = -14, kPhoneVerticalShift = 24;
    static constexpr const char* kCreateLabelKey = "editor_create_expanded";
    static constexpr const char* kModeBackground = "background_desk_architect";

    // p: the pack's 1-based catalogue position.
    static engine::SceneRef sceneWithLevelsPack(int p);
    static PDEditorLevelSelectionRef levelSelectionScreenWithLevelsPack(int p);
    void initWithLevelsPack(int p);
    // The pack being shown, kept for the whole run (the game-mode screen
    // and the game come back to it).
    static int levelsPackPosition();

    std::vector<std::string> getSavedLevelsFilesList() override;
    int getSavedLevelsNumberLimit() const;
    int getNumberOfThumbnailsPerPage() const override;
    PDLoadLevelThumbnailRef createThumbnailWithID(std::uint32_t index, const std::string& path) override;
    void createThumbnailsForSavedLevels() override;
    unsigned reorderThumbnails(const std::vector<PDLoadLevelThumbnailRef>& thumbnails, bool animated) override;
    engine::NodeRef createBackground() override;
    engine::Vec2 titleSpot() const override;

    void levelpackThumbnailWasClickedWithID(std::uint32_t id) override;
    void levelButtonClicked(int levelNumber);
    void thumbnailClicked(PDLoadLevelThumbnail&) override {}
    void toggleStats();
    void toggleGameMode() override;
    void backToMenuButtonClicked() override;
    void gotoEditor();
    void initializeDeletionSequence() override;
    void exitDeletionSequence() override;
    void updateStatsOnSync() override {}

    engine::NodeRef getCreateButton() const;
    std::vector<PDEditorCustomLevelThumbnailRef> getLevelThumbnails() const;

    void onEnter() override;
    std::string className() const override { return "PDEditorLevelSelection"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    void lastLevelDeleted() override { backToMenuButtonClicked(); }

private:
    progress::LevelPackRef pack() const;
    bool downloaded() const;
    // Where the create button stands now that the folder holds `levels`.
    void placeCreateButton(std::size_t levels);
    void logButton(const std::string& button);
};
