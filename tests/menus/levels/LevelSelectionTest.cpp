// The level grid: locks, marks per mode, hints, saved progress, the
// three-state statistics toggle and the refresh after a cloud sync.
#include "MenusFixture.h"

#include "engine/nodes/LabelBMFont.h"
#include "menus/levels/LevelSelection.h"
#include "menus/levels/LevelStatsToggleButton.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "progress/state/LevelPackState.h"
#include "progress/state/LevelProgress.h"

#include <nlohmann/json.hpp>

// Prepares the state of pack 2, opens its grid and checks the buttons through the state they dump,
// or by tapping them and reading the recorded visits. The state is set before the grid opens; the
// cloud test changes it afterwards and posts a notification to have the open grid refreshed. Level
// indexes and the ids for unblocking count from 0, while pack numbers and the level ids of buttons
// and visits count from 1. Saved progress belongs to the game mode current at the time of saving.
class LevelGrid : public MenusTest {
protected:
    static constexpr int kPack = 1;  // catalogue position 1, pack number 2

    progress::LevelPackState& packState() { return *state()->levelPacks()[kPack]; }
    progress::LevelState& level(int l) { return *packState().levels()->at(static_cast<std::size_t>(l)); }

    LevelSelectionRef open(int packNumber = kPack + 1)
    {
        engine::Director::shared().runWithScene(LevelSelection::sceneWithLevelsPack(static_cast<unsigned>(packNumber)));
        frames(2);
        return screen<LevelSelection>();
    }
    std::vector<LevelButtonRef> buttons(const LevelSelectionRef& s)
    {
        std::vector<LevelButtonRef> list;
        // The order of the grid's children is kept, so entry n is the button of level n + 1. A
        // child of another type would become a null entry.
        for (const auto& c : s->getChildByTag(LevelSelection::kGridTag)->getChildren())
            list.push_back(std::dynamic_pointer_cast<LevelButton>(c));
        return list;
    }
    static nlohmann::json dump(const LevelButton& b)
    {
        nlohmann::json j;
        b.dumpState(j);
        return j;
    }
    static std::vector<std::string> marks(const LevelButton& b) { return dump(b)["marks"].get<std::vector<std::string>>(); }
    void saveSomeProgress(int l)
    {
        auto p = progress::LevelProgress::create();
        // One stored state at 12 s is enough for the level to count as in progress.
        p->saveProgressForCurrentGameMode(progress::PlandrelStateList{progress::PlandrelState::create()}, 12.0f);
        level(l).setProgress(p);
    }
    void tapStatsToggle(const LevelSelectionRef& s)
    {
        tapNode(all<LevelStatsToggleButton>(s).front());
    }
};

TEST_F(LevelGrid, TwentyLevelsInRowsOfEightCentredOnTheWindow)
{
    auto s = open();
    auto list = buttons(s);
    ASSERT_EQ(list.size(), 20u);
    auto grid = s->getChildByTag(LevelSelection::kGridTag);
    // Eight columns 100 apart span 700 from the first to the last, so the first stands 350 left of
    // the centre.
    EXPECT_FLOAT_EQ(grid->getPositionX(), win().width / 2 - 3.5f * 100);
    EXPECT_FLOAT_EQ(grid->getPositionY(), win().height / 2 + 186);
    // Positions are relative to the grid. Index 7 ends the first row at 7 * 100, index 8 starts
    // the second, and index 19 is in the third (19 / 8 = 2), hence -200.
    EXPECT_FLOAT_EQ(list[7]->getPositionX(), 700);
    EXPECT_FLOAT_EQ(list[8]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(list[8]->getPositionY(), -100);
    EXPECT_FLOAT_EQ(list[19]->getPositionY(), -200);
    EXPECT_EQ(list[19]->getLevelID(), 20);
}

TEST_F(LevelGrid, MarksShowEachLevelsStateAndLockedLevelsCannotBeOpened)
{
    // Ids 1 to 4 open the second to fifth buttons, and the sixth stays locked for the tap below.
    // The first needs no call to show as open.
    packState().unblockLevelWithID(1);
    packState().unblockLevelWithID(2);
    packState().unblockLevelWithID(3);
    packState().unblockLevelWithID(4);
    level(0).setCompleted(true);  // Normal
    level(0).setScore(5000);
    level(0).setCompleteTime(25);
    level(1).setCompleted(true);
    level(1).setCompletedInAdvancedMode(true);
    level(2).setCompleted(true);
    level(2).setCompletedInProMode(true);
    level(3).setCompleted(true);
    level(3).setCompletedInProMode(true);
    // The hint outranks the mode: the button shows only the hint mark, no gold, and hides its
    // statistics.
    level(3).setCheated(true);  // completed in Pro, later solved with a hint
    saveSomeProgress(4);
    saveSomeProgress(0);  // completed and in progress in the current mode

    auto s = open();
    auto list = buttons(s);
    // The vectors are compared in order, so the completed mark has to be listed before the
    // progress mark.
    EXPECT_EQ(marks(*list[0]), (std::vector<std::string>{"completed", "inProgress"}));
    EXPECT_EQ(marks(*list[1]), (std::vector<std::string>{"silver"}));
    EXPECT_EQ(marks(*list[2]), (std::vector<std::string>{"gold"}));
    EXPECT_EQ(marks(*list[3]), (std::vector<std::string>{"cheated"}));
    EXPECT_FALSE(dump(*list[3])["statsVisible"].get<bool>());
    EXPECT_EQ(marks(*list[4]), (std::vector<std::string>{"inProgress"}));
    EXPECT_TRUE(dump(*list[0])["statsVisible"].get<bool>());
    EXPECT_EQ(dump(*list[0])["stars"].get<int>(), 2);  // 25 s: two stars
    for (int i = 0; i <= 4; ++i) EXPECT_FALSE(list[static_cast<std::size_t>(i)]->isLocked()) << i;
    EXPECT_TRUE(list[5]->isLocked());

    // A locked level neither clicks nor sounds nor starts.
    tapNode(list[5]);
    // Settling first gives a wrongly started transition the time to show up as a visit.
    settle();
    EXPECT_TRUE(visits.empty());
    EXPECT_EQ(audio->count("button_click.mp3"), 0);
    // An open one starts in the game with this pack's background.
    tapNode(list[4]);
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, 6);
    // The pack goes by its number, 2, and the level by its id, 5 for index 4.
    EXPECT_EQ(visits[0].parameters.levelPackID, kPack + 1);
    EXPECT_EQ(visits[0].parameters.levelID, 5);
    // The count covers both taps, so the locked button added nothing to it.
    EXPECT_EQ(audio->count("button_click.mp3"), 1);
}

TEST_F(LevelGrid, StarsFillFromTheRight)
{
    struct Case {
        int stars;
        std::vector<int> visible;
    };
    // Each of the three places has a filled star, 401 to 403, and an empty one three tags higher,
    // and shows one of the two. With one star, 403 is filled while 404 and 405 stay empty. A count
    // out of range, such as 7, shows three empty stars like 0.
    for (const Case& c : {Case{0, {404, 405, 406}}, Case{1, {404, 405, 403}}, Case{2, {404, 402, 403}},
                          Case{3, {401, 402, 403}}, Case{7, {404, 405, 406}}}) {
        SCOPED_TRACE(c.stars);
        auto b = LevelButton::buttonWithID(1);
        b->showStars(c.stars);
        auto stars = b->getChildByTag(LevelButton::kStatsTag)->getChildByTag(LevelButton::kStarsTag);
        std::vector<int> visible;
        for (int tag : {401, 402, 403, 404, 405, 406})
            if (stars->getChildByTag(tag)->isVisible()) visible.push_back(tag);
        std::vector<int> expected = c.visible;
        // The visible tags are collected in rising order, while the table lists them by place:
        // {404, 405, 403} has to become {403, 404, 405}.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visible, expected);
    }
}

TEST_F(LevelGrid, StatsToggleCyclesStarsTimeScoreForAllButtons)
{
    level(0).setCompleted(true);
    level(0).setScore(5000);
    level(0).setCompleteTime(75);
    auto s = open();
    auto first = buttons(s)[0];
    // Dumps the button anew on each call, so it follows the taps.
    auto shown = [&] { return dump(*first)["statsShown"].get<std::string>(); };
    EXPECT_EQ(shown(), "stars");
    auto time = first->getChildByTag(LevelButton::kStatsTag)->getChildByTag<engine::LabelBMFont>(LevelButton::kTimeTag);
    // The time text is already filled in while the stars are the ones shown: 75 s is one minute
    // and 15 seconds.
    EXPECT_EQ(time->getString(), "01:15");
    tapStatsToggle(s);
    EXPECT_EQ(shown(), "time");
    tapStatsToggle(s);
    EXPECT_EQ(shown(), "score");
    // The third tap closes the cycle and brings the stars back.
    tapStatsToggle(s);
    EXPECT_EQ(shown(), "stars");
    EXPECT_EQ(countLogged("Levels - Click button", "button", "Stats button"), 3);
    // Locked buttons step too but show nothing.
    EXPECT_FALSE(dump(*buttons(s)[10])["statsVisible"].get<bool>());
}

TEST_F(LevelGrid, CloudSyncRefreshClearsMarksThatWentAway)
{
    packState().unblockLevelWithID(1);
    saveSomeProgress(1);
    level(0).setCompleted(true);
    level(0).setCheated(true);
    auto s = open();
    auto list = buttons(s);
    // Without marks at the start, their absence after the refresh would prove nothing.
    ASSERT_EQ(marks(*list[1]), (std::vector<std::string>{"inProgress"}));
    ASSERT_EQ(marks(*list[0]), (std::vector<std::string>{"cheated"}));

    // The merged state: level 2's progress is gone, level 1 was solved cleanly in Pro, level 3 opened.
    level(1).setProgress(progress::LevelProgress::create());
    // The hint flag has to go as well, or its mark would still take the place of the gold one.
    level(0).setCheated(false);
    level(0).setCompletedInProMode(true);
    packState().unblockLevelWithID(2);
    state()->setGameMode(3);
    // No frame runs between this and the checks, and the list still holds the old buttons. The
    // refresh therefore has to happen within the call and update those buttons in place.
    platform::NotificationCenter::shared().postNotification("iCloudSyncFinished");

    // A progress object with nothing saved in it counts as no progress, so the mark disappears.
    EXPECT_TRUE(marks(*list[1]).empty());
    EXPECT_EQ(marks(*list[0]), (std::vector<std::string>{"gold"}));
    EXPECT_TRUE(dump(*list[0])["statsVisible"].get<bool>());
    EXPECT_FALSE(list[2]->isLocked());
    auto mode = s->getChildByTag(LevelSelection::kButtonMenuTag)->getChildByTag<PDGameModeSwitchButton>(LevelSelection::kModeSwitchTag);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->imageNumber(), 3);
}

TEST_F(LevelGrid, CustomLevelPacksOpenEveryLevelInTheCustomGame)
{
    std::filesystem::create_directories(documents / "DownloadedLevels");
    std::ofstream(documents / "DownloadedLevels" / "x.pdlevel") << "x";
    // Has to follow the writing of the file and precede the opening, so that the pack has its one
    // level when the grid is built.
    progress::GameData::updateSpecialLevelPacksState();
    auto s = open(kDownloadedPosition + 1);
    ASSERT_TRUE(s->playingCustomLevels());
    auto list = buttons(s);
    ASSERT_EQ(list.size(), 1u);
    // Nothing was unblocked here: a custom level is open from the start.
    EXPECT_FALSE(list[0]->isLocked());
    tapNode(list[0]);
    settle();
    ASSERT_EQ(visits.size(), 1u);
    // Custom levels go to target 14, where those of the ordinary pack above go to 6.
    EXPECT_EQ(visits[0].target, 14);
    EXPECT_EQ(visits[0].parameters.levelID, 1);
}

TEST_F(LevelGrid, ModeButtonGoesToModeSelectionAndBack)
{
    auto s = open();
    tapNode(s->getChildByTag(LevelSelection::kButtonMenuTag)->getChildByTag(LevelSelection::kModeSwitchTag));
    settle();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].target, 10);
    // The visit carries the way back: the scene to return to and the pack whose grid was open.
    EXPECT_EQ(visits[0].parameters.previousScene, 5);
    EXPECT_EQ(visits[0].parameters.levelPackID, kPack + 1);
    EXPECT_TRUE(logged("Levels - Click button", "button", "Mode button"));
}
