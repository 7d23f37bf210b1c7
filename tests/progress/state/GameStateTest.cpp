/*
 * Exercises the player's saved state through its index-based calls: packs, levels, hints,
 * trophies, achievements, leaderboards, custom levels and the reset. Each test works on the object
 * that state() returns, while the services around it are replaced by callbacks placed in
 * ProgressServices::shared() and by a recording analytics client. The tests finish a level in a
 * fixed order, first the mark, then the score, because the score call looks at the number of
 * completions already counted. Turning isTablet off within a test changes the defaults of new
 * states and the prefixes of service IDs.
 */
#include "ProgressTestSupport.h"

#include "fakes/RecordingAnalyticsClient.h"
#include "platform/host/NotificationCenter.h"

#include <gtest/gtest.h>

#include <map>

using namespace progress;

namespace {

// The base set-up runs first and its teardown last, so the recording client is in place only while
// the base environment exists.
class GameStateOps : public progresstest::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        analytics = &fakes::RecordingAnalyticsClient::install();
    }
    void TearDown() override
    {
        platform::AnalyticsClient::setShared(nullptr);
        ProgressTest::TearDown();
    }
    // Completes every level of pack index p in the mode with the time.
    void completePack(int p, float time, bool advanced = false, bool pro = false)
    {
        for (int l = 0; l < state().getTotalLevelsInLevelPackID(p); ++l) {
            // Marked before scored: setScore reports an improvement from the second counted
            // completion on, so the other order would be one run behind.
            state().markAsCompletedLevelWithID(l, p, advanced, pro, false);
            state().setScore(1000, time, l, p);
        }
    }

    fakes::RecordingAnalyticsClient::Log* analytics = nullptr;
};

TEST_F(GameStateOps, NewStateHasTheDefaults)
{
    auto& s = state();
    ASSERT_EQ(s.levelPacks().size(), 8u); // the special packs have no record
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.levelPacks()[static_cast<std::size_t>(p)]->levelPackID(), static_cast<std::uint32_t>(p + 1));
        EXPECT_EQ(s.getTotalLevelsInLevelPackID(p), progresstest::standardCounts()[static_cast<std::size_t>(p)]);
        EXPECT_TRUE(s.isLevelPackUnlocked(p));
        EXPECT_TRUE(s.isLevelWithIDunblocked(0, p));
        EXPECT_FALSE(s.isLevelWithIDunblocked(1, p));
    }
    EXPECT_EQ(s.hintsLeft(), 5u);
    EXPECT_EQ(s.gameMode(), 1u);
    EXPECT_EQ(s.currentLang(), "none");
    EXPECT_EQ(s.currentMusic(), std::optional<std::string>("none"));
    EXPECT_FLOAT_EQ(s.soundMute(), 1.0f);
    EXPECT_FALSE(s.musicMute());
    EXPECT_FLOAT_EQ(s.rotationSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(s.soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s.rotationKoefficient(), 0.02f);
    EXPECT_FALSE(s.useCloudSync() || s.askedToUseCloud() || s.advancedModeUnlocked() || s.proModeUnlocked());
    for (int t = 1; t <= 15; ++t) EXPECT_FALSE(s.isTrophyUnlocked(t));
    EXPECT_TRUE(s.customLevels().empty());

    // The edition is read when a state is made: with the flag off a new one gets 0.036 instead of
    // the 0.02 seen above.
    ProgressServices::shared().isTablet = false;
    EXPECT_FLOAT_EQ(GameState::defaultGameState()->rotationKoefficient(), 0.036f);
    EXPECT_FLOAT_EQ(GameState::init()->rotationKoefficient(), 0.036f);
}

TEST_F(GameStateOps, PackIndexWithoutRecordGivesNeutralValues)
{
    auto& s = state();
    // Records exist for 0 to 7, so 8 is the first index past them and -1 the one just before; 100
    // lies far outside.
    for (int p : {-1, 8, 100}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.getFirstUncompletedLevelInLevelPackID(p), -1);
        EXPECT_EQ(s.getTotalLevelsInLevelPackID(p), 0);
        EXPECT_EQ(s.getCompletedLevelsInLevelPackID(p), 0);
        EXPECT_EQ(s.getTotalScoreInLevelPackID(p), 0u);
        EXPECT_EQ(s.getTotalStarsInLevelPackID(p), 0);
        EXPECT_EQ(s.getMaxStarsInLevelPackID(p), 0);
        EXPECT_FALSE(s.isLevelPackUnlocked(p));
        s.unlockLevelPackWithID(p);
        EXPECT_FALSE(s.isLevelPackUnlocked(p));
        EXPECT_FLOAT_EQ(s.getTotalPlayTimeForLevelPackID(p), 0.0f);
        EXPECT_FLOAT_EQ(s.getTotalCorrentPlayTimeForLevelPackID(p), 0.0f);
        EXPECT_FLOAT_EQ(s.getSessionPlaytimeForLevelPackID(p), 0.0f);
        s.resetSessionPlaytimeForLevelPackID(p);
        s.addSessionPlaytime(10.0f, p);
        EXPECT_EQ(s.getTotalStarsForLevel(0, p), 0);
        EXPECT_FLOAT_EQ(s.getPlayTimeForLevelWithID(0, p), 0.0f);
        EXPECT_EQ(s.getScoreForLevelWithID(0, p), 0u);
        s.unblockLevelWithID(0, p);
        EXPECT_FALSE(s.markAsCompletedLevelWithID(0, p, true, true, true));
        EXPECT_FALSE(s.setScore(100, 1.0f, 0, p));
        EXPECT_EQ(s.isLevelWIthIDcompleted(0, p), 0);
        EXPECT_FALSE(s.isLevelWithIDCheated(0, p));
        EXPECT_FALSE(s.isLevelWithIDunblocked(0, p)); // unlike the pack record's true
        EXPECT_EQ(s.getSavedProgressForLevelWithID(0, p), nullptr);
        s.resetCurrentGameModeProgressForLevelWithID(0, p);
        EXPECT_FALSE(s.isLevelInProgress(0, p));
        s.saveProgress(LevelProgress::create(), 0, p);
        s.unlockAwardID(1, p);
        EXPECT_FALSE(s.isAwardWithID(1, p));
    }
    EXPECT_EQ(s.getTotalStarsForGame(), 0);
    EXPECT_EQ(s.levelPacks().size(), 8u);
}

TEST_F(GameStateOps, CompletionInTheGameScenesOrder)
{
    auto& s = state();
    // mark, then score, then open the next level
    EXPECT_FALSE(s.markAsCompletedLevelWithID(0, 1, false, false, false));
    // Mark and score both return false on a first completion, although the result is stored; there
    // was no earlier result to improve on.
    EXPECT_FALSE(s.setScore(6500, 4.0f, 0, 1));
    s.unblockLevelWithID(1, 1);
    EXPECT_TRUE(s.isLevelWithIDunblocked(1, 1));
    EXPECT_EQ(s.isLevelWIthIDcompleted(0, 1), 1);
    EXPECT_EQ(s.getTotalStarsForLevel(0, 1), 3);
    EXPECT_EQ(s.getScoreForLevelWithID(0, 1), 6500u);
    EXPECT_EQ(s.getFirstUncompletedLevelInLevelPackID(1), 1);
    EXPECT_TRUE(s.markAsCompletedLevelWithID(0, 1, false, false, false));
    // The same result again returns true, since an equal score counts as improved once a level has
    // two completions.
    EXPECT_TRUE(s.setScore(6500, 4.0f, 0, 1));
    // Totals are built from the best result per level, so the replay leaves 3 stars and 6500
    // points, not 6 and 13000.
    EXPECT_EQ(s.getTotalStarsForGame(), 3);
    EXPECT_EQ(s.getTotalScoreForGame(), 6500u);
    // Two runs of 4 s give 4 s of session time, not 8.
    EXPECT_FLOAT_EQ(s.getSessionPlaytimeForLevelPackID(1), 4.0f);
    EXPECT_FLOAT_EQ(s.levelPacks()[1]->sessionPlayTime(), 4.0f);
}

TEST_F(GameStateOps, HintsRunOutAtZero)
{
    auto& s = state();
    s.setHintsLeft(1);
    EXPECT_TRUE(s.useHint());
    EXPECT_EQ(s.hintsLeft(), 0u);
    // At zero the call refuses and changes nothing; taking one from an unsigned 0 would wrap to a
    // huge count.
    EXPECT_FALSE(s.useHint());
    EXPECT_EQ(s.hintsLeft(), 0u);
    s.addHints(15);
    EXPECT_EQ(s.hintsLeft(), 15u);
}

TEST_F(GameStateOps, WholeGameTotalsReadTheSevenThemedPacks)
{
    auto& s = state();
    EXPECT_FLOAT_EQ(s.getTotalPlayTimeForAllLevelPacks(), 126000.0f);
    EXPECT_FALSE(s.areAllCurrentLevelPacksCompletedInMode(1));
    EXPECT_FALSE(s.eachLevelHasOneStar());

    completePack(0, 100.0f); // the tutorial pack does not count here
    float expected = 0.0f;
    for (int p = 1; p <= 7; ++p) {
        // Times run from 6 s on pack 1 to 12 s on pack 7, so packs 1 to 4 earn three stars and the
        // later ones two.
        completePack(p, 5.0f + p);
        expected += (5.0f + p) * 3;
    }
    EXPECT_FLOAT_EQ(s.getTotalPlayTimeForAllLevelPacks(), expected);
    EXPECT_TRUE(s.areAllCurrentLevelPacksCompletedInMode(1));
    // Mode 5 is not a known mode and is answered like Normal. Modes 2 and 3 read their own flags,
    // which a Normal completion does not set.
    EXPECT_TRUE(s.areAllCurrentLevelPacksCompletedInMode(5));
    EXPECT_FALSE(s.areAllCurrentLevelPacksCompletedInMode(2));
    EXPECT_FALSE(s.areAllCurrentLevelPacksCompletedInMode(3));
    EXPECT_TRUE(s.eachLevelHasOneStar());
    EXPECT_TRUE(s.eachLevelHasTwoStars());
    EXPECT_FALSE(s.eachLevelHasThreeStars()); // 10 s and more on packs 5 to 7
    for (int p = 1; p <= 7; ++p) completePack(p, 5.0f, false, true);
    EXPECT_TRUE(s.areAllCurrentLevelPacksCompletedInMode(3));
    EXPECT_TRUE(s.eachLevelHasThreeStars());
}

TEST_F(GameStateOps, TrophiesLogTheirEnglishTitle)
{
    ProgressServices::shared().englishTrophyTitle = [](int id) { return "Trophy " + std::to_string(id); };
    auto& s = state();
    EXPECT_FALSE(s.isTrophyUnlocked(0));
    EXPECT_FALSE(s.isTrophyUnlocked(16));
    s.unlockTrophy(11);
    EXPECT_TRUE(s.isTrophyUnlocked(11));
    EXPECT_TRUE(s.trophyXmasUnlocked());
    // IDs run from 1 to 15. Number 16 leaves nothing unlocked, and the event count below covers
    // both calls.
    s.unlockTrophy(16);
    EXPECT_FALSE(s.isTrophyUnlocked(16));
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].name, "Game - Award trophy");
    ASSERT_TRUE(analytics->events[0].parameters.has_value());
    EXPECT_EQ(*analytics->events[0].parameters,
              (platform::AnalyticsParameters{{"trophy_name", "Trophy 11"}}));
}

TEST_F(GameStateOps, AchievementsAlreadyDoneAreNeitherReportedNorLogged)
{
    // The first entry stands at 100 percent and the second at 40, so one is done and the other
    // still open; IDs absent from the map read as 0.
    std::map<std::string, double> service{{"Plandrel3DHD_PlayTwice", 100.0}, {"Plandrel3DHD_ResultImproved", 40.0}};
    std::vector<std::pair<std::string, double>> reports;
    auto& services = ProgressServices::shared();
    // The callbacks hold references to service and reports, so they may only be called while this
    // test body runs.
    services.achievementStatus = [&](const std::string& id) {
        auto it = service.find(id);
        return ProgressServices::AchievementStatus{false, it == service.end() ? 0.0 : it->second};
    };
    services.reportAchievement = [&](const std::string& id, double pct) { reports.emplace_back(id, pct); };

    // Callers pass the bare name and the state adds the edition's prefix: PlayTwice becomes
    // Plandrel3DHD_PlayTwice, the key used in the map.
    EXPECT_TRUE(state().isAchievementUnlocked("PlayTwice"));
    state().unlockAchievementWithID("PlayTwice");
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(analytics->events.empty());

    state().unlockAchievementWithID("ResultImproved");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(std::string("Plandrel3DHD_ResultImproved"), 100.0));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "Game - Unlock achievement");
    EXPECT_EQ(*analytics->events[0].parameters,
              (platform::AnalyticsParameters{{"achievement_name", "Plandrel3DHD_ResultImproved"}}));

    services.isTablet = false;
    EXPECT_EQ(GameState::achievementIDForName("PlayTwice"), "Plandrel3D_PlayTwice");
}

TEST_F(GameStateOps, ScoresGoToTheEditionsLeaderboards)
{
    std::vector<std::pair<std::int64_t, std::string>> submitted;
    ProgressServices::shared().submitScore = [&](std::int64_t score, const std::string& id) {
        submitted.emplace_back(score, id);
    };
    auto& s = state();
    s.markAsCompletedLevelWithID(0, 2, false, false, false);
    s.setScore(4321, 12.0f, 0, 2);
    // Pack index 0 sends nothing here, so the list starts with the call for pack 2, whose board is
    // named with index plus one: Pack3.
    s.submitScoresForLevelPackWithID(0);
    EXPECT_TRUE(submitted.empty());
    s.submitScoresForLevelPackWithID(2);
    s.submitScores();
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[0], std::make_pair(std::int64_t{4321}, std::string("PlandrelHD_Leaderboard_Pack3")));
    EXPECT_EQ(submitted[1], std::make_pair(std::int64_t{4321}, std::string("PlandrelHD_Leaderboard_TotalRankings")));
    // The tablet edition puts HD straight after Plandrel, ahead of Free. With the flag off the ID
    // stays as given, even for a state made earlier, because the edition is looked up at
    // submission.
    EXPECT_EQ(GameState::leaderboardIDForEdition("PlandrelFree_Leaderboard_X"), "PlandrelHDFree_Leaderboard_X");
    ProgressServices::shared().isTablet = false;
    EXPECT_EQ(GameState::leaderboardIDForEdition("Plandrel_Leaderboard_X"), "Plandrel_Leaderboard_X");
    s.submitScores();
    EXPECT_EQ(submitted.back().second, "Plandrel_Leaderboard_TotalRankings");
}

TEST_F(GameStateOps, CustomLevelsAreFoundByTheirExactPath)
{
    auto& s = state();
    const std::string path = (documents / "CustomLevels" / "a.pdlevel").string();
    // The result tells whether the path was already recorded: false on the first add, true on the
    // second, which adds no duplicate.
    EXPECT_FALSE(s.addLevelToCustomStatsWithFilename(path));
    EXPECT_TRUE(s.addLevelToCustomStatsWithFilename(path));
    ASSERT_EQ(s.customLevels().size(), 1u);
    EXPECT_EQ(s.getPlayTimeForLevelWithFilename(path), 300.0f);

    EXPECT_FALSE(s.markAsCompletedLevelWithFilename(path, false, false, false));
    EXPECT_FALSE(s.setScore(5000, 25.0f, path));
    // The last three arguments are advanced, pro and cheated. This run earns code 3, while the
    // earlier Normal completion still counts for the stars.
    EXPECT_TRUE(s.markAsCompletedLevelWithFilename(path, false, true, true));
    EXPECT_FALSE(s.setScore(100, 40.0f, path)); // worse in both
    EXPECT_EQ(s.isLevelWIthFilenameCompleted(path), 3);
    EXPECT_TRUE(s.isLevelWithFilenameCheated(path));
    EXPECT_EQ(s.getScoreForLevelWithFilename(path), 5000u);
    EXPECT_FLOAT_EQ(s.getPlayTimeForLevelWithFilename(path), 25.0f);
    EXPECT_EQ(s.getTotalStarsForLevelWithFilename(path), 2); // Normal 2, Pro 2 at 25 s

    // Near misses: same name in another folder, another name in the same folder, a trailing space,
    // and the bare name without a folder.
    const std::string others[] = {(documents / "DownloadedLevels" / "a.pdlevel").string(),
                                  (documents / "CustomLevels" / "b.pdlevel").string(), path + " ", "a.pdlevel"};
    for (const auto& other : others) {
        SCOPED_TRACE(other);
        EXPECT_EQ(s.isLevelWIthFilenameCompleted(other), 0);
        EXPECT_EQ(s.getTotalStarsForLevelWithFilename(other), 0);
        EXPECT_FLOAT_EQ(s.getPlayTimeForLevelWithFilename(other), 0.0f);
        EXPECT_EQ(s.getScoreForLevelWithFilename(other), 0u);
        EXPECT_FALSE(s.isLevelWithFilenameCheated(other));
        // Writes to an unknown path must not create a record; after the loop, removing the one
        // real path has to leave the list empty.
        EXPECT_FALSE(s.markAsCompletedLevelWithFilename(other, false, false, false));
        EXPECT_FALSE(s.setScore(1, 1.0f, other));
        EXPECT_FALSE(s.removeLevelFromCustomStatsWithFilename(other));
    }
    EXPECT_TRUE(s.removeLevelFromCustomStatsWithFilename(path));
    EXPECT_TRUE(s.customLevels().empty());
    EXPECT_EQ(s.isLevelWIthFilenameCompleted(path), 0);
}

TEST_F(GameStateOps, ResetKeepsMusicAndAtLeastFiveHints)
{
    int saves = 0;
    const char owner = 0;
    platform::NotificationCenter::shared().addObserver(&owner, "eventSaveGameProgress",
                                                       [&](const platform::Notification&) { ++saves; });
    struct Case {
        std::uint32_t before, after;
    };
    // The count after a reset is the larger of the old one and 5: 3 becomes 5 and 12 stays 12.
    for (const Case c : {Case{3, 5}, Case{12, 12}, Case{0, 5}, Case{5, 5}}) {
        SCOPED_TRACE(c.before);
        state().setHintsLeft(c.before);
        state().setCurrentMusic("music_space.mp3");
        state().setCurrentLang("de");
        state().markAsCompletedLevelWithID(0, 0, false, false, false);
        state().setUseCloudSync(true);
        GameData::resetGameState();
        EXPECT_EQ(state().hintsLeft(), c.after);
        EXPECT_EQ(state().currentMusic(), std::optional<std::string>("music_space.mp3"));
        EXPECT_EQ(state().currentLang(), "none");
        EXPECT_FALSE(state().useCloudSync());
        EXPECT_EQ(state().isLevelWIthIDcompleted(0, 0), 0);
    }
    // Four resets, four save events: the setters in the loop post none of their own.
    EXPECT_EQ(saves, 4);
    // The observer captures saves by reference, so it has to go before this function returns. An
    // ASSERT inside the loop could return early and skip this line.
    platform::NotificationCenter::shared().removeObserver(&owner);
}

TEST_F(GameStateOps, ModeToggleAndNames)
{
    auto& s = state();
    // The toggle swaps Normal 1 and Pro 3; Advanced 2 is left as it is.
    s.toggleGameMode();
    EXPECT_EQ(s.gameMode(), 3u);
    s.toggleGameMode();
    EXPECT_EQ(s.gameMode(), 1u);
    s.setGameMode(2);
    s.toggleGameMode();
    EXPECT_EQ(s.gameMode(), 2u);
    const std::pair<GameMode, const char*> names[] = {{0, "Normal"}, {1, "Normal"}, {2, "Advanced"}, {3, "Pro"}, {4, "Normal"}};
    for (const auto& [mode, name] : names) EXPECT_EQ(GameData::getGameModeName(mode), name) << mode;
}

TEST_F(GameStateOps, UnlockAllOpensEveryLevelAndPack)
{
    auto& s = state();
    // New states have their packs unlocked, so one is locked first; otherwise the pack check would
    // pass without the call.
    s.levelPacks()[3]->setUnlocked(false);
    s.unlockAllLevels();
    s.unlockAllLevelPacks();
    for (int p = 0; p < 8; ++p) {
        EXPECT_TRUE(s.isLevelPackUnlocked(p));
        for (int l = 0; l < s.getTotalLevelsInLevelPackID(p); ++l) EXPECT_TRUE(s.isLevelWithIDunblocked(l, p));
    }
}

} // namespace
