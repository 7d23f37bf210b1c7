/*
 * Copies the live game state into plain cloud records and writes records back to it, looking the
 * state up when needed instead of keeping a pointer. Without a state, reads give defaults and
 * writes to it do nothing. The store methods overwrite without merging: the caller reads a
 * snapshot, merges into it and hands it back. Actions that belong to other layers go through
 * m_hooks, with a fallback for an empty hook.
 */
#include "progress/cloud/GameStateCloudState.h"

#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

namespace progress {

namespace {
// Before start-up has a game state there is nothing to sync.
GameState* live() { return GameData::hasGameState() ? GameData::getGameState().get() : nullptr; }
} // namespace

// The order of packs and levels is the state's own, and storeLevelPacks() relies on it to match
// records by index.
std::vector<CloudPackRecord> GameStateCloudState::levelPacks() const
{
    std::vector<CloudPackRecord> out;
    auto* state = live();
    if (!state) return out;
    for (const auto& pack : state->levelPacks()) {
        CloudPackRecord record;
        record.levelPackID = pack->levelPackID();
        // A pack without a level list still gets a record, with no levels. Leaving it out would
        // shift the later packs and break the matching by index.
        if (pack->levels())
            for (const auto& level : *pack->levels()) {
                CloudLevelRecord l;
                l.levelID = level->levelID();
                l.blocked = level->blocked();
                l.completed = level->completed();
                l.completedInAdvancedMode = level->completedInAdvancedMode();
                l.completedInProMode = level->completedInProMode();
                l.cheated = level->cheated();
                l.score = level->score();
                l.completeTime = level->completeTime();
                l.completedCounter = level->completedCounter();
                record.levels.push_back(l);
            }
        out.push_back(std::move(record));
    }
    return out;
}

// Matches by position and then checks the ID. A record that does not line up is skipped, not
// searched for, so a state that changed since the snapshot never gets another level's progress.
// With three packs in the state and two records, the third pack stays as it is.
void GameStateCloudState::storeLevelPacks(const std::vector<CloudPackRecord>& packs)
{
    auto* state = live();
    if (!state) return;
    const auto& records = state->levelPacks();
    for (std::size_t p = 0; p < records.size() && p < packs.size(); ++p) {
        const auto& levels = records[p]->levels();
        if (!levels || records[p]->levelPackID() != packs[p].levelPackID) continue;
        for (std::size_t l = 0; l < levels->size() && l < packs[p].levels.size(); ++l) {
            const CloudLevelRecord& r = packs[p].levels[l];
            auto& level = (*levels)[l];
            if (level->levelID() != r.levelID) continue;
            // From here the record replaces all eight values, even with lower ones. Keeping the
            // better result is the caller's job, done before this call.
            level->setBlocked(r.blocked);
            level->setCompleted(r.completed);
            level->setCompletedInAdvancedMode(r.completedInAdvancedMode);
            level->setCompletedInProMode(r.completedInProMode);
            level->setCheated(r.cheated);
            level->setScore(r.score);
            level->setCompleteTime(r.completeTime);
            level->setCompletedCounter(r.completedCounter);
        }
    }
}

CloudGameModes GameStateCloudState::gameModes() const
{
    auto* state = live();
    if (!state) return {};
    // The values fill CloudGameModes by position, so they must follow the order of its fields.
    // Four of them are bools, and a swap would compile without complaint.
    return {state->advancedModeUnlocked(), state->proModeUnlocked(), state->proModeTutorialCompleted(),
            state->modesHintDisplayed(), state->gameMode()};
}

// modes.gameMode is left out on purpose of the writes: a caller may pass a whole snapshot without
// changing the current mode.
void GameStateCloudState::storeModeFlags(const CloudGameModes& modes)
{
    auto* state = live();
    if (!state) return;
    state->setAdvancedModeUnlocked(modes.advancedModeUnlocked);
    state->setProModeUnlocked(modes.proModeUnlocked);
    state->setProModeTutorialCompleted(modes.proModeTutorialCompleted);
    state->setModesHintDisplayed(modes.modesHintDisplayed);
}

void GameStateCloudState::changeGameModeFromCloud(std::uint32_t mode)
{
    // The hook replaces the direct write, so it alone decides when the mode takes effect. An empty
    // std::function throws when called, hence the test.
    if (m_hooks.changeGameModeFromCloud) {
        m_hooks.changeGameModeFromCloud(mode);
        return;
    }
    if (auto* state = live()) state->setGameMode(mode);
}

CloudTrophies GameStateCloudState::trophies() const
{
    CloudTrophies out{};
    // Trophy IDs start at 1 and the array at 0, so ID 1 lands at index 0 and ID 15 at index 14.
    // Without a state the flags stay false from the initialisation above.
    if (auto* state = live())
        for (int id = 1; id <= kCloudTrophyCount; ++id) out[id - 1] = state->trophy(static_cast<TrophyID>(id));
    return out;
}

void GameStateCloudState::setTrophyFromCloud(int trophyID)
{
    // Keeps the cast below within the enum: 0 and 16 are ignored. A trophy can only be switched on
    // here, so the cloud cannot take one away.
    if (trophyID < 1 || trophyID > kCloudTrophyCount) return;
    if (auto* state = live()) state->setTrophy(static_cast<TrophyID>(trophyID), true);
}

bool GameStateCloudState::achievementsLoaded() const
{
    return m_hooks.achievementsLoaded ? m_hooks.achievementsLoaded() : false;
}

bool GameStateCloudState::isAchievementUnlocked(const std::string& name) const
{
    auto* state = live();
    return state && state->isAchievementUnlocked(name);
}

void GameStateCloudState::unlockAchievementWithID(const std::string& name)
{
    if (auto* state = live()) state->unlockAchievementWithID(name);
}

CloudGameSettings GameStateCloudState::gameSettings() const
{
    auto* state = live();
    if (!state) return {};
    // Filled by position, as in gameModes(): the order must match the fields of CloudGameSettings.
    return {state->musicMute(), state->soundMute(), state->rotationKoefficient(), state->rotationSpeed(), state->currentLang()};
}

// currentLang is not written, so a language carried in the settings has no effect here.
void GameStateCloudState::storeGameSettings(const CloudGameSettings& settings)
{
    auto* state = live();
    if (!state) return;
    state->setMusicMute(settings.musicMute);
    state->setSoundMute(settings.soundMute);
    state->setRotationKoefficient(settings.rotationKoefficient);
    state->setRotationSpeed(settings.rotationSpeed);
}

void GameStateCloudState::restoreSoundAndMusicSettings()
{
    if (m_hooks.restoreSoundAndMusicSettings) m_hooks.restoreSoundAndMusicSettings();
}

bool GameStateCloudState::useCloudSync() const
{
    auto* state = live();
    return state && state->useCloudSync();
}

void GameStateCloudState::setUseCloudSync(bool on)
{
    if (auto* state = live()) state->setUseCloudSync(on);
}

// Gives true without a state, unlike useCloudSync(). This stops the consent question from being
// shown when the answer could not be stored.
bool GameStateCloudState::askedToUseCloud() const
{
    auto* state = live();
    // No state yet: nothing to ask about.
    return !state || state->askedToUseCloud();
}

void GameStateCloudState::setAskedToUseCloud(bool asked)
{
    if (auto* state = live()) state->setAskedToUseCloud(asked);
}

} // namespace progress
