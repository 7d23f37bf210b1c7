/*
 * Checks how unfinished play of a level is kept: one slot each for Normal, Advanced and Pro, made
 * of a list of piece groups and a time. Calls ending in CurrentGameMode choose the slot from the
 * game mode set on state(), so the tests switch that mode before they save, read or reset; the
 * calls that take a mode leave it alone. The last test gives slot contents straight to the static
 * check that decides whether they can be restored.
 */
#include "ProgressTestSupport.h"

#include "progress/state/LevelProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace progress;

namespace {

class InPlayProgress : public progresstest::ProgressTest {
protected:
    // Passing std::nullopt as the matrix builds a group without one, which the table of unusable
    // slots needs; the default is a valid identity of 16 numbers.
    static PlandrelStateRef group(std::vector<int> pieces, std::optional<std::vector<float>> matrix = identity())
    {
        auto g = PlandrelState::create();
        g->setPiecesIDs(std::move(pieces));
        g->setModelViewMatrix(std::move(matrix));
        return g;
    }
    static std::vector<float> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
};

TEST_F(InPlayProgress, EachModeKeepsItsOwnSlot)
{
    auto progress = LevelProgress::create();
    state().setGameMode(kGameModeAdvanced);
    progress->saveProgressForCurrentGameMode({group({1, 2})}, 12.5f);
    EXPECT_TRUE(progress->hasProgressForCurrentGameMode());

    state().setGameMode(kGameModeNormal);
    // The slot of the new mode is empty, which reads as no groups and time 0, while the Advanced
    // data stays untouched.
    EXPECT_FALSE(progress->hasProgressForCurrentGameMode());
    EXPECT_FALSE(progress->getSavedProgressForCurrentGameMode().has_value());
    EXPECT_FLOAT_EQ(progress->getSavedTimeForCurrentGameMode(), 0.0f);

    state().setGameMode(kGameModeAdvanced);
    ASSERT_TRUE(progress->getSavedProgressForCurrentGameMode().has_value());
    EXPECT_EQ(progress->getSavedProgressForCurrentGameMode()->size(), 1u);
    EXPECT_FLOAT_EQ(progress->getSavedTimeForCurrentGameMode(), 12.5f);
}

TEST_F(InPlayProgress, ZeroTimeIsNotInProgressButStillRestorable)
{
    auto progress = LevelProgress::create();
    progress->saveProgressForCurrentGameMode({group({1})}, 0.0f);
    // In progress needs both a time above 0 and at least one group; reading the groups back does
    // not depend on the time.
    EXPECT_FALSE(progress->hasProgressForCurrentGameMode());
    ASSERT_TRUE(progress->getSavedProgressForCurrentGameMode().has_value());
    EXPECT_EQ(progress->getSavedProgressForCurrentGameMode()->size(), 1u);
    progress->saveProgressForCurrentGameMode({}, 5.0f);
    EXPECT_FALSE(progress->hasProgressForCurrentGameMode()); // no groups
}

TEST_F(InPlayProgress, UnknownModesUseTheNormalSlot)
{
    auto progress = LevelProgress::create();
    state().setGameMode(9);
    progress->saveProgressForCurrentGameMode({group({1})}, 3.0f);
    EXPECT_TRUE(progress->normalModeProgress().has_value());
    EXPECT_FLOAT_EQ(progress->normalModeProgressTime(), 3.0f);
    EXPECT_FALSE(progress->advancedModeProgress().has_value());
    EXPECT_FALSE(progress->proModeProgress().has_value());
    state().setGameMode(0);
    // Written under mode 9 and found under mode 0, as both fall back to the Normal slot.
    EXPECT_TRUE(progress->hasProgressForCurrentGameMode());
}

TEST_F(InPlayProgress, ResetEmptiesOnlyTheCurrentSlotAndKeepsTheGroup)
{
    auto progress = LevelProgress::create();
    for (GameMode m : {kGameModeNormal, kGameModeAdvanced, kGameModePro})
        progress->saveProgressForGameMode(m, {group({1})}, 4.0f);
    // The selected group belongs to the whole level and not to a slot, so the reset leaves 2 in
    // place.
    progress->setSelectedGroupID(2);
    state().setGameMode(kGameModePro);
    progress->resetProgressForCurrentGameMode();
    EXPECT_FALSE(progress->proModeProgress().has_value());
    EXPECT_FLOAT_EQ(progress->proModeProgressTime(), 0.0f);
    EXPECT_TRUE(progress->hasProgressForGameMode(kGameModeNormal));
    EXPECT_TRUE(progress->hasProgressForGameMode(kGameModeAdvanced));
    EXPECT_EQ(progress->selectedGroupID(), 2);
}

TEST_F(InPlayProgress, CompletingInProEmptiesOnlyTheProSlot)
{
    auto& s = state();
    // This is the live record, not a copy: the changes made through s below are seen through this
    // pointer.
    auto progress = s.getSavedProgressForLevelWithID(1, 2);
    ASSERT_NE(progress, nullptr);
    for (GameMode m : {kGameModeNormal, kGameModeAdvanced, kGameModePro})
        progress->saveProgressForGameMode(m, {group({1}), group({2})}, 8.0f);
    s.setGameMode(kGameModePro);
    EXPECT_TRUE(s.isLevelInProgress(1, 2));
    // Completing discards the unfinished game. Mode and pro flag are both Pro here, so the two
    // other slots must survive.
    s.markAsCompletedLevelWithID(1, 2, false, true, false);
    EXPECT_FALSE(s.isLevelInProgress(1, 2));
    EXPECT_TRUE(progress->hasProgressForGameMode(kGameModeNormal));
    EXPECT_TRUE(progress->hasProgressForGameMode(kGameModeAdvanced));
    s.setGameMode(kGameModeNormal);
    s.resetCurrentGameModeProgressForLevelWithID(1, 2);
    EXPECT_FALSE(progress->hasProgressForGameMode(kGameModeNormal));
    EXPECT_TRUE(progress->hasProgressForGameMode(kGameModeAdvanced));
}

TEST_F(InPlayProgress, PieceMembership)
{
    EXPECT_FALSE(PlandrelState::create()->containsPieceWithID(0));
    EXPECT_FALSE(group({})->containsPieceWithID(0));
    auto g = group({3, 7, 11});
    EXPECT_TRUE(g->containsPieceWithID(7));
    // 8 lies between 7 and 11, so only an exact match may count.
    EXPECT_FALSE(g->containsPieceWithID(8));
}

TEST_F(InPlayProgress, OnlyCompleteSlotsCanBeRestored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto withValue = [](float v) {
        auto m = identity();
        m[5] = v;
        return m;
    };
    struct Case {
        const char* what;
        std::optional<PlandrelStateList> groups;
        float time;
        bool usable;
    };
    // A slot with nothing saved passes. Otherwise it needs one to three groups, none missing, each
    // with exactly 16 finite numbers, and a time that is not NaN. Limits are tested from both
    // sides: 3 and 4 groups, 15 and 17 numbers. NaN has rows of its own because ordered
    // comparisons with it are false, which lets it slip through a plain range test.
    const Case cases[] = {
        {"empty slot", std::nullopt, 0.0f, true},
        {"one group", PlandrelStateList{group({1})}, 5.0f, true},
        {"three groups", PlandrelStateList{group({1}), group({2}), group({3})}, 5.0f, true},
        {"no groups", PlandrelStateList{}, 5.0f, false},
        {"four groups", PlandrelStateList{group({1}), group({2}), group({3}), group({4})}, 5.0f, false},
        {"fifteen numbers", PlandrelStateList{group({1}, std::vector<float>(15, 0.0f))}, 5.0f, false},
        {"seventeen numbers", PlandrelStateList{group({1}, std::vector<float>(17, 0.0f))}, 5.0f, false},
        {"no matrix", PlandrelStateList{group({1}, std::nullopt)}, 5.0f, false},
        {"NaN in matrix", PlandrelStateList{group({1}, withValue(nan))}, 5.0f, false},
        {"infinity in matrix", PlandrelStateList{group({1}, withValue(inf))}, 5.0f, false},
        {"missing group", PlandrelStateList{group({1}), nullptr}, 5.0f, false},
        {"NaN time", PlandrelStateList{group({1})}, nan, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelProgress::isUsableSlot(c.groups, c.time), c.usable);
    }
}

} // namespace
