// Pause and the pause menu, the unfinished level kept and restored, the Pro
// group selector, and the guards of the game scene.
#include "GameWorld.h"
#include "PlayRobot.h"

#include "engine/base/Director.h"
#include "frame/startup/Options.h"
#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDGroupSelector.h"
#include "play/pause/IngameMenu.h"
#include "progress/catalogue/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace playtest;
using play::HUDLayer;
using play::IngameMenu;
using play::LevelState;

namespace {

// The same pack counted in two ways: this number, from 1, opens the game and appears in the
// routes.
constexpr int kArchitecture = 2;
// The index, from 0, is what the saved state uses. Mixing the two would look at the neighbouring
// pack.
constexpr int kArchitectureIndex = 1;

engine::NodeRef menuItem(GameWorld& w, int tag)
{
    // Looked up afresh at each call, because the HUD and its menu are replaced when a game is
    // opened again.
    return w.hud()->ingameMenu()->getChildByTag(IngameMenu::kMenuTag)->getChildByTag(tag);
}

// A one-finger drag, from the left of the screen where the pause menu has no item.
void drag(GameWorld& w, float dx, float dy, float x = 100, float y = 400)
{
    w.stage().down(0, x, y);
    w.frames(1);
    // The path is split into ten moves with a frame after each, so the level sees a moving finger
    // and not one jump.
    for (int i = 1; i <= 10; ++i) {
        w.stage().move(0, x + dx * i / 10, y + dy * i / 10);
        w.frames(1);
    }
    w.stage().up(0, x + dx, y + dy);
    // Half a second or so of frames lets the movement settle, so that matrices read afterwards are
    // steady.
    w.frames(30);
}

std::vector<float> matrixOf(const play::GameLevel& level, std::size_t group)
{
    auto states = level.getGroupsState();
    // A group that does not exist gives an empty matrix instead of a read past the end.
    return group < states.size() ? states[group].modelViewMatrix : std::vector<float>{};
}

} // namespace

TEST(GamePause, FocusLossOpensTheMenuBeforeSavingAndItStaysOpenAfterReturnUntilContinue)
{
    GameWorld w;
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    // Turns the figure first, so the saved matrix differs from the one a fresh level starts with.
    drag(w, 120, 40);
    // The HUD answers first: the menu opens (and says so) before the scene saves the level.
    int savedWhenMenuShown = -1;
    platform::NotificationCenter::shared().addObserver(&savedWhenMenuShown, "showMenu", [&](const platform::Notification&) {
        // Records whether the level was already saved when the menu announced itself: 0 for not
        // yet, 1 for saved. The starting -1 remains if the announcement never comes, so that
        // failure is distinct.
        savedWhenMenuShown = w.state().isLevelInProgress(0, kArchitectureIndex) ? 1 : 0;
    });
    bool menuOpenWhenSaved = false;
    platform::NotificationCenter::shared().addObserver(&menuOpenWhenSaved, "pauseGame", [&](const platform::Notification&) {
        menuOpenWhenSaved = w.hud()->ingameMenu()->isOpen() && w.game()->menuIsVisible();
    });
    platform::NotificationCenter::shared().postNotification("pauseGame");
    // The observers are keyed by the addresses of locals and write to them, so both are removed
    // before the test goes on.
    platform::NotificationCenter::shared().removeObserver(&menuOpenWhenSaved);
    platform::NotificationCenter::shared().removeObserver(&savedWhenMenuShown);
    EXPECT_EQ(savedWhenMenuShown, 0);
    EXPECT_TRUE(menuOpenWhenSaved);
    EXPECT_TRUE(w.hud()->ingameMenu()->isOpen());
    // The HUD is raised while the menu is open and drops back to 20 when it closes.
    EXPECT_EQ(w.hud()->getZOrder(), 120);
    auto record = w.state().getSavedProgressForLevelWithID(0, kArchitectureIndex);
    ASSERT_TRUE(record && record->hasProgressForCurrentGameMode());
    // Compared exactly, without a tolerance: the save stores the live matrix as it is.
    EXPECT_EQ(*record->getSavedProgressForCurrentGameMode()->front()->modelViewMatrix(), matrixOf(*w.level(), 0));
    EXPECT_EQ(w.level()->state(), LevelState::Menu);
    EXPECT_EQ(w.eventCount("Ingame Menu - Open in-game menu"), 0) << "no event when the system pauses";

    // Returning to the application must not restart play by itself; the player does that with
    // Continue.
    platform::NotificationCenter::shared().postNotification("resumeGame");
    w.seconds(1);
    EXPECT_TRUE(w.hud()->ingameMenu()->isOpen());
    EXPECT_EQ(w.level()->state(), LevelState::Menu);
    // Taken a second after the return, so the comparison after the drag shows the clock still
    // standing.
    const float timeWhilePaused = w.level()->getPlayTime();
    // A drag on the dimmed screen turns nothing.
    auto before = matrixOf(*w.level(), 0);
    drag(w, 150, 0, 40, 300);
    EXPECT_EQ(matrixOf(*w.level(), 0), before);
    EXPECT_FLOAT_EQ(w.level()->getPlayTime(), timeWhilePaused);

    // The tap only starts the fade. Until it ends the menu counts as open, which is why the check
    // is repeated half a second later.
    w.tap(*menuItem(w, IngameMenu::kContinueTag));
    EXPECT_TRUE(w.hud()->ingameMenu()->isOpen()) << "fades out for 0.4 s first";
    w.seconds(0.5f);
    EXPECT_FALSE(w.hud()->ingameMenu()->isOpen());
    EXPECT_EQ(w.hud()->getZOrder(), 20);
    EXPECT_EQ(w.level()->state(), LevelState::Playing);
    EXPECT_NE(std::find(w.notifications.begin(), w.notifications.end(), "hideMenu"), w.notifications.end());
}

TEST(GamePause, MenuButtonOpensTheMenuAndTheSwitchesChangeAndKeepTheSettings)
{
    GameWorld w;
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    // The top-left menu button: the only untagged item of the HUD's menu.
    engine::NodeRef menuButton;
    // Searched by the missing tag, so giving this item a tag, or adding another untagged one,
    // changes what is found here.
    for (const auto& c : w.hud()->getChildByTag(HUDLayer::kButtonMenuTag)->getChildren())
        if (c->getTag() == engine::kNodeTagInvalid) menuButton = c;
    ASSERT_NE(menuButton, nullptr);
    w.tap(*menuButton);
    EXPECT_EQ(w.eventCount("Ingame Menu - Open in-game menu"), 1);
    w.seconds(0.5f);
    EXPECT_TRUE(w.hud()->ingameMenu()->isOpen());
    EXPECT_EQ(w.level()->state(), LevelState::Menu);

    w.tap(*menuItem(w, IngameMenu::kSoundTag));
    EXPECT_TRUE(Options::isSoundMuted());
    // Despite its name this value is 0 when the sound is off, so it reads as a volume, while the
    // music setting next to it is a plain flag.
    EXPECT_EQ(w.state().soundMute(), 0.0f);
    w.tap(*menuItem(w, IngameMenu::kMusicTag));
    EXPECT_TRUE(Options::isMusicMuted());
    EXPECT_TRUE(w.state().musicMute());
    // While another application plays music the switch does nothing at all.
    w.audio->otherAudioPlaying = true;
    // Counting the click events shows that the blocked tap is dropped before it is logged, not
    // merely that the setting stayed the same.
    const int clicks = w.eventCount("Ingame Menu - Click button");
    w.tap(*menuItem(w, IngameMenu::kMusicTag));
    EXPECT_TRUE(Options::isMusicMuted());
    EXPECT_EQ(w.eventCount("Ingame Menu - Click button"), clicks);
    w.audio->otherAudioPlaying = false;

    // Kept: the router's save at the next scene change writes them.
    w.tap(*menuItem(w, IngameMenu::kLevelPackSelectTag));
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    EXPECT_EQ(w.routed.back().first, 4);
    // Reads what was written out, not the live state checked above, so it proves the settings
    // survive a restart.
    auto saved = w.savedState();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->soundMute(), 0.0f);
    EXPECT_TRUE(saved->musicMute());
}

// The name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores.
struct RestoreCase {
    const char* name;
    progress::GameMode mode;
};

class GameRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(GameRestore, AnUnfinishedLevelLeftThroughTheMenuComesBackInPlaceInItsMode)
{
    GameWorld w;
    // The mode is set before the game is opened, because the level is built and its progress filed
    // by the current mode.
    w.state().setGameMode(GetParam().mode);
    // Marks the Pro introduction as done so that the Pro case opens as ordinary play like the
    // other two.
    w.state().setProModeTutorialCompleted(true);
    ASSERT_NE(w.openGame(kArchitecture, 3), nullptr);
    drag(w, 140, -60);
    w.seconds(2);
    auto left = w.level()->getGroupsState();
    const float time = w.level()->getPlayTime();
    // Guards the time checks below: with a clock near zero, a level that started over would look
    // the same as one restored.
    ASSERT_GT(time, 1.0f);

    w.hud()->showIngameMenu();
    w.seconds(0.5f);
    w.tap(*menuItem(w, IngameMenu::kLevelSelectTag));
    w.seconds(1.5f);
    // The scene must be gone before reopening, or the test would compare the level with itself.
    ASSERT_EQ(w.game(), nullptr);
    ASSERT_EQ(w.routed.back(), std::make_pair(5, kArchitecture));
    // Kept in the live state when the scene left; the next scene change writes it.
    ASSERT_TRUE(w.state().isLevelInProgress(2, kArchitectureIndex));
    // Only the current mode's slot is written.
    auto record = w.state().getSavedProgressForLevelWithID(2, kArchitectureIndex);
    // The loop covers the two other modes too, so a save that spilled into their slots fails.
    for (progress::GameMode m : {progress::kGameModeNormal, progress::kGameModeAdvanced, progress::kGameModePro})
        EXPECT_EQ(record->hasProgressForGameMode(m), m == GetParam().mode) << m;

    ASSERT_NE(w.openGame(kArchitecture, 3), nullptr);
    auto saved = w.savedState();
    ASSERT_TRUE(saved && saved->isLevelInProgress(2, kArchitectureIndex)) << "the router saved it";
    auto back = w.level()->getGroupsState();
    ASSERT_EQ(back.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Exact equality again, and the order of the groups has to survive as well as their
        // pieces.
        EXPECT_EQ(back[i].modelViewMatrix, left[i].modelViewMatrix) << i;
        EXPECT_EQ(back[i].piecesIDs, left[i].piecesIDs) << i;
    }
    // The clock stood still under the menu and runs on from the saved time.
    const float savedTime = record->getSavedTimeForGameMode(GetParam().mode);
    // The clock can run on for a few frames between the reading above and the menu stopping it,
    // hence the margin.
    EXPECT_NEAR(savedTime, time, 0.1f);
    EXPECT_GE(w.level()->getPlayTime(), savedTime);
    // The reopened level has already played a little, so its time may be slightly past the saved
    // one but less than a second.
    EXPECT_LT(w.level()->getPlayTime(), savedTime + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameRestore,
                         ::testing::Values(RestoreCase{"Normal", progress::kGameModeNormal},
                                           RestoreCase{"Advanced", progress::kGameModeAdvanced},
                                           RestoreCase{"Pro", progress::kGameModePro}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GamePause, TutorialAndCompletedLevelsSaveNothing)
{
    struct Case {
        int pack, level;
        bool completeFirst;
    };
    // Two levels of the first pack, which is the tutorial, and one ordinary level that is played
    // to its end before the pause.
    for (Case c : {Case{1, 2, false}, Case{1, 6, false}, Case{kArchitecture, 1, true}}) {
        GameWorld w;
        // Marked as completed beforehand, so the robot's finish is a repeat and not the level's
        // first completion.
        if (c.completeFirst) w.state().markAsCompletedLevelWithID(c.level - 1, c.pack - 1, false, false, false);
        ASSERT_NE(w.openGame(c.pack, c.level), nullptr);
        if (c.completeFirst) {
            PlayRobot robot(w.stage(), *w.level());
            ASSERT_TRUE(robot.play());
        } else {
            drag(w, 120, 30);
        }
        platform::NotificationCenter::shared().postNotification("pauseGame");
        // The case holds numbers from 1 and the state takes indices from 0, hence both
        // subtractions.
        EXPECT_FALSE(w.state().isLevelInProgress(c.level - 1, c.pack - 1)) << c.pack << "/" << c.level;
    }
}

TEST(GamePause, ProGroupSelectorSwitchesGroupsBySegmentIncludingAllGroups)
{
    GameWorld w;
    w.state().setGameMode(progress::kGameModePro);
    w.state().setProModeTutorialCompleted(true);
    // Level 15 of 20 is past half the pack: three groups.
    ASSERT_NE(w.openGame(kArchitecture, 15), nullptr);
    ASSERT_EQ(w.level()->plandrelGroups().size(), 3u);
    auto three = w.hud()->groupSelector(HUDLayer::kGroupSelectorThreeTag);
    auto two = w.hud()->groupSelector(HUDLayer::kGroupSelectorTwoTag);
    EXPECT_TRUE(three->isEnabled());
    EXPECT_FALSE(two->isEnabled());
    w.seconds(1);
    // The selector slides in, so its height is checked only after the second has passed.
    EXPECT_NEAR(three->getPositionY(), 96, 1);
    EXPECT_EQ(three->getSelectedIndex(), 0u);

    const float width = three->getContentSize().width;
    const float h = three->getContentSize().height / 2;
    struct Tap {
        float x;
        unsigned segment;
        int group;
    };
    // The taps start away from segment 0, which is selected at the beginning, so each one has to
    // change something. At a quarter of the width per segment, 0.9 is the fourth; the level holds
    // it as group -1, not 3, while the others keep their number.
    for (Tap t : {Tap{width * 0.9f, 3, -1}, Tap{width * 0.3f, 1, 1}, Tap{width * 0.55f, 2, 2}, Tap{width * 0.05f, 0, 0}}) {
        w.tapAt(*three, {t.x, h});
        EXPECT_EQ(three->getSelectedIndex(), t.segment) << t.x;
        EXPECT_EQ(w.level()->currentGroup(), t.group) << t.x;
    }
    // A drag now turns the selected group only.
    auto before1 = matrixOf(*w.level(), 1);
    // The last tap selected group 0, so that group must turn and group 1 must keep its matrix.
    auto before0 = matrixOf(*w.level(), 0);
    drag(w, 150, 0);
    EXPECT_NE(matrixOf(*w.level(), 0), before0);
    EXPECT_EQ(matrixOf(*w.level(), 1), before1);
}

TEST(GamePause, AMissingLevelShowsNothingAndNothingReadsIt)
{
    GameWorld w;
    // The pack has no such level. The scene and its HUD still come up, but the level pointer stays
    // null, and the handlers have to cope with that.
    play::Game* game = w.openGame(kArchitecture, 999);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(w.level(), nullptr);
    auto& centre = platform::NotificationCenter::shared();
    // These notifications reach handlers that would normally use the level, so each must check for
    // null before doing so.
    for (const char* n : {"pauseGame", "resumeGame", "restartLevel", "showLevelHint", "nextLevelButtonClickedEvent",
                          "showMenu", "hideMenu", "completeTutorial", "startTutorial"})
        centre.postNotification(n);
    // The same guard is needed in methods called directly, without a notification.
    game->levelCompleted();
    game->toggleGroupWithID(1);
    // Gives actions that were started with a delay the chance to run and meet the missing level
    // too.
    w.seconds(1);
    EXPECT_EQ(w.level(), nullptr);
    EXPECT_TRUE(w.hud() != nullptr);
}

TEST(GamePause, ContinueAfterTheLastNormalPackStaysOnTheLastNormalPack)
{
    GameWorld w;
    // Normal packs are numbered from 1 without gaps, so their count is also the number of the last
    // one. Custom packs are left out because they cannot follow it.
    int normal = 0;
    for (const auto& p : progress::GameData::getLevelPacks())
        if (!p->isCustom()) ++normal;
    ASSERT_NE(w.openGame(normal, 1), nullptr);
    platform::NotificationCenter::shared().postNotification("continueLevelButtonClickedEvent");
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    // The route keeps the current pack number instead of going to normal + 1, which is not a
    // normal pack.
    EXPECT_EQ(w.routed.back(), std::make_pair(4, normal));
}
