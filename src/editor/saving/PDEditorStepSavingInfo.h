// The saving-info step: presents the name form over the game; confirming
// hands the names to the editor and moves on to the save, cancelling goes
// back to the action selection. The sharing-info step derives from it.
#pragma once

#include "editor/saving/PDEditorSaveLevelHDViewController.h"
#include "editor/steps/PDEditorStep.h"

class PDEditorStepSavingInfo : public PDEditorStep, public PDEditorSaveLevelHDViewControllerDelegate {
public:
    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;

    virtual void setupView();
    void canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController& form) override;
    void didFinishEnteringLevelName(const std::string& levelName, const std::string& authorName,
                                    PDEditorSaveLevelHDViewController& form) override;
    void nextButtonClicked() { postShowNextStep(); }
    void backButtonClicked() { postShowPreviousStep(); }

    const std::shared_ptr<PDEditorSaveLevelHDViewController>& saveUI() const { return m_saveUI; }
    std::string className() const override { return "PDEditorStepSavingInfo"; }

protected:
    void createFormView();

private:
    std::shared_ptr<PDEditorSaveLevelHDViewController> m_saveUI;
};
