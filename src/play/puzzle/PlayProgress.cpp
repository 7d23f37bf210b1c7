/*
 * Copies data between the progress records and the plain structs a level uses, so that neither
 * side holds the other's objects. Loading goes from a level record through its list of group
 * records; saving builds new records from the groups. install connects the live game state to the
 * settings and log details, and has to run before levels can see either.
 */
#include "play/puzzle/PlayProgress.h"

#include "frame/text/LocalizationHelper.h"
#include "play/puzzle/GameLevel.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

namespace play {

SavedGroupState PlayProgress::fromPlandrelState(const progress::PlandrelState& state)
{
    SavedGroupState s;
    s.rotation2D = state.rotation2D();
    // The ids and the matrix may be absent from a record; the struct then keeps its own defaults.
    if (state.piecesIDs()) s.piecesIDs = *state.piecesIDs();
    if (state.modelViewMatrix()) s.modelViewMatrix = *state.modelViewMatrix();
    return s;
}

SavedLevelProgress PlayProgress::fromLevelProgress(const progress::LevelProgress& record)
{
    SavedLevelProgress p;
    p.time = record.getSavedTimeForCurrentGameMode();
    p.selectedGroupID = record.selectedGroupID();
    // Without a saved list for this mode groups is left unset, which differs from a saved list
    // that is empty.
    if (const auto& list = record.getSavedProgressForCurrentGameMode()) {
        std::vector<SavedGroupState> groups;
        // A null entry becomes a default state and is not skipped, so later groups keep their
        // positions in the list.
        for (const auto& state : *list)
            groups.push_back(state ? fromPlandrelState(*state) : SavedGroupState{});
        p.groups = std::move(groups);
    }
    return p;
}

progress::PlandrelStateList PlayProgress::toPlandrelStates(const std::vector<SavedGroupState>& groups)
{
    progress::PlandrelStateList out;
    for (const auto& g : groups) {
        auto s = progress::PlandrelState::create();
        s->setRotation2D(g.rotation2D);
        s->setPiecesIDs(g.piecesIDs);
        s->setModelViewMatrix(g.modelViewMatrix);
        out.push_back(s);
    }
    return out;
}

PlaySettings PlayProgress::settingsFromGameState()
{
    PlaySettings s;
    auto state = progress::GameData::getGameState();
    // With no game state yet the caller gets the struct's defaults.
    if (!state) return s;
    s.gameMode = gameModeFromNumber(state->gameMode());
    s.rotationKoefficient = state->rotationKoefficient();
    s.rotationSpeed = state->rotationSpeed();
    return s;
}

GameLevel::LogDetails PlayProgress::logDetailsFor(const GameLevel& level)
{
    GameLevel::LogDetails d;
    int pack = static_cast<int>(level.levelPackID());
    if (auto record = progress::GameData::getLevelsPacksByID(pack))
        d.levelpackName = LocalizationHelper::localizeString(record->title(), "en");
    if (auto state = progress::GameData::getGameState()) {
        // Scores are looked up by a pack index one lower than the pack's id: pack 3 is asked for
        // as 2. A level whose score is 0 counts as not played.
        d.alreadyPlayed = state->getScoreForLevelWithID(static_cast<int>(level.levelID()), pack - 1) != 0;
        d.hintsLeft = static_cast<int>(state->hintsLeft());
    }
    return d;
}

void PlayProgress::install()
{
    // The callbacks capture nothing and fetch the game state on each call, so later changes to it
    // are picked up without installing again.
    PlaySettings::setProvider([] { return settingsFromGameState(); });
    GameLevel::setLogDetailsProvider([](const GameLevel& level) { return logDetailsFor(level); });
}

} // namespace play
