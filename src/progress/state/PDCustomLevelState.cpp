/*
 * Creates and archives the results of a level that is identified by its file path. The path is
 * translated on the way out by storedPathForFilename and on the way in by filenameForStoredPath.
 * The two must stay inverse to each other, or a loaded record would no longer match its level
 * file.
 */
#include "progress/state/PDCustomLevelState.h"

namespace progress {

PDCustomLevelStateRef PDCustomLevelState::levelWithID(std::uint32_t, bool, bool andCompleted,
                                                      std::uint32_t withScore)
{
    auto level = std::make_shared<PDCustomLevelState>();
    level->m_result.completed = andCompleted;
    level->m_result.score = withScore;
    return level;
}

} // namespace progress

#include "progress/state/ArchiveValues.h"
#include "platform/data/Files.h"

namespace progress {

namespace {
constexpr const char* kFilenameKey = "levelFilename";
constexpr const char* kCompletedKey = "levelCompleted";
constexpr const char* kAdvancedKey = "completedInAdvancedMode";
constexpr const char* kProKey = "completedInProMode";
constexpr const char* kCheatedKey = "levelCheated";
constexpr const char* kCounterKey = "completedCounter";
constexpr const char* kScoreKey = "levelScore";
constexpr const char* kTimeKey = "completeTime";

// Level files live in the documents folder; storing their paths relative to
// it keeps the results when the data folder moves.
std::string documentsPrefix() { return (platform::Files::documentsFolder() / "").string(); }
} // namespace

std::string PDCustomLevelState::storedPathForFilename(const std::string& path)
{
    // The prefix ends in a separator. With the folder /data/docs, "/data/docs/a" becomes "a",
    // while "/data/docs2/a" does not match and stays whole.
    const std::string prefix = documentsPrefix();
    // A prefix of one character or none is not stripped: cutting a bare "/" would turn every
    // absolute path into a relative one. The path must also be longer than the prefix, so the
    // result is not empty.
    if (prefix.size() > 1 && path.size() > prefix.size() && path.starts_with(prefix)) return path.substr(prefix.size());
    return path;
}

std::string PDCustomLevelState::filenameForStoredPath(const std::string& stored)
{
    // A leading slash marks a path that was stored whole. An empty string is returned as it is,
    // since joining it would yield the folder itself.
    if (stored.empty() || stored.front() == '/') return stored;
    return (platform::Files::documentsFolder() / stored).string();
}

void PDCustomLevelState::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Without a filename no key is written, and loading then leaves the filename unset.
    if (m_filename) coder.encodeString(kFilenameKey, storedPathForFilename(*m_filename));
    coder.encodeBool(kCompletedKey, m_result.completed);
    coder.encodeBool(kAdvancedKey, m_result.completedInAdvancedMode);
    coder.encodeBool(kProKey, m_result.completedInProMode);
    coder.encodeBool(kCheatedKey, m_result.cheated);
    coder.encodeInt(kCounterKey, m_result.completedCounter);
    coder.encodeInt(kScoreKey, m_result.score);
    coder.encodeFloat(kTimeKey, m_result.completeTime);
}

std::shared_ptr<PDCustomLevelState> PDCustomLevelState::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The factory ignores its first two arguments, so 0 and false are mere fillers. It covers only
    // the flag and the score; the remaining results are filled in below.
    auto level = levelWithID(0, false, coder.decodeBool(kCompletedKey), ArchiveValues::decodeUInt32(coder, kScoreKey));
    level->m_result.completeTime = coder.decodeFloat(kTimeKey);
    level->m_result.cheated = coder.decodeBool(kCheatedKey);
    level->m_result.completedCounter = ArchiveValues::decodeUInt32(coder, kCounterKey);
    if (auto stored = coder.decodeString(kFilenameKey)) level->m_filename = filenameForStoredPath(*stored);
    level->m_result.completedInAdvancedMode = coder.decodeBool(kAdvancedKey);
    level->m_result.completedInProMode = coder.decodeBool(kProKey);
    return level;
}

} // namespace progress
