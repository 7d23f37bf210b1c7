// A small local game for cloud-sync tests: the records the cloud carries,
// kept in plain values, with a log of what the sync did to them.
#pragma once

#include "progress/catalogue/AchievementNames.h"
#include "progress/cloud/CloudLocalState.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fakes {

// Plays the game's side of a cloud sync from plain public fields. A test fills the fields, lets
// the sync run, then reads them back: the getters return copies, and the store methods write
// straight over the values. Modes take two routes, since the flags are stored by one method and
// the current mode is changed only by another, which also logs it. Achievement reports and sound
// restores are logged too, so a test can tell what the sync did from what was there already.
class InMemoryCloudState final : public progress::CloudLocalState {
public:
    std::vector<progress::CloudPackRecord> packs;
    progress::CloudGameModes modes;
    progress::CloudTrophies trophyFlags{};
    // While this is false, isAchievementUnlocked answers false even for a name in the set;
    // unlockAchievementWithID does not look at it.
    bool loaded = true;
    std::set<std::string> unlocked;  // achievement names
    progress::CloudGameSettings settings;
    bool consent = false;
    bool asked = false;
    // What the sync did.
    std::vector<std::uint32_t> modesFromCloud;
    std::vector<std::string> achievementReports;
    int soundRestores = 0;

    // Two packs of three levels with the first level of each open.
    static InMemoryCloudState withPacks(int packCount = 2, int levels = 3)
    {
        InMemoryCloudState state;
        for (int p = 0; p < packCount; ++p) {
            progress::CloudPackRecord pack;
            pack.levelPackID = static_cast<std::uint32_t>(p + 1);
            for (int l = 0; l < levels; ++l) {
                progress::CloudLevelRecord level;
                level.levelID = static_cast<std::uint32_t>(l + 1);
                // With three levels the IDs 1, 2, 3 get blocked = false, true, true.
                level.blocked = l > 0;
                pack.levels.push_back(level);
            }
            state.packs.push_back(pack);
        }
        return state;
    }
    // Positions count from 0 but IDs from 1: level(0, 1) is level 2 of pack 1. Take the reference
    // again after storeLevelPacks, which replaces the vectors behind it.
    progress::CloudLevelRecord& level(int p, int l) { return packs.at(p).levels.at(l); }

    std::vector<progress::CloudPackRecord> levelPacks() const override { return packs; }
    void storeLevelPacks(const std::vector<progress::CloudPackRecord>& p) override { packs = p; }
    progress::CloudGameModes gameModes() const override { return modes; }
    void storeModeFlags(const progress::CloudGameModes& m) override
    {
        // Copied flag by flag so that the incoming gameMode is left out.
        modes.advancedModeUnlocked = m.advancedModeUnlocked;
        modes.proModeUnlocked = m.proModeUnlocked;
        modes.proModeTutorialCompleted = m.proModeTutorialCompleted;
        modes.modesHintDisplayed = m.modesHintDisplayed;
    }
    void changeGameModeFromCloud(std::uint32_t mode) override
    {
        modesFromCloud.push_back(mode);
        modes.gameMode = mode;
    }
    progress::CloudTrophies trophies() const override { return trophyFlags; }
    // Trophy IDs start at 1, so ID 1 sets element 0.
    void setTrophyFromCloud(int id) override { trophyFlags.at(static_cast<std::size_t>(id - 1)) = true; }
    bool achievementsLoaded() const override { return loaded; }
    bool isAchievementUnlocked(const std::string& name) const override { return loaded && unlocked.contains(name); }
    void unlockAchievementWithID(const std::string& name) override
    {
        // A name already in the set leaves no report, so repeated unlocks count once.
        if (unlocked.contains(name)) return;
        achievementReports.push_back(name);
        unlocked.insert(name);
    }
    progress::CloudGameSettings gameSettings() const override { return settings; }
    void storeGameSettings(const progress::CloudGameSettings& s) override { settings = s; }
    void restoreSoundAndMusicSettings() override { ++soundRestores; }
    bool useCloudSync() const override { return consent; }
    void setUseCloudSync(bool on) override { consent = on; }
    bool askedToUseCloud() const override { return asked; }
    void setAskedToUseCloud(bool a) override { asked = a; }
};

} // namespace fakes
