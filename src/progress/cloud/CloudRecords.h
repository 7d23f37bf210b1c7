// The parts of the game state the cloud dictionaries carry, as plain values:
// what the handlers build from and merge into, whatever holds the state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace progress {

struct CloudLevelRecord {
    std::uint32_t levelID = 0;  // 1-based
    bool blocked = true;
    bool completed = false;
    bool completedInAdvancedMode = false;
    bool completedInProMode = false;
    bool cheated = false;
    std::uint32_t score = 0;
    float completeTime = 300.0f;
    std::uint32_t completedCounter = 0;

    bool operator==(const CloudLevelRecord&) const = default;
};

struct CloudPackRecord {
    std::uint32_t levelPackID = 0;
    std::vector<CloudLevelRecord> levels;

    bool operator==(const CloudPackRecord&) const = default;
};

struct CloudGameModes {
    bool advancedModeUnlocked = false;
    bool proModeUnlocked = false;
    bool proModeTutorialCompleted = false;
    bool modesHintDisplayed = false;
    std::uint32_t gameMode = 1;

    bool operator==(const CloudGameModes&) const = default;
};

struct CloudGameSettings {
    bool musicMute = false;
    float soundMute = 1.0f;
    float rotationKoefficient = 0.02f;
    float rotationSpeed = 1.0f;
    std::string currentLang = "none";

    bool operator==(const CloudGameSettings&) const = default;
};

inline constexpr int kCloudTrophyCount = 15;
using CloudTrophies = std::array<bool, kCloudTrophyCount>;  // trophy id - 1

} // namespace progress
