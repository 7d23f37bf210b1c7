/*
 * Adds up frame time and, once the sum passes the delay, restarts it from zero and picks a
 * uniformly random point in the zone.
 */
#include "play/snow/ParticleEmitter.h"

#include "play/snow/SnowParticle.h"

namespace play {

ParticleEmitterRef ParticleEmitter::emitterWithZone(engine::Rect zone, float andEmissionDelay)
{
    return std::make_shared<ParticleEmitter>(zone, andEmissionDelay);
}

ParticleEmitter::ParticleEmitter(engine::Rect zone, float emissionDelay)
    : m_emissionDelay(emissionDelay), m_emissionZone(zone)
{
}

engine::Vec2 ParticleEmitter::update(float dt)
{
    m_timeSinceLastEmission += dt;
    // Strictly more: with a delay of 1 s, a sum of exactly 1 s bears nothing yet.
    if (m_timeSinceLastEmission <= m_emissionDelay) return {0, 0};
    m_timeSinceLastEmission = 0;
    float x = m_emissionZone.origin.x + m_emissionZone.size.width * SnowParticle::uniform();
    float y = m_emissionZone.origin.y + m_emissionZone.size.height * SnowParticle::uniform();
    return {x, y};
}

} // namespace play
