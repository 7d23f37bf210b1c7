// The game scene's rules on their own: the time format, the star gauge,
// trophies and unlocks by pack, game-mode unlocks by stars, achievements,
// and trophy titles read in English without touching the current language.
#include "frame/startup/AppDelegateHooks.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "progress/catalogue/GameData.h"
#include "play/game/Game.h"
#include "play/game/GameRewards.h"
#include "play/hud/TimePanel.h"
#include "play/hud/TimePanelStar.h"
#include "play/trophy/TrophyTitles.h"
#include "progress/state/GameState.h"
#include "progress/catalogue/LevelPack.h"
#include "progress/services/ProgressServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using play::GameRewards;

TEST(GameRules, TimeIsMinutesAndSecondsZeroPadded)
{
    // The values show truncation, not rounding: 59.5 gives 00:59 and 3599.9 gives 59:59, so a
    // clock about to turn over does not show the next second early. Minutes are not carried into
    // hours, so 6000 seconds reads 100:00 and the text grows to six characters.
    const std::pair<float, const char*> cases[] = {{0, "00:00"},    {9.99f, "00:09"},  {59.5f, "00:59"},
                                                   {61, "01:01"},   {600, "10:00"},    {6000, "100:00"},
                                                   {180, "03:00"},  {3599.9f, "59:59"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(play::TimePanel::convertAndFormatTime(seconds), text) << seconds;
}

TEST(GameRules, StarGaugeFrameFollowsTheFractionLeft)
{
    // The frame number runs against the fraction, about 100 minus the percentage left: 0.5 gives
    // 50 and 0.01 gives 99. It is held to 1 through 100, so a full gauge is frame 1 and not 0, and
    // fractions below zero or above one land on the end frames.
    const std::pair<float, int> cases[] = {{1.0f, 1}, {0.995f, 1}, {0.5f, 50}, {0.0f, 100}, {-0.3f, 100}, {1.5f, 1}, {0.01f, 99}};
    for (auto [fraction, frame] : cases) EXPECT_EQ(play::TimePanelStar::frameForPercent(fraction), frame) << fraction;
}

TEST(GameRules, PackTrophiesAndUnlockStarsByPackNumber)
{
    // Trophy numbers are not simply the pack number plus one. That holds up to pack 8, then pack 9
    // jumps to 11 and pack 11 to 14, leaving 10 and 13 out. Pack numbers outside 1 to 12, here 0
    // and 13, fall back to trophy 3, the same as pack 2.
    const std::pair<int, int> trophies[] = {{1, 2},  {2, 3},  {3, 4},   {4, 5},   {5, 6},   {6, 7},  {7, 8},
                                            {8, 9},  {9, 11}, {10, 12}, {11, 14}, {12, 15}, {13, 3}, {0, 3}};
    for (auto [pack, trophy] : trophies) EXPECT_EQ(GameRewards::trophyForLevelPack(pack), trophy) << pack;
    // The first two packs are free. The priced ones listed follow 40 stars for each pack past the
    // second: pack 4 costs (4 - 2) * 40 = 80 and pack 12 costs 400. Numbers past the twelve normal
    // packs cost nothing.
    const std::pair<int, int> stars[] = {{1, 0}, {2, 0}, {3, 40}, {4, 80}, {12, 400}, {13, 0}, {999, 0}};
    for (auto [pack, n] : stars) EXPECT_EQ(play::Game::getUnlockStarsForLevelPackWithID(pack), n) << pack;
    EXPECT_EQ(GameRewards::halfPackAchievement(9), "Elf");
    EXPECT_EQ(GameRewards::packDoneAchievement(12), "Frankenstein");
    // A pack with no achievement of its own yields an empty name, which callers have to tell apart
    // from a real one.
    EXPECT_EQ(GameRewards::packDoneAchievement(1), "");
}

TEST(GameRules, ThreeGroupsPastHalfThePack)
{
    EXPECT_EQ(play::Game::getPlandrelGroupsSplitBasedOnLevelNumber(0, 20), 2);
    // Exactly half still gives two groups; the third needs a level number strictly past half, so
    // 11 of 20 is the first.
    EXPECT_EQ(play::Game::getPlandrelGroupsSplitBasedOnLevelNumber(10, 20), 2);
    EXPECT_EQ(play::Game::getPlandrelGroupsSplitBasedOnLevelNumber(11, 20), 3);
    // With an odd count the half is 4.5, so level 4 stays at two groups and level 5 gets three.
    EXPECT_EQ(play::Game::getPlandrelGroupsSplitBasedOnLevelNumber(4, 9), 2);
    EXPECT_EQ(play::Game::getPlandrelGroupsSplitBasedOnLevelNumber(5, 9), 3);
}

namespace {

// Twelve packs of 20 levels, then the two special packs.
progress::LevelPackList catalogue()
{
    progress::LevelPackList packs;
    // Packs are appended in number order, so pack n sits at index n - 1. The tests below address
    // the state by that index, while the reward rules above take pack numbers.
    for (int n = 1; n <= 14; ++n) {
        auto p = progress::LevelPack::create();
        bool special = n > 12;
        p->setLevelPackID(special ? (n == 13 ? progress::LevelPack::SavedLevelsPackID
                                             : progress::LevelPack::DownloadedLevelsPackID)
                                  : static_cast<std::uint32_t>(n));
        std::vector<std::string> levels;
        // The special packs get an empty level list, so no stars can come from them.
        for (int l = 0; l < (special ? 0 : 20); ++l) levels.push_back("pack" + std::to_string(n) + "_" + std::to_string(l));
        p->setLevels(levels);
        packs.push_back(p);
    }
    return packs;
}

// `n` levels of pack index p completed in `time` seconds each.
void complete(progress::GameState& s, int p, int n, float time)
{
    for (int l = 0; l < n; ++l) {
        // Both calls take zero-based indices with the level before the pack; swapping them would
        // credit another pack without a compile error.
        s.markAsCompletedLevelWithID(l, p, false, false, false);
        s.setScore(1000, time, l, p);
    }
}

// Gives a test a fresh state over the catalogue and records the achievements it reports. The
// services object is shared by the whole process, so it is replaced both before and after a test
// to keep one test's callback out of the next.
class Rewards : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& services = progress::ProgressServices::shared();
        services = progress::ProgressServices{};
        // The callback captures this fixture, so TearDown has to drop it before the fixture is
        // destroyed.
        services.reportAchievement = [this](const std::string& id, double) { granted.push_back(id); };
        state = progress::GameState::defaultGameState(catalogue());
    }
    void TearDown() override { progress::ProgressServices::shared() = progress::ProgressServices{}; }
    bool has(const std::string& name) const
    {
        // Reported identifiers carry this prefix, while the tests use the short names.
        return std::find(granted.begin(), granted.end(), "Plandrel3DHD_" + name) != granted.end();
    }
    progress::GameStateRef state;
    std::vector<std::string> granted;
};

} // namespace

TEST_F(Rewards, GameModesOpenAtThirtyAndFiftyStarsAdvancedFirst)
{
    struct Case {
        // Numbers of levels to finish with that many stars, in pack indices 1, 2 and 3. The times
        // used below, 5, 20 and 40 seconds, are what earn three, two and one stars.
        int threeStars, twoStars, oneStar;
        bool advancedBefore;
        std::vector<int> unlocked;
    };
    // The totals sit on both sides of the limits: 14 * 2 + 1 = 29 misses the first, 10 * 3 = 30
    // just meets it, and 16 * 3 + 1 = 49 misses the second. In the results 2 is Advanced and 3 is
    // Pro.
    const Case cases[] = {
        {0, 14, 1, false, {}},      // 29 stars
        {10, 0, 0, false, {2}},     // 30
        {16, 0, 1, false, {2}},     // 49
        {17, 0, 0, false, {2, 3}},  // 51 at once: both, Advanced first
        {17, 0, 0, true, {3}},
    };
    for (const Case& c : cases) {
        // A new state for each case, since stars left from the case before would push the total
        // over a limit.
        state = progress::GameState::defaultGameState(catalogue());
        complete(*state, 1, c.threeStars, 5);
        complete(*state, 2, c.twoStars, 20);
        complete(*state, 3, c.oneStar, 40);
        state->setAdvancedModeUnlocked(c.advancedBefore);
        state->setProModeUnlocked(false);
        const int stars = state->getTotalStarsForGame();
        EXPECT_EQ(GameRewards::checkIfNewGameModesUnlocked(*state), c.unlocked) << stars;
        // The first call must have stored the unlock in the state, or the player would be told of
        // it again after the next level.
        EXPECT_TRUE(GameRewards::checkIfNewGameModesUnlocked(*state).empty()) << "only once, " << stars;
    }
}

TEST_F(Rewards, PacksOpenByStarsAndTheChristmasPackAlways)
{
    for (int p = 2; p < 12; ++p) state->packAt(p)->setUnlocked(false);
    // The result is false although index 8 reads as unlocked right after, so the free pack does
    // not count as something new to announce.
    EXPECT_FALSE(GameRewards::checkAndUnlockLevelPacks(*state));
    EXPECT_TRUE(state->isLevelPackUnlocked(8)) << "the Christmas pack needs no stars";
    EXPECT_FALSE(state->isLevelPackUnlocked(2));
    // 14 * 3 = 42 stars pay for pack 3 at index 2, which needs 40, but not for pack 4 at index 3,
    // which needs 80.
    complete(*state, 1, 14, 5);   // 42 stars
    EXPECT_TRUE(GameRewards::checkAndUnlockLevelPacks(*state));
    EXPECT_TRUE(state->isLevelPackUnlocked(2));
    EXPECT_FALSE(state->isLevelPackUnlocked(3));
    EXPECT_FALSE(GameRewards::checkAndUnlockLevelPacks(*state)) << "nothing new the second time";
}

TEST_F(Rewards, StartUpOpensWhatTheStarsAllow)
{
    play::Game::registerWithRouter();
    // Registering the game scene is what installs this hook; the assertion ends the test before an
    // empty one could be called.
    ASSERT_TRUE(AppDelegateHooks::shared().checkUnlocks);
    // The hook takes no argument, so the state it works on has to be put in the shared game data
    // first.
    progress::GameData::setGameState(state);
    for (int p = 2; p < 12; ++p) state->packAt(p)->setUnlocked(false);
    state->setAdvancedModeUnlocked(false);
    complete(*state, 1, 14, 5);   // 42 stars
    AppDelegateHooks::shared().checkUnlocks();
    // 42 stars lie between the limits of 30 and 50, so Advanced opens and Pro stays shut.
    EXPECT_TRUE(state->advancedModeUnlocked());
    EXPECT_FALSE(state->proModeUnlocked());
    EXPECT_TRUE(state->isLevelPackUnlocked(2));
    EXPECT_TRUE(state->isLevelPackUnlocked(8));
    // The hooks and the registered scenes outlive the test, so both are cleared for the tests that
    // follow.
    AppDelegateHooks::shared() = AppDelegateHooks{};
    LoadingScene::unregisterAllTargetScenes();
}

TEST_F(Rewards, AchievementsOfACompletedLevel)
{
    GameRewards::CompletedLevel hint{1, 1, false, 180, 1, 20, 2};
    GameRewards::checkForAchievements(*state, hint);
    EXPECT_TRUE(has("FirstSteps"));
    EXPECT_FALSE(has("FastAndEasy"));
    EXPECT_FALSE(has("Builder"));

    // The recorder appends, so without clearing it FirstSteps from the run above would satisfy the
    // check below.
    granted.clear();
    GameRewards::CompletedLevel quickPro{3, 3, false, 2.9f, 10, 20, 4};
    GameRewards::checkForAchievements(*state, quickPro);
    for (const char* name : {"MasterOfLayers", "FirstSteps", "FastAndEasy", "Lightning", "Im_A_Pro_Baby", "Knight"})
        EXPECT_TRUE(has(name)) << name;
    EXPECT_FALSE(has("TwoSided"));
    EXPECT_FALSE(has("King"));

    granted.clear();
    GameRewards::CompletedLevel tutorialDone{1, 1, true, 3, 20, 20, 1};
    GameRewards::checkForAchievements(*state, tutorialDone);
    EXPECT_TRUE(has("Plandrels101"));
    // A time of 3 seconds does not bring the speed awards here, and FirstSteps is withheld too;
    // the finished tutorial has its own achievement.
    for (const char* name : {"FirstSteps", "FastAndEasy", "Hurricane"}) EXPECT_FALSE(has(name)) << name;
}

TEST(TrophyTitlesTest, EnglishTitleWithoutChangingTheLanguage)
{
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    LocalizationHelper::changeLanguageTo("de", false);
    int changes = 0;
    // Counts language changes as well as checking the final language. A lookup that switched to
    // English and back would still end on "de", but the listener would have seen it.
    int listener = LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Store,
                                                           [&](const std::string&) { ++changes; });
    EXPECT_EQ(play::TrophyTitles::getTitleForTrophyWithID(3, "en"), "Master Builder");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
    EXPECT_EQ(changes, 0);
    EXPECT_NE(play::TrophyTitles::getTitleForTrophyWithID(3), "Master Builder") << "the current language's title";
    // Trophy numbers 0 and 16 lie outside the known range and give empty text, with or without a
    // named language.
    EXPECT_EQ(play::TrophyTitles::getTitleForTrophyWithID(0), "");
    EXPECT_EQ(play::TrophyTitles::getTitleForTrophyWithID(16, "en"), "");
    EXPECT_EQ(play::TrophyTitles::getCommentForTrophyWithID(16), "");
    // The listener holds a reference to the local counter, so it must go before the counter leaves
    // scope.
    LocalizationHelper::removeLanguageListener(listener);
    LocalizationHelper::reset();
}
