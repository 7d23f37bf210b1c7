// The archive form of the game state: keys, defaults and read-back rules.
#include "progress/state/GameState.h"

#include "progress/state/ArchiveValues.h"
#include "progress/catalogue/GameData.h"

namespace progress {

namespace {

// These strings are the names inside saved files and are shared by the writer and the reader
// below. Renaming one makes the reader miss the value in existing saves. They need not match the
// member names: the language is stored under "currentLangID".
constexpr const char* kLevelPacksKey = "levelPacks";
constexpr const char* kCustomLevelsKey = "customLevels";
constexpr const char* kLanguageKey = "currentLangID";
constexpr const char* kHintsKey = "hintsLeft";
constexpr const char* kRotationSpeedKey = "rotationSpeed";
constexpr const char* kSoundMuteKey = "soundMute";
constexpr const char* kMusicMuteKey = "musicMute";
constexpr const char* kSoundVolumeKey = "soundVolume";
constexpr const char* kUseCloudKey = "useCloudSync";
constexpr const char* kAskedCloudKey = "askedToUseCloud";
constexpr const char* kGameModeKey = "gameMode";
constexpr const char* kCreatedKey = "numberOfLevelsCreatedInEditor";
constexpr const char* kSharedKey = "numberOfLevelsSharedInEditor";
constexpr const char* kDownloadedKey = "numberOfLevelsDownloaded";
constexpr const char* kThemesKey = "themesUsedInEditor";
constexpr const char* kAdvancedUnlockedKey = "advancedModeUnlocked";
constexpr const char* kProUnlockedKey = "proModeUnlocked";
constexpr const char* kModesHintKey = "modesHintDisplayed";
constexpr const char* kProTutorialKey = "proModeTutorialCompleted";
// Stands in for the language when the archive holds no string for it.
constexpr const char* kNoLanguage = "none";

constexpr auto kMutable = platform::KeyedArchiver::Container::Mutable;

} // namespace

// Writes each field except m_currentMusic and m_rotationKoefficient. A new persistent field needs
// a key above, a line here and a matching read in initWithCoder with a rule for older archives
// that lack it.
void GameState::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObjects(kLevelPacksKey, m_levelPacks, kMutable);
    coder.encodeObjects(kCustomLevelsKey, m_customLevels, kMutable);
    coder.encodeString(kLanguageKey, m_currentLang);
    coder.encodeInt(kHintsKey, m_hintsLeft);
    coder.encodeFloat(kRotationSpeedKey, m_rotationSpeed);
    coder.encodeFloat(kSoundMuteKey, m_soundMute);
    coder.encodeBool(kMusicMuteKey, m_musicMute);
    coder.encodeFloat(kSoundVolumeKey, m_soundVolume);
    coder.encodeBool(kUseCloudKey, m_useCloudSync);
    coder.encodeBool(kAskedCloudKey, m_askedToUseCloud);
    coder.encodeInt(kGameModeKey, m_gameMode);
    coder.encodeInt(kCreatedKey, m_levelsCreated);
    coder.encodeInt(kSharedKey, m_levelsShared);
    coder.encodeInt(kDownloadedKey, m_levelsDownloaded);
    ArchiveValues::encodeIntList(coder, kThemesKey, m_themesUsedInEditor);
    coder.encodeBool(kAdvancedUnlockedKey, m_advancedModeUnlocked);
    coder.encodeBool(kProUnlockedKey, m_proModeUnlocked);
    coder.encodeBool(kModesHintKey, m_modesHintDisplayed);
    coder.encodeBool(kProTutorialKey, m_proModeTutorialCompleted);
    // Each flag is stored under its own name and not as a list, so a trophy added at the end
    // leaves the existing entries readable.
    for (int i = 0; i < kTrophyCount; ++i)
        coder.encodeBool(std::string(kTrophyFlagNames[static_cast<std::size_t>(i)]), m_trophies[static_cast<std::size_t>(i)]);
}

// Builds the state from the pack records first, then fills in the remaining fields, correcting
// values that would not make sense in play. The order matters: packs give the stars, stars decide
// the unlock flags, and the flags decide the game mode.
std::shared_ptr<GameState> GameState::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The unlock checks below need the migrated packs, so they come first.
    auto packs = ArchiveValues::decodeRecords<LevelPackState>(coder, kLevelPacksKey);
    // A missing pack list is treated as an empty one, so migration then creates the records from
    // the catalogue. The catalogue must therefore be available from GameData before a save is
    // read.
    auto state = initWithLevelPacks(packs.value_or(LevelPackStateList{}), GameData::getLevelPacks());

    state->m_customLevels = ArchiveValues::decodeRecords<PDCustomLevelState>(coder, kCustomLevelsKey)
                                .value_or(PDCustomLevelStateList{});

    const float speed = coder.decodeFloat(kRotationSpeedKey);
    // The comparison is false for zero, negative numbers and NaN, so each of these becomes 1.0,
    // while a stored 0.5 is kept.
    state->m_rotationSpeed = speed > 0.0f ? speed : 1.0f;
    state->m_hintsLeft = ArchiveValues::decodeUInt32(coder, kHintsKey);

    // Both the stored flag and enough stars are needed. With 35 stars a stored advanced flag stays
    // true and a stored pro flag becomes false; with 60 stars a flag stored as false still stays
    // false.
    const int stars = state->getTotalStarsForGame();
    state->m_advancedModeUnlocked = coder.decodeBool(kAdvancedUnlockedKey) && stars >= kAdvancedModeStars;
    state->m_proModeUnlocked = coder.decodeBool(kProUnlockedKey) && stars >= kProModeStars;

    // A mode the stars no longer open falls back to Normal; unknown modes
    // are kept as they are (they play as Normal).
    GameMode mode = ArchiveValues::decodeUInt32(coder, kGameModeKey);
    // Runs after the two flags are settled because it tests them. Pro mode saved with 49 stars
    // comes back as Normal, not as advanced.
    if (mode == 0) mode = kGameModeNormal;
    else if (mode == kGameModeAdvanced && !state->m_advancedModeUnlocked) mode = kGameModeNormal;
    else if (mode == kGameModePro && !state->m_proModeUnlocked) mode = kGameModeNormal;
    state->m_gameMode = mode;

    state->m_modesHintDisplayed = coder.decodeBool(kModesHintKey);
    state->m_proModeTutorialCompleted = coder.decodeBool(kProTutorialKey);
    // The fallback applies when no string can be decoded; a string that is present is taken over
    // without checking that it names a known language.
    state->m_currentLang = coder.decodeString(kLanguageKey).value_or(kNoLanguage);

    state->m_levelsCreated = ArchiveValues::decodeUInt32(coder, kCreatedKey);
    state->m_levelsShared = ArchiveValues::decodeUInt32(coder, kSharedKey);
    state->m_levelsDownloaded = ArchiveValues::decodeUInt32(coder, kDownloadedKey);
    state->m_themesUsedInEditor = ArchiveValues::decodeIntList(coder, kThemesKey).value_or(std::vector<std::int64_t>{});

    for (int i = 0; i < kTrophyCount; ++i)
        state->m_trophies[static_cast<std::size_t>(i)] = coder.decodeBool(std::string(kTrophyFlagNames[static_cast<std::size_t>(i)]));
    state->m_useCloudSync = coder.decodeBool(kUseCloudKey);
    state->m_askedToUseCloud = coder.decodeBool(kAskedCloudKey);

    // Testing for the key keeps the state's existing value when an older archive lacks it. A
    // stored volume of 0.0 is a valid choice and is kept, unlike a rotation speed of zero above.
    if (coder.containsValue(kSoundMuteKey)) state->m_soundMute = coder.decodeFloat(kSoundMuteKey);
    if (coder.containsValue(kSoundVolumeKey)) state->m_soundVolume = coder.decodeFloat(kSoundVolumeKey);
    if (coder.containsValue(kMusicMuteKey)) state->m_musicMute = coder.decodeBool(kMusicMuteKey);
    return state;
}

} // namespace progress
