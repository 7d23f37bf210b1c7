// One snowflake: born where its emitter says, it fades in, sways about its
// birth point and shrinks for 5 s, then melts away in 3 s and is dead.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class SnowParticle;
using SnowParticleRef = std::shared_ptr<SnowParticle>;

class SnowParticle final : public engine::Sprite {
public:
    enum State : int { kFalling = 1, kMelting = 2, kDead = 3 };

    static constexpr float kFallDuration = 5.0f;
    static constexpr float kFadeInDuration = 1.5f;
    static constexpr float kMeltDuration = 3.0f;

    // A new flake of one of the snowflake pictures, transparent, not yet placed.
    static SnowParticleRef particle();
    SnowParticle() = default;

    void setInitialPosition(engine::Vec2 point);
    void move(float dt);
    bool isDead() const { return m_state == kDead; }
    static float getProgressFromCurrentValue(float value, float andFullValue);
    // The snow's random numbers: uniform in [0, 1) from 31 random bits.
    static float uniform();

    int state() const { return m_state; }
    float fallTime() const { return m_fallTime; }
    float meltTime() const { return m_meltTime; }
    float movingAnlge() const { return m_movingAnlge; }
    float rotationVariation() const { return m_rotationVariation; }
    engine::Vec2 initialPosition() const { return m_initialPosition; }
    int imageNumber() const { return m_imageNumber; }

    std::string className() const override { return "SnowParticle"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void init();
    void fall(float dt);
    void melt(float dt);

    int m_state = kFalling;
    float m_fallTime = 0;
    float m_meltTime = 0;
    float m_rotationAngle = 0;
    float m_flyingAngle = 0;
    float m_movingAnlge = 0;
    float m_rotationVariation = 0;
    float m_scaleModificator = 0;
    engine::Vec2 m_initialPosition;
    int m_imageNumber = 1;
};

} // namespace play
