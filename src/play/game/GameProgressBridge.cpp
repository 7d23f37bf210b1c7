/*
 * Translates between a level's saved record in the game state and the poses, time and selected
 * group that a GameLevel plays with, and connects the play code to the progress services.
 */
#include "play/game/GameProgressBridge.h"

#include "play/puzzle/GameLevel.h"
#include "play/puzzle/PlayProgress.h"
#include "play/trophy/TrophyTitles.h"
#include "progress/catalogue/GameData.h"
#include "progress/services/ProgressServices.h"

namespace play {

using progress::GameData;

std::optional<SavedLevelProgress> GameProgressBridge::savedProgress(int l, int p)
{
    auto record = GameData::getGameState()->getSavedProgressForLevelWithID(l, p);
    if (!record) return std::nullopt;
    return PlayProgress::fromLevelProgress(*record);
}

void GameProgressBridge::saveProgress(const GameLevel& level, int l, int p)
{
    auto record = GameData::getGameState()->getSavedProgressForLevelWithID(l, p);
    // Saving only updates an existing record; a level without one is skipped and none is created
    // here.
    if (!record) return;
    record->saveProgressForCurrentGameMode(PlayProgress::toPlandrelStates(level.getGroupsState()), level.getPlayTime());
    record->setSelectedGroupID(level.currentGroup());
}

void GameProgressBridge::install()
{
    PlayProgress::install();
    auto& services = progress::ProgressServices::shared();
    // A title function that is already set is kept, so one installed earlier by other code wins
    // over this one.
    if (!services.englishTrophyTitle)
        services.englishTrophyTitle = [](int id) { return TrophyTitles::getTitleForTrophyWithID(id, "en"); };
}

} // namespace play
