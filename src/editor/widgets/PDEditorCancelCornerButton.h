// The cancel button in the top-left corner of the editor's overlays; it
// slides in from the left after a short pause and back out to the left.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"

class PDEditorCancelCornerButton;
using PDEditorCancelCornerButtonRef = std::shared_ptr<PDEditorCancelCornerButton>;

class PDEditorCancelCornerButton final : public PDEditorMenuButton {
public:
    static constexpr const char* kFrame = "editor_cancel-button.png";
    static constexpr float kShowDelay = 0.5f;

    // The label is a text, already localised.
    static PDEditorCancelCornerButtonRef buttonWithLabel(const std::string& text, Callback callback);
    using PDEditorMenuButton::PDEditorMenuButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    // Hidden just off the left edge of where it shows.
    void setVisiblePosition(engine::Vec2 position) override;
    std::string className() const override { return "PDEditorCancelCornerButton"; }
};
