// Cloud sync's view of the live game state (GameData's), with the two
// actions that belong to screens above this layer handed in by start-up:
// the game-mode screen's rule for a mode from the cloud, and the options'
// sound and music switches.
#pragma once

#include "progress/cloud/CloudLocalState.h"

#include <functional>

namespace progress {

class GameStateCloudState final : public CloudLocalState {
public:
    struct Hooks {
        // Default: the mode is set on the game state at once.
        std::function<void(std::uint32_t mode)> changeGameModeFromCloud;
        // Default: nothing (no audio switches known).
        std::function<void()> restoreSoundAndMusicSettings;
        // Default: false.
        std::function<bool()> achievementsLoaded;
    };

    explicit GameStateCloudState(Hooks hooks = {}) : m_hooks(std::move(hooks)) {}
    GameStateCloudState(const GameStateCloudState&) = delete;
    GameStateCloudState& operator=(const GameStateCloudState&) = delete;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    std::vector<CloudPackRecord> levelPacks() const override;
    void storeLevelPacks(const std::vector<CloudPackRecord>& packs) override;
    CloudGameModes gameModes() const override;
    void storeModeFlags(const CloudGameModes& modes) override;
    void changeGameModeFromCloud(std::uint32_t mode) override;
    CloudTrophies trophies() const override;
    void setTrophyFromCloud(int trophyID) override;
    bool achievementsLoaded() const override;
    bool isAchievementUnlocked(const std::string& name) const override;
    void unlockAchievementWithID(const std::string& name) override;
    CloudGameSettings gameSettings() const override;
    void storeGameSettings(const CloudGameSettings& settings) override;
    void restoreSoundAndMusicSettings() override;
    bool useCloudSync() const override;
    void setUseCloudSync(bool on) override;
    bool askedToUseCloud() const override;
    void setAskedToUseCloud(bool asked) override;

private:
    Hooks m_hooks;
};

} // namespace progress
