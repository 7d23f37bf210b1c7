// The pause menu's sound switch: state 0 on, state 1 muted.
#pragma once

#include "engine/input/MenuItemToggle.h"

namespace play {

class IngameButtonSoundMute;
using IngameButtonSoundMuteRef = std::shared_ptr<IngameButtonSoundMute>;

class IngameButtonSoundMute final : public engine::MenuItemToggle {
public:
    static IngameButtonSoundMuteRef button();
    using engine::MenuItemToggle::MenuItemToggle;
    void updateState();
    void activate() override;
    std::string className() const override { return "IngameButtonSoundMute"; }
};

} // namespace play
