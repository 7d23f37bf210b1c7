// The tutorial inside the real game scene: the robot plays the tutorial
// pack, each step shows, advances and ends on the level's notifications; the
// Pro spotlight shows once; an open pause menu keeps its taps.
#include "GameWorld.h"
#include "PlayRobot.h"

#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDLayer.h"
#include "play/pause/IngameMenu.h"
#include "play/tutorial/Tutorial.h"
#include "play/tutorial/TutorialHighlightPro.h"
#include "progress/state/GameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace playtest;
using play::Tutorial;
using play::TutorialHighlight;

namespace {

// Plays real levels through the whole game scene and checks the tutorial laid over it from two
// sides: the notifications that go by, and the visibility and opacity of its nodes. Each test
// opens a level, waits for startTutorial, looks at the step's layer and then wins or taps; where a
// further level is needed, the next-level button leads to it. One log of notifications lasts for
// the whole test, so the waits and the final check of the order read the same list. The pro tests
// have to choose the game mode before they open the level.
constexpr int kTutorialPack = 1;
constexpr int kArchitecture = 2;

// The tutorial's three notifications, in order, repeats folded.
class Heard final {
public:
    Heard()
    {
        for (const char* n : {"startTutorial", "completeTutorial", "skipTutorialStep"})
            platform::NotificationCenter::shared().addObserver(this, n, [this](const platform::Notification& note) {
                // Only neighbours fold: step 4 completes by itself and again when its level is
                // won, which leaves one completeTutorial, while a startTutorial in between would
                // keep both.
                if (names.empty() || names.back() != note.name) names.push_back(note.name);
            });
    }
    ~Heard() { platform::NotificationCenter::shared().removeObserver(this); }
    // The callbacks hold this object's address, so a copy would hear nothing of its own.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    std::vector<std::string> names;
};

class TutorialGameTest : public ::testing::Test {
protected:
    void SetUp() override { Tutorial::install(); }
    // The maker is set through a static call and outlives the fixture; emptying it keeps this
    // setup from carrying over into later tests in the same process.
    void TearDown() override { play::TutorialOverlay::setMaker({}); }

    // Looked up afresh on each call, because the node changes with the level. It is null when the
    // level has no tutorial, and layer() and in() dereference it unchecked, so a test asserts it
    // first where it may be missing.
    std::shared_ptr<Tutorial> tutorial() const { return w.game()->getChildByTag<Tutorial>(play::Game::kTutorialTag); }
    engine::NodeRef layer(int tag) const { return tutorial()->getChildByTag(tag); }
    engine::NodeRef in(int layerTag, int tag) const { return layer(layerTag)->getChildByTag(tag); }
    engine::NodeRef text(int layerTag, int popupTag) const
    {
        return in(layerTag, popupTag)->getChildByTag(Tutorial::kPopupTextTag);
    }
    std::shared_ptr<TutorialHighlight> highlight(int layerTag, int tag) const
    {
        return std::dynamic_pointer_cast<TutorialHighlight>(in(layerTag, tag));
    }
    // Frames until `done`; false when it never happened.
    bool until(const std::function<bool()>& done, int maxFrames = 1200)
    {
        // The condition is tested before the first frame and once more after the last, up to
        // maxFrames + 1 times, so one with side effects must allow for that. The default 1200
        // frames are 20 s at 60 a second.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            w.frames(1);
        }
        return done();
    }
    bool started(int layerTag)
    {
        // Looks at the newest name only, so the step before must have ended with another one; a
        // leftover startTutorial would satisfy the wait at once. The layer is read only after the
        // wait has succeeded.
        return until([&] { return !heard.names.empty() && heard.names.back() == "startTutorial"; }) &&
               layer(layerTag)->isVisible();
    }
    void solve()
    {
        PlayRobot robot(w.stage(), *w.level());
        // A failed ASSERT leaves this helper only; the calling test runs on with its next line.
        ASSERT_TRUE(robot.play());
    }
    void next()
    {
        auto b = w.hud()->button(play::HUDLayer::kNextLevelButtonTag);
        ASSERT_NE(b, nullptr);
        // The button counts as up once its y passes 50, with 600 frames or 10 s allowed. The
        // further second keeps the tap off the very frame in which it crosses that height.
        ASSERT_TRUE(until([&] { return b->getPositionY() > 50; }, 60 * 10))
            << "the next-level button came up";
        w.seconds(1);
        w.tap(*b);
    }
    // A one-finger drag on the level, left of the picture.
    void drag()
    {
        w.stage().down(0, 150, 400);
        w.frames(1);
        for (int i = 1; i <= 10; ++i) {
            // Ten moves, one a frame, go from (150, 400) to (150 + 120, 400 + 40), which is where
            // the finger is lifted, so the lift adds no jump.
            w.stage().move(0, 150 + 12.0f * i, 400 + 4.0f * i);
            w.frames(1);
        }
        w.stage().up(0, 270, 440);
        w.frames(1);
    }

    // Built before the log and destroyed after it, so the observers are gone before the world is
    // taken down.
    GameWorld w;
    Heard heard;
};

} // namespace

TEST_F(TutorialGameTest, TheRobotPlaysTheWholeTutorialPackStepByStep)
{
    ASSERT_NE(w.openGame(kTutorialPack, 1), nullptr);
    ASSERT_NE(tutorial(), nullptr);

    // Step 1: the swipe loops until the level is won, then everything fades.
    EXPECT_EQ(tutorial()->currentStep(), 1u);
    ASSERT_TRUE(started(Tutorial::kStepOneTag));
    EXPECT_FALSE(layer(Tutorial::kStepTwoTag)->isVisible());
    EXPECT_EQ(text(Tutorial::kStepOneTag, Tutorial::kSmallPopupTag)->getOpacity(), 255);
    const auto tipAt = in(Tutorial::kStepOneTag, Tutorial::kFingertipTag)->getPosition();
    w.seconds(0.6f);
    EXPECT_LT(in(Tutorial::kStepOneTag, Tutorial::kFingertipTag)->getPositionX(), tipAt.x) << "swipes left";
    solve();
    EXPECT_EQ(heard.names.back(), "completeTutorial");
    w.seconds(0.6f);
    for (int tag : {Tutorial::kPathTag, Tutorial::kFingertipTag, Tutorial::kSmallPopupTag})
        EXPECT_EQ(in(Tutorial::kStepOneTag, tag)->getOpacity(), 0) << tag;
    // The text is a child with an opacity of its own, so it is checked apart from its popup.
    EXPECT_EQ(text(Tutorial::kStepOneTag, Tutorial::kSmallPopupTag)->getOpacity(), 0);

    // Step 2: the first text, then after 3 s the second with fingers and arrows.
    next();
    ASSERT_EQ(tutorial()->currentStep(), 2u);
    ASSERT_TRUE(started(Tutorial::kStepTwoTag));
    EXPECT_FALSE(layer(Tutorial::kStepOneTag)->isVisible());
    w.seconds(1);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kFirstPopupTag)->getOpacity(), 255);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kSecondPopupTag)->getOpacity(), 0);
    // Now 3.7 s into the step: the change is due at 3 s, which leaves 0.7 s for one text to fade
    // out and the other to fade in.
    w.seconds(2.7f);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kFirstPopupTag)->getOpacity(), 0);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kSecondPopupTag)->getOpacity(), 255);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kFingersTag)->getChildByTag(Tutorial::kRightFingerTag)->getOpacity(),
              255);
    solve();
    w.seconds(0.6f);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kSecondPopupTag)->getOpacity(), 0);
    EXPECT_EQ(text(Tutorial::kStepTwoTag, Tutorial::kSecondPopupTag)->getOpacity(), 0);
    EXPECT_EQ(in(Tutorial::kStepTwoTag, Tutorial::kArrowsTag)->getChildByTag(Tutorial::kLeftArrowTag)->getOpacity(), 0);

    // Step 3: a one-finger drag ends the message before its 5 s.
    next();
    ASSERT_EQ(tutorial()->currentStep(), 3u);
    ASSERT_TRUE(started(Tutorial::kStepThreeTag));
    w.seconds(1);
    EXPECT_EQ(in(Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 255);
    // Only a little over 1 s has passed, so the 5 s timer cannot be what ends the message.
    drag();
    EXPECT_EQ(heard.names.back(), "skipTutorialStep");
    w.seconds(0.6f);
    EXPECT_EQ(in(Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 0);
    EXPECT_EQ(text(Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 0);
    solve();

    // Step 4: hint, stars, timer, restart in turn, then the tutorial itself
    // says it is complete; the level is won after that.
    next();
    ASSERT_EQ(tutorial()->currentStep(), 4u);
    ASSERT_TRUE(started(Tutorial::kStepFourTag));
    // The last name is startTutorial here, so the next different one is not folded and makes the
    // list longer; that growth is the signal that the step has ended.
    const std::size_t beforeHighlights = heard.names.size();
    std::map<int, float> shownAt;
    float t = 0;
    // Runs once a frame and doubles as a stopwatch: t grows by 1/60 with each check, and a
    // highlight's time is stored only when it is first seen visible. The result is ignored because
    // the count of four below fails if the wait was cut short. The limit is 2400 frames or 40 s,
    // against about 8.7 + 8.7 + 3.7 + 5.1 = 26.2 s expected.
    until([&] {
        for (int tag = Tutorial::kHintTag; tag <= Tutorial::kRestartTag; ++tag)
            if (auto h = highlight(Tutorial::kStepFourTag, tag); h && h->isVisible() && !shownAt.count(tag))
                shownAt[tag] = t;
        t += 1.0f / 60;
        return heard.names.size() > beforeHighlights;
    }, 60 * 40);
    ASSERT_EQ(shownAt.size(), 4u);
    // Each gap is the running time of the earlier highlight, so the next one appears when its
    // predecessor reports its end and does not wait for the 0.7 s fade.
    EXPECT_NEAR(shownAt[Tutorial::kStarsTag] - shownAt[Tutorial::kHintTag], 8.7f, 0.1f);
    EXPECT_NEAR(shownAt[Tutorial::kTimerTag] - shownAt[Tutorial::kStarsTag], 8.7f, 0.1f);
    EXPECT_NEAR(shownAt[Tutorial::kRestartTag] - shownAt[Tutorial::kTimerTag], 3.7f, 0.1f);
    // The last highlight has no successor, so its fade does count: 4.4 s shown and 0.7 s fading
    // come before completeTutorial.
    EXPECT_NEAR(t - shownAt[Tutorial::kRestartTag], 4.4f + 0.7f, 0.1f);
    EXPECT_EQ(heard.names.back(), "completeTutorial");
    EXPECT_FALSE(layer(Tutorial::kStepFourTag)->isVisible());
    EXPECT_TRUE(layer(Tutorial::kStepFourTag)->getChildren().empty());
    solve();

    // Level 5 of the pack: a tutorial node that shows nothing.
    next();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->currentStep(), 0u);
    // started() would fail here, since it also wants a visible layer and step 0 shows none.
    ASSERT_TRUE(until([&] { return heard.names.back() == "startTutorial"; }));
    w.seconds(1);
    for (int tag = Tutorial::kStepOneTag; tag <= Tutorial::kStepFiveTag; ++tag)
        EXPECT_FALSE(layer(tag)->isVisible()) << tag;
    solve();

    const std::vector<std::string> expected = {
        "startTutorial", "completeTutorial",                       // 1
        "startTutorial", "completeTutorial",                       // 2
        "startTutorial", "skipTutorialStep", "completeTutorial",   // 3
        "startTutorial", "completeTutorial",                       // 4: by itself, then the win
        "startTutorial", "completeTutorial",                       // step 0
    };
    // Comparing the whole list also catches a stray notification between steps, which the checks
    // of the last name would miss.
    EXPECT_EQ(heard.names, expected);
    EXPECT_FALSE(w.state().proModeTutorialCompleted());
}

TEST_F(TutorialGameTest, TheProSpotlightShowsOnceAndATapEndsIt)
{
    // Has to come before openGame(), because the step is already settled when that returns.
    w.state().setGameMode(progress::kGameModePro);
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->currentStep(), 5u);
    ASSERT_TRUE(started(Tutorial::kStepFiveTag));
    w.frames(2);
    auto pro = std::dynamic_pointer_cast<play::TutorialHighlightPro>(in(Tutorial::kStepFiveTag, Tutorial::kProTag));
    ASSERT_NE(pro, nullptr);
    EXPECT_TRUE(pro->isVisible());
    ASSERT_TRUE(pro->tapArea()->isVisible());
    w.seconds(1);
    EXPECT_EQ(pro->getChildByTag(TutorialHighlight::kSpotTag)->getOpacity(), TutorialHighlight::kDarkOpacity);

    // A tap anywhere ends it; 0.7 s later the tutorial completes.
    w.stage().down(0, 600, 500);
    w.frames(1);
    w.stage().up(0, 600, 500);
    w.frames(1);
    EXPECT_FALSE(pro->tapArea()->isVisible());
    // The tap area goes at once but completion waits for the 0.7 s fade; 0.8 s leaves a small
    // margin.
    w.seconds(0.8f);
    EXPECT_EQ(heard.names.back(), "completeTutorial");
    EXPECT_TRUE(layer(Tutorial::kStepFiveTag)->getChildren().empty());
    EXPECT_TRUE(w.state().proModeTutorialCompleted());

    // Never again: not on the next level, nor on a restart.
    solve();
    next();
    // From here on only tutorial() itself may be called, as the helpers built on it would
    // dereference null.
    EXPECT_EQ(tutorial(), nullptr);
    w.seconds(3);
    // A restart is a second way to set the level up, so it is tried apart from moving on to the
    // next one.
    platform::NotificationCenter::shared().postNotification("restartLevel");
    w.seconds(1);
    EXPECT_EQ(tutorial(), nullptr);
}

TEST_F(TutorialGameTest, AnOpenPauseMenuKeepsItsTapsOverTheProSpotlight)
{
    w.state().setGameMode(progress::kGameModePro);
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    ASSERT_TRUE(started(Tutorial::kStepFiveTag));
    w.frames(2);
    auto pro = highlight(Tutorial::kStepFiveTag, Tutorial::kProTag);
    ASSERT_NE(pro, nullptr);
    ASSERT_TRUE(pro->tapArea()->isVisible());

    // The system pauses the game: the menu opens over the spotlight.
    platform::NotificationCenter::shared().postNotification("pauseGame");
    w.frames(1);
    ASSERT_TRUE(w.hud()->ingameMenu()->isOpen());
    // Both are checked because they differ: tapping may be enabled while the area is hidden, but
    // not used while it is disabled.
    EXPECT_FALSE(pro->tapEnabled());
    EXPECT_FALSE(pro->tapArea()->isVisible());

    auto cont = w.hud()->ingameMenu()->getChildByTag(play::IngameMenu::kMenuTag)->getChildByTag(
        play::IngameMenu::kContinueTag);
    w.tap(*cont);
    w.seconds(0.5f);
    EXPECT_FALSE(w.hud()->ingameMenu()->isOpen()) << "continue reached the menu";
    EXPECT_TRUE(pro->isVisible()) << "the spotlight did not take the tap";
    EXPECT_TRUE(pro->tapArea()->isVisible()) << "tapping back once the menu is closed";
    // Had the tap gone through to the spotlight, the step would be on its way to completion; the
    // flag must still be unset.
    EXPECT_FALSE(w.state().proModeTutorialCompleted());
}
