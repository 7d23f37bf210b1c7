// The cloud-settings button: waits one width outside the top-right corner
// and slides in.
#pragma once

#include "frame/ui/MenuButton.h"

// Needs setFinalPosition() before show(), since show() moves to the stored position.
class PDiCloudMenuButton final : public MenuButton {
public:
    static constexpr const char* kImage = "icloud_menu_button";
    static constexpr const char* kIcon = "icloud_menu_button_icon-on.png";
    // The button comes to rest 2.5 seconds after show(): two of waiting and half a second of
    // sliding.
    static constexpr float kShowDelay = 2.0f, kShowSeconds = 0.5f;

    static std::shared_ptr<PDiCloudMenuButton> buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;

    void setFinalPosition(engine::Vec2 p);
    engine::Vec2 finalPosition() const { return m_finalPosition; }
    void show();

    std::string className() const override { return "PDiCloudMenuButton"; }

private:
    // Where show() ends, in the parent's coordinates and relative to the button's anchor.
    engine::Vec2 m_finalPosition;
};
