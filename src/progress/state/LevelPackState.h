// The progress of one catalogue pack: its level records in play order, the
// pack's open flag, its last computed play time and three pack awards.
#pragma once

#include "platform/data/Archivable.h"

#include "progress/state/LevelState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class KeyedUnarchiver;
}

namespace progress {

class LevelPackState;
using LevelPackStateRef = std::shared_ptr<LevelPackState>;
using LevelStateList = std::vector<LevelStateRef>;

class LevelPackState final : public platform::Archivable {
public:
    static constexpr const char* kClassName = "LevelPackState";
    // A record without any level list reports this many levels.
    static constexpr int kLevelCountWithoutList = 100;
    static constexpr int kMaxStarsPerLevel = 3;

    // n levels with ids 1 to n, the first u open; not unlocked, id 0.
    static LevelPackStateRef levelPackWithLevels(int count, int unblocked);
    static LevelPackStateRef levelPackWithLevels(int count, int unblocked, bool isUnlocked, std::uint32_t andID);
    // Adopts a stored level list.
    static LevelPackStateRef initWithLevels(std::optional<LevelStateList> levels);
    LevelPackState() = default;
    LevelPackState(const LevelPackState&) = delete;
    LevelPackState& operator=(const LevelPackState&) = delete;

    // Appends n open levels, ids continuing from the last record's.
    void addAdditionalLevels(int count);
    // Drops n records from the end (fewer when the list is shorter).
    void removeLevels(int count);

    // Per-level operations; a level index without a record gives the
    // neutral value and changes nothing.
    bool markAsCompleteLevelWithID(int level, bool inAdvancedMode, bool inProMode, bool withCheating);
    bool setScore(std::uint32_t score, float time, int level);
    void unblockLevelWithID(int level);
    float getPlaytimeForLevel(int level) const;
    std::uint32_t getScoreForLevel(int level) const;
    int getTotalStarsForLevelWithID(int level) const;
    int isLevelsWithIDcompleted(int level) const;
    bool isLevelsWithIDcheated(int level) const;
    bool isLevelsWithIDunblocked(int level) const; // true without a record
    LevelProgressRef getSavedProgressForLevelWithID(int level) const;
    bool isLevelInProgressWithID(int level) const;
    void resetSavedProgressInCurrentGameModeForLevelWithID(int level);
    void saveProgress(LevelProgressRef progress, int level);

    // Whole-pack figures.
    int getTotalLevelsCount() const;
    int getCompletedLevelsCount() const;
    int getCompletedLevelsCountInMode(GameMode mode) const;
    int getFirstUncompletedLevelID() const;
    std::uint32_t getTotalScore() const;
    int getTotalStars() const;
    int getMaxStars() const;
    bool eachLevelHasOneStar() const { return eachLevelHasStars(1); }
    bool eachLevelHasTwoStars() const { return eachLevelHasStars(2); }
    bool eachLevelHasThreeStars() const { return eachLevelHasStars(3); }
    float getTotalPlayTimeForAllLevels() const;
    float getTotalCorrectPlayTimeForAllLevels() const;
    void calculatePlaytimeForSession();
    float getPlaytimeForSession();
    void resetPlaytimeForSession() { calculatePlaytimeForSession(); }
    void addTimeToPlaytimeSession(float) { calculatePlaytimeForSession(); }
    void unlockAllLevels();
    void unlockAwardWithID(int award);
    bool isAwardUnlockedByID(int award) const;

    // The record of a level index, or nothing.
    LevelState* levelAt(int level) const;
    int levelCount() const { return m_levels ? static_cast<int>(m_levels->size()) : 0; }

    const std::optional<LevelStateList>& levels() const { return m_levels; }
    void setLevels(std::optional<LevelStateList> levels) { m_levels = std::move(levels); }
    std::uint32_t levelPackID() const { return m_levelPackID; }
    void setLevelPackID(std::uint32_t id) { m_levelPackID = id; }
    float sessionPlayTime() const { return m_sessionPlayTime; }
    void setSessionPlayTime(float t) { m_sessionPlayTime = t; }
    bool unlocked() const { return m_unlocked; }
    void setUnlocked(bool b) { m_unlocked = b; }
    bool award01unlocked() const { return m_awards[0]; }
    void setAward01unlocked(bool b) { m_awards[0] = b; }
    bool award02unlocked() const { return m_awards[1]; }
    void setAward02unlocked(bool b) { m_awards[1] = b; }
    bool award03unlocked() const { return m_awards[2]; }
    void setAward03unlocked(bool b) { m_awards[2] = b; }

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<LevelPackState> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    bool eachLevelHasStars(int stars) const;

    std::optional<LevelStateList> m_levels;
    std::uint32_t m_levelPackID = 0;
    float m_sessionPlayTime = 0.0f;
    bool m_unlocked = false;
    bool m_awards[3] = {false, false, false};
};

} // namespace progress
