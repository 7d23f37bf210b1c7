// The desktop's Escape key: presses the back or menu button the player sees
// on top (a screen's back button, the HUD's menu button, the pause menu's
// continue, a card's close button), as a tap on it would.
#pragma once

namespace engine {
class Node;
}

class MenuButton;

class BackKey final {
public:
    BackKey() = delete;

    // The topmost button of the running scene that answers the key: shown,
    // enabled, in an enabled menu and inside the window. Null when none.
    static MenuButton* buttonIn(engine::Node& scene);
    // Presses it; false when there is none.
    static bool press();
};
