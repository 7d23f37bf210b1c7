// The eraser's undo button in the top-right corner: it slides in from the
// right once a stroke has ended and back out when used.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"

class PDEditorUndoButton;
using PDEditorUndoButtonRef = std::shared_ptr<PDEditorUndoButton>;

class PDEditorUndoButton final : public PDEditorMenuButton {
public:
    static constexpr const char* kFrame = "editor_undo_button.png";
    static constexpr float kHideEaseRate = 0.3f;

    // The label is a text, already localised.
    static PDEditorUndoButtonRef buttonWithLabel(const std::string& text, Callback callback);
    using PDEditorMenuButton::PDEditorMenuButton;

    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;
    void completeHidingAnimation() override;
    // Hides off to the right.
    void setVisiblePosition(engine::Vec2 position) override;
    std::string className() const override { return "PDEditorUndoButton"; }
};
