/*
 * Turns a solving time in seconds and a game mode into stars and points, keeping no state.
 * convertTimeToStars gives the fill of three stars, starsCount counts those above zero, and scores
 * adds star points to time points, each already multiplied for the mode.
 */
#include "play/LevelScore.h"

#include <algorithm>
#include <cmath>

namespace play {

namespace {

// Seconds below which three stars show, and the span of the second star.
constexpr float kThreeStarTime = 10.0f;
constexpr float kTwoStarSpan = 20.0f;
constexpr float kProThreeStarTime = 20.0f;
constexpr float kProTwoStarSpan = 40.0f;

constexpr int kMaxTimeScore = 5000;
constexpr int kTimeScorePerSecond = 20;
constexpr int kScorePerStar = 500;

} // namespace

float LevelScore::roundPercents(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

std::array<float, 3> LevelScore::convertTimeToStars(float seconds, GameMode mode)
{
    float t = std::max(0.0f, seconds);
    bool pro = mode == GameMode::Pro;
    float b = pro ? kProThreeStarTime : kThreeStarTime;
    float a = pro ? kProTwoStarSpan : kTwoStarSpan;
    // Outside Pro, 16 s gives 1 - 16/10, clamped to 0, then 1 - 6/20 = 0.7, then 1: two stars. The
    // last is fixed at 1, so starsCount never falls below one.
    return {roundPercents(1 - t / b), roundPercents(1 - (t - b) / a), 1.0f};
}

int LevelScore::starsCount(float seconds, GameMode mode)
{
    auto f = convertTimeToStars(seconds, mode);
    return static_cast<int>(std::count_if(f.begin(), f.end(), [](float v) { return v > 0; }));
}

float LevelScore::modeMultiplier(GameMode mode)
{
    switch (mode) {
    case GameMode::Advanced: return 1.5f;
    case GameMode::Pro: return 2.0f;
    default: return 1.0f;
    }
}

int LevelScore::timeScores(float seconds, GameMode mode)
{
    // Only whole seconds cost points: 12.9 s leaves 5000 - 240 = 4760, which is 7140 in Advanced.
    // From 250 s on the base is 0.
    int base = std::max(0, kMaxTimeScore - kTimeScorePerSecond * static_cast<int>(std::floor(seconds)));
    return static_cast<int>(static_cast<float>(base) * modeMultiplier(mode));
}

int LevelScore::starsScores(float seconds, GameMode mode)
{
    return static_cast<int>(static_cast<float>(kScorePerStar * starsCount(seconds, mode)) * modeMultiplier(mode));
}

int LevelScore::scores(float seconds, GameMode mode)
{
    return timeScores(seconds, mode) + starsScores(seconds, mode);
}

} // namespace play
