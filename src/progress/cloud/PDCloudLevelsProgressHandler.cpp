/*
 * Turns the local level records into a plist dictionary and folds such a dictionary from another
 * device back into them. Records are matched by pack and level id, not by list position, so the
 * two sides may order their packs differently. A merge runs on a copy of the pack list, which is
 * stored back in one go at the end. The handler keeps no state of its own, and the static methods
 * do the work on plain records.
 */
#include "progress/cloud/PDCloudLevelsProgressHandler.h"

#include <cmath>
#include <limits>
#include <optional>

using platform::PlistValue;

namespace progress {

namespace {

// None when the value is not a number, so the caller picks what a missing flag means.
std::optional<bool> flag(const PlistValue& remote, const char* key)
{
    const PlistValue& value = remote.get(key);
    if (!value.isNumber()) return std::nullopt;
    return value.asBool();
}

// A NaN or infinity has no integer value, so it is turned away before the conversion.
std::optional<std::int64_t> integer(const PlistValue& remote, const char* key)
{
    const PlistValue& value = remote.get(key);
    if (!value.isInteger() && !value.isReal()) return std::nullopt;
    if (value.isReal() && !std::isfinite(value.asDouble())) return std::nullopt;
    return value.asInt();
}

// A time must be a real duration: NaN, infinities and negative numbers are no time at all.
std::optional<float> duration(const PlistValue& remote, const char* key)
{
    const PlistValue& value = remote.get(key);
    if (!value.isInteger() && !value.isReal()) return std::nullopt;
    double seconds = value.asDouble();
    if (!std::isfinite(seconds) || seconds < 0.0) return std::nullopt;
    return static_cast<float>(seconds);
}

// Clamps instead of wrapping: -5 gives 0, and 5000000000 gives 4294967295 where a plain cast would
// give 705032704.
std::uint32_t toUnsigned(std::int64_t value)
{
    if (value < 0) return 0;
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

} // namespace

PDCloudLevelsProgressHandler& PDCloudLevelsProgressHandler::sharedHandler()
{
    static PDCloudLevelsProgressHandler handler;
    return handler;
}

PlistValue PDCloudLevelsProgressHandler::getLevelsProgressFromLocal(const CloudLocalState& local) const
{
    return buildLevelsProgress(local.levelPacks());
}

void PDCloudLevelsProgressHandler::setLevelsProgressFromRemote(const PlistValue& remote, CloudLocalState& local) const
{
    // A copy: nothing reaches the local state until storeLevelPacks, which is called even when the
    // merge changed nothing.
    auto packs = local.levelPacks();
    mergeLevelsProgress(remote, packs);
    local.storeLevelPacks(packs);
}

PlistValue PDCloudLevelsProgressHandler::buildLevelsProgress(const std::vector<CloudPackRecord>& packs)
{
    PlistValue::Array packList;
    for (std::size_t p = 0; p < packs.size(); ++p) {
        PlistValue::Array levels;
        const auto& pack = packs[p];
        for (std::size_t l = 0; l < pack.levels.size(); ++l) {
            const auto& level = pack.levels[l];
            PlistValue entry = PlistValue::dictionary();
            entry.set(kBlockedKey, level.blocked);
            entry.set(kCompletedKey, level.completed);
            entry.set(kCompletedAdvancedKey, level.completedInAdvancedMode);
            entry.set(kCompletedInProKey, level.completedInProMode);
            entry.set(kCheatedKey, level.cheated);
            entry.set(kScoreKey, level.score);
            entry.set(kLevelIDKey, level.levelID);
            // The position is written beside the id, but the merge reads only the ids.
            entry.set(kLevelNumberKey, l);
            entry.set(kCompleteTimeKey, level.completeTime);
            entry.set(kCompletedCounterKey, level.completedCounter);
            levels.push_back(std::move(entry));
        }
        PlistValue packEntry = PlistValue::dictionary();
        packEntry.set(kLevelPackNumberKey, p);
        packEntry.set(kLevelPackIdKey, pack.levelPackID);
        packEntry.set(kLevelsKey, PlistValue(std::move(levels)));
        packList.push_back(std::move(packEntry));
    }
    PlistValue root = PlistValue::dictionary();
    root.set(kLevelPacksKey, PlistValue(std::move(packList)));
    return root;
}

// Walks the remote side only. Packs and levels unknown here are skipped and none are added, so
// local records that the remote lacks stay as they are. The pointers found stay valid because the
// vectors are not resized meanwhile.
void PDCloudLevelsProgressHandler::mergeLevelsProgress(const PlistValue& remote, std::vector<CloudPackRecord>& packs)
{
    for (const auto& remotePack : remote.getArray(kLevelPacksKey)) {
        auto packID = integer(remotePack, kLevelPackIdKey);
        if (!packID) continue;
        CloudPackRecord* pack = getLevelPackStateByLevelPackID(packs, *packID);
        if (!pack) continue;
        for (const auto& remoteLevel : remotePack.getArray(kLevelsKey)) {
            auto levelID = integer(remoteLevel, kLevelIDKey);
            if (!levelID) continue;
            if (CloudLevelRecord* level = getLevelStateByLevelID(*pack, *levelID))
                compareRemoteLevelProgress(remoteLevel, *level);
        }
    }
}

CloudPackRecord* PDCloudLevelsProgressHandler::getLevelPackStateByLevelPackID(std::vector<CloudPackRecord>& packs,
                                                                              std::int64_t id)
{
    // Ids are compared as 64-bit values, so a large remote id is not cut down to match a local
    // one. The first match wins.
    for (auto& pack : packs)
        if (static_cast<std::int64_t>(pack.levelPackID) == id) return &pack;
    return nullptr;
}

CloudLevelRecord* PDCloudLevelsProgressHandler::getLevelStateByLevelID(CloudPackRecord& pack, std::int64_t levelID)
{
    for (auto& level : pack.levels)
        if (static_cast<std::int64_t>(level.levelID) == levelID) return &level;
    return nullptr;
}

int PDCloudLevelsProgressHandler::compareRemoteCompletionTime(float remote, float local)
{
    if (remote < local) return 1;
    if (remote > local) return -1;
    return 0;
}

int PDCloudLevelsProgressHandler::compareRemoteScore(std::int64_t remote, std::int64_t local)
{
    if (remote < local) return 1;
    if (remote > local) return -1;
    return 0;
}

void PDCloudLevelsProgressHandler::compareRemoteLevelProgress(const PlistValue& remote, CloudLevelRecord& local)
{
    // Everything is read before anything changes.
    const auto time = duration(remote, kCompleteTimeKey);
    const auto score = integer(remote, kScoreKey);
    const bool completed = flag(remote, kCompletedKey).value_or(false);
    const bool cheated = flag(remote, kCheatedKey).value_or(false);
    const bool advanced = flag(remote, kCompletedAdvancedKey).value_or(false);
    const bool pro = flag(remote, kCompletedInProKey).value_or(false);
    // A missing flag counts as blocked, so an incomplete entry unlocks nothing.
    const bool blocked = flag(remote, kBlockedKey).value_or(true);
    const auto counter = integer(remote, kCompletedCounterKey);
    const bool wasCompleted = local.completed;

    // The best time and the best score win, in every mode: a completion in
    // a harder mode elsewhere sets its flag but never worsens our results.
    if (time && compareRemoteCompletionTime(*time, local.completeTime) == 1) local.completeTime = *time;
    // For scores -1 is the improving answer: remote 900 against local 700 gives -1, and 900 is
    // taken.
    if (score && compareRemoteScore(*score, local.score) == -1) local.score = toUnsigned(*score);
    // The cheat mark comes over only with a completion this device did not have yet. A level
    // already finished here without cheating stays unmarked when the remote one was cheated.
    if (completed && cheated && !wasCompleted) local.cheated = true;
    // An honest completion elsewhere clears the mark here too.
    if (completed && !cheated) local.cheated = false;
    if (completed) local.completed = true;
    if (advanced) local.completedInAdvancedMode = true;
    if (pro) local.completedInProMode = true;
    if (!blocked && local.blocked) local.blocked = false;
    // The larger count is taken, not the sum: local 3 and remote 5 give 5. Adding would count the
    // same completions again at each sync.
    if (counter && static_cast<std::int64_t>(local.completedCounter) < *counter) local.completedCounter = toUnsigned(*counter);
}

} // namespace progress
