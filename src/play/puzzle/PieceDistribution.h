// Which group each plane of a layout goes to, fresh or from saved progress.
#pragma once

#include "play/puzzle/PlanesFile.h"
#include "play/puzzle/SavedPlay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace play {

// One piece to make: the plane and the index of its group.
struct PiecePlacement {
    std::size_t plane = 0;
    int group = 0;
};

class PieceDistribution final {
public:
    // With n < 3 groups: R mod n; with three: R mod 4, where 3 counts as the
    // first group (so it gets half the pieces on average).
    static int groupIndexForRandom(uint32_t r, int groups);

    // Random groups for every plane; then every group left empty takes a
    // piece from the fullest group, so no group is invisible yet unsolved.
    static std::vector<PiecePlacement> randomPlacements(std::size_t planeCount, int groups,
                                                        const std::function<uint32_t()>& random);

    // The saved list when it fits this level: exactly one state per group,
    // 16 finite matrix numbers each, and every group keeps at least one
    // piece of this layout (ids the layout lacks are skipped). Otherwise none,
    // and the level starts at random.
    static std::optional<std::vector<SavedGroupState>> usableSavedStates(
        const std::optional<std::vector<SavedGroupState>>& saved, int groups,
        const std::vector<PlaneDescription>& planes);

    // A piece for every saved state that lists the plane's id; planes in no state are not made.
    static std::vector<PiecePlacement> savedPlacements(const std::vector<PlaneDescription>& planes,
                                                       const std::vector<SavedGroupState>& states);
};

} // namespace play
