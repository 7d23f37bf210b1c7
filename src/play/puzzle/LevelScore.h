// Stars and score of a play time, one rule for the level, its records and
// the custom-level records.
#pragma once

#include "play/game/GameMode.h"

#include <array>

namespace play {

class LevelScore final {
public:
    // A level solved with a hint counts as this many seconds.
    static constexpr float kHintPlayTime = 180.0f;

    // The three star fill fractions, each in [0, 1]; a star counts when its fraction is above 0.
    static std::array<float, 3> convertTimeToStars(float seconds, GameMode mode);
    static float roundPercents(float value);
    static int starsCount(float seconds, GameMode mode);
    static int timeScores(float seconds, GameMode mode);
    static int starsScores(float seconds, GameMode mode);
    static int scores(float seconds, GameMode mode);
    // 1 in Normal, 1.5 in Advanced, 2 in Pro.
    static float modeMultiplier(GameMode mode);
};

} // namespace play
