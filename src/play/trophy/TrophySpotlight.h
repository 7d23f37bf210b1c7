// The spotlight cone that lights the trophy from the bottom of the stage.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class TrophySpotlight;
using TrophySpotlightRef = std::shared_ptr<TrophySpotlight>;

class TrophySpotlight final : public engine::Sprite {
public:
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kFadeRate = 0.5f;

    // Standing on the bottom edge at the window centre, switched off.
    static TrophySpotlightRef spotlight();
    TrophySpotlight() = default;

    void show(float delay);
    void hide(float delay);
    std::string className() const override { return "TrophySpotlight"; }
};

} // namespace play
