// Editor achievements: the counters in the game state, the thresholds, and
// which operations ask for the progress to be saved.
#include "editor/level/PDEditorAchievementsHandler.h"
#include "platform/host/NotificationCenter.h"
#include "progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

// Drives the shared achievements handler against a recording service: each reported id goes into
// `reported`, and each save-progress event raises `saves`. The status callback answers from the
// same list, so an achievement counts as completed once it has been reported. Tests call one
// handler operation at a time, then compare the counters in state() with the recorded ids. The
// base SetUp runs before the callbacks are installed, and the observer is removed before the base
// TearDown.
class EditorAchievements : public progresstest::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        auto& services = progress::ProgressServices::shared();
        services.reportAchievement = [this](const std::string& id, double) { reported.push_back(id); };
        // Completion is derived from `reported`, so clearing that list makes every achievement
        // open again. The table test relies on this to start each row fresh.
        services.achievementStatus = [this](const std::string& id) {
            progress::ProgressServices::AchievementStatus s;
            s.completed = std::find(reported.begin(), reported.end(), id) != reported.end();
            return s;
        };
        platform::NotificationCenter::shared().addObserver(this, progress::GameData::kSaveGameProgressEvent,
                                                           [this](const auto&) { ++saves; });
    }
    void TearDown() override
    {
        // The observer's callback captures this fixture, and the notification center is shared
        // beyond it. Left registered, a later save event would call into a destroyed object.
        platform::NotificationCenter::shared().removeObserver(this);
        ProgressTest::TearDown();
    }

    // True for exactly one report. Zero and two both give false, so expecting true also catches a
    // duplicate report.
    bool unlocked(const std::string& name) const
    {
        const auto id = progress::GameState::achievementIDForName(name);
        return std::count(reported.begin(), reported.end(), id) == 1;
    }
    std::size_t reportsOf(const std::string& name) const
    {
        return std::count(reported.begin(), reported.end(), progress::GameState::achievementIDForName(name));
    }
    // Names run from level-1 to level-n and existing ones are overwritten, so asking for 63 and
    // then 64 leaves 64 files, not 127. With n = 0 just the empty folder is made.
    void files(const char* folder, int n)
    {
        std::filesystem::create_directories(documents / folder);
        for (int i = 1; i <= n; ++i) std::ofstream(documents / folder / ("level-" + std::to_string(i) + ".pdlevel")) << "x";
    }

    PDEditorAchievementsHandler& handler = PDEditorAchievementsHandler::sharedAchievementsHandler();
    std::vector<std::string> reported;
    int saves = 0;
};

// levelSaved() first adds one to the created counter and then judges the thresholds. The larger of
// that counter and the number of saved files must reach 32 or 64, and so must the shared counter.
// With 10 created before, 40 files and 32 shared, 40 and 32 both pass the first threshold.
TEST_F(EditorAchievements, CreatorAndSharedCountsUnlockAtThirtyTwoAndSixtyFour)
{
    struct Case {
        std::uint32_t createdBefore;  // the counter before one more save
        std::uint32_t shared;
        int savedFiles;
        bool master, grandmaster;
    };
    const Case cases[] = {
        {30, 40, 0, false, false},  // 31 created
        {31, 40, 0, true, false},   // 32 created, 40 shared
        {31, 31, 0, false, false},  // 31 shared
        {10, 32, 40, true, false},  // the files count when there are more of them
        {62, 64, 0, true, false},  // 63 created
        {63, 64, 0, true, true},
        {63, 63, 0, true, false},
        {0, 64, 64, true, true},
    };
    for (const Case& c : cases) {
        reported.clear();
        // files() adds but never removes, so the 40 files of one row would otherwise still count
        // in the rows after it.
        std::filesystem::remove_all(documents / "CustomLevels");
        files("CustomLevels", c.savedFiles);
        state().setNumberOfLevelsCreatedInEditor(c.createdBefore);
        state().setNumberOfLevelsSharedInEditor(c.shared);
        handler.levelSaved();
        EXPECT_EQ(state().numberOfLevelsCreatedInEditor(), c.createdBefore + 1);
        EXPECT_EQ(unlocked("Mastercreator"), c.master) << c.createdBefore << "/" << c.shared << "/" << c.savedFiles;
        EXPECT_EQ(unlocked("Grandmasterofcreation"), c.grandmaster) << c.createdBefore << "/" << c.shared;
    }
}

TEST_F(EditorAchievements, TheTwelfthDistinctThemeUnlocksForAChange)
{
    // Themes 0 to 10 give eleven distinct themes and eleven shared levels. Repeating theme 4 moves
    // the level count to twelve but leaves the set at eleven, which shows that the unlock follows
    // the set.
    for (int theme = 0; theme < 11; ++theme) handler.levelSharedWithTheme(theme);
    handler.levelSharedWithTheme(4);  // a 12th level, of a theme already used
    EXPECT_EQ(state().themesUsedInEditor().size(), 11u);
    EXPECT_EQ(state().numberOfLevelsSharedInEditor(), 12u);
    EXPECT_FALSE(unlocked("Forachange"));
    handler.levelSharedWithTheme(11);
    EXPECT_TRUE(unlocked("Forachange"));
    // A thirteenth theme is still past the threshold, but the achievement already reads as
    // completed, so no second report may follow.
    handler.levelSharedWithTheme(12);
    EXPECT_EQ(reportsOf("Forachange"), 1u);
}

TEST_F(EditorAchievements, OneShareByThreeMediaCountsOnceAndUnlocksThree)
{
    // The theme call is the one that counts the share. The three media calls after it each unlock
    // their own achievement and leave the counter at 1.
    handler.levelSharedWithTheme(2);
    handler.levelSharedWithEmail();
    handler.levelSharedWithFacebook();
    handler.levelSharedWithTwitter();
    EXPECT_EQ(state().numberOfLevelsSharedInEditor(), 1u);
    EXPECT_TRUE(unlocked("Surpriseinthemail"));
    EXPECT_TRUE(unlocked("Sharewithfriends"));
    EXPECT_TRUE(unlocked("Tweetthefun"));
}

TEST_F(EditorAchievements, LevelsCollectorCountsDownloadedFilesNotTheCounter)
{
    // A counter of 500 is far above the threshold while the folder holds 63 files, so an unlock
    // here could come only from reading the wrong source.
    state().setNumberOfLevelsDownloaded(500);
    files("DownloadedLevels", 63);
    handler.levelDownloaded();
    EXPECT_TRUE(unlocked("Checkitout"));
    EXPECT_FALSE(unlocked("Levelscollector"));
    EXPECT_EQ(state().numberOfLevelsDownloaded(), 501u);
    files("DownloadedLevels", 64);
    handler.levelDownloaded();
    EXPECT_TRUE(unlocked("Levelscollector"));
}

TEST_F(EditorAchievements, CounterChangesAskForASaveAndUnlocksAloneDoNot)
{
    // These three operations unlock achievements without changing a counter, so no save event is
    // expected from them.
    handler.levelCreated();
    handler.levelEdited();
    handler.levelSharedWithEmail();
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(unlocked("Creator"));
    EXPECT_TRUE(unlocked("Editor"));
    handler.levelSaved();
    handler.levelSharedWithTheme(1);
    handler.levelDownloaded();
    // One event for each of the three counting calls. levelDownloaded() may unlock an achievement
    // as well, yet it adds no second event.
    EXPECT_EQ(saves, 3);
    // Unlocking again reports nothing more.
    handler.levelCreated();
    EXPECT_EQ(reportsOf("Creator"), 1u);
}

} // namespace
