// Which group each piece goes to, fresh and from saved progress.
#include "play/puzzle/PieceDistribution.h"

#include <gtest/gtest.h>

#include <random>

using play::PieceDistribution;
using play::PlaneDescription;
using play::SavedGroupState;

namespace {

// Checks how puzzle pieces are shared among groups, both by random draw and from saved group
// states. The two helpers build the smallest input the distribution code needs: planes that carry
// nothing but an id, and states with a valid matrix. The tests go from a single draw to whole
// random placements, then to restoring saved ones, and end with the check that decides whether
// saved states may be used at all.
std::vector<PlaneDescription> planesWithIds(std::initializer_list<int> ids)
{
    std::vector<PlaneDescription> out;
    for (int id : ids) {
        PlaneDescription p;
        p.id = id;
        out.push_back(p);
    }
    return out;
}

SavedGroupState state(std::vector<int> ids, float spin = 0)
{
    SavedGroupState s;
    s.rotation2D = spin;
    s.piecesIDs = std::move(ids);
    // An identity matrix of 16 finite numbers passes the matrix check, so a case that should fail
    // on its piece ids or counts cannot fail here first.
    s.modelViewMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return s;
}

} // namespace

TEST(PieceDistribution, GroupFromRandomNumber)
{
    struct Case {
        uint32_t r;
        int groups;
        int expect;
    };
    // With two groups the lowest bit decides. With three, the lowest two bits do, and the value 3
    // goes back to group 0: 7 has low bits 3 and gives 0, while 0xFFFFFFFE has low bits 2 and
    // gives 2. The large values also show that the number is treated as unsigned.
    for (Case c : {Case{5, 1, 0}, Case{4, 2, 0}, Case{7, 2, 1}, Case{0, 3, 0}, Case{1, 3, 1}, Case{2, 3, 2},
                   Case{3, 3, 0}, Case{7, 3, 0}, Case{0xFFFFFFFFu, 3, 0}, Case{0xFFFFFFFEu, 3, 2}})
        EXPECT_EQ(PieceDistribution::groupIndexForRandom(c.r, c.groups), c.expect) << c.r << " " << c.groups;
}

TEST(PieceDistribution, EveryGroupGetsAPieceEvenWhenTheDrawSaysOtherwise)
{
    // A random source that always picks the first group.
    for (int groups : {2, 3}) {
        // Draws of 0 alone would put all six pieces in group 0, so the other groups can get a
        // piece only if the placement code corrects the draw. The total must stay at six, so the
        // correction may not add or drop pieces.
        auto placements = PieceDistribution::randomPlacements(6, groups, [] { return 0u; });
        std::vector<int> count(3, 0);
        for (auto& p : placements) ++count[static_cast<std::size_t>(p.group)];
        for (int g = 0; g < groups; ++g) EXPECT_GE(count[static_cast<std::size_t>(g)], 1) << groups;
        EXPECT_EQ(placements.size(), 6u);
    }
}

TEST(PieceDistribution, ThreeGroupsShareHalfQuarterQuarter)
{
    // The fixed seed makes the draw repeatable. With 40000 pieces the standard deviation of a
    // share is at most 0.0025, so the tolerance of 0.02 is wide, yet it would catch an even split
    // into thirds.
    std::mt19937 gen(11);
    auto placements = PieceDistribution::randomPlacements(40000, 3, [&] { return static_cast<uint32_t>(gen()); });
    std::vector<int> count(3, 0);
    for (auto& p : placements) ++count[static_cast<std::size_t>(p.group)];
    EXPECT_NEAR(count[0] / 40000.0, 0.5, 0.02);
    EXPECT_NEAR(count[1] / 40000.0, 0.25, 0.02);
    EXPECT_NEAR(count[2] / 40000.0, 0.25, 0.02);
}

TEST(PieceDistribution, SavedPiecesGoBackToTheirGroups)
{
    auto planes = planesWithIds({1, 2, 3, 4, 5});
    std::vector<SavedGroupState> states{state({2, 4}), state({1, 3, 99})};
    // A state's position in the list is its group number. Placements follow the order of the
    // planes, not of the saved ids: plane 0 has id 1, found in the second state, so it goes to
    // group 1. Id 99 matches no plane and adds nothing.
    auto placements = PieceDistribution::savedPlacements(planes, states);
    ASSERT_EQ(placements.size(), 4u) << "plane 5 is in no saved state and is not made";
    EXPECT_EQ(placements[0].plane, 0u);
    EXPECT_EQ(placements[0].group, 1);
    EXPECT_EQ(placements[1].group, 0);
}

TEST(PieceDistribution, SavedStatesThatDoNotFitAreIgnored)
{
    auto planes = planesWithIds({1, 2, 3, 4});
    struct Case {
        const char* name;
        std::optional<std::vector<SavedGroupState>> saved;
        int groups;
        bool usable;
    };
    // Both matrices start from a state that would pass, so the single change made to each is what
    // gets it refused.
    auto shortMatrix = state({1});
    shortMatrix.modelViewMatrix.resize(15);
    auto nanMatrix = state({1});
    nanMatrix.modelViewMatrix[5] = std::nanf("");
    // Usable means as many states as groups, a full finite matrix in each, and at least one known
    // piece per group. Planes named in no state do not spoil the set: the second row leaves out
    // ids 2 and 4. In the row with fewer states all four pieces are known, so only the count can
    // refuse it.
    std::vector<Case> cases{
        {"fits", std::vector{state({1, 2}), state({3, 4})}, 2, true},
        {"unknown ids beside known ones", std::vector{state({1, 77}), state({3})}, 2, true},
        {"no list", std::nullopt, 1, false},
        {"empty list", std::vector<SavedGroupState>{}, 1, false},
        {"more states than groups", std::vector{state({1}), state({2}), state({3})}, 2, false},
        {"fewer states than groups", std::vector{state({1, 2, 3, 4})}, 3, false},
        {"a group with no pieces", std::vector{state({1, 2, 3, 4}), state({})}, 2, false},
        {"a group with only unknown ids", std::vector{state({1, 2}), state({50, 60})}, 2, false},
        {"matrix of 15 numbers", std::vector{shortMatrix}, 1, false},
        {"matrix not a number", std::vector{nanMatrix}, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PieceDistribution::usableSavedStates(c.saved, c.groups, planes).has_value(), c.usable) << c.name;
}
