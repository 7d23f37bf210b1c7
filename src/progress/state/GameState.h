// Everything the player has achieved and chosen: one progress record per
// catalogue pack, the custom-level results, hints, game mode, trophies,
// settings and the editor's counters. One live instance, held by GameData.
#pragma once

#include "platform/data/Archivable.h"

#include "progress/state/GameMode.h"
#include "progress/catalogue/LevelPack.h"
#include "progress/state/LevelPackState.h"
#include "progress/state/PDCustomLevelState.h"
#include "progress/catalogue/TrophyID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
// A forward declaration is enough here because initWithCoder takes the unarchiver by reference;
// the coding source needs the full type to call it.
class KeyedUnarchiver;
}

namespace progress {

// Declared ahead of the class so that the shared-pointer alias below can be used in the signatures
// of its own factory methods.
class GameState;
using GameStateRef = std::shared_ptr<GameState>;
using LevelPackStateList = std::vector<LevelPackStateRef>;
using PDCustomLevelStateList = std::vector<PDCustomLevelStateRef>;

// The class holds stored facts, and answers about packs and levels are looked up by zero-based
// index in the record lists. Its setters assign what they are given without cross-checking other
// fields, so rules that tie fields together, such as star totals against unlocked modes, are
// applied when an archive is read back in initWithCoder.
class GameState final : public platform::Archivable {
public:
    // This name is written into each archive through archiveClassName() and is also the name under
    // which GameStateFile registers the decoder. Changing it would leave existing save files
    // naming a class that no longer has a registered decoder.
    static constexpr const char* kClassName = "GameState";
    // The hint field itself starts at 0, so a state meant to begin with these 5 hints has to be
    // given them explicitly.
    static constexpr std::uint32_t kNewGameHints = 5;
    // Stars needed to keep advanced mode open when an archive is read. The limit is inclusive:
    // exactly 30 stars keeps a stored unlock, 29 drops it.
    static constexpr int kAdvancedModeStars = 30;
    // The matching inclusive limit for pro mode. With 42 stars in total a stored advanced unlock
    // survives loading while a stored pro unlock does not.
    static constexpr int kProModeStars = 50;
    // The seven current themed packs, by pack index.
    static constexpr int kFirstThemedPack = 1;
    // Both bounds belong to the range, 1 to 7 giving seven packs, so a loop over them needs <=
    // here. Index 0 lies outside it.
    static constexpr int kLastThemedPack = 7;
    static constexpr float kUnfinishedPackPlayTime = 18000.0f;
    // Also the initial value of m_rotationKoefficient, so a default-constructed state carries the
    // tablet figure until something sets another one.
    static constexpr float kTabletRotationKoefficient = 0.02f;
    static constexpr float kPhoneRotationKoefficient = 0.036f;

    // A new game against the live catalogue.
    static GameStateRef defaultGameState();
    // The same against a given catalogue.
    static GameStateRef defaultGameState(const LevelPackList& catalogue);
    // A bare state (no packs) with the base values.
    static GameStateRef init();
    // A bare state adopting stored pack records, migrated against the
    // catalogue.
    static GameStateRef initWithLevelPacks(LevelPackStateList packs, const LevelPackList& catalogue);
    static GameStateRef initWithLevelPacks(LevelPackStateList packs); // against the live catalogue

    // Yields the member initialisers below: no packs, no custom levels, zero hints and game mode
    // 0. The factory methods above are the way to get a state with pack records in it.
    GameState() = default;
    // Pack and custom-level records are held through shared pointers, so a memberwise copy would
    // share them with the original, and progress made in one state would show up in the other.
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Brings the pack records in line with the catalogue: one per normal
    // pack, each with the catalogue's level count. Running it again on its
    // own result changes nothing.
    void migrate(const LevelPackList& catalogue);

    // Hints.
    bool useHint();
    // Plain 32-bit unsigned addition without a cap: past 4294967295 the count starts again from
    // zero, so adding 1 to that value gives 0.
    void addHints(std::uint32_t n) { m_hintsLeft += n; }

    // Per pack (index p = pack number - 1); no record gives a neutral value.
    int getFirstUncompletedLevelInLevelPackID(int p) const;
    int getTotalLevelsInLevelPackID(int p) const;
    int getCompletedLevelsInLevelPackID(int p) const;
    std::uint32_t getTotalScoreInLevelPackID(int p) const;
    int getTotalStarsInLevelPackID(int p) const;
    int getMaxStarsInLevelPackID(int p) const;
    bool isLevelPackUnlocked(int p) const;
    void unlockLevelPackWithID(int p);
    float getTotalPlayTimeForLevelPackID(int p) const;
    float getTotalCorrentPlayTimeForLevelPackID(int p) const;
    float getSessionPlaytimeForLevelPackID(int p);
    void resetSessionPlaytimeForLevelPackID(int p);
    void addSessionPlaytime(float seconds, int p);

    // Per level (index l in pack index p).
    int getTotalStarsForLevel(int l, int p) const;
    float getPlayTimeForLevelWithID(int l, int p) const;
    std::uint32_t getScoreForLevelWithID(int l, int p) const;
    void unblockLevelWithID(int l, int p);
    bool markAsCompletedLevelWithID(int l, int p, bool inAdvancedMode, bool inProMode, bool withCheating);
    bool setScore(std::uint32_t score, float time, int l, int p);
    int isLevelWIthIDcompleted(int l, int p) const;
    bool isLevelWithIDCheated(int l, int p) const;
    bool isLevelWithIDunblocked(int l, int p) const;
    LevelProgressRef getSavedProgressForLevelWithID(int l, int p) const;
    void resetCurrentGameModeProgressForLevelWithID(int l, int p);
    bool isLevelInProgress(int l, int p) const;
    void saveProgress(LevelProgressRef progress, int l, int p);

    // Totals.
    int getTotalStarsForGame() const;
    std::uint32_t getTotalScoreForGame() const;
    bool areAllCurrentLevelPacksCompletedInMode(GameMode mode) const;
    bool eachLevelHasOneStar() const;
    bool eachLevelHasTwoStars() const;
    bool eachLevelHasThreeStars() const;
    float getTotalPlayTimeForAllLevelPacks() const;

    // Trophies 1 to 15.
    bool isTrophyUnlocked(int trophyID) const;
    void unlockTrophy(int trophyID);

    // Game service (through ProgressServices).
    static std::string achievementIDForName(const std::string& name);
    void unlockAchievementWithID(const std::string& name);
    bool isAchievementUnlocked(const std::string& name) const;
    void submitScores() const;
    void submitScoresForLevelPackWithID(int p) const;
    static std::string leaderboardIDForEdition(std::string catalogueID);

    // Custom levels by file path.
    bool addLevelToCustomStatsWithFilename(const std::string& path);
    bool removeLevelFromCustomStatsWithFilename(const std::string& path);
    bool markAsCompletedLevelWithFilename(const std::string& path, bool inAdvancedMode, bool inProMode,
                                          bool withCheating);
    bool setScore(std::uint32_t score, float time, const std::string& path);
    int getTotalStarsForLevelWithFilename(const std::string& path) const;
    float getPlayTimeForLevelWithFilename(const std::string& path) const;
    std::uint32_t getScoreForLevelWithFilename(const std::string& path) const;
    int isLevelWIthFilenameCompleted(const std::string& path) const;
    bool isLevelWithFilenameCheated(const std::string& path) const;
    // The result is a plain pointer and keeps nothing alive; the record belongs to the shared
    // pointers in m_customLevels. Don't hold it across a call that removes the level or replaces
    // the list.
    PDCustomLevelState* customLevelWithFilename(const std::string& path) const;

    // Rarely used.
    void toggleGameMode();
    void unlockAllLevels();
    void unlockAllLevelPacks();
    void unlockAwardID(int award, int p);
    bool isAwardWithID(int award, int p) const;

    // The record of a pack index, or nothing.
    LevelPackState* packAt(int p) const;

    // Fields.
    const LevelPackStateList& levelPacks() const { return m_levelPacks; }
    // Replaces the whole list as given and does not run migrate(). A caller whose records may
    // differ from the catalogue in number or level count has to call migrate() afterwards.
    // Pointers taken from the old records may dangle once this returns.
    void setLevelPacks(LevelPackStateList packs) { m_levelPacks = std::move(packs); }
    const PDCustomLevelStateList& customLevels() const { return m_customLevels; }
    // Replaces the whole list, so a pointer obtained earlier from customLevelWithFilename() may no
    // longer refer to a living record.
    void setCustomLevels(PDCustomLevelStateList levels) { m_customLevels = std::move(levels); }
    const std::optional<std::string>& currentMusic() const { return m_currentMusic; }
    void setCurrentMusic(std::optional<std::string> music) { m_currentMusic = std::move(music); }
    const std::string& currentLang() const { return m_currentLang; }
    void setCurrentLang(std::string lang) { m_currentLang = std::move(lang); }
    std::uint32_t hintsLeft() const { return m_hintsLeft; }
    void setHintsLeft(std::uint32_t n) { m_hintsLeft = n; }
    float rotationKoefficient() const { return m_rotationKoefficient; }
    void setRotationKoefficient(float k) { m_rotationKoefficient = k; }
    float rotationSpeed() const { return m_rotationSpeed; }
    void setRotationSpeed(float s) { m_rotationSpeed = s; }
    float soundMute() const { return m_soundMute; }
    void setSoundMute(float v) { m_soundMute = v; }
    bool musicMute() const { return m_musicMute; }
    void setMusicMute(bool b) { m_musicMute = b; }
    float soundVolume() const { return m_soundVolume; }
    void setSoundVolume(float v) { m_soundVolume = v; }
    bool useCloudSync() const { return m_useCloudSync; }
    void setUseCloudSync(bool b) { m_useCloudSync = b; }
    bool askedToUseCloud() const { return m_askedToUseCloud; }
    void setAskedToUseCloud(bool b) { m_askedToUseCloud = b; }
    GameMode gameMode() const { return m_gameMode; }
    // No check against the unlock flags happens here. Advanced mode set while
    // m_advancedModeUnlocked is false is saved as it stands, but initWithCoder turns it back into
    // Normal on the next load.
    void setGameMode(GameMode mode) { m_gameMode = mode; }
    std::uint32_t numberOfLevelsCreatedInEditor() const { return m_levelsCreated; }
    void setNumberOfLevelsCreatedInEditor(std::uint32_t n) { m_levelsCreated = n; }
    std::uint32_t numberOfLevelsSharedInEditor() const { return m_levelsShared; }
    void setNumberOfLevelsSharedInEditor(std::uint32_t n) { m_levelsShared = n; }
    std::uint32_t numberOfLevelsDownloaded() const { return m_levelsDownloaded; }
    void setNumberOfLevelsDownloaded(std::uint32_t n) { m_levelsDownloaded = n; }
    const std::vector<std::int64_t>& themesUsedInEditor() const { return m_themesUsedInEditor; }
    void setThemesUsedInEditor(std::vector<std::int64_t> themes) { m_themesUsedInEditor = std::move(themes); }
    bool advancedModeUnlocked() const { return m_advancedModeUnlocked; }
    // The flag alone does not last across a reload: initWithCoder also requires
    // kAdvancedModeStars. Set to true with 29 stars, it is saved as true and read back as false.
    void setAdvancedModeUnlocked(bool b) { m_advancedModeUnlocked = b; }
    bool proModeUnlocked() const { return m_proModeUnlocked; }
    // Read back under the same double condition as the advanced flag, with kProModeStars as the
    // limit, and independently of whether advanced mode is open.
    void setProModeUnlocked(bool b) { m_proModeUnlocked = b; }
    bool modesHintDisplayed() const { return m_modesHintDisplayed; }
    void setModesHintDisplayed(bool b) { m_modesHintDisplayed = b; }
    bool proModeTutorialCompleted() const { return m_proModeTutorialCompleted; }
    void setProModeTutorialCompleted(bool b) { m_proModeTutorialCompleted = b; }

    // This pair is the access path for the named trophy accessors below, which differ just in the
    // id they pass. The array access is unchecked, so the id must be a real trophy.
    bool trophy(TrophyID id) const { return m_trophies[index(id)]; }
    void setTrophy(TrophyID id, bool b) { m_trophies[index(id)] = b; }
    bool trophyFacebookUnlocked() const { return trophy(TrophyID::Facebook); }
    void setTrophyFacebookUnlocked(bool b) { setTrophy(TrophyID::Facebook, b); }
    bool trophyTutorialUnlocked() const { return trophy(TrophyID::Tutorial); }
    void setTrophyTutorialUnlocked(bool b) { setTrophy(TrophyID::Tutorial, b); }
    bool trophyArchitectureUnlocked() const { return trophy(TrophyID::Architecture); }
    void setTrophyArchitectureUnlocked(bool b) { setTrophy(TrophyID::Architecture, b); }
    bool trophyHitechUnlocked() const { return trophy(TrophyID::Hitech); }
    void setTrophyHitechUnlocked(bool b) { setTrophy(TrophyID::Hitech, b); }
    bool trophyMedievalUnlocked() const { return trophy(TrophyID::Medieval); }
    void setTrophyMedievalUnlocked(bool b) { setTrophy(TrophyID::Medieval, b); }
    bool trophyMilitaryUnlocked() const { return trophy(TrophyID::Military); }
    void setTrophyMilitaryUnlocked(bool b) { setTrophy(TrophyID::Military, b); }
    bool trophySpaceUnlocked() const { return trophy(TrophyID::Space); }
    void setTrophySpaceUnlocked(bool b) { setTrophy(TrophyID::Space, b); }
    bool trophyTechUnlocked() const { return trophy(TrophyID::Tech); }
    void setTrophyTechUnlocked(bool b) { setTrophy(TrophyID::Tech, b); }
    bool trophyTransportUnlocked() const { return trophy(TrophyID::Transport); }
    void setTrophyTransportUnlocked(bool b) { setTrophy(TrophyID::Transport, b); }
    bool trophyAllPacksUnlocked() const { return trophy(TrophyID::AllPacks); }
    void setTrophyAllPacksUnlocked(bool b) { setTrophy(TrophyID::AllPacks, b); }
    bool trophyXmasUnlocked() const { return trophy(TrophyID::Xmas); }
    void setTrophyXmasUnlocked(bool b) { setTrophy(TrophyID::Xmas, b); }
    bool trophyAnimalsUnlocked() const { return trophy(TrophyID::Animals); }
    void setTrophyAnimalsUnlocked(bool b) { setTrophy(TrophyID::Animals, b); }
    bool trophyRecommendationUnlocked() const { return trophy(TrophyID::Recommendation); }
    void setTrophyRecommendationUnlocked(bool b) { setTrophy(TrophyID::Recommendation, b); }
    bool trophyMusicUnlocked() const { return trophy(TrophyID::Music); }
    void setTrophyMusicUnlocked(bool b) { setTrophy(TrophyID::Music, b); }
    bool trophyHalloweenUnlocked() const { return trophy(TrophyID::Halloween); }
    void setTrophyHalloweenUnlocked(bool b) { setTrophy(TrophyID::Halloween, b); }

    // Archive coding under the class name.
    std::string archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Static because the unarchiver calls it through a registered function that has to create the
    // object, not fill an existing one.
    static std::shared_ptr<GameState> initWithCoder(platform::KeyedUnarchiver& coder);

private:
    // Trophy ids count from 1 and array slots from 0, so the id with value 1 lands in slot 0 and
    // value 15 in slot 14. An id of value 0 would wrap round to the largest size_t, far outside
    // the array.
    static std::size_t index(TrophyID id) { return static_cast<std::size_t>(id) - 1; }

    // Position in this list is the pack index p used throughout the interface: pack number 3 is
    // found at index 2.
    LevelPackStateList m_levelPacks;
    PDCustomLevelStateList m_customLevels;
    // Not written by encodeWithCoder, so the choice of music does not travel with the save file.
    // An empty optional means that none has been set.
    std::optional<std::string> m_currentMusic;
    std::string m_currentLang;
    std::uint32_t m_hintsLeft = 0;
    // Left out of the archive, unlike m_rotationSpeed below. After loading it has to be set again
    // if the device needs something other than the tablet value.
    float m_rotationKoefficient = kTabletRotationKoefficient;
    float m_rotationSpeed = 1.0f;
    // A float, although m_musicMute beside it is a bool. The archive stores it with encodeFloat
    // and reads it with decodeFloat, so changing the type here means changing both sides of the
    // coding as well. An archive without the key leaves the value the state was built with.
    float m_soundMute = 1.0f;
    bool m_musicMute = false;
    float m_soundVolume = 1.0f;
    bool m_useCloudSync = false;
    bool m_askedToUseCloud = false;
    // Zero stands for a mode not yet chosen, and initWithCoder replaces it with kGameModeNormal.
    // Code that compares against kGameModeNormal should not assume that a freshly constructed
    // state already matches.
    GameMode m_gameMode = 0;
    std::uint32_t m_levelsCreated = 0;
    std::uint32_t m_levelsShared = 0;
    std::uint32_t m_levelsDownloaded = 0;
    std::vector<std::int64_t> m_themesUsedInEditor;
    bool m_advancedModeUnlocked = false;
    bool m_proModeUnlocked = false;
    bool m_modesHintDisplayed = false;
    bool m_proModeTutorialCompleted = false;
    // The empty braces start each trophy as locked. Slot i is archived under kTrophyFlagNames[i],
    // so the order of TrophyID values and the order of that name table have to stay in step;
    // otherwise one trophy's flag would be saved under another's name.
    std::array<bool, kTrophyCount> m_trophies{};
};

} // namespace progress
