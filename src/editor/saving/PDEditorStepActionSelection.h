// After a test play: save, share or go back to editing, as three big buttons.
#pragma once

#include "editor/steps/PDEditorStep.h"

class PDEditorStepActionSelection final : public PDEditorStep {
public:
    static constexpr int kMenuTag = 5;
    static constexpr int kSaveButtonTag = 1;
    static constexpr int kShareButtonTag = 2;
    static constexpr int kEditButtonTag = 3;
    // Where each button leads.
    static constexpr int kSavingInfoStep = 105;
    static constexpr int kSharingInfoStep = 106;
    static constexpr int kFilterAdjustingStep = 109;

    void init() override;
    void saveButtonClicked();
    void shareButtonClicked();
    void editButtonClicked();
    std::string className() const override { return "PDEditorStepActionSelection"; }
};
