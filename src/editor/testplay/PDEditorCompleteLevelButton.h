// The test play's auto-solve button: the hint button with a fixed label
// instead of a count of hints.
#pragma once

#include "play/hud/HintButton.h"

class PDEditorCompleteLevelButton final : public play::HintButton {
public:
    static constexpr const char* kLabelKey = "editor_autosolve_button";
    using play::HintButton::HintButton;
    void setHintsNumber(unsigned n) override;
    std::string className() const override { return "PDEditorCompleteLevelButton"; }
};
