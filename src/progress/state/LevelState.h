// The progress of one catalogue level: completion in each mode, best score
// and time, whether it is open, and its unfinished play.
#pragma once

#include "platform/data/Archivable.h"

#include "progress/state/LevelProgress.h"
#include "progress/state/LevelResult.h"

#include <cstdint>
#include <memory>

namespace platform {
// The forward declaration is enough here, since the header only names the type in a reference
// parameter.
class KeyedUnarchiver;
}

namespace progress {

// Declared ahead so that the alias below can be used inside the class itself.
class LevelState;
using LevelStateRef = std::shared_ptr<LevelState>;

// Joins the shared result rules with what only catalogue levels have: an id, a blocked flag and
// saved play. Records are handed around by shared pointer, so a change made through one reference
// is seen by every holder.
class LevelState final : public platform::Archivable {
public:
    static constexpr const char* kClassName = "LevelState";
    static LevelStateRef levelWithID(std::uint32_t levelID, bool thatIsBlocked, bool andCompleted,
                                     std::uint32_t withScore);
    LevelState() = default;
    // A member-wise copy would share the progress object through its pointer, and clearing saved
    // play in one record would clear it in the other.
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;

    // Stars are worked out on each call from the completion flags and the best time, so a change
    // to either shows at once.
    int getStars() const { return m_result.getStars(); }
    int isLevelCompleted() const { return m_result.isLevelCompleted(); }
    // Clears the saved play of the current mode.
    void completeLevel() { resetSavedProgressForCurrentGameMode(); }
    // Touches the slot of the current mode only; play saved in the other two modes remains.
    void resetSavedProgressForCurrentGameMode();
    bool isInProgressForCurrentGameMode() const;

    // The completion and best-result rules shared with custom levels.
    LevelResult& result() { return m_result; }
    const LevelResult& result() const { return m_result; }

    std::uint32_t levelID() const { return m_levelID; }
    void setLevelID(std::uint32_t id) { m_levelID = id; }
    bool blocked() const { return m_blocked; }
    void setBlocked(bool b) { m_blocked = b; }
    bool completed() const { return m_result.completed; }
    // Sets the flag alone. To record a real completion, use markAsCompleted on result(), which
    // also updates the counter, the cheated flag and the mode flags.
    void setCompleted(bool b) { m_result.completed = b; }
    bool completedInAdvancedMode() const { return m_result.completedInAdvancedMode; }
    void setCompletedInAdvancedMode(bool b) { m_result.completedInAdvancedMode = b; }
    bool completedInProMode() const { return m_result.completedInProMode; }
    void setCompletedInProMode(bool b) { m_result.completedInProMode = b; }
    bool cheated() const { return m_result.cheated; }
    void setCheated(bool b) { m_result.cheated = b; }
    std::uint32_t completedCounter() const { return m_result.completedCounter; }
    void setCompletedCounter(std::uint32_t n) { m_result.completedCounter = n; }
    std::uint32_t score() const { return m_result.score; }
    // Overwrites the score even with a lower one, unlike LevelResult::setScore, which keeps the
    // higher value and reports improvements.
    void setScore(std::uint32_t s) { m_result.score = s; }
    float completeTime() const { return m_result.completeTime; }
    // Likewise replaces the best time without comparing, which can change the stars.
    void setCompleteTime(float t) { m_result.completeTime = t; }
    const LevelProgressRef& progress() const { return m_progress; }
    // A null reference is accepted; the level then reports no play in progress and a reset does
    // nothing.
    void setProgress(LevelProgressRef p) { m_progress = std::move(p); }

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<LevelState> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    std::uint32_t m_levelID = 0;
    // A new record is open unless it is told otherwise.
    bool m_blocked = false;
    LevelResult m_result;
    // Each record starts with its own empty progress object, so a non-null pointer does not mean
    // that play was saved.
    LevelProgressRef m_progress = LevelProgress::create();
};

} // namespace progress
