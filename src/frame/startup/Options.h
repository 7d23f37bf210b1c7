// The app-wide sound and music switches. The audio engine's mute flags are
// the truth every switch shows; the player's choice lives in the game state,
// which this layer reaches only through the settings access start-up installs.
#pragma once

#include "engine/nodes/Scene.h"

#include <memory>

class Options {
public:
    // The two settings as the game state keeps them: effects are on while
    // soundMute is above 0 (a level, 0.0 or 1.0), music is off while musicMute.
    class SettingsAccess {
    public:
        virtual ~SettingsAccess() = default;
        virtual float soundMute() const = 0;
        virtual void setSoundMute(float value) = 0;
        virtual bool musicMute() const = 0;
        virtual void setMusicMute(bool value) = 0;
    };

    // The options screen, as the layer that owns it registered it with the
    // router (target 2); null until then.
    static engine::SceneRef scene();

    static constexpr float kSoundOn = 1.0f;
    static constexpr float kSoundOff = 0.0f;

    // Null: the switches act on the audio engine only.
    static void setSettingsAccess(std::shared_ptr<SettingsAccess> access);
    static SettingsAccess* settingsAccess();

    // Applies the stored settings to the audio engine; logs and stores nothing.
    static void restoreSoundAndMusicSettings();
    static bool isSoundMuted();
    static bool isMusicMuted();
    static void muteSound();
    static void unmuteSound();
    static void muteMusic();
    static void unmuteMusic();
};
