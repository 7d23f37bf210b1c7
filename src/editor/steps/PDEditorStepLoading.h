// The step shown while a saved level is reopened: a processing popup that
// stays long enough to be read, however fast the file was.
#pragma once

#include "editor/steps/PDEditorStep.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorProcessingPopup.h"

class PDEditorStepLoading final : public PDEditorStep {
public:
    static constexpr int kProcessingPopupTag = 104;
    static constexpr int kDonePopupTag = 105;
    static constexpr float kMinimumDisplaySeconds = 2.2f;

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void update(float dt) override;
    void onEnter() override;

    // More than the minimum time on screen since it was shown.
    bool displayed() const { return m_displayTime > kMinimumDisplaySeconds; }
    void showDonePopup();
    std::string className() const override { return "PDEditorStepLoading"; }

private:
    PDEditorProcessingPopupRef processingPopup() const
    {
        return getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag);
    }
    float m_displayTime = 0;
    bool m_countDisplayTime = false;
};
