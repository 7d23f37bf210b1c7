// The body button that leads back to the level selection (or, after a pack's
// last level, the pack selection).
#pragma once

#include "play/hud/NextLevelButton.h"

namespace play {

class LevelSelectButton;
using LevelSelectButtonRef = std::shared_ptr<LevelSelectButton>;

class LevelSelectButton final : public NextLevelButton {
public:
    static LevelSelectButtonRef buttonWithTarget(Callback callback);
    using NextLevelButton::NextLevelButton;
    std::string className() const override { return "LevelSelectButton"; }

protected:
    float firstWobbleAngle() const override { return kWobbleAngle; }
    void sendEvent() override {}
};

} // namespace play
