// Light snow over the game scene of the Christmas pack: three emitters (the
// left and right strips, the middle) bear flakes that sway, shrink and melt
// where they were born. Advances only on the director's frame step.
#pragma once

#include "engine/nodes/Node.h"
#include "play/snow/ParticleEmitter.h"

#include <string>
#include <vector>

namespace play {

class SnowAnimation;
using SnowAnimationRef = std::shared_ptr<SnowAnimation>;

class SnowAnimation final : public engine::Node {
public:
    static constexpr float kStripShare = 0.15f;     // of the window width
    static constexpr float kStripDelay = 1.0f;
    static constexpr float kMiddleDelay = 2.0f;

    // Built for the window size of the moment.
    static SnowAnimationRef create();
    // Whether a background of that name gets snow.
    static bool snowsOnBackground(const std::string& backgroundName);
    // Makes this the snow the game scene adds to its Christmas packs.
    static void install();

    SnowAnimation() = default;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void emitParticles(float dt);

    const std::vector<ParticleEmitterRef>& emitters() const { return m_emitters; }
    std::string className() const override { return "SnowAnimation"; }

private:
    void init();
    std::vector<ParticleEmitterRef> m_emitters;
};

} // namespace play
