/*
 * Passes star and score questions on to progress::StarRule, converting the game mode on the way in
 * and cutting scores to whole numbers on the way out.
 */
#include "play/puzzle/LevelScore.h"

#include "progress/state/StarRule.h"

namespace play {

// One rule for the level and the progress records: the records' own.
namespace {

// Casts by number, so both GameMode enums must give each mode the same value.
progress::GameMode number(GameMode mode) { return static_cast<progress::GameMode>(mode); }

} // namespace

float LevelScore::roundPercents(float value)
{
    // Clamps without rounding: 1.3 gives 1, -0.2 gives 0 and 0.37 stays 0.37.
    return value < 0 ? 0.0f : value > 1 ? 1.0f : value;
}

std::array<float, 3> LevelScore::convertTimeToStars(float seconds, GameMode mode)
{
    return progress::StarRule::fractions(seconds, number(mode));
}

int LevelScore::starsCount(float seconds, GameMode mode)
{
    return progress::StarRule::starCount(seconds, number(mode));
}

float LevelScore::modeMultiplier(GameMode mode)
{
    return progress::StarRule::modeMultiplier(number(mode));
}

int LevelScore::timeScores(float seconds, GameMode mode)
{
    // The cast drops any fraction instead of rounding to the nearest.
    return static_cast<int>(progress::StarRule::timeScore(seconds, number(mode)));
}

int LevelScore::starsScores(float seconds, GameMode mode)
{
    return static_cast<int>(progress::StarRule::starScore(seconds, number(mode)));
}

int LevelScore::scores(float seconds, GameMode mode)
{
    return static_cast<int>(progress::StarRule::score(seconds, number(mode)));
}

} // namespace play
