/*
 * Tests the records below the game state directly: packs of levels, single level results and
 * custom level records. Marking a level sets mode flags and raises a counter; setScore keeps the
 * best score and the best time apart and uses that counter to tell an improvement from a first
 * result. Stars and pack totals are then worked out from flags, scores and times. Two tables of
 * cases hold the score and star rules. Levels are addressed by zero-based index, whereas the IDs
 * in a pack begin at 1.
 */
#include "ProgressTestSupport.h"

#include "progress/state/LevelPackState.h"
#include "progress/state/PDCustomLevelState.h"

#include <gtest/gtest.h>

using namespace progress;

namespace {

class LevelRecords : public progresstest::ProgressTest {};

TEST_F(LevelRecords, NewPackHasOnlyItsFirstLevelsOpen)
{
    // Ten levels with one open. A new level has 300 s as its time, so the total is 10 times 300,
    // or 3000, and the maximum is 10 times 3 stars.
    auto pack = LevelPackState::levelPackWithLevels(10, 1);
    ASSERT_EQ(pack->getTotalLevelsCount(), 10);
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(pack->isLevelsWithIDunblocked(l), l == 0);
        EXPECT_EQ(pack->levelAt(l)->levelID(), static_cast<std::uint32_t>(l + 1));
        EXPECT_FLOAT_EQ(pack->getPlaytimeForLevel(l), 300.0f);
    }
    EXPECT_FLOAT_EQ(pack->getTotalPlayTimeForAllLevels(), 3000.0f);
    EXPECT_EQ(pack->getCompletedLevelsCount(), 0);
    EXPECT_EQ(pack->getMaxStars(), 30);
    EXPECT_FALSE(pack->unlocked());
    EXPECT_EQ(pack->levelPackID(), 0u);
    auto withID = LevelPackState::levelPackWithLevels(3, 2, true, 4);
    EXPECT_TRUE(withID->unlocked());
    EXPECT_EQ(withID->levelPackID(), 4u);
    EXPECT_TRUE(withID->isLevelsWithIDunblocked(1));
    EXPECT_FALSE(withID->isLevelsWithIDunblocked(2));
}

TEST_F(LevelRecords, FirstCompletionNeverCountsAsImproved)
{
    auto pack = LevelPackState::levelPackWithLevels(2, 1);
    EXPECT_FALSE(pack->markAsCompleteLevelWithID(0, false, false, false));
    EXPECT_FALSE(pack->setScore(4000, 40.0f, 0));
    EXPECT_EQ(pack->getScoreForLevel(0), 4000u);
    EXPECT_FLOAT_EQ(pack->getPlaytimeForLevel(0), 40.0f);
    EXPECT_TRUE(pack->markAsCompleteLevelWithID(0, false, false, false));
    EXPECT_TRUE(pack->setScore(4000, 50.0f, 0)); // the score tie counts
    EXPECT_FLOAT_EQ(pack->getPlaytimeForLevel(0), 40.0f);
}

// The completions field already includes the run being scored, as a level is marked first;
// improved is the expected return value.
struct ScoreCase {
    std::uint32_t completions;
    std::uint32_t oldScore;
    float oldTime;
    std::uint32_t newScore;
    float newTime;
    bool improved;
    std::uint32_t storedScore;
    float storedTime;
};

// The stored score is the higher one and the stored time the lower, even from different runs: 500
// in 20 s followed by 400 in 15 s leaves 500 and 15 s. A true result needs at least two
// completions and either an equal or higher score or a lower time.
const ScoreCase kScoreCases[] = {
    {1, 0, 300.0f, 100, 400.0f, false, 100, 300.0f}, // slower than 300 s keeps 300
    {2, 500, 20.0f, 400, 25.0f, false, 500, 20.0f},  // worse in both
    {2, 500, 20.0f, 600, 25.0f, true, 600, 20.0f},   // better score only
    {2, 500, 20.0f, 400, 15.0f, true, 500, 15.0f},   // better time only
    {2, 500, 20.0f, 500, 20.0f, true, 500, 20.0f},   // ties count
    {5, 500, 20.0f, 900, 10.0f, true, 900, 10.0f},
    {0, 0, 300.0f, 900, 10.0f, false, 900, 10.0f},   // no completion recorded
};

TEST_F(LevelRecords, BestScoreAndTimeAreKeptSeparately)
{
    for (const auto& c : kScoreCases) {
        SCOPED_TRACE(testing::Message() << "completions=" << c.completions << " new=" << c.newScore << "/" << c.newTime);
        LevelResult r;
        r.completed = c.completions > 0;
        r.completedCounter = c.completions;
        r.score = c.oldScore;
        r.completeTime = c.oldTime;
        EXPECT_EQ(r.setScore(c.newScore, c.newTime), c.improved);
        EXPECT_EQ(r.score, c.storedScore);
        EXPECT_FLOAT_EQ(r.completeTime, c.storedTime);
    }
}

TEST_F(LevelRecords, ProCompletionWinsOverLaterNormalOne)
{
    auto pack = LevelPackState::levelPackWithLevels(1, 1);
    pack->markAsCompleteLevelWithID(0, false, true, false);
    EXPECT_TRUE(pack->levelAt(0)->completed());
    EXPECT_TRUE(pack->levelAt(0)->completedInProMode());
    pack->markAsCompleteLevelWithID(0, false, false, false);
    // Mode flags add up and are not cleared by a later run. The code is the highest mode reached:
    // 0 none, 1 Normal, 2 Advanced, 3 Pro. The counter covers the modes together, hence 2.
    EXPECT_EQ(pack->isLevelsWithIDcompleted(0), 3);
    EXPECT_EQ(pack->levelAt(0)->completedCounter(), 2u);
}

TEST_F(LevelRecords, CheatedFollowsTheLastCompletion)
{
    auto pack = LevelPackState::levelPackWithLevels(1, 1);
    pack->markAsCompleteLevelWithID(0, false, false, false);
    EXPECT_FALSE(pack->isLevelsWithIDcheated(0));
    pack->markAsCompleteLevelWithID(0, false, false, true);
    EXPECT_TRUE(pack->isLevelsWithIDcheated(0));
    // Unlike the mode flags, the cheated mark is overwritten by each completion, so an honest run
    // clears it.
    pack->markAsCompleteLevelWithID(0, true, false, false);
    EXPECT_FALSE(pack->isLevelsWithIDcheated(0));
    EXPECT_EQ(pack->isLevelsWithIDcompleted(0), 2);
}

TEST_F(LevelRecords, AdditionalLevelsContinueTheIdsAndAreOpen)
{
    auto pack = LevelPackState::levelPackWithLevels(8, 1);
    pack->addAdditionalLevels(2);
    ASSERT_EQ(pack->getTotalLevelsCount(), 10);
    EXPECT_EQ(pack->levelAt(8)->levelID(), 9u);
    EXPECT_EQ(pack->levelAt(9)->levelID(), 10u);
    EXPECT_TRUE(pack->isLevelsWithIDunblocked(8));
    EXPECT_TRUE(pack->isLevelsWithIDunblocked(9));

    auto empty = LevelPackState::initWithLevels(std::nullopt);
    // A pack made without a list reports this constant as its count; adding levels creates the
    // list, and its IDs start at 1.
    EXPECT_EQ(empty->getTotalLevelsCount(), LevelPackState::kLevelCountWithoutList);
    empty->addAdditionalLevels(2);
    EXPECT_EQ(empty->getTotalLevelsCount(), 2);
    EXPECT_EQ(empty->levelAt(0)->levelID(), 1u);

    pack->removeLevels(3);
    EXPECT_EQ(pack->getTotalLevelsCount(), 7);
    // Asking for 50 of the 7 left empties the list and goes no lower than 0.
    pack->removeLevels(50);
    EXPECT_EQ(pack->getTotalLevelsCount(), 0);
}

TEST_F(LevelRecords, CompletedCountInModeReadsThatModesFlag)
{
    auto pack = LevelPackState::levelPackWithLevels(4, 4);
    pack->markAsCompleteLevelWithID(0, false, false, false);
    pack->markAsCompleteLevelWithID(1, true, false, false);
    pack->markAsCompleteLevelWithID(2, false, true, false);
    EXPECT_EQ(pack->getCompletedLevelsCountInMode(2), 1);
    EXPECT_EQ(pack->getCompletedLevelsCountInMode(3), 1);
    // Modes 2 and 3 count their own flag. Mode 1, and an unknown mode such as 7, count levels
    // completed in whatever mode, so the answer is 3.
    EXPECT_EQ(pack->getCompletedLevelsCountInMode(1), 3);
    EXPECT_EQ(pack->getCompletedLevelsCountInMode(7), 3);
    EXPECT_EQ(pack->getCompletedLevelsCount(), 3);
    // An index, not an ID: levels 0 to 2 are done, so the first one left is 3, whose ID is 4.
    EXPECT_EQ(pack->getFirstUncompletedLevelID(), 3);
}

TEST_F(LevelRecords, LevelIndexWithoutRecordGivesNeutralValues)
{
    auto pack = LevelPackState::levelPackWithLevels(3, 1);
    for (int l : {-1, 3, 100}) {
        SCOPED_TRACE(l);
        EXPECT_FALSE(pack->markAsCompleteLevelWithID(l, true, true, true));
        EXPECT_FALSE(pack->setScore(100, 1.0f, l));
        pack->unblockLevelWithID(l);
        pack->resetSavedProgressInCurrentGameModeForLevelWithID(l);
        pack->saveProgress(LevelProgress::create(), l);
        EXPECT_FLOAT_EQ(pack->getPlaytimeForLevel(l), 0.0f);
        EXPECT_EQ(pack->getScoreForLevel(l), 0u);
        EXPECT_EQ(pack->getTotalStarsForLevelWithID(l), 0);
        EXPECT_EQ(pack->isLevelsWithIDcompleted(l), 0);
        EXPECT_FALSE(pack->isLevelsWithIDcheated(l));
        // Here an unknown level reads as open, while the game state answers false when the pack
        // itself has no record.
        EXPECT_TRUE(pack->isLevelsWithIDunblocked(l));
        EXPECT_EQ(pack->getSavedProgressForLevelWithID(l), nullptr);
        EXPECT_FALSE(pack->isLevelInProgressWithID(l));
    }
    EXPECT_EQ(pack->getCompletedLevelsCount(), 0);
    EXPECT_EQ(pack->getTotalLevelsCount(), 3);
}

struct StarsCase {
    bool normal, advanced, pro;
    float time;
    int stars;
};

// Without Pro, 5 s earns three stars, 15 s two and 45 s one. With Pro, 15 s earns three, 45 s two
// and 300 s one. The best completed mode counts: Normal and Pro at 15 s would give 2 and 3, so the
// result is 3.
const StarsCase kLevelStars[] = {
    {false, false, false, 5.0f, 0},  // not completed: no stars whatever the time
    {true, false, false, 5.0f, 3},
    {true, false, false, 15.0f, 2},
    {true, false, true, 15.0f, 3},   // Pro's wider thresholds
    {true, true, false, 15.0f, 2},
    {true, false, true, 45.0f, 2},
    {true, false, false, 45.0f, 1},
    {true, false, true, 300.0f, 1},
};

TEST_F(LevelRecords, StarsAreTheBestOfTheCompletedModes)
{
    for (const auto& c : kLevelStars) {
        SCOPED_TRACE(testing::Message() << c.normal << c.advanced << c.pro << " t=" << c.time);
        auto level = LevelState::levelWithID(1, false, c.normal, 0);
        level->setCompletedInAdvancedMode(c.advanced);
        level->setCompletedInProMode(c.pro);
        level->setCompleteTime(c.time);
        EXPECT_EQ(level->getStars(), c.stars);
        // Custom levels are a separate type but must give the same stars, so each row runs against
        // both.
        auto custom = PDCustomLevelState::levelWithID(0, false, c.normal, 0);
        custom->setCompletedInAdvancedMode(c.advanced);
        custom->setCompletedInProMode(c.pro);
        custom->setCompleteTime(c.time);
        EXPECT_EQ(custom->getStars(), c.stars);
    }
}

TEST_F(LevelRecords, PackTotalsCountOnlyCompletedLevels)
{
    auto pack = LevelPackState::levelPackWithLevels(3, 1);
    pack->markAsCompleteLevelWithID(0, false, false, false);
    pack->setScore(6000, 5.0f, 0);
    pack->markAsCompleteLevelWithID(1, false, false, false);
    pack->setScore(5000, 20.0f, 1);
    pack->levelAt(2)->setScore(999); // never completed: not counted
    EXPECT_EQ(pack->getTotalScore(), 11000u);
    EXPECT_EQ(pack->getTotalStars(), 5);
    EXPECT_FLOAT_EQ(pack->getTotalCorrectPlayTimeForAllLevels(), 25.0f);
    // The unplayed level adds its 300 s here, 25 + 300, but not to the correct time above, which
    // covers completed levels.
    EXPECT_FLOAT_EQ(pack->getTotalPlayTimeForAllLevels(), 325.0f);
    EXPECT_FLOAT_EQ(pack->getPlaytimeForSession(), 25.0f);
    EXPECT_FALSE(pack->eachLevelHasOneStar());
    pack->markAsCompleteLevelWithID(2, false, false, false);
    pack->setScore(100, 50.0f, 2);
    EXPECT_TRUE(pack->eachLevelHasOneStar());
    EXPECT_FALSE(pack->eachLevelHasTwoStars());
    // An empty pack has no level that fails the test, so the answer is true.
    EXPECT_TRUE(LevelPackState::initWithLevels(LevelStateList{})->eachLevelHasThreeStars());
}

TEST_F(LevelRecords, AwardsOnlyOneToThree)
{
    auto pack = LevelPackState::levelPackWithLevels(1, 1);
    pack->unlockAwardWithID(0);
    // Awards are numbered 1 to 3; 0 and 4 are the nearest values outside and are ignored.
    pack->unlockAwardWithID(4);
    EXPECT_FALSE(pack->isAwardUnlockedByID(0));
    EXPECT_FALSE(pack->isAwardUnlockedByID(4));
    pack->unlockAwardWithID(2);
    EXPECT_FALSE(pack->award01unlocked());
    EXPECT_TRUE(pack->award02unlocked());
    EXPECT_TRUE(pack->isAwardUnlockedByID(2));
}

TEST_F(LevelRecords, NewCustomRecordIsUnplayed)
{
    auto custom = PDCustomLevelState::levelWithID(7, true, false, 0);
    EXPECT_EQ(custom->isLevelCompleted(), 0);
    EXPECT_EQ(custom->getStars(), 0);
    EXPECT_EQ(custom->score(), 0u);
    // The same 300 s start value as a pack level, so an unplayed record needs no separate marker
    // for its time.
    EXPECT_FLOAT_EQ(custom->completeTime(), 300.0f);
    EXPECT_FALSE(custom->filename().has_value());
}

} // namespace
