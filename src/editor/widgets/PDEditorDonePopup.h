// The processing popup with a tick instead of the spinner; it hides itself
// five times its show time after showing.
#pragma once

#include "editor/widgets/PDEditorProcessingPopup.h"

class PDEditorDonePopup;
using PDEditorDonePopupRef = std::shared_ptr<PDEditorDonePopup>;

class PDEditorDonePopup final : public PDEditorProcessingPopup {
public:
    static constexpr const char* kDoneFrame = "editor_processing_popup_done_icon.png";
    static constexpr int kDoneIconTag = 2;
    static constexpr float kStayShare = 5;
    static constexpr int kSelfHideActionTag = 7302;

    static PDEditorDonePopupRef donePopup();
    void initWithSpriteFrame(const std::string& frame) override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    std::string className() const override { return "PDEditorDonePopup"; }
};
