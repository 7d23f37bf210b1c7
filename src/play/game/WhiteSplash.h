// The white flash over the whole window when a level is won.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class WhiteSplash;
using WhiteSplashRef = std::shared_ptr<WhiteSplash>;

class WhiteSplash final : public engine::Sprite {
public:
    static constexpr const char* kPicture = "white-splash.png";
    static constexpr float kFadeInTime = 0.1f;
    static constexpr float kFadeOutTime = 1.0f;

    // The device variant of "white-splash.png" stretched over `window`,
    // centred, transparent. Plain white when the picture is missing.
    static WhiteSplashRef splash(engine::Size window);

    WhiteSplash() = default;

    // In over 0.1 s, out over 1.0 s.
    void blink();
    std::string className() const override { return "WhiteSplash"; }
};

} // namespace play
