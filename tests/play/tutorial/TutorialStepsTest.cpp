// One tutorial node on its own, driven by the game scene's calls: steps that
// end early, the step-3 timer, the step that shows nothing, and skips that
// do not belong to the step.
#include "GameWorld.h"

#include "engine/base/Director.h"
#include "platform/host/NotificationCenter.h"
#include "play/tutorial/Tutorial.h"
#include "play/tutorial/TutorialHighlight.h"

#include <gtest/gtest.h>

using namespace playtest;
using play::Tutorial;

namespace {

// Drives a lone tutorial node on an empty stage by making the calls the game scene would make, so
// a step can be won, skipped or left to run at exact moments. Each test builds a node for one
// step, starts it, lets time pass and then reads opacities, running actions or children. The
// fixture counts the completeTutorial notifications, not calls to the method of that name, which
// shows whether a step that was already won still announces its own end. The layout test stands
// apart from the fixture because it needs a new world for each device.
class TutorialSteps : public ::testing::Test {
protected:
    std::shared_ptr<Tutorial> make(unsigned step)
    {
        auto t = Tutorial::create();
        t->setCurrentStep(step);
        // The step is set before the node joins the scene, and starting is left to the test.
        w.stage().scene().addChild(t, 100);
        return t;
    }
    // Takes the node as an argument because a test may have more than one tutorial on the stage at
    // once.
    static engine::NodeRef in(const std::shared_ptr<Tutorial>& t, int layer, int tag)
    {
        return t->getChildByTag(layer)->getChildByTag(tag);
    }
    static engine::NodeRef text(const std::shared_ptr<Tutorial>& t, int layer, int popup)
    {
        return in(t, layer, popup)->getChildByTag(Tutorial::kPopupTextTag);
    }
    int completions() const { return m_completions; }

    void SetUp() override
    {
        platform::NotificationCenter::shared().addObserver(this, "completeTutorial",
                                                           [this](const platform::Notification&) { ++m_completions; });
    }
    // The callback captures the fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { platform::NotificationCenter::shared().removeObserver(this); }

    GameWorld w;

private:
    int m_completions = 0;
};

} // namespace

TEST_F(TutorialSteps, StepZeroShowsAndChangesNothing)
{
    auto t = make(0);
    t->startTutorial();
    w.seconds(1);
    t->completeTutorial();
    // Sent as a notification, not a call, so it reaches whatever tutorial is listening and the
    // step itself must decide to ignore it.
    platform::NotificationCenter::shared().postNotification("skipTutorialStep");
    w.seconds(1);
    for (int tag = Tutorial::kStepOneTag; tag <= Tutorial::kStepFiveTag; ++tag) {
        EXPECT_FALSE(t->getChildByTag(tag)->isVisible()) << tag;
        // Hidden layers could still have actions waiting to show something later, so these are
        // counted too.
        EXPECT_EQ(t->getChildByTag(tag)->numberOfRunningActions(), 0u);
    }
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
}

TEST_F(TutorialSteps, WinningStepTwoEarlyKeepsTheSecondTextAndTheFingersAway)
{
    auto t = make(2);
    t->startTutorial();
    w.seconds(1);
    t->completeTutorial();
    // Ends at 7 s, well past the 3 s at which the second text would have come in.
    w.seconds(6);
    EXPECT_EQ(in(t, Tutorial::kStepTwoTag, Tutorial::kFirstPopupTag)->getOpacity(), 0);
    EXPECT_EQ(text(t, Tutorial::kStepTwoTag, Tutorial::kFirstPopupTag)->getOpacity(), 0);
    EXPECT_EQ(in(t, Tutorial::kStepTwoTag, Tutorial::kSecondPopupTag)->getOpacity(), 0);
    auto fingers = in(t, Tutorial::kStepTwoTag, Tutorial::kFingersTag);
    EXPECT_EQ(fingers->getChildByTag(Tutorial::kRightFingerTag)->getOpacity(), 0);
    // Opacity 0 alone could be a pause between fades; no running actions means nothing is left to
    // bring the fingers back.
    EXPECT_EQ(fingers->numberOfRunningActions(), 0u);
    EXPECT_EQ(in(t, Tutorial::kStepTwoTag, Tutorial::kArrowsTag)->getChildByTag(Tutorial::kRightArrowTag)->getOpacity(),
              0);
}

TEST_F(TutorialSteps, StepThreeEndsAfterFiveSecondsAndSkipsBelongOnlyToIt)
{
    auto three = make(3);
    three->startTutorial();
    // The message is still full at 4.4 s and gone at 5.6 s, which brackets the 5 s timer and its
    // fade.
    w.seconds(4.4f);
    EXPECT_EQ(in(three, Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 255);
    w.seconds(1.2f);
    EXPECT_EQ(in(three, Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 0);
    EXPECT_EQ(text(three, Tutorial::kStepThreeTag, Tutorial::kFinalPopupTag)->getOpacity(), 0);

    auto one = make(1);
    one->startTutorial();
    // Both tutorials are on the stage now, but step three has already ended, so only step one has
    // anything to lose.
    platform::NotificationCenter::shared().postNotification("skipTutorialStep");
    w.seconds(1);
    EXPECT_EQ(text(one, Tutorial::kStepOneTag, Tutorial::kSmallPopupTag)->getOpacity(), 255) << "not step 1's business";
    EXPECT_EQ(in(one, Tutorial::kStepOneTag, Tutorial::kPathTag)->getOpacity(), 255);
}

TEST_F(TutorialSteps, WinningStepFourEarlyRemovesTheHighlightsAndSendsNothingLater)
{
    auto t = make(4);
    t->startTutorial();
    w.frames(2);
    auto l = t->getChildByTag(Tutorial::kStepFourTag);
    ASSERT_EQ(l->getChildren().size(), 4u);
    // Added hint, stars, restart, timer.
    EXPECT_EQ(l->getChildren()[2]->getTag(), Tutorial::kRestartTag);
    // This reference keeps the highlight alive after the layer drops it, so its delegate can still
    // be read below.
    auto hint = l->getChildByTag<play::TutorialHighlight>(Tutorial::kHintTag);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->delegate(), t);
    // Just past the hint's 8.7 s, so the win comes after one highlight has handed over to the next
    // and not during the first.
    w.seconds(9);
    t->completeTutorial();
    EXPECT_TRUE(l->getChildren().empty());
    EXPECT_FALSE(l->isVisible());
    // With its delegate cleared, a highlight that outlives the layer can no longer report back and
    // move the step on.
    EXPECT_EQ(hint->delegate(), nullptr);
    // Longer than the roughly 17 s the remaining highlights would have needed, so a sequence still
    // running would have completed by now.
    w.seconds(30);
    EXPECT_EQ(completions(), 0);
}

TEST_F(TutorialSteps, TheProStepIsDoneAsSoonAsItsLevelIsWon)
{
    // Cleared first, so that the true value below can only come from this run.
    w.state().setProModeTutorialCompleted(false);
    auto t = make(5);
    t->startTutorial();
    w.seconds(1);
    // Despite the name, this pair of calls also reaches the spotlight of step five.
    t->disableTappingForStepFour();
    auto pro = t->getChildByTag(Tutorial::kStepFiveTag)->getChildByTag<play::TutorialHighlight>(Tutorial::kProTag);
    ASSERT_NE(pro, nullptr);
    EXPECT_FALSE(pro->tapArea()->isVisible());
    t->enableTappingForStepFour();
    EXPECT_TRUE(pro->tapArea()->isVisible());
    t->completeTutorial();
    // Read with no time passed: a win sets the flag and empties the layer at once, without the
    // fade that follows a tap.
    EXPECT_TRUE(w.state().proModeTutorialCompleted());
    EXPECT_TRUE(t->getChildByTag(Tutorial::kStepFiveTag)->getChildren().empty());
    w.seconds(10);
    EXPECT_EQ(completions(), 0);
}

TEST(TutorialLayout, StepOneMovesRightOnTheWidePhoneAndTheProSpotStaysCentred)
{
    struct Case {
        const char* device;
        float pathX;
        float fingertipX;
        float proSpotX;
    };
    // The wider phone moves all three by the same 44: path 94 to 138, fingertip 350 to 394, spot
    // 112 to 156.
    for (const Case& c : {Case{"tablet", 220, 705, 256}, Case{"phone", 94, 350, 112},
                          Case{"phone-568", 94 + 44, 350 + 44, 156}}) {
        SCOPED_TRACE(c.device);
        GameWorld w(nullptr, c.device);
        auto t = Tutorial::create();
        // Read straight after create(), so step one is laid out before a step is set or the node
        // is in a scene.
        EXPECT_FLOAT_EQ(t->getChildByTag(Tutorial::kStepOneTag)->getChildByTag(Tutorial::kPathTag)->getPositionX(),
                        c.pathX);
        EXPECT_FLOAT_EQ(
            t->getChildByTag(Tutorial::kStepOneTag)->getChildByTag(Tutorial::kFingertipTag)->getPositionX(),
            c.fingertipX);
        t->setCurrentStep(5);
        w.stage().scene().addChild(t);
        t->startTutorial();
        auto pro = t->getChildByTag(Tutorial::kStepFiveTag)->getChildByTag<play::TutorialHighlight>(Tutorial::kProTag);
        // No frame has run since startTutorial(), so the spotlight is created within that call.
        ASSERT_NE(pro, nullptr);
        auto spot = pro->getChildByTag(play::TutorialHighlight::kSpotTag);
        EXPECT_FLOAT_EQ(spot->getPositionX(), c.proSpotX);
        // The window less the spot's width, split evenly either side.
        const float W = engine::Director::shared().getWinSize().width;
        // Equal margins leave W - 2x for the spot; on a tablet 1024 wide that is 1024 - 2 * 256 =
        // 512.
        EXPECT_NEAR(spot->boundingBox().size.width, W - 2 * c.proSpotX, 1.0f);
    }
}
