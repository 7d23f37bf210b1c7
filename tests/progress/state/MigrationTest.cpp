/*
 * Feeds stored pack records and a catalogue of another shape to GameState::initWithLevelPacks,
 * then checks what the resulting state keeps, adds and drops. The fixture makes the records by
 * playing a little in a default state for the old catalogue, so a stored pack can be recognised by
 * its score. Tests check the shape of the result first and single levels after that; the stable
 * check runs migrate again on the same state. Level and pack arguments are zero-based indexes,
 * while the stored IDs start at 1.
 */
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace progress;
using progresstest::catalogue;

namespace {

// Everything the migration may touch, as text, so two runs can be compared.
std::string describe(const GameState& s)
{
    std::ostringstream out;
    for (const auto& pack : s.levelPacks()) {
        out << "pack " << pack->levelPackID() << (pack->unlocked() ? " open" : " shut") << ":";
        for (int l = 0; l < pack->levelCount(); ++l) {
            const auto* level = pack->levelAt(l);
            // Flags and score run together: an open, completed level with ID 1 and score 1000
            // prints as "1oc1000".
            out << " " << level->levelID() << (level->blocked() ? "b" : "o") << (level->completed() ? "c" : "")
                << level->score();
        }
        out << "\n";
    }
    return out.str();
}

class Migration : public progresstest::ProgressTest {
protected:
    // A stored state for a catalogue: some progress in every pack.
    static LevelPackStateList storedPacks(const std::vector<int>& counts)
    {
        auto state = GameState::defaultGameState(catalogue(counts));
        for (int p = 0; p < static_cast<int>(counts.size()); ++p) {
            state->markAsCompletedLevelWithID(0, p, false, false, false);
            // The score carries the pack index, 1000 for the first pack and 1001 for the second,
            // so a record that ends up under the wrong pack shows.
            state->setScore(static_cast<std::uint32_t>(1000 + p), 5.0f, 0, p);
            // Levels 0 and 1 are now open and level 2 of a three-level pack stays blocked, which
            // lets a test tell a kept level from one added open.
            state->unblockLevelWithID(1, p);
        }
        return state->levelPacks();
    }
    static GameStateRef migrated(const std::vector<int>& storedCounts, const std::vector<int>& nowCounts)
    {
        return GameState::initWithLevelPacks(storedPacks(storedCounts), catalogue(nowCounts));
    }
    static void expectStable(GameState& s, const std::vector<int>& nowCounts)
    {
        const std::string once = describe(s);
        s.migrate(catalogue(nowCounts));
        EXPECT_EQ(describe(s), once) << "a second run changed the records";
    }
    static void expectInvariant(const GameState& s, const std::vector<int>& nowCounts)
    {
        // Stops here on a wrong count, since the loop indexes the packs by the expected size.
        ASSERT_EQ(s.levelPacks().size(), nowCounts.size());
        for (std::size_t p = 0; p < nowCounts.size(); ++p) {
            EXPECT_EQ(s.levelPacks()[p]->levelPackID(), p + 1);
            EXPECT_EQ(s.levelPacks()[p]->levelCount(), nowCounts[p]);
        }
    }
};

TEST_F(Migration, NewPackGetsAFreshRecordAtTheEnd)
{
    const std::vector<int> now{3, 3, 4};
    auto s = migrated({3, 3}, now);
    expectInvariant(*s, now);
    const auto& added = s->levelPacks()[2];
    EXPECT_TRUE(added->unlocked());
    EXPECT_TRUE(added->isLevelsWithIDunblocked(0));
    for (int l = 1; l < 4; ++l) EXPECT_FALSE(added->isLevelsWithIDunblocked(l));
    EXPECT_EQ(s->getScoreForLevelWithID(0, 1), 1001u); // old progress kept
    expectStable(*s, now);
}

TEST_F(Migration, GrownPackGetsOpenLevelsAtTheEnd)
{
    const std::vector<int> now{3, 5};
    auto s = migrated({3, 3}, now);
    expectInvariant(*s, now);
    EXPECT_FALSE(s->isLevelWithIDunblocked(2, 1)); // stored as blocked, stays so
    EXPECT_TRUE(s->isLevelWithIDunblocked(3, 1));
    EXPECT_TRUE(s->isLevelWithIDunblocked(4, 1));
    EXPECT_EQ(s->levelPacks()[1]->levelAt(4)->levelID(), 5u);
    EXPECT_EQ(s->getScoreForLevelWithID(0, 1), 1001u);
    expectStable(*s, now);
}

TEST_F(Migration, NewPackAndTwoMoreLevelsInAnOldOneTogether)
{
    const std::vector<int> now{3, 5, 2};
    auto s = migrated({3, 3}, now);
    expectInvariant(*s, now);
    EXPECT_TRUE(s->isLevelWithIDunblocked(3, 1));
    EXPECT_TRUE(s->isLevelWithIDunblocked(4, 1));
    EXPECT_TRUE(s->isLevelWithIDunblocked(0, 2));
    EXPECT_FALSE(s->isLevelWithIDunblocked(1, 2));
    expectStable(*s, now);
}

TEST_F(Migration, ShrunkPackLosesLevelsFromTheEnd)
{
    const std::vector<int> now{3, 1};
    auto s = migrated({3, 3}, now);
    expectInvariant(*s, now);
    EXPECT_EQ(s->getScoreForLevelWithID(0, 1), 1001u);
    EXPECT_EQ(s->getScoreForLevelWithID(0, 0), 1000u);
    expectStable(*s, now);
}

TEST_F(Migration, RemovedPackRecordIsDroppedWithoutTouchingTheOthers)
{
    // The stored list is longer than the catalogue's normal packs.
    const std::vector<int> now{3, 3};
    auto s = migrated({3, 3, 3, 3}, now);
    expectInvariant(*s, now);
    EXPECT_EQ(s->getScoreForLevelWithID(0, 0), 1000u);
    EXPECT_EQ(s->getScoreForLevelWithID(0, 1), 1001u);
    // Two remaining packs, each with one level finished in 5 s, give 2 x 3 stars; counting the two
    // dropped records as well would make 12.
    EXPECT_EQ(s->getTotalStarsForGame(), 6);
    expectStable(*s, now);

    // Even longer than the whole catalogue, special packs included.
    auto t = migrated({3, 3, 3, 3, 3, 3}, {2});
    expectInvariant(*t, {2});
}

TEST_F(Migration, CatalogueWithoutSpecialPacksOrWithNoPacks)
{
    auto plain = GameState::initWithLevelPacks(storedPacks({3, 3}), catalogue({3, 4}, false));
    expectInvariant(*plain, {3, 4});
    // An empty catalogue leaves no records, and asking about pack 0 must then answer 0 although no
    // such pack exists.
    auto none = GameState::initWithLevelPacks(storedPacks({3, 3}), {});
    EXPECT_TRUE(none->levelPacks().empty());
    EXPECT_EQ(none->getTotalLevelsInLevelPackID(0), 0);
}

TEST_F(Migration, MissingIdsAndLevelListsAreRebuilt)
{
    auto packs = storedPacks({3, 3, 3});
    // The ID is lost but the position is not: score 1001 is still expected at index 1, with the ID
    // back at 2.
    packs[1]->setLevelPackID(0);
    packs[2]->setLevels(std::nullopt);
    // The null entry sits at index 3, where the catalogue has a two-level pack, so a fresh record
    // must take its place.
    packs.push_back(nullptr);
    auto s = GameState::initWithLevelPacks(packs, catalogue({3, 3, 3, 2}));
    expectInvariant(*s, {3, 3, 3, 2});
    EXPECT_EQ(s->getScoreForLevelWithID(0, 1), 1001u);
    EXPECT_TRUE(s->isLevelWithIDunblocked(2, 2)); // a lost list comes back open
    EXPECT_FALSE(s->isLevelWithIDunblocked(1, 3)); // the fresh record of pack 4
}

} // namespace
