// The next and back buttons of the editing steps: a label and an arrow on
// one picture; they slide up into place and drop away when hidden.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"

class PDEditorStepNavigationButton;
using PDEditorStepNavigationButtonRef = std::shared_ptr<PDEditorStepNavigationButton>;

class PDEditorStepNavigationButton final : public PDEditorMenuButton {
public:
    static constexpr const char* kFrame = "editor_step_navigation_button";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kNextKey = "editor_navigation_button_next";
    static constexpr const char* kBackKey = "editor_navigation_button_back";
    static constexpr const char* kRightArrow = "hud_button_arrow_right.png";
    static constexpr const char* kLeftArrow = "hud_button_arrow_left.png";

    // Without a label, the localised "next" or "back". Labels are texts, already localised.
    static PDEditorStepNavigationButtonRef nextStepButtonWithTarget(Callback callback, const std::string& label = {});
    static PDEditorStepNavigationButtonRef previousStepButtonWithTarget(Callback callback,
                                                                        const std::string& label = {});
    using PDEditorMenuButton::PDEditorMenuButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    bool isNextButton() const { return m_next; }
    std::string className() const override { return "PDEditorStepNavigationButton"; }

private:
    static PDEditorStepNavigationButtonRef make(Callback callback, const std::string& label, bool next);
    bool m_next = true;
};
