// The level's complete picture, faded in over the pieces when the level is won.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class FinalImage;
using FinalImageRef = std::shared_ptr<FinalImage>;

class FinalImage : public engine::Sprite {
public:
    static constexpr float kDepth = 20.0f;
    static constexpr float kPhoneScale = 0.9f;
    static constexpr float kPhoneLowResScale = 0.45f;
    static constexpr float kShowDelay = 0.7f;
    static constexpr float kFadeInTime = 1.0f;
    // Pictures narrower than this are doubled on a retina tablet.
    static constexpr int kRetinaTabletWidth = 2048;

    // "<level>-final.png" through the mutable-image loading of the texture cache.
    static FinalImageRef imageWithFile(const std::string& levelName, engine::Size window);
    // A picture made in memory (the editor's levels).
    static FinalImageRef imageWithTexture(engine::TextureRef texture, engine::Size window);

    FinalImage(engine::TextureRef texture, engine::Size window);

    // A 0.7 s delay, then a 1.0 s fade-in (ease-out, rate 1).
    virtual void show();
    std::string className() const override { return "FinalImage"; }
};

} // namespace play
