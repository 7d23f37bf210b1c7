// Builds and merges the cloud "gameSettings" dictionary: sound, music and
// rotation speed follow the other device; the rotation factor belongs to
// this device's screen and stays; the language is not applied.
#pragma once

#include "platform/data/PlistValue.h"
#include "progress/cloud/CloudLocalState.h"

namespace progress {

class PDCloudGameSettingsHandler final {
public:
    static constexpr const char* kMusicMuteKey = "musicMute";
    static constexpr const char* kSoundMuteKey = "soundMute";
    static constexpr const char* kRotationKoeffKey = "rotationKoeff";
    static constexpr const char* kRotationSpeedKey = "rotationSpeed";
    static constexpr const char* kCurrentLangKey = "currentLang";
    // The options slider's range: a merged speed is kept inside it.
    static constexpr float kMinRotationSpeed = 0.5f;
    static constexpr float kMaxRotationSpeed = 1.5f;

    static PDCloudGameSettingsHandler& sharedHandler();
    PDCloudGameSettingsHandler(const PDCloudGameSettingsHandler&) = delete;
    PDCloudGameSettingsHandler& operator=(const PDCloudGameSettingsHandler&) = delete;

    platform::PlistValue getGameSettingsFromLocal(const CloudLocalState& local) const;
    void setGameSettingsFromRemote(const platform::PlistValue& remote, CloudLocalState& local) const;

    static platform::PlistValue buildGameSettings(const CloudGameSettings& settings);
    // The local settings with the remote ones taken in (missing or wrongly
    // typed values leave the local ones).
    static CloudGameSettings mergeGameSettings(const platform::PlistValue& remote, CloudGameSettings local);

private:
    PDCloudGameSettingsHandler() = default;
};

} // namespace progress
