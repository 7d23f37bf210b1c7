// A step whose own screen is not there yet: it only offers the next and back
// buttons, so the step machine can be walked through every step.
#pragma once

#include "editor/steps/PDEditorStep.h"

class PDEditorStepPlaceholder final : public PDEditorStep {
public:
    static constexpr int kMenuTag = 100;
    static constexpr int kNextTag = 103;
    static constexpr int kBackTag = 104;
    // Where the navigation buttons stand, as shares of the window.
    static constexpr float kNextX = 0.9f, kBackX = 0.1f, kButtonsY = 0.05f;

    void init() override;
    void nextButtonClicked() { postShowNextStep(); }
    void backButtonClicked() { postShowPreviousStep(); }
    std::string className() const override { return "PDEditorStepPlaceholder"; }
};
