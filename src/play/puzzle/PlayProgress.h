// Between the game's progress records and the level: the saved poses of the
// current mode into a level's start, the level's groups back into records,
// and the player's settings from the game state.
#pragma once

#include "play/puzzle/GameLevel.h"
#include "play/puzzle/PlaySettings.h"
#include "play/puzzle/SavedPlay.h"
#include "progress/state/LevelProgress.h"
#include "progress/state/PlandrelState.h"

#include <vector>

namespace play {

class PlayProgress final {
public:
    // The current mode's slot of a level's record.
    static SavedLevelProgress fromLevelProgress(const progress::LevelProgress& record);
    static SavedGroupState fromPlandrelState(const progress::PlandrelState& state);
    // One record per group, as the game scene saves them.
    static progress::PlandrelStateList toPlandrelStates(const std::vector<SavedGroupState>& groups);
    // Mode, rotation factor and speed from the live game state.
    static PlaySettings settingsFromGameState();
    // What the level's analytics events name: the pack's English title,
    // whether the level has a score, the hints left.
    static GameLevel::LogDetails logDetailsFor(const GameLevel& level);
    // Makes levels read their settings and event details from the live game state.
    static void install();
};

} // namespace play
