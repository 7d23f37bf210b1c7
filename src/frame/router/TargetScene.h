// The screens the scene router can build, by number. There is no 9.
#pragma once

namespace TargetScene {
inline constexpr int kMainMenu = 1;
inline constexpr int kOptions = 2;
inline constexpr int kCredits = 3;
inline constexpr int kLevelPackSelection = 4;
inline constexpr int kLevelSelection = 5;
inline constexpr int kGame = 6;
inline constexpr int kTrophyRoom = 7;
inline constexpr int kMoreGames = 8;
inline constexpr int kGameModeSelection = 10;
inline constexpr int kLanguageSelection = 11;
inline constexpr int kEditor = 12;
inline constexpr int kSharedLevelViewer = 13;
inline constexpr int kCustomLevelGame = 14;
inline constexpr int kCustomLevelBrowser = 15;
inline constexpr int kLoadLevelBrowser = 16;
inline constexpr int kCloudSettings = 17;

// The list is kept by hand, so a new screen number has to be added here as well; isKnown answers
// false for any constant left out. The order of the entries does not matter.
inline constexpr int kAll[] = {kMainMenu,          kOptions,           kCredits,       kLevelPackSelection,
                               kLevelSelection,    kGame,              kTrophyRoom,    kMoreGames,
                               kGameModeSelection, kLanguageSelection, kEditor,        kSharedLevelViewer,
                               kCustomLevelGame,   kCustomLevelBrowser, kLoadLevelBrowser, kCloudSettings};

// Compares the number with each entry of kAll instead of testing a range, because the numbers have
// a gap: 8 and 10 are found, while 9, 0 and 18 fall through to false.
constexpr bool isKnown(int target)
{
    for (int t : kAll)
        if (t == target) return true;
    return false;
}
} // namespace TargetScene
