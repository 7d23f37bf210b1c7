/*
 * Writes the local settings to a dictionary and merges a remote one into a copy of them. The merge
 * itself is a pure function; the caller stores its result and then has the audio switches applied.
 */
#include "progress/cloud/PDCloudGameSettingsHandler.h"

#include <algorithm>
#include <cmath>

using platform::PlistValue;

namespace progress {

PDCloudGameSettingsHandler& PDCloudGameSettingsHandler::sharedHandler()
{
    static PDCloudGameSettingsHandler handler;
    return handler;
}

PlistValue PDCloudGameSettingsHandler::buildGameSettings(const CloudGameSettings& settings)
{
    PlistValue root = PlistValue::dictionary();
    root.set(kMusicMuteKey, settings.musicMute);
    root.set(kSoundMuteKey, settings.soundMute);
    root.set(kRotationKoeffKey, settings.rotationKoefficient);
    root.set(kRotationSpeedKey, settings.rotationSpeed);
    // The language and the rotation factor are written too, although mergeGameSettings() does not
    // read them back.
    root.set(kCurrentLangKey, settings.currentLang);
    return root;
}

PlistValue PDCloudGameSettingsHandler::getGameSettingsFromLocal(const CloudLocalState& local) const
{
    return buildGameSettings(local.gameSettings());
}

// local is taken by value, so each field that is not accepted from remote keeps its present
// setting.
CloudGameSettings PDCloudGameSettingsHandler::mergeGameSettings(const PlistValue& remote, CloudGameSettings local)
{
    const PlistValue& music = remote.get(kMusicMuteKey);
    if (music.isNumber()) local.musicMute = music.asBool();
    const PlistValue& sound = remote.get(kSoundMuteKey);
    if (sound.isNumber() && std::isfinite(sound.asDouble())) local.soundMute = sound.asFloat();
    // A speed of 0 or below would stop the puzzle turning; the archive reader refuses it too.
    // Another device may send any number: the options slider only knows its own range.
    const PlistValue& speed = remote.get(kRotationSpeedKey);
    // Numbers above 0 are pulled into the range: 3.0 becomes 1.5 and 0.2 becomes 0.5. With -1 the
    // local speed stays. NaN is refused first, because clamp would pass it through.
    if (speed.isNumber() && std::isfinite(speed.asDouble()) && speed.asDouble() > 0.0)
        local.rotationSpeed = std::clamp(speed.asFloat(), kMinRotationSpeed, kMaxRotationSpeed);
    return local;
}

void PDCloudGameSettingsHandler::setGameSettingsFromRemote(const PlistValue& remote, CloudLocalState& local) const
{
    local.storeGameSettings(mergeGameSettings(remote, local.gameSettings()));
    // Must follow the store, so that the audio switches are applied from the merged values.
    local.restoreSoundAndMusicSettings();
}

} // namespace progress
