/*
 * Builds one level's record and archives it, with the unfinished play nested inside as an object
 * of its own. Questions about unfinished play are forwarded to LevelProgress for the current mode,
 * and a record without a progress object counts as having none. Loading starts from a default
 * record and fills it key by key.
 */
#include "progress/state/LevelState.h"

namespace progress {

LevelStateRef LevelState::levelWithID(std::uint32_t levelID, bool thatIsBlocked, bool andCompleted,
                                      std::uint32_t withScore)
{
    auto level = std::make_shared<LevelState>();
    level->m_levelID = levelID;
    level->m_blocked = thatIsBlocked;
    // Only the flag and the score are set. The counter stays 0 and the time stays 300, so the next
    // markAsCompleted brings the counter to 1 and the setScore after it still reports no
    // improvement.
    level->m_result.completed = andCompleted;
    level->m_result.score = withScore;
    return level;
}

void LevelState::resetSavedProgressForCurrentGameMode()
{
    // The pointer can be null because setProgress accepts any reference.
    if (m_progress) m_progress->resetProgressForCurrentGameMode();
}

bool LevelState::isInProgressForCurrentGameMode() const
{
    return m_progress && m_progress->hasProgressForCurrentGameMode();
}

} // namespace progress

#include "progress/state/ArchiveValues.h"

namespace progress {

namespace {
// The key names tie saved archives to the fields, so the encoder, the decoder and existing data
// depend on their exact spelling.
constexpr const char* kLevelIDKey = "levelID";
constexpr const char* kBlockedKey = "levelBlocked";
constexpr const char* kCompletedKey = "levelCompleted";
constexpr const char* kAdvancedKey = "completedInAdvancedMode";
constexpr const char* kProKey = "completedInProMode";
constexpr const char* kCheatedKey = "levelCheated";
constexpr const char* kCounterKey = "completedCounter";
constexpr const char* kScoreKey = "levelScore";
constexpr const char* kTimeKey = "completeTime";
constexpr const char* kProgressKey = "levelProgress";
}

void LevelState::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeInt(kLevelIDKey, m_levelID);
    coder.encodeBool(kBlockedKey, m_blocked);
    coder.encodeBool(kCompletedKey, m_result.completed);
    coder.encodeBool(kAdvancedKey, m_result.completedInAdvancedMode);
    coder.encodeBool(kProKey, m_result.completedInProMode);
    coder.encodeBool(kCheatedKey, m_result.cheated);
    coder.encodeInt(kCounterKey, m_result.completedCounter);
    coder.encodeInt(kScoreKey, m_result.score);
    coder.encodeFloat(kTimeKey, m_result.completeTime);
    coder.encodeObject(kProgressKey, m_progress.get());
}

std::shared_ptr<LevelState> LevelState::initWithCoder(platform::KeyedUnarchiver& coder)
{
    auto level = std::make_shared<LevelState>();
    level->m_levelID = ArchiveValues::decodeUInt32(coder, kLevelIDKey);
    level->m_blocked = coder.decodeBool(kBlockedKey);
    level->m_result.completed = coder.decodeBool(kCompletedKey);
    level->m_result.completedInAdvancedMode = coder.decodeBool(kAdvancedKey);
    level->m_result.completedInProMode = coder.decodeBool(kProKey);
    level->m_result.cheated = coder.decodeBool(kCheatedKey);
    level->m_result.completedCounter = ArchiveValues::decodeUInt32(coder, kCounterKey);
    level->m_result.score = ArchiveValues::decodeUInt32(coder, kScoreKey);
    level->m_result.completeTime = coder.decodeFloat(kTimeKey);
    // The progress is replaced only when an object was decoded. Otherwise the empty one from the
    // default record stays, so a loaded level does not end up with a null pointer.
    if (auto progress = coder.decodeObjectOfClass<LevelProgress>(kProgressKey)) level->m_progress = std::move(progress);
    return level;
}

} // namespace progress
