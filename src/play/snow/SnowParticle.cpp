/*
 * Runs a flake through falling, melting and dead, driven by one move call per frame. The two timed
 * phases turn elapsed time into a clamped 0 to 1 progress, which sets opacity and, while falling,
 * scale. Sway and spin advance by a fixed step per call instead, and position is worked out afresh
 * from the birth point, so no drift builds up.
 */
#include "play/snow/SnowParticle.h"

#include "play/hud/HUDArt.h"
#include "play/puzzle/PlayRandom.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace play {

namespace {

constexpr float kImageChoices = 3.9f;      // pictures 1, 3, 4; 2 is never used
constexpr float kScaleModificator = 0.75f;
constexpr float kShrink = 0.7f;            // the scale falls to 30 % over the fall
constexpr float kSpinPerFrame = 0.5f;      // degrees times the flake's variation
constexpr float kSwayPerFrame = 0.05f;     // radians
constexpr float kPi = 3.14159265358979f;
constexpr float kStartAngleSpread = kPi / 5;
// How far a flake sways sideways and bobs up, per unit of scale.
constexpr float kSwayTablet = 20, kSwayPhone = 10;
constexpr float kBobTablet = 2, kBobPhone = 1;

} // namespace

float SnowParticle::uniform()
{
    // Dropping one bit leaves 31, hence the division by 2 to the 31st; double holds them exactly
    // until the final cast.
    uint32_t bits = PlayRandom::shared().next32() >> 1;
    return static_cast<float>(static_cast<double>(bits) / 2147483648.0);
}

SnowParticleRef SnowParticle::particle()
{
    // k runs from 0 to 3 and gives pictures 1, 3, 3, 4, so picture 3 comes up about half the time
    // and picture 4 slightly less often than 1.
    int k = static_cast<int>(uniform() * kImageChoices);
    int n = k + 1 == 2 ? 3 : k + 1;
    char file[32];
    std::snprintf(file, sizeof file, "snowflake_0%i%s.png", n, "");
    auto flake = std::make_shared<SnowParticle>();
    // A missing picture is only logged; the flake still lives through its phases.
    if (!flake->initWithFile(file)) PDLog("no snowflake picture %s", file);
    flake->setPictureName(file);
    flake->m_imageNumber = n;
    flake->init();
    return flake;
}

void SnowParticle::init()
{
    m_state = kFalling;
    m_fallTime = m_meltTime = 0;
    m_rotationVariation = 2 * uniform() - 1;
    m_scaleModificator = kScaleModificator;
    m_rotationAngle = 0;
    m_flyingAngle = 0;
    // Up to 36 degrees either way, so flakes do not sway in step.
    m_movingAnlge = (2 * uniform() - 1) * kStartAngleSpread;
    setOpacity(0);
}

void SnowParticle::setInitialPosition(engine::Vec2 point)
{
    m_initialPosition = point;
    setPosition(point);
}

void SnowParticle::move(float dt)
{
    // A dead flake ignores further steps and waits for its owner to remove it.
    if (m_state == kFalling)
        fall(dt);
    else if (m_state == kMelting)
        melt(dt);
}

float SnowParticle::getProgressFromCurrentValue(float value, float andFullValue)
{
    // The full value must be above zero; times past it stay at 1.
    return std::clamp(value / andFullValue, 0.0f, 1.0f);
}

void SnowParticle::fall(float dt)
{
    const bool tablet = HUDArt::tablet();
    const float sway = tablet ? kSwayTablet : kSwayPhone;
    const float bob = tablet ? kBobTablet : kBobPhone;

    m_fallTime += dt;
    float f = getProgressFromCurrentValue(m_fallTime, kFallDuration);
    float o = getProgressFromCurrentValue(m_fallTime, kFadeInDuration);
    // Per frame, not per second: the sway belongs to the 60 Hz frame rate.
    m_rotationAngle += kSpinPerFrame * m_rotationVariation;
    // A full sway takes about 126 calls, or 2.1 s at 60 Hz.
    m_flyingAngle += kSwayPerFrame;

    setRotation(m_rotationAngle);
    // From 0.75 at birth down to 0.225 at the end of the fall; the sway narrows with it.
    float s = (1 - kShrink * f) * m_scaleModificator;
    setScale(s);
    setOpacity(static_cast<uint8_t>(255 * o));
    float a = m_movingAnlge + m_flyingAngle;
    setPosition(m_initialPosition.x + std::sin(a) * s * sway, m_initialPosition.y + std::fabs(std::cos(a) * s * bob));
    // Time beyond the fall is not carried into the melt, which starts from zero on the next call.
    if (f >= 1) m_state = kMelting;
}

void SnowParticle::melt(float dt)
{
    m_meltTime += dt;
    float m = getProgressFromCurrentValue(m_meltTime, kMeltDuration);
    // Scale, rotation and position keep their last falling values; only opacity changes.
    setOpacity(static_cast<uint8_t>(255 - 255 * m));
    if (m >= 1) m_state = kDead;
}

void SnowParticle::dumpState(nlohmann::json& state) const
{
    state["state"] = m_state;
    state["fallTime"] = m_fallTime;
    state["meltTime"] = m_meltTime;
}

} // namespace play
