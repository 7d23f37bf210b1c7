/*
 * Holds the player's progress and answers questions about it: pack records found by position from
 * 0, custom levels found by file name, plus trophies, hints and the game mode. A new state is
 * built from the catalogue, while a stored record list goes through migrate, which lines it up
 * with the catalogue's non-custom packs. Pack calls then pass through packAt and custom ones
 * through customLevelWithFilename, so an unknown pack or path gives a neutral answer. Achievements
 * and scores leave through the callbacks in ProgressServices::shared(), which may be unset.
 */
#include "progress/state/GameState.h"

#include "progress/catalogue/GameData.h"
#include "progress/services/ProgressServices.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"

#include <algorithm>

namespace progress {

namespace {

constexpr const char* kNoLanguage = "none";
constexpr const char* kNoMusic = "none";
constexpr const char* kAchievementFormatPrefix = "Plandrel3D";
constexpr const char* kTabletMark = "HD";
constexpr const char* kTotalLeaderboard = "Plandrel_Leaderboard_TotalRankings";
constexpr const char* kTotalLeaderboardTablet = "PlandrelHD_Leaderboard_TotalRankings";
// In percent: the value reported on unlocking, and the threshold at which a reported status counts
// as unlocked.
constexpr double kAchievementDone = 100.0;

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found at every
// position.
void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // Every occurrence, as a string replacement does.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

LevelPackStateRef newPackRecord(const LevelPack& pack)
{
    return LevelPackState::levelPackWithLevels(pack.count(), 1, true, pack.levelPackID());
}

} // namespace

// The base for every way of making a state; the pack records are left to the caller. The rotation
// factor is picked here from isTablet, so the services must know the device before a state is
// made.
GameStateRef GameState::init()
{
    auto state = std::make_shared<GameState>();
    state->m_rotationSpeed = 1.0f;
    state->m_hintsLeft = kNewGameHints;
    state->m_soundMute = 1.0f;
    state->m_soundVolume = 1.0f;
    state->m_rotationKoefficient =
        ProgressServices::shared().isTablet ? kTabletRotationKoefficient : kPhoneRotationKoefficient;
    return state;
}

GameStateRef GameState::defaultGameState() { return defaultGameState(GameData::getLevelPacks()); }

// Custom and null packs get no record, and the later ones move up: with a catalogue of A, custom,
// B, the record of B stands at position 1. migrate counts positions the same way.
GameStateRef GameState::defaultGameState(const LevelPackList& catalogue)
{
    auto state = init();
    state->m_trophies.fill(false);
    state->m_currentLang = kNoLanguage;
    state->m_gameMode = kGameModeNormal;
    state->m_hintsLeft = kNewGameHints;
    state->m_currentMusic = kNoMusic;
    for (const auto& pack : catalogue)
        if (pack && !pack->isCustom()) state->m_levelPacks.push_back(newPackRecord(*pack));
    return state;
}

GameStateRef GameState::initWithLevelPacks(LevelPackStateList packs, const LevelPackList& catalogue)
{
    auto state = init();
    state->m_levelPacks = std::move(packs);
    // Has to run before the state is handed out: methods such as unlockAllLevels use the records
    // without a null check, and stored lists may contain nulls.
    state->migrate(catalogue);
    return state;
}

GameStateRef GameState::initWithLevelPacks(LevelPackStateList packs)
{
    return initWithLevelPacks(std::move(packs), GameData::getLevelPacks());
}

// Makes the records match the catalogue's non-custom packs one to one, by position and not by id.
// With 5 records and 7 packs, two fresh records are added at the end; with 8 records, the last one
// goes. The steps build on each other: nulls are replaced or removed first, then the list gets its
// final length, and only then are the levels inside each record adjusted.
void GameState::migrate(const LevelPackList& catalogue)
{
    std::vector<const LevelPack*> normal;
    for (const auto& pack : catalogue)
        if (pack && !pack->isCustom()) normal.push_back(pack.get());

    // A record that could not be read becomes a fresh one, so the records
    // after it keep their positions.
    for (std::size_t i = 0; i < m_levelPacks.size(); ++i)
        if (!m_levelPacks[i] && i < normal.size()) m_levelPacks[i] = newPackRecord(*normal[i]);
    // The nulls still left stand beyond the last catalogue pack, so erasing them moves no record
    // that belongs to one.
    std::erase_if(m_levelPacks, [](const LevelPackStateRef& r) { return !r; });

    for (std::size_t i = 0; i < m_levelPacks.size(); ++i)
        if (m_levelPacks[i]->levelPackID() == 0) m_levelPacks[i]->setLevelPackID(static_cast<std::uint32_t>(i + 1));

    // Packs added to the catalogue since the file was written get new
    // records; records of packs the catalogue no longer has are dropped.
    for (std::size_t i = m_levelPacks.size(); i < normal.size(); ++i)
        m_levelPacks.push_back(newPackRecord(*normal[i]));
    if (m_levelPacks.size() > normal.size()) m_levelPacks.resize(normal.size());

    // Both lists now have the same length and no record is null, so normal[i] and the dereference
    // hold for every i.
    for (std::size_t i = 0; i < m_levelPacks.size(); ++i) {
        LevelPackState& record = *m_levelPacks[i];
        record.setLevelPackID(normal[i]->levelPackID());
        if (record.levels()) {
            auto levels = *record.levels();
            // Works on a copy and stores it only if a null entry was dropped. This comes before
            // levelCount is read for the comparison with the catalogue.
            std::erase_if(levels, [](const LevelStateRef& l) { return !l; });
            if (levels.size() != record.levels()->size()) record.setLevels(std::move(levels));
        }
        const int have = record.levelCount();
        const int want = normal[i]->count();
        // The catalogue decides the number of levels: a record of 20 for a pack of 24 gets 4 more,
        // and a record of 24 for a pack of 20 loses 4.
        if (have < want) record.addAdditionalLevels(want - have);
        else if (have > want) record.removeLevels(have - want);
        // A record that still has no list, as can happen when the counts already agree, gets an
        // empty one.
        if (!record.levels()) record.setLevels(LevelStateList{});
    }
}

// True exactly when a hint was taken. The check for 0 comes before the decrement, so the count
// cannot drop below zero.
bool GameState::useHint()
{
    if (m_hintsLeft == 0) return false;
    --m_hintsLeft;
    return true;
}

// The single way from a position to a pack record, with null for a position outside the list: with
// 7 records, 0 to 6 are valid. It is const but returns a record that can be changed, so readers
// and writers share it. The list keeps ownership.
LevelPackState* GameState::packAt(int p) const
{
    if (p < 0 || p >= static_cast<int>(m_levelPacks.size())) return nullptr;
    return m_levelPacks[static_cast<std::size_t>(p)].get();
}

int GameState::getFirstUncompletedLevelInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    // A missing pack answers -1 here, while the counts below answer 0 for it.
    return r ? r->getFirstUncompletedLevelID() : -1;
}

int GameState::getTotalLevelsInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalLevelsCount() : 0;
}

int GameState::getCompletedLevelsInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getCompletedLevelsCount() : 0;
}

std::uint32_t GameState::getTotalScoreInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalScore() : 0;
}

int GameState::getTotalStarsInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalStars() : 0;
}

int GameState::getMaxStarsInLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getMaxStars() : 0;
}

bool GameState::isLevelPackUnlocked(int p) const
{
    const auto* r = packAt(p);
    // A position without a record counts as locked.
    return r && r->unlocked();
}

void GameState::unlockLevelPackWithID(int p)
{
    if (auto* r = packAt(p)) r->setUnlocked(true);
}

float GameState::getTotalPlayTimeForLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalPlayTimeForAllLevels() : 0.0f;
}

float GameState::getTotalCorrentPlayTimeForLevelPackID(int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalCorrectPlayTimeForAllLevels() : 0.0f;
}

float GameState::getSessionPlaytimeForLevelPackID(int p)
{
    auto* r = packAt(p);
    return r ? r->getPlaytimeForSession() : 0.0f;
}

void GameState::resetSessionPlaytimeForLevelPackID(int p)
{
    if (auto* r = packAt(p)) r->resetPlaytimeForSession();
}

void GameState::addSessionPlaytime(float seconds, int p)
{
    if (auto* r = packAt(p)) r->addTimeToPlaytimeSession(seconds);
}

int GameState::getTotalStarsForLevel(int l, int p) const
{
    const auto* r = packAt(p);
    return r ? r->getTotalStarsForLevelWithID(l) : 0;
}

float GameState::getPlayTimeForLevelWithID(int l, int p) const
{
    const auto* r = packAt(p);
    return r ? r->getPlaytimeForLevel(l) : 0.0f;
}

std::uint32_t GameState::getScoreForLevelWithID(int l, int p) const
{
    const auto* r = packAt(p);
    return r ? r->getScoreForLevel(l) : 0;
}

void GameState::unblockLevelWithID(int l, int p)
{
    if (auto* r = packAt(p)) r->unblockLevelWithID(l);
}

bool GameState::markAsCompletedLevelWithID(int l, int p, bool inAdvancedMode, bool inProMode, bool withCheating)
{
    auto* r = packAt(p);
    // False for a missing pack; otherwise the record's own answer is passed on.
    return r && r->markAsCompleteLevelWithID(l, inAdvancedMode, inProMode, withCheating);
}

bool GameState::setScore(std::uint32_t score, float time, int l, int p)
{
    auto* r = packAt(p);
    return r && r->setScore(score, time, l);
}

int GameState::isLevelWIthIDcompleted(int l, int p) const
{
    const auto* r = packAt(p);
    return r ? r->isLevelsWithIDcompleted(l) : 0;
}

bool GameState::isLevelWithIDCheated(int l, int p) const
{
    const auto* r = packAt(p);
    return r && r->isLevelsWithIDcheated(l);
}

bool GameState::isLevelWithIDunblocked(int l, int p) const
{
    const auto* r = packAt(p);
    return r && r->isLevelsWithIDunblocked(l);
}

LevelProgressRef GameState::getSavedProgressForLevelWithID(int l, int p) const
{
    const auto* r = packAt(p);
    // Null when the pack is missing, so callers have to check before they use the progress.
    return r ? r->getSavedProgressForLevelWithID(l) : nullptr;
}

void GameState::resetCurrentGameModeProgressForLevelWithID(int l, int p)
{
    if (auto* r = packAt(p)) r->resetSavedProgressInCurrentGameModeForLevelWithID(l);
}

bool GameState::isLevelInProgress(int l, int p) const
{
    const auto* r = packAt(p);
    return r && r->isLevelInProgressWithID(l);
}

void GameState::saveProgress(LevelProgressRef progress, int l, int p)
{
    if (auto* r = packAt(p)) r->saveProgress(std::move(progress), l);
}

// Adds up every record in the list, not just the themed range that the completion checks below
// use.
int GameState::getTotalStarsForGame() const
{
    int sum = 0;
    for (std::size_t p = 0; p < m_levelPacks.size(); ++p) sum += getTotalStarsInLevelPackID(static_cast<int>(p));
    return sum;
}

std::uint32_t GameState::getTotalScoreForGame() const
{
    std::uint32_t sum = 0;
    for (std::size_t p = 0; p < m_levelPacks.size(); ++p) sum += getTotalScoreInLevelPackID(static_cast<int>(p));
    return sum;
}

// Compares sums over the themed packs: 40 of 40 and 39 of 40 make 79 against 80, so false. A
// position without a record adds to neither side, so the answer is true when no themed pack has
// one.
bool GameState::areAllCurrentLevelPacksCompletedInMode(GameMode mode) const
{
    int completed = 0;
    int total = 0;
    for (int p = kFirstThemedPack; p <= kLastThemedPack; ++p) {
        if (const auto* r = packAt(p)) {
            completed += r->getCompletedLevelsCountInMode(mode);
            total += r->getTotalLevelsCount();
        }
    }
    return completed >= total;
}

bool GameState::eachLevelHasOneStar() const
{
    // The first pack that falls short ends the search; positions without a record are passed over.
    // The two checks below work the same way.
    for (int p = kFirstThemedPack; p <= kLastThemedPack; ++p)
        if (const auto* r = packAt(p); r && !r->eachLevelHasOneStar()) return false;
    return true;
}

bool GameState::eachLevelHasTwoStars() const
{
    for (int p = kFirstThemedPack; p <= kLastThemedPack; ++p)
        if (const auto* r = packAt(p); r && !r->eachLevelHasTwoStars()) return false;
    return true;
}

bool GameState::eachLevelHasThreeStars() const
{
    for (int p = kFirstThemedPack; p <= kLastThemedPack; ++p)
        if (const auto* r = packAt(p); r && !r->eachLevelHasThreeStars()) return false;
    return true;
}

// Each themed position adds to the sum. A completed pack brings its real time, an unfinished or
// missing one the fixed kUnfinishedPackPlayTime, so the total is pure play time only once all of
// them are complete.
float GameState::getTotalPlayTimeForAllLevelPacks() const
{
    float sum = 0.0f;
    for (int p = kFirstThemedPack; p <= kLastThemedPack; ++p) {
        const auto* r = packAt(p);
        if (r && r->getCompletedLevelsCount() == r->getTotalLevelsCount())
            sum += r->getTotalPlayTimeForAllLevels();
        else
            sum += kUnfinishedPackPlayTime;
    }
    return sum;
}

bool GameState::isTrophyUnlocked(int trophyID) const
{
    // Trophy ids start at 1 and the slots at 0, so trophy 1 is slot 0. The range tests come first
    // and keep the index inside the array.
    return trophyID >= 1 && trophyID <= kTrophyCount && m_trophies[static_cast<std::size_t>(trophyID - 1)];
}

void GameState::unlockTrophy(int trophyID)
{
    const auto& services = ProgressServices::shared();
    // Without a title callback the event carries an empty name. It is logged on each call, whereas
    // setting the flag again changes nothing.
    const std::string title = services.englishTrophyTitle ? services.englishTrophyTitle(trophyID) : std::string{};
    LogAPIHelper::logEvent(analytics::kGameAwardTrophy, {{"trophy_name", title}});
    if (trophyID >= 1 && trophyID <= kTrophyCount) m_trophies[static_cast<std::size_t>(trophyID - 1)] = true;
}

// The tablet mark goes between prefix and underscore: "FirstSteps" becomes "Plandrel3D_FirstSteps"
// on a phone and "Plandrel3DHD_FirstSteps" on a tablet.
std::string GameState::achievementIDForName(const std::string& name)
{
    return std::string(kAchievementFormatPrefix) + (ProgressServices::shared().isTablet ? kTabletMark : "") + "_"
        + name;
}

void GameState::unlockAchievementWithID(const std::string& name)
{
    const auto& services = ProgressServices::shared();
    const std::string id = achievementIDForName(name);
    // An achievement already unlocked is neither reported nor logged again. The state keeps no
    // flag of its own, so this relies on the service's status; without that callback every call
    // goes on.
    if (isAchievementUnlocked(name)) return;
    if (services.reportAchievement) services.reportAchievement(id, kAchievementDone);
    LogAPIHelper::logEvent(analytics::kGameUnlockAchievement, {{"achievement_name", id}});
}

bool GameState::isAchievementUnlocked(const std::string& name) const
{
    const auto& services = ProgressServices::shared();
    if (!services.achievementStatus) return false;
    const auto status = services.achievementStatus(achievementIDForName(name));
    // Either sign is enough, the completed flag or the full percentage; 99.5 without the flag is
    // still locked.
    return status.completed || status.percentComplete >= kAchievementDone;
}

void GameState::submitScores() const
{
    const auto& services = ProgressServices::shared();
    if (!services.submitScore) return;
    services.submitScore(static_cast<std::int64_t>(getTotalScoreForGame()),
                         services.isTablet ? kTotalLeaderboardTablet : kTotalLeaderboard);
}

// Takes the id by value and edits that copy. On a phone it comes back unchanged.
std::string GameState::leaderboardIDForEdition(std::string id)
{
    if (ProgressServices::shared().isTablet) {
        replaceAll(id, "Plandrel_", "PlandrelHD_");
        // The first replacement cannot touch these ids, because "PlandrelFree_" does not contain
        // "Plandrel_". Each id form therefore needs its own rule.
        replaceAll(id, "PlandrelFree_", "PlandrelHDFree_");
    }
    return id;
}

void GameState::submitScoresForLevelPackWithID(int p) const
{
    const auto& services = ProgressServices::shared();
    // Position 0 is never submitted from here; its score counts only towards the total of
    // submitScores.
    if (p < 1 || !services.submitScore) return;
    // Catalogue ids run one ahead of positions: position 3 looks up pack 4.
    const auto pack = GameData::getLevelsPacksByID(p + 1);
    if (!pack) return;
    services.submitScore(static_cast<std::int64_t>(getTotalScoreInLevelPackID(p)),
                         leaderboardIDForEdition(pack->leaderboard()));
}

// Returns the first record with this path, or null. The pointer is borrowed from m_customLevels,
// so do not keep it past a removal of the level.
PDCustomLevelState* GameState::customLevelWithFilename(const std::string& path) const
{
    for (const auto& r : m_customLevels)
        if (r && r->filename() && *r->filename() == path) return r.get();
    return nullptr;
}

// Tells whether the path was already known, not whether adding worked: false means a new record
// was just made. Checking first keeps each path to one record, which the lookup and the removal
// rely on.
bool GameState::addLevelToCustomStatsWithFilename(const std::string& path)
{
    if (customLevelWithFilename(path)) return true;
    auto record = PDCustomLevelState::levelWithID(0, false, false, 0);
    record->setFilename(path);
    m_customLevels.push_back(std::move(record));
    return false;
}

bool GameState::removeLevelFromCustomStatsWithFilename(const std::string& path)
{
    const auto it = std::find_if(m_customLevels.begin(), m_customLevels.end(), [&](const auto& r) {
        return r && r->filename() && *r->filename() == path;
    });
    if (it == m_customLevels.end()) return false;
    m_customLevels.erase(it);
    return true;
}

// The level must have been added first. An unknown path returns false and makes no record, and the
// score setter below behaves the same.
bool GameState::markAsCompletedLevelWithFilename(const std::string& path, bool inAdvancedMode, bool inProMode,
                                                 bool withCheating)
{
    auto* r = customLevelWithFilename(path);
    return r && r->result().markAsCompleted(inAdvancedMode, inProMode, withCheating);
}

bool GameState::setScore(std::uint32_t score, float time, const std::string& path)
{
    auto* r = customLevelWithFilename(path);
    return r && r->result().setScore(score, time);
}

int GameState::getTotalStarsForLevelWithFilename(const std::string& path) const
{
    const auto* r = customLevelWithFilename(path);
    return r ? r->getStars() : 0;
}

float GameState::getPlayTimeForLevelWithFilename(const std::string& path) const
{
    const auto* r = customLevelWithFilename(path);
    return r ? r->completeTime() : 0.0f;
}

std::uint32_t GameState::getScoreForLevelWithFilename(const std::string& path) const
{
    const auto* r = customLevelWithFilename(path);
    return r ? r->score() : 0;
}

int GameState::isLevelWIthFilenameCompleted(const std::string& path) const
{
    const auto* r = customLevelWithFilename(path);
    return r ? r->isLevelCompleted() : 0;
}

bool GameState::isLevelWithFilenameCheated(const std::string& path) const
{
    const auto* r = customLevelWithFilename(path);
    return r && r->cheated();
}

void GameState::toggleGameMode()
{
    // Compares the stored number itself, not effectiveGameMode: 1 becomes 3 and 3 becomes 1, while
    // Advanced or any other number stays as it is.
    if (m_gameMode == kGameModeNormal) m_gameMode = kGameModePro;
    else if (m_gameMode == kGameModePro) m_gameMode = kGameModeNormal;
}

void GameState::unlockAllLevels()
{
    // Uses each record without a null check, relying on defaultGameState and migrate to leave none
    // empty.
    for (const auto& r : m_levelPacks) r->unlockAllLevels();
}

void GameState::unlockAllLevelPacks()
{
    for (const auto& r : m_levelPacks) r->setUnlocked(true);
}

void GameState::unlockAwardID(int award, int p)
{
    if (auto* r = packAt(p)) r->unlockAwardWithID(award);
}

// False both for an award not yet unlocked and for a missing pack; callers cannot tell the two
// apart.
bool GameState::isAwardWithID(int award, int p) const
{
    const auto* r = packAt(p);
    return r && r->isAwardUnlockedByID(award);
}

} // namespace progress
