// Stars and score of a play time: the one rule shared by the level, the
// level records and the custom-level records.
#pragma once

#include "progress/state/GameMode.h"

#include <array>
#include <cstdint>

namespace progress {

class StarRule final {
public:
    // A level solved with a hint is scored as if it took this long.
    static constexpr float kHintPlayTime = 180.0f;

    // The three star fill fractions (each in [0, 1]) for T seconds.
    static std::array<float, 3> fractions(float seconds, GameMode mode);
    // Number of stars (1 to 3) for T seconds: fractions above 0.
    static int starCount(float seconds, GameMode mode);
    // Time part of the score, with the mode's multiplier, truncated.
    static std::uint32_t timeScore(float seconds, GameMode mode);
    // Star part of the score, with the mode's multiplier, truncated.
    static std::uint32_t starScore(float seconds, GameMode mode);
    // The whole score of one play.
    static std::uint32_t score(float seconds, GameMode mode);
    static float modeMultiplier(GameMode mode);
};

} // namespace progress
