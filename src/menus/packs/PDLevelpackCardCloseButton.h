// The close button of a pack card.
#pragma once

#include "frame/ui/MenuButton.h"

// Create it through buttonWithTarget(): the inherited constructors alone add neither the highlight
// nor the answer to the back key.
class PDLevelpackCardCloseButton final : public MenuButton {
public:
    static constexpr const char* kFrame = "levelpack_card_button_close.png";
    static MenuButtonRef buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;
    std::string className() const override { return "PDLevelpackCardCloseButton"; }
};
