// The options screen's music switch: state 0 while the music plays, 1 while
// it is muted. It ignores presses while another application's music plays,
// and shows the truth again when the application returns.
#pragma once

#include "engine/input/MenuItemToggle.h"

class OptionsMusicMuteButton;
using OptionsMusicMuteButtonRef = std::shared_ptr<OptionsMusicMuteButton>;

class OptionsMusicMuteButton final : public engine::MenuItemToggle {
public:
    static constexpr const char* kOnKey = "options_button_music_on";
    static constexpr const char* kOffKey = "options_button_music_off";
    static constexpr const char* kResumeNotification = "resumeGame";

    // The callback runs after the switch has flipped. Hears "resumeGame" from now
    // until it leaves the stage.
    static OptionsMusicMuteButtonRef button(Callback callback);
    using engine::MenuItemToggle::MenuItemToggle;
    ~OptionsMusicMuteButton() override;

    void updateState();
    void activate() override;
    void onExit() override;
    std::string className() const override { return "OptionsMusicMuteButton"; }

private:
    void observeResume();
};
