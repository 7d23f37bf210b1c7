// Where the game scene meets the saved game: the unfinished level's record
// by level and pack, read and written, and what levels and records read
// from the live game state (settings, analytics details, trophy titles).
#pragma once

#include "play/puzzle/SavedPlay.h"

#include <optional>

namespace play {

class GameLevel;

class GameProgressBridge final {
public:
    GameProgressBridge() = delete;
    // The current mode's slot of level l in pack index p; none without a record.
    static std::optional<SavedLevelProgress> savedProgress(int l, int p);
    // The level's poses, time and selected group into the current mode's slot.
    static void saveProgress(const GameLevel& level, int l, int p);
    // The levels' settings and event details, and the English trophy titles
    // of the records when none are installed. Safe to call again.
    static void install();
};

} // namespace play
