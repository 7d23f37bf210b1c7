// Dressing the level in a pack's look: the theme menu opens as the step
// shows; a chosen theme loads the pack's background while the photo is
// filtered again with the theme's negative-lines flag, and only when both
// are ready does the editor swap the background and rebuild the canvas.
#pragma once

#include "editor/lineart/PDImageFilters.h"
#include "editor/menus/PDEditorSetThemeMenu.h"
#include "editor/steps/PDEditorStep.h"
#include "frame/ui/Background.h"
#include "frame/ui/BackgroundDelegate.h"

class PDEditorProcessingPopup;

// One object receives the answers of the filter, the theme menu and the background loader. It
// hands itself to them as a shared pointer, so it has to be created through one.
class PDEditorStepThemeSelection final : public PDEditorStep,
                                         public PDImageFiltersTarget,
                                         public PDEditorSetThemeMenuDelegate,
                                         public BackgroundDelegate {
public:
    static constexpr int kMenuTag = 101;
    static constexpr int kThemeMenuTag = 102;
    // This button and the next button are children of the menu; the other tags here belong to
    // direct children of the step.
    static constexpr int kSetThemeTag = 103;
    static constexpr int kProcessingPopupTag = 104;
    static constexpr int kNextTag = 105;
    static constexpr float kControlsSeconds = 0.5f;
    // Shares of the window size: in a window 1000 wide, next stands at 900 and set-theme at 500.
    static constexpr float kButtonsY = 0.05f, kNextX = 0.9f, kSetThemeX = 0.5f;

    void init() override;
    float showWithDuration(float duration) override;
    void onExit() override;
    // Read in showWithDuration, so a change made while the step is on screen counts from the next
    // showing.
    void showSelectionScreenAtStart(bool show) { m_showMenuAtStart = show; }

    // Theme menu.
    int getThemeID() const override;
    void themeSelectedWithID(int themeID) override;
    void themeSelectionMenuDisplayed() override;
    void themeSelectionMenuRemoved() override;
    void setThemeMenuCancelButtonClicked();

    void backgroundFinishedAsyncLoading(Background* background) override;
    void imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result) override;
    void imageFilteringFailed(const PDImageFilterResult& result) override;
    void checkImageAndBackgroundProcessingStatus();
    void nextButtonClicked() { postShowNextStep(); }

    void showSelectionScreen();
    void hideSelectionScreen();
    void hideSelectionScreenInstanlty();
    void showNextButton();
    void hideNextButton();
    void showSetThemeButton();
    void hideSetThemeButton();
    void showProcessingPopup();
    // Also hides the next and set-theme buttons, so nothing else can be started from them
    // meanwhile.
    void showProcessingPopupWithText(const std::string& text);
    void hideProcessingPopup();
    engine::NodeRef getMenu() const { return getChildByTag(kMenuTag); }
    PDEditorSetThemeMenuRef getSelectionScreen() const { return getChildByTag<PDEditorSetThemeMenu>(kThemeMenuTag); }
    PDEditorMenuButtonRef getSetThemeButton() const;
    PDEditorMenuButtonRef getNextButton() const;
    // True from an accepted choice until both jobs have reported, or until filtering fails, which
    // ends the wait for both.
    bool isProcessing() const { return m_backgroundPending || m_filterPending; }
    bool themeChanged() const { return m_themeChanged; }

    std::string className() const override { return "PDEditorStepThemeSelection"; }
    void dumpState(nlohmann::json& state) const override;

private:
    std::shared_ptr<PDEditorStepThemeSelection> self();

    // The chosen pack's colour and line flag are kept here because the delegate gets them only
    // when both jobs are done.
    engine::Color3B m_newLevelColor{255, 255, 255};
    bool m_useInvertedLinesColor = false;
    // Holding it keeps the background alive while it loads, and its address tells which callback
    // counts.
    BackgroundRef m_pendingBackground;  // loading; becomes the loaded one
    BackgroundRef m_loadedBackground;
    EditorImageRef m_filteredImage;
    // The flags say that a job is still running, while the pointers above say that its result is
    // ready to use.
    bool m_backgroundPending = false;
    bool m_filterPending = false;
    bool m_showMenuAtStart = true;
    // Covers the time since the step was last shown, and stays true even if filtering fails.
    bool m_themeChanged = false;
};
