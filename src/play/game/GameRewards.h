// The rules that turn a completed level into rewards: the pack trophies, the
// stars that unlock packs and game modes, and the achievements.
#pragma once

#include "progress/state/GameMode.h"
#include "progress/state/GameState.h"

#include <string>
#include <vector>

namespace play {

class GameRewards final {
public:
    GameRewards() = delete;

    static constexpr int kXmasPackPosition = 8;
    static constexpr int kStarsPerPack = 40;
    static constexpr int kFirstStarPack = 3;
    static constexpr int kLastStarPack = 12;
    static constexpr int kAdvancedModeStars = 30;
    static constexpr int kProModeStars = 50;
    static constexpr float kHurricanePackTime = 302;
    static constexpr float kThatWasFastPackTime = 602;
    static constexpr float kUnstoppableHurricaneTime = 2102;
    static constexpr int kFastAndEasyTime = 5;
    static constexpr int kLightningTime = 2;
    static constexpr int kProBabyTime = 10;

    // TrophyID of a pack number (3, Architecture, for numbers without their own).
    static int trophyForLevelPack(int packNumber);
    // 40 × (n − 2) for packs 3 to 12; 0 for any other.
    static int getUnlockStarsForLevelPackWithID(int packNumber);
    // Achievement names for half and all of a pack's levels; empty for other packs.
    static std::string halfPackAchievement(int packNumber);
    static std::string packDoneAchievement(int packNumber);

    // Unlocks every pack the stars allow (the Christmas pack always); true
    // when a pack was newly unlocked by stars.
    static bool checkAndUnlockLevelPacks(progress::GameState& state);
    // The modes (2 Advanced, 3 Pro) newly unlocked by the stars, Advanced first.
    static std::vector<int> checkIfNewGameModesUnlocked(progress::GameState& state);

    struct CompletedLevel {
        progress::GameMode mode = 1;
        int groups = 1;
        bool tutorial = false;
        float playTime = 0;
        int done = 0;
        int total = 0;
        int packNumber = 0;
    };
    // Grants the achievements a completed level earns, in order.
    static void checkForAchievements(progress::GameState& state, const CompletedLevel& level);
};

} // namespace play
