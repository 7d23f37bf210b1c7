// The darkening behind the trophy ceremony: black over the whole window,
// fading to mostly opaque and back.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class TrophyBackgroundBlack;
using TrophyBackgroundBlackRef = std::shared_ptr<TrophyBackgroundBlack>;

class TrophyBackgroundBlack final : public engine::Sprite {
public:
    static constexpr uint8_t kShownOpacity = 200;
    static constexpr float kFadeTime = 1.0f;

    // Centred, stretched to twice the window, transparent.
    static TrophyBackgroundBlackRef background();
    TrophyBackgroundBlack() = default;

    void show(float delay);
    void hide(float delay);
    std::string className() const override { return "TrophyBackgroundBlack"; }
    // Its menu takes every touch while it shows: "modal", what it covers is inactive.
    void dumpState(nlohmann::json& state) const override;
};

} // namespace play
