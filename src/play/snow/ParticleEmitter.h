// Decides when and where a snowflake is born: one flake somewhere in its zone
// each time more than its delay has gone by.
#pragma once

#include "engine/base/Math.h"

#include <memory>

namespace play {

class ParticleEmitter;
using ParticleEmitterRef = std::shared_ptr<ParticleEmitter>;

class ParticleEmitter final {
public:
    static ParticleEmitterRef emitterWithZone(engine::Rect zone, float andEmissionDelay);
    ParticleEmitter(engine::Rect zone, float emissionDelay);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // The birth point of a new flake, or (0, 0) for none this frame. However
    // long the step, at most one flake: the excess time is dropped.
    engine::Vec2 update(float dt);

    float timeSinceLastEmission() const { return m_timeSinceLastEmission; }
    float emissionDelay() const { return m_emissionDelay; }
    engine::Rect emissionZone() const { return m_emissionZone; }

private:
    float m_timeSinceLastEmission = 0;
    float m_emissionDelay;
    engine::Rect m_emissionZone;
};

} // namespace play
