// The saved in-play state a level is built from: one pose per group and the
// level's clock. The game's progress records convert to and from these.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace play {

struct SavedGroupState {
    float rotation2D = 0;
    std::vector<int> piecesIDs;
    // 16 numbers, memory order m11, m12, ... m44 (column order).
    std::vector<float> modelViewMatrix;

    bool containsPieceWithID(int id) const
    {
        return std::find(piecesIDs.begin(), piecesIDs.end(), id) != piecesIDs.end();
    }
};

struct SavedLevelProgress {
    // The saved time of the current mode.
    float time = 0;
    int selectedGroupID = 0;
    // The group poses of the current mode, when saved.
    std::optional<std::vector<SavedGroupState>> groups;
};

} // namespace play
