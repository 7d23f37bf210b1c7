// The button to the publisher's page on the social network.
#pragma once

#include "frame/ui/MenuButton.h"

class FacebookButton final : public MenuButton {
public:
    static constexpr const char* kImage = "facebook_button.png";
    static constexpr uint8_t kHighlight = 100;
    static std::shared_ptr<FacebookButton> buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;
    std::string className() const override { return "FacebookButton"; }
};
