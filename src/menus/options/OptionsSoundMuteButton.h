// The options screen's sound switch: state 0 while effects play, 1 while
// they are muted. The audio engine's flag is the truth it shows.
#pragma once

#include "engine/input/MenuItemToggle.h"

class OptionsSoundMuteButton;
using OptionsSoundMuteButtonRef = std::shared_ptr<OptionsSoundMuteButton>;

class OptionsSoundMuteButton final : public engine::MenuItemToggle {
public:
    static constexpr const char* kOnKey = "options_button_sound_on";
    static constexpr const char* kOffKey = "options_button_sound_off";

    // The callback runs after the switch has flipped.
    static OptionsSoundMuteButtonRef button(Callback callback);
    using engine::MenuItemToggle::MenuItemToggle;

    void updateState();
    std::string className() const override { return "OptionsSoundMuteButton"; }
};
