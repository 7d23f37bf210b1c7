/*
 * Keeps the progress of one level pack: its list of level records, its unlock flag, three awards
 * and a session play time. Calls for a single level go through one bounds-checked lookup and then
 * hand over to the level record, while pack figures are summed afresh from the list on each call.
 * The list is optional, and having no list is distinct from having an empty one, both in the level
 * count and in the archive. Level arguments are zero-based indexes, whereas the ids stored in the
 * records start at 1. The archive coding sits at the end.
 */
#include "progress/state/LevelPackState.h"

namespace progress {

namespace {
// Bounds the award checks, the key table and both coding loops, so it must agree with the size of
// m_awards.
constexpr int kAwardCount = 3;
}

// Level ids run from 1, and the first `unblocked` levels start open. With count 5 and unblocked 2,
// ids 1 and 2 are open and 3 to 5 are blocked.
LevelPackStateRef LevelPackState::levelPackWithLevels(int count, int unblocked)
{
    auto pack = std::make_shared<LevelPackState>();
    LevelStateList levels;
    for (int i = 0; i < count; ++i)
        levels.push_back(LevelState::levelWithID(static_cast<std::uint32_t>(i + 1), i >= unblocked, false, 0));
    pack->m_levels = std::move(levels);
    return pack;
}

LevelPackStateRef LevelPackState::levelPackWithLevels(int count, int unblocked, bool isUnlocked, std::uint32_t andID)
{
    auto pack = levelPackWithLevels(count, unblocked);
    pack->m_unlocked = isUnlocked;
    pack->m_levelPackID = andID;
    return pack;
}

LevelPackStateRef LevelPackState::initWithLevels(std::optional<LevelStateList> levels)
{
    auto pack = std::make_shared<LevelPackState>();
    pack->m_levels = std::move(levels);
    return pack;
}

// Numbering continues from the last record: if that has id 20, adding 3 gives 21, 22 and 23. An
// empty list or a null last entry starts again at 1. The new levels are open from the start,
// whatever the state of those before them.
void LevelPackState::addAdditionalLevels(int count)
{
    if (!m_levels) m_levels.emplace();
    std::uint32_t nextID = m_levels->empty() || !m_levels->back() ? 1 : m_levels->back()->levelID() + 1;
    for (int i = 0; i < count; ++i)
        m_levels->push_back(LevelState::levelWithID(nextID++, false, false, 0));
}

// Takes levels from the end, together with their progress, and stops quietly when the list runs
// out, so a count larger than the list just empties it.
void LevelPackState::removeLevels(int count)
{
    for (int i = 0; i < count && m_levels && !m_levels->empty(); ++i)
        m_levels->pop_back();
}

// The shared guard for single-level calls. It gives null for a missing list, an index out of range
// or an empty slot, so each caller handles one case. The record stays owned by the list, and the
// pointer must not outlive a change to it.
LevelState* LevelPackState::levelAt(int level) const
{
    if (!m_levels || level < 0 || level >= static_cast<int>(m_levels->size())) return nullptr;
    return (*m_levels)[static_cast<std::size_t>(level)].get();
}

bool LevelPackState::markAsCompleteLevelWithID(int level, bool inAdvancedMode, bool inProMode, bool withCheating)
{
    LevelState* l = levelAt(level);
    if (!l) return false;
    const bool wasCompleted = l->result().markAsCompleted(inAdvancedMode, inProMode, withCheating);
    l->completeLevel();
    return wasCompleted;
}

bool LevelPackState::setScore(std::uint32_t score, float time, int level)
{
    LevelState* l = levelAt(level);
    return l && l->result().setScore(score, time);
}

void LevelPackState::unblockLevelWithID(int level)
{
    if (LevelState* l = levelAt(level)) l->setBlocked(false);
}

float LevelPackState::getPlaytimeForLevel(int level) const
{
    const LevelState* l = levelAt(level);
    return l ? l->completeTime() : 0.0f;
}

std::uint32_t LevelPackState::getScoreForLevel(int level) const
{
    const LevelState* l = levelAt(level);
    return l ? l->score() : 0;
}

int LevelPackState::getTotalStarsForLevelWithID(int level) const
{
    const LevelState* l = levelAt(level);
    return l ? l->getStars() : 0;
}

int LevelPackState::isLevelsWithIDcompleted(int level) const
{
    const LevelState* l = levelAt(level);
    return l ? l->isLevelCompleted() : 0;
}

bool LevelPackState::isLevelsWithIDcheated(int level) const
{
    const LevelState* l = levelAt(level);
    return l && l->cheated();
}

// A level that does not exist counts as unblocked, while the sibling queries answer false or zero
// for it. Callers that need a real level must check the index themselves.
bool LevelPackState::isLevelsWithIDunblocked(int level) const
{
    const LevelState* l = levelAt(level);
    return !l || !l->blocked();
}

LevelProgressRef LevelPackState::getSavedProgressForLevelWithID(int level) const
{
    const LevelState* l = levelAt(level);
    return l ? l->progress() : nullptr;
}

bool LevelPackState::isLevelInProgressWithID(int level) const
{
    const LevelState* l = levelAt(level);
    return l && l->isInProgressForCurrentGameMode();
}

void LevelPackState::resetSavedProgressInCurrentGameModeForLevelWithID(int level)
{
    if (LevelState* l = levelAt(level)) l->resetSavedProgressForCurrentGameMode();
}

void LevelPackState::saveProgress(LevelProgressRef progress, int level)
{
    LevelState* l = levelAt(level);
    if (!l) return;
    // The reset has to come first so that it acts on the old progress; after setProgress it would
    // act on the progress just stored.
    l->resetSavedProgressForCurrentGameMode();
    l->setProgress(std::move(progress));
}

// Without a list the answer is kLevelCountWithoutList; a list that exists but is empty gives 0.
int LevelPackState::getTotalLevelsCount() const
{
    return m_levels ? static_cast<int>(m_levels->size()) : kLevelCountWithoutList;
}

int LevelPackState::getCompletedLevelsCount() const
{
    int n = 0;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l && l->result().isCompletedInAnyMode()) ++n;
    return n;
}

int LevelPackState::getCompletedLevelsCountInMode(GameMode mode) const
{
    int n = 0;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l && l->result().isCompletedInMode(mode)) ++n;
    return n;
}

// Returns a zero-based index, not the id held by the level. If indexes 0 and 1 are completed and 2
// is not, the result is 2. A null slot counts as uncompleted, and -1 means that the search found
// none.
int LevelPackState::getFirstUncompletedLevelID() const
{
    for (int i = 0; i < levelCount(); ++i)
        if (!levelAt(i) || !levelAt(i)->completed()) return i;
    return -1;
}

std::uint32_t LevelPackState::getTotalScore() const
{
    std::uint32_t sum = 0;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l && l->completed()) sum += l->score();
    return sum;
}

int LevelPackState::getTotalStars() const
{
    int sum = 0;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l && l->completed()) sum += l->getStars();
    return sum;
}

int LevelPackState::getMaxStars() const { return kMaxStarsPerLevel * levelCount(); }

// One null, uncompleted or weaker level decides the answer: for stars = 2, levels with 3, 2 and 1
// stars give false. A pack with no levels gives true, so callers that care must check the count.
bool LevelPackState::eachLevelHasStars(int stars) const
{
    if (m_levels)
        for (const auto& l : *m_levels)
            if (!l || !l->completed() || l->getStars() < stars) return false;
    return true;
}

// Includes time from levels not yet completed, in contrast to the next method. With 30 on a
// completed level and 12 on an unfinished one, this gives 42 and the next gives 30.
float LevelPackState::getTotalPlayTimeForAllLevels() const
{
    float sum = 0.0f;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l) sum += l->completeTime();
    return sum;
}

float LevelPackState::getTotalCorrectPlayTimeForAllLevels() const
{
    float sum = 0.0f;
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l && l->completed()) sum += l->completeTime();
    return sum;
}

void LevelPackState::calculatePlaytimeForSession() { m_sessionPlayTime = getTotalCorrectPlayTimeForAllLevels(); }

// Not const, because reading recomputes the figure from the completed levels and overwrites
// m_sessionPlayTime, including a value decoded from an archive.
float LevelPackState::getPlaytimeForSession()
{
    calculatePlaytimeForSession();
    return m_sessionPlayTime;
}

void LevelPackState::unlockAllLevels()
{
    if (m_levels)
        for (const auto& l : *m_levels)
            if (l) l->setBlocked(false);
}

// Awards count from 1, so award 3 sets slot 2. Numbers such as 0 or 4 are ignored here and
// reported as locked by isAwardUnlockedByID().
void LevelPackState::unlockAwardWithID(int award)
{
    if (award >= 1 && award <= kAwardCount) m_awards[award - 1] = true;
}

bool LevelPackState::isAwardUnlockedByID(int award) const
{
    return award >= 1 && award <= kAwardCount && m_awards[award - 1];
}

} // namespace progress

#include "progress/state/ArchiveValues.h"

namespace progress {

namespace {
constexpr const char* kLevelsKey = "levelPackLevels";
constexpr const char* kPackIDKey = "levelPackID";
constexpr const char* kSessionPlayTimeKey = "sessionPlayTime";
constexpr const char* kUnlockedKey = "isUnlocked";
// Entry i names the flag in m_awards[i], so award number 1 is stored under the first key.
// Reordering the entries would swap awards in existing saves.
constexpr const char* kAwardKeys[kAwardCount] = {"award01unlocked", "award02unlocked", "award03unlocked"};
}

void LevelPackState::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // A missing list writes no key at all, which keeps it apart from an empty list in the archive.
    if (m_levels) coder.encodeObjects(kLevelsKey, *m_levels, platform::KeyedArchiver::Container::Mutable);
    coder.encodeInt(kPackIDKey, m_levelPackID);
    coder.encodeFloat(kSessionPlayTimeKey, m_sessionPlayTime);
    coder.encodeBool(kUnlockedKey, m_unlocked);
    for (int i = 0; i < kAwardCount; ++i) coder.encodeBool(kAwardKeys[i], m_awards[i]);
}

std::shared_ptr<LevelPackState> LevelPackState::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The optional result is passed on unchanged, so a pack can come back without a list; indexes,
    // counts and sums here are written to cope with that.
    auto pack = initWithLevels(ArchiveValues::decodeRecords<LevelState>(coder, kLevelsKey));
    pack->m_levelPackID = ArchiveValues::decodeUInt32(coder, kPackIDKey);
    pack->m_sessionPlayTime = coder.decodeFloat(kSessionPlayTimeKey);
    // Packs once shown stay open; the stored flag is not consulted.
    pack->m_unlocked = true;
    for (int i = 0; i < kAwardCount; ++i) pack->m_awards[i] = coder.decodeBool(kAwardKeys[i]);
    return pack;
}

} // namespace progress
