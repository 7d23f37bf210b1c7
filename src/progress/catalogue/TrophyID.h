// The fifteen trophies and the names of their flags.
#pragma once

#include <array>
#include <string_view>

namespace progress {

enum class TrophyID : int {
    Facebook = 1,
    Tutorial = 2,
    Architecture = 3,
    Hitech = 4,
    Medieval = 5,
    Military = 6,
    Space = 7,
    Tech = 8,
    Transport = 9,
    AllPacks = 10,
    Xmas = 11,
    Animals = 12,
    Recommendation = 13,
    Music = 14,
    Halloween = 15,
};

inline constexpr int kTrophyCount = 15;

// Flag name (also its archive key) of trophy 1 to 15, at index id - 1.
inline constexpr std::array<std::string_view, kTrophyCount> kTrophyFlagNames = {
    "trophyFacebookUnlocked", "trophyTutorialUnlocked", "trophyArchitectureUnlocked",
    "trophyHitechUnlocked", "trophyMedievalUnlocked", "trophyMilitaryUnlocked",
    "trophySpaceUnlocked", "trophyTechUnlocked", "trophyTransportUnlocked",
    "trophyAllPacksUnlocked", "trophyXmasUnlocked", "trophyAnimalsUnlocked",
    "trophyRecommendationUnlocked", "trophyMusicUnlocked", "trophyHalloweenUnlocked",
};

} // namespace progress
