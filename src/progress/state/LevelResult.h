// The results one level keeps for all modes together: completion flags,
// best score and best time. Shared by catalogue levels and custom levels.
#pragma once

#include "progress/state/GameMode.h"

#include <cstdint>

namespace progress {

class LevelResult final {
public:
    // A level never completed keeps this time (and adds it to pack totals).
    static constexpr float kUncompletedTime = 300.0f;

    // Records one completion; returns whether the level was completed before.
    bool markAsCompleted(bool inAdvancedMode, bool inProMode, bool withCheating);
    // Keeps the better-or-equal score and time; returns whether this counts
    // as an improvement (never on the first completion).
    bool setScore(std::uint32_t score, float time);
    // 0 when not completed, else the most stars any completed mode earns
    // with the stored best time.
    int getStars() const;
    // 0 not completed, 1 completed, 2 in Advanced, 3 in Pro (Pro wins).
    int isLevelCompleted() const;
    // Completed in Normal, Advanced or Pro.
    bool isCompletedInAnyMode() const { return completed || completedInAdvancedMode || completedInProMode; }
    bool isCompletedInMode(GameMode mode) const;

    bool completed = false;
    bool completedInAdvancedMode = false;
    bool completedInProMode = false;
    bool cheated = false;
    std::uint32_t completedCounter = 0;
    std::uint32_t score = 0;
    float completeTime = kUncompletedTime;
};

} // namespace progress
