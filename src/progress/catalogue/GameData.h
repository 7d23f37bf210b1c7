// The level-pack catalogue and the one live game state, kept for the whole
// run; every other part reaches packs and progress through here.
#pragma once

#include "progress/state/GameMode.h"
#include "progress/state/GameState.h"
#include "progress/catalogue/LevelPack.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PlistValue;
}

namespace progress {

class GameData final {
public:
    static constexpr const char* kCatalogueFileName = "LevelsPacks.plist";
    static constexpr const char* kSavedLevelsFolder = "CustomLevels";
    static constexpr const char* kDownloadedLevelsFolder = "DownloadedLevels";
    static constexpr const char* kLevelFileExtension = ".pdlevel";
    static constexpr const char* kSaveGameProgressEvent = "eventSaveGameProgress";
    // A reset keeps the hint count when it is above this, else gives this.
    static constexpr std::uint32_t kHintsAfterReset = 5;
    static constexpr int kMaxSavedLevels = 64;
    static constexpr int kMaxDownloadedLevels = 128;

    GameData() = delete;

    // Catalogue: read once at start-up from the bundle.
    static void initLevelPacks();
    // A catalogue file: its packs in order, or an empty list (logged) when
    // it cannot be read.
    static LevelPackList readLevelPacks(const std::filesystem::path& file);
    static LevelPackList levelPacksFromPlist(const platform::PlistValue& catalogue);
    static const LevelPackList& getLevelPacks();
    static void setLevelPacks(LevelPackList packs);
    // Pack number n (1-based catalogue position); none for 0 or past the end.
    static LevelPackRef getLevelsPacksByID(int n);

    // The live game state. Until one is installed, a new default state.
    static GameStateRef getGameState();
    static void setGameState(GameStateRef state);
    static bool hasGameState();
    // The live state's mode, Normal when there is no live state yet.
    static GameMode currentGameMode();
    // A new game that keeps the music and at least five hints; posts the
    // save event.
    static void resetGameState();

    // Display name of a level in the current language.
    static std::string getLevelNameForLevel(const std::string& levelName);
    // Keeps every language change in the live state; returns the listener id.
    static int observeLanguageChanges();
    // "Normal", "Advanced" or "Pro", for analytics.
    static std::string getGameModeName(GameMode mode);

    // The special packs list the level files now in their folders.
    static void updateSpecialLevelPacksState();
    static std::optional<std::vector<std::string>> getSavedLevelsFilenames();
    static std::optional<std::vector<std::string>> getDownloadedLevelsFilenames();
    // Full paths of the level files in a documents sub-folder, oldest first;
    // none when the folder does not exist.
    static std::optional<std::vector<std::string>> getLevelsFilenamesInFolder(const std::string& folder);
    // Bare names of the level files, unsorted; none without the folder.
    static std::optional<std::vector<std::string>> getLevelsInFolder(const std::string& folder);
    static int getNumberOfSavedLevels();
    static int getNumberOfDownloadedLevels();
};

} // namespace progress
