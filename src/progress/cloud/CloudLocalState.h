// What cloud sync reads from and writes to the local game: the progress
// records, modes, trophies, achievements, settings and the consent flags.
// The game's adapter reaches the live game state; tests use a small model.
#pragma once

#include "progress/cloud/CloudRecords.h"

#include <string>

namespace progress {

class CloudLocalState {
public:
    virtual ~CloudLocalState() = default;

    virtual std::vector<CloudPackRecord> levelPacks() const = 0;
    // Takes back records shaped as levelPacks() gave them.
    virtual void storeLevelPacks(const std::vector<CloudPackRecord>& packs) = 0;

    virtual CloudGameModes gameModes() const = 0;
    // The four flags (the mode itself goes through changeGameModeFromCloud).
    virtual void storeModeFlags(const CloudGameModes& modes) = 0;
    // Applied at once, or held back while a level is being played.
    virtual void changeGameModeFromCloud(std::uint32_t mode) = 0;

    virtual CloudTrophies trophies() const = 0;
    // No award animation and no analytics event.
    virtual void setTrophyFromCloud(int trophyID) = 0;

    // Whether the game service's achievements are known (loaded after sign-in).
    virtual bool achievementsLoaded() const = 0;
    virtual bool isAchievementUnlocked(const std::string& name) const = 0;
    virtual void unlockAchievementWithID(const std::string& name) = 0;

    virtual CloudGameSettings gameSettings() const = 0;
    virtual void storeGameSettings(const CloudGameSettings& settings) = 0;
    // Applies the sound and music switches to the audio engine.
    virtual void restoreSoundAndMusicSettings() = 0;

    virtual bool useCloudSync() const = 0;
    virtual void setUseCloudSync(bool on) = 0;
    virtual bool askedToUseCloud() const = 0;
    virtual void setAskedToUseCloud(bool asked) = 0;
};

} // namespace progress
