// The pause menu's music switch: state 0 on, state 1 muted. It does nothing
// while another application's music plays, and shows the truth again when
// the application returns.
#pragma once

#include "engine/input/MenuItemToggle.h"

namespace play {

class IngameButtonMusicMute;
using IngameButtonMusicMuteRef = std::shared_ptr<IngameButtonMusicMute>;

class IngameButtonMusicMute final : public engine::MenuItemToggle {
public:
    static IngameButtonMusicMuteRef button();
    using engine::MenuItemToggle::MenuItemToggle;
    ~IngameButtonMusicMute() override;
    void updateState();
    void activate() override;
    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "IngameButtonMusicMute"; }
};

} // namespace play
