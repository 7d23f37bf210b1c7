/*
 * Turns the mode flags into a dictionary and takes a remote one in. The current mode and the flags
 * travel separately: the mode goes to changeGameModeFromCloud(), while the flags are merged into a
 * local snapshot and stored together.
 */
#include "progress/cloud/PDCloudGameModesHandler.h"

#include <limits>

using platform::PlistValue;

namespace progress {

PDCloudGameModesHandler& PDCloudGameModesHandler::sharedHandler()
{
    static PDCloudGameModesHandler handler;
    return handler;
}

PlistValue PDCloudGameModesHandler::buildGameModes(const CloudGameModes& modes)
{
    PlistValue root = PlistValue::dictionary();
    root.set(kAdvModeUnlockedKey, modes.advancedModeUnlocked);
    root.set(kProModeUnlockedKey, modes.proModeUnlocked);
    root.set(kProHintDisplayedKey, modes.proModeTutorialCompleted);
    root.set(kModesHintDisplayedKey, modes.modesHintDisplayed);
    root.set(kCurrentModeKey, modes.gameMode);
    return root;
}

PlistValue PDCloudGameModesHandler::getGameModesFromLocal(const CloudLocalState& local) const
{
    return buildGameModes(local.gameModes());
}

void PDCloudGameModesHandler::setGameModesFromRemote(const PlistValue& remote, CloudLocalState& local) const
{
    const PlistValue& mode = remote.get(kCurrentModeKey);
    // The range check comes before the cast, since -1 would otherwise wrap to 4294967295. A value
    // that fails leaves the current mode alone.
    if (mode.isInteger() && mode.asInt() >= 0 && mode.asInt() <= std::numeric_limits<std::uint32_t>::max())
        local.changeGameModeFromCloud(static_cast<std::uint32_t>(mode.asInt()));

    auto on = [&](const char* key) {
        const PlistValue& value = remote.get(key);
        return value.isNumber() && value.asBool();
    };
    // Starting from the local flags means that a missing or false remote entry changes nothing:
    // local true with remote false stays true. The snapshot's gameMode is not written back by
    // storeModeFlags(), so a mode that is being held back is not disturbed.
    CloudGameModes modes = local.gameModes();
    if (on(kAdvModeUnlockedKey)) modes.advancedModeUnlocked = true;
    if (on(kProModeUnlockedKey)) modes.proModeUnlocked = true;
    if (on(kProHintDisplayedKey)) modes.proModeTutorialCompleted = true;
    if (on(kModesHintDisplayedKey)) modes.modesHintDisplayed = true;
    local.storeModeFlags(modes);
}

} // namespace progress
