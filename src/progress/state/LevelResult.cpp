/*
 * Applies the completion and best-result rules of a level and derives its stars from them. One
 * score and one time serve all modes, so a fast run in one mode also counts for the stars of the
 * others. markAsCompleted raises the counter that setScore reads, so a completion must be marked
 * before its score is set.
 */
#include "progress/state/LevelResult.h"

#include "progress/state/StarRule.h"

#include <algorithm>

namespace progress {

namespace {
// From the second completion on, a result can count as improved.
constexpr std::uint32_t kCompletionsBeforeImproving = 2;
}

bool LevelResult::markAsCompleted(bool inAdvancedMode, bool inProMode, bool withCheating)
{
    const bool wasCompleted = completed;
    // The flag follows the latest completion only: a later run without cheating clears it.
    cheated = withCheating;
    completed = true;
    if (inAdvancedMode) completedInAdvancedMode = true;
    if (inProMode) completedInProMode = true;
    ++completedCounter;
    return wasCompleted;
}

bool LevelResult::setScore(std::uint32_t newScore, float time)
{
    bool improved = false;
    const bool canImprove = completedCounter >= kCompletionsBeforeImproving;
    if (newScore >= score) {
        score = newScore;
        improved = canImprove;
    }
    // An equal time counts as well: on the second completion, 300 against a stored 300 returns
    // true.
    if (time <= completeTime) {
        completeTime = time;
        if (canImprove) improved = true;
    }
    return improved;
}

int LevelResult::getStars() const
{
    if (!completed) return 0;
    int stars = StarRule::starCount(completeTime, kGameModeNormal);
    if (completedInAdvancedMode) stars = std::max(stars, StarRule::starCount(completeTime, kGameModeAdvanced));
    if (completedInProMode) stars = std::max(stars, StarRule::starCount(completeTime, kGameModePro));
    return stars;
}

int LevelResult::isLevelCompleted() const
{
    if (!completed) return 0;
    if (completedInProMode) return 3;
    if (completedInAdvancedMode) return 2;
    return 1;
}

bool LevelResult::isCompletedInMode(GameMode mode) const
{
    switch (mode) {
    case kGameModePro: return completedInProMode;
    case kGameModeAdvanced: return completedInAdvancedMode;
    default: return completed;
    }
}

} // namespace progress
