/*
 * Assigns planes to groups, either by random draws followed by a repair of empty groups, or from
 * saved states. Saved states are meant to pass usableSavedStates before savedPlacements reads
 * them. Placements name a plane by its index in the layout, while saved states name it by id.
 */
#include "play/puzzle/PieceDistribution.h"

#include <algorithm>
#include <cmath>

namespace play {

namespace {

constexpr std::size_t kMatrixNumbers = 16;

} // namespace

int PieceDistribution::groupIndexForRandom(uint32_t r, int groups)
{
    if (groups <= 1) return 0;
    if (groups < 3) return static_cast<int>(r % static_cast<uint32_t>(groups));
    // For three groups, r = 6 gives 6 mod 4 = 2, while r = 7 gives 3, which folds back to group 0.
    int i = static_cast<int>(r % static_cast<uint32_t>(groups + 1));
    return i == groups ? 0 : i;
}

std::vector<PiecePlacement> PieceDistribution::randomPlacements(std::size_t planeCount, int groups,
                                                                const std::function<uint32_t()>& random)
{
    std::vector<PiecePlacement> out;
    out.reserve(planeCount);
    std::vector<int> count(static_cast<std::size_t>(std::max(groups, 1)), 0);
    for (std::size_t i = 0; i < planeCount; ++i) {
        // Draws once per plane even with a single group, so the number of draws depends on the
        // plane count alone.
        int g = groupIndexForRandom(random(), groups);
        out.push_back({i, g});
        ++count[static_cast<std::size_t>(g)];
    }
    for (std::size_t empty = 0; empty < count.size(); ++empty) {
        if (count[empty] != 0) continue;
        auto fullest = static_cast<std::size_t>(std::max_element(count.begin(), count.end()) - count.begin());
        // Taking a group's only piece would just move the gap. With counts {4, 0, 1} the first
        // group gives one up and they become {3, 1, 1}.
        if (count[fullest] < 2) break;   // fewer planes than groups: nothing to spare
        // The last piece of the fullest group moves over.
        for (auto it = out.rbegin(); it != out.rend(); ++it) {
            if (it->group == static_cast<int>(fullest)) {
                it->group = static_cast<int>(empty);
                break;
            }
        }
        --count[fullest];
        ++count[empty];
    }
    return out;
}

std::optional<std::vector<SavedGroupState>> PieceDistribution::usableSavedStates(
    const std::optional<std::vector<SavedGroupState>>& saved, int groups, const std::vector<PlaneDescription>& planes)
{
    if (!saved || saved->size() != static_cast<std::size_t>(groups)) return std::nullopt;
    for (const SavedGroupState& s : *saved) {
        // Checked before the loop reads the first 16 numbers; any beyond those are ignored.
        if (s.modelViewMatrix.size() < kMatrixNumbers) return std::nullopt;
        for (std::size_t i = 0; i < kMatrixNumbers; ++i)
            if (!std::isfinite(s.modelViewMatrix[i])) return std::nullopt;
        if (!std::isfinite(s.rotation2D)) return std::nullopt;
        bool any = std::any_of(planes.begin(), planes.end(),
                               [&](const PlaneDescription& p) { return s.containsPieceWithID(p.id); });
        if (!any) return std::nullopt;
    }
    return saved;
}

std::vector<PiecePlacement> PieceDistribution::savedPlacements(const std::vector<PlaneDescription>& planes,
                                                               const std::vector<SavedGroupState>& states)
{
    std::vector<PiecePlacement> out;
    // The result follows the layout's plane order, and a plane listed in two states gets a
    // placement in each.
    for (std::size_t i = 0; i < planes.size(); ++i)
        for (std::size_t g = 0; g < states.size(); ++g)
            if (states[g].containsPieceWithID(planes[i].id)) out.push_back({i, static_cast<int>(g)});
    return out;
}

} // namespace play
