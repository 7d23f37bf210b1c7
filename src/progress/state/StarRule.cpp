/*
 * Turns a play time and a game mode into star fractions, a star count and a score. The star count
 * is read off the fractions and the star score off the count, so moving a time limit shifts all
 * three, while the time score is worked out from the seconds alone. Nothing is kept between calls.
 */
#include "progress/state/StarRule.h"

#include <algorithm>
#include <cmath>

namespace progress {

namespace {

// Three stars under B seconds, two under B + A; Pro gives more time.
constexpr float kThreeStarSeconds = 10.0f;
constexpr float kTwoStarSpanSeconds = 20.0f;
constexpr float kProThreeStarSeconds = 20.0f;
constexpr float kProTwoStarSpanSeconds = 40.0f;

constexpr double kTimeScoreBase = 5000.0;
constexpr double kTimeScorePerSecond = 20.0;
constexpr double kScorePerStar = 500.0;
constexpr float kAdvancedMultiplier = 1.5f;
constexpr float kProMultiplier = 2.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

std::array<float, 3> StarRule::fractions(float seconds, GameMode mode)
{
    // NaN and negative times count as 0 seconds, which earns all three stars.
    const float t = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
    const bool pro = effectiveGameMode(mode) == kGameModePro;
    const float b = pro ? kProThreeStarSeconds : kThreeStarSeconds;
    const float a = pro ? kProTwoStarSpanSeconds : kTwoStarSpanSeconds;
    // At 15 seconds outside Pro this gives 0, 0.75 and 1, so two stars. The fixed 1 keeps the
    // count from falling below one.
    return {clamp01(1.0f - t / b), clamp01(1.0f - (t - b) / a), 1.0f};
}

int StarRule::starCount(float seconds, GameMode mode)
{
    const auto f = fractions(seconds, mode);
    return static_cast<int>(std::count_if(f.begin(), f.end(), [](float v) { return v > 0.0f; }));
}

float StarRule::modeMultiplier(GameMode mode)
{
    switch (effectiveGameMode(mode)) {
    case kGameModeAdvanced: return kAdvancedMultiplier;
    case kGameModePro: return kProMultiplier;
    default: return 1.0f;
    }
}

std::uint32_t StarRule::timeScore(float seconds, GameMode mode)
{
    const double t = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds));
    // Whole seconds count: 25.9 gives 5000 - 500 = 4500. From 250 seconds on the result is 0, so
    // the unsigned cast never meets a negative.
    const double base = std::max(0.0, kTimeScoreBase - kTimeScorePerSecond * std::floor(t));
    return static_cast<std::uint32_t>(base * modeMultiplier(mode));
}

std::uint32_t StarRule::starScore(float seconds, GameMode mode)
{
    return static_cast<std::uint32_t>(kScorePerStar * starCount(seconds, mode) * modeMultiplier(mode));
}

std::uint32_t StarRule::score(float seconds, GameMode mode)
{
    return timeScore(seconds, mode) + starScore(seconds, mode);
}

} // namespace progress
