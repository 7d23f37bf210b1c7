/*
 * Merges achievement flags in both directions by going through the game's own list of names.
 * Building a dictionary joins local and remote flags, and taking one in only unlocks, so neither
 * direction clears a flag.
 */
#include "progress/cloud/PDCloudAchievementsHandler.h"

#include "progress/catalogue/AchievementNames.h"

using platform::PlistValue;

namespace progress {

namespace {
// A missing entry or one that is not a number counts as not set.
bool isSet(const PlistValue& remote, const std::string& name)
{
    const PlistValue& value = remote.get(name);
    return value.isNumber() && value.asBool();
}
} // namespace

PDCloudAchievementsHandler& PDCloudAchievementsHandler::sharedHandler()
{
    static PDCloudAchievementsHandler handler;
    return handler;
}

std::optional<PlistValue> PDCloudAchievementsHandler::getAchievementsFromLocal(const CloudLocalState& local,
                                                                              const PlistValue& remote) const
{
    const bool loaded = local.achievementsLoaded();
    // With achievements not yet loaded but a remote dictionary present, the result simply repeats
    // the remote flags.
    if (!loaded && !remote.isDictionary()) return std::nullopt;
    PlistValue root = PlistValue::dictionary();
    for (auto name : kAchievementNames) {
        std::string key(name);
        // If one name is unlocked only here and another only in the store, both come out true. The
        // local side is asked only once loaded.
        bool unlocked = (loaded && local.isAchievementUnlocked(key)) || isSet(remote, key);
        root.set(key, unlocked);
    }
    return root;
}

void PDCloudAchievementsHandler::setAchievementsFromRemote(const PlistValue& remote, CloudLocalState& local) const
{
    // Only the game's own names: anything else in the store is no achievement of ours.
    for (auto name : kAchievementNames) {
        std::string key(name);
        if (isSet(remote, key)) local.unlockAchievementWithID(key);
    }
}

} // namespace progress
