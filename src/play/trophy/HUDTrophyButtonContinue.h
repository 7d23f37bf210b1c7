// The continue body button: after a pack's last level, and in the trophy award.
#pragma once

#include "play/hud/NextLevelButton.h"

namespace play {

class HUDTrophyButtonContinue;
using HUDTrophyButtonContinueRef = std::shared_ptr<HUDTrophyButtonContinue>;

class HUDTrophyButtonContinue final : public NextLevelButton {
public:
    static HUDTrophyButtonContinueRef buttonWithTarget(Callback callback);
    using NextLevelButton::NextLevelButton;
    std::string className() const override { return "HUDTrophyButtonContinue"; }

protected:
    float hiddenY() const override { return -50; }
    void sendEvent() override {}
};

} // namespace play
