// The saving step: writes the level file on a worker of its own (the frame
// loop never waits for the pictures to be encoded), then shows done and
// moves on, or tells what went wrong.
#pragma once

#include "editor/level/PDLevelFile.h"
#include "editor/steps/PDEditorStep.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "platform/ui/AlertView.h"

#include <optional>
#include <string>

class PDEditorStepSaving final : public PDEditorStep, public platform::AlertViewDelegate {
public:
    static constexpr int kProcessingPopupTag = 104;
    static constexpr int kDonePopupTag = 105;
    // The next step follows this long after the done popup shows.
    static constexpr float kNextStepDelay = 3.0f;
    static constexpr int kNextStepActionTag = 1041;

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;

    // The writer's answers, on the main thread.
    void levelSavedWithID(int levelNumber);
    void showSavingError();
    void showSavingErrorForMaxLevels();
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    void showProcessingPopup(const std::string& text);
    void hideProcessingPopup();
    void showDonePopup(const std::string& text);
    void hideDonePopup();
    void nextButtonClicked() { postShowNextStep(); }
    void backButtonClicked() { postShowPreviousStep(); }

    // The player's level file of number N; none when the folder does not exist.
    static std::optional<std::string> getFullPathToLevelFileWithID(int levelNumber);
    static int getLevelIDFromFilename(const std::string& path) { return PDLevelFile::getLevelIDFromFilename(path); }

    bool isSaving() const { return m_saving; }
    std::string className() const override { return "PDEditorStepSaving"; }

private:
    void handleResult(int result);

    bool m_saving = false;
    // A result that comes back after the step was shown again is dropped.
    unsigned m_showing = 0;
};
