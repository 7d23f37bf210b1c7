// The main menu's wobbling play button.
#pragma once

#include "frame/ui/MenuButton.h"

class PlayButton final : public MenuButton {
public:
    static constexpr const char* kImage = "menu_button_play.png";
    static constexpr const char* kFont = "myriadpro_bold_48.fnt";
    static constexpr const char* kTextKey = "main_menu_button_play";
    // Degrees to either side of upright, and seconds for each turn; the first turn starts upright,
    // so it covers half the arc of the later ones.
    static constexpr float kWobbleDegrees = 3, kWobbleSeconds = 1;

    static std::shared_ptr<PlayButton> buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;
    std::string className() const override { return "PlayButton"; }
};
