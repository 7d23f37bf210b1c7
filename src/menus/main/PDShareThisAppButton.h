// The share-this-app button: waits below the bottom edge and rises into view.
#pragma once

#include "frame/ui/MenuButton.h"

class PDShareThisAppButton;
using PDShareThisAppButtonRef = std::shared_ptr<PDShareThisAppButton>;

// A new button stands outside the window until show() is called.
class PDShareThisAppButton final : public MenuButton {
public:
    static constexpr const char* kImage = "button_giftapp_new.png";
    static constexpr const char* kFont = "myriadpro_white_24.fnt";
    static constexpr const char* kTextKey = "levelpack_share_this_app";
    // Share of the button's width between its centre and the window's right edge. Below 0.5, a
    // little of the button runs past that edge: 10 points at a width of 200.
    static constexpr float kRightInset = 0.45f;
    static constexpr float kShowDelay = 0.6f, kShowSeconds = 1.0f, kShowEaseRate = 0.9f;

    static PDShareThisAppButtonRef buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;

    void show();
    // Does nothing, so a raised button stays where it is.
    void hide() {}

    std::string className() const override { return "PDShareThisAppButton"; }
};
