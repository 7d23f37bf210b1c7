// The editor's "load level" screen: the player's own level files as pages
// of eight thumbnails. Only the shown page is read from disk, by at most
// three workers at once; turning the page cancels what is still being read.
// A tapped level opens in the editor; a long press enters delete mode.
// The custom-level browser derives from it.
#pragma once

#include "editor/browsers/PDEditorDoneButton.h"
#include "editor/browsers/PDLoadLevelThumbnail.h"
#include "menus/packs/PDLevelpackSelectionScene.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Workers;
}

class PDLoadLevel;
using PDLoadLevelRef = std::shared_ptr<PDLoadLevel>;

class PDLoadLevel : public PDLevelpackSelectionScene, public PDLoadLevelThumbnailDelegate {
public:
    static constexpr int kInstructionTag = 881;
    static constexpr int kDoneButtonTag = 882;
    static constexpr int kThumbnailsPerPage = 8;
    static constexpr std::size_t kMaxReads = 3;
    // Grid distances in tablet pixels.
    static constexpr unsigned kVerticalSpace = 190;
    static constexpr int kVerticalShift = 30;
    static constexpr std::uint8_t kInstructionOpacity = 128;
    // A phone shows the instruction at 12 points, one pixel a point on the
    // oldest: dimmed to half its strokes fall to about 2 : 1, so it stays whole.
    static constexpr std::uint8_t kPhoneInstructionOpacity = 255;
    static std::uint8_t instructionOpacity();
    static constexpr float kInstructionFadeSeconds = 1.0f;
    static constexpr float kDoneFadeSeconds = 0.5f;
    // A name takes at most this share of its column, leaving a gap to the next.
    static constexpr float kNameShareOfColumn = 0.95f;
    static constexpr const char* kBackground = "background_desk_wooden";
    static constexpr const char* kEditorBackground = "background_desk_architect";
    static constexpr const char* kTitleKey = "editor_load_level_title";
    static constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
    static constexpr const char* kInstructionKey = "editor_load_level_instruction";
    static constexpr const char* kInstructionFont = "myriadpro_white_24.fnt";
    // Under the grey title a paper plate, under the white instruction a dark one.
    static constexpr const char* kTitlePlateFrame = "editor_load_level_title_plate.png";
    // The big title needs less room; on a phone the back button stands close to its left.
    static constexpr LabelPlate::Margins kTitlePlateMargins{0.2f, 0.1f};
    // The instruction stands on the names' dark plate, with as much room.
    static constexpr const char* kInstructionPlateFrame = PDLoadLevelThumbnail::kNamePlateFrame;
    static constexpr LabelPlate::Margins kInstructionPlateMargins = PDLoadLevelThumbnail::kNamePlateMargins;

    static engine::SceneRef scene();
    static PDLoadLevelRef layer();

    PDLoadLevel();
    ~PDLoadLevel() override;

    void init() override;

    // Hooks of the pack screen.
    void loadRequiredTextureAtlases() override;
    engine::NodeRef createBackground() override;
    engine::LabelBMFontRef createTitle() override;
    void createCardsAndThumbnailsForLevelpacks(const progress::LevelPackList& packs) override;
    void updateNavigationButtonsAndPagesNavigator() override;
    void updateStatsOnSync() override {}
    void levelpackThumbnailWasClickedWithID(std::uint32_t) override {}
    void backToMenuButtonClicked() override;

    // Hooks of the browsers.
    virtual void createThumbnailsForSavedLevels();
    virtual std::vector<std::string> getSavedLevelsFilesList();
    virtual int getNumberOfThumbnailsPerPage() const { return kThumbnailsPerPage; }
    virtual PDLoadLevelThumbnailRef createThumbnailWithID(std::uint32_t index, const std::string& path);
    // Lays the thumbnails out and returns the number of pages.
    virtual unsigned reorderThumbnails(const std::vector<PDLoadLevelThumbnailRef>& thumbnails, bool animated);
    // Points between two columns of the grid.
    virtual float columnPitch() const;

    // Full paths of the ".pdlevel" files in documents/folder, oldest first
    // (equal dates by name); nothing without the folder.
    static std::vector<std::string> getSavedLevelsFilesListFromFolder(const std::string& folder);

    std::vector<PDLoadLevelThumbnailRef> getThumbnails() const;
    std::vector<PDLoadLevelThumbnailRef> getThumbnailsFromPage(int page) const;

    // Thumbnail delegate.
    void thumbnailClicked(PDLoadLevelThumbnail& thumbnail) override;
    void deleteThumbnail(PDLoadLevelThumbnail& thumbnail) override;
    void initializeDeletionSequence() override;
    void levelDataLoaded(PDLoadLevelThumbnail& thumbnail) override;
    virtual void exitDeletionSequence();

    // Lazy reading.
    void checkQueue();
    void loadDataForCurrentThumbnails();
    void unloadDataForPreviousThumbnails();

    const std::deque<PDLoadLevelThumbnailRef>& loadingQueue() const { return m_loadingQueue; }
    const std::vector<PDLoadLevelThumbnailRef>& loadingThumbnails() const { return m_loadingThumbnails; }
    bool inDeletionState() const { return m_inDeletionState; }
    // The most reads that were out at one time since the screen was made.
    std::size_t mostReadsAtOnce() const { return m_mostReads; }
    // Blocks until the reads taken so far have finished; their results wait
    // for the main queue (tests).
    void waitForReads();

    engine::NodeRef getInstruction() const { return getChildByTag(kInstructionTag); }
    PDEditorDoneButtonRef getDoneButton() const;

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "PDLoadLevel"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // Where the screen goes once its last level is deleted.
    virtual void lastLevelDeleted() { backToMenuButtonClicked(); }
    void routeTo(int target, const std::string& background, int packPosition = 0, int levelNumber = 0,
                 const std::optional<std::string>& levelPath = {}, int previousScene = 0);
    std::shared_ptr<PDLoadLevel> selfBrowser() { return std::static_pointer_cast<PDLoadLevel>(self()); }

private:
    void queueThumbnail(const PDLoadLevelThumbnailRef& thumbnail);
    void forgetThumbnail(const PDLoadLevelThumbnail& thumbnail);
    // The instruction and its plate, each to its own opacity.
    void fadeInstruction(std::uint8_t textOpacity, std::uint8_t plateOpacity);

    std::deque<PDLoadLevelThumbnailRef> m_loadingQueue;
    std::vector<PDLoadLevelThumbnailRef> m_loadingThumbnails;
    std::unique_ptr<platform::Workers> m_readers;
    std::size_t m_mostReads = 0;
    bool m_inDeletionState = false;
    bool m_leavingBrowser = false;
};
