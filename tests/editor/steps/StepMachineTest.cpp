// The step machine: which step follows which on next and back, the sharing
// detour through saving, the loading step, and presses that arrive while a
// change is still under way.
#include "EditorFixture.h"

#include "editor/steps/PDEditorStep.h"
#include "editor/steps/PDEditorStepsManager.h"

using M = PDEditorStepsManager;

namespace {

// A step that records what the machine asks of it.
class RecordingStep final : public PDEditorStep {
public:
    // Counted rather than flagged, so a test can tell one request from a repeated one.
    void useFilteredImageDirectly() override { ++directPlays; }
    bool saveBeforeSharing() const override { return saveFirst; }
    // The machine calls this once the detour through saving is over; the table test sees it as
    // saveFirst falling back to false.
    void resetSaveBeforeSharingState() override { saveFirst = false; }
    int directPlays = 0;
    bool saveFirst = false;
};

} // namespace

// Drives the real manager with RecordingStep objects in place of the editor's steps, so no level,
// art or network is involved. Tests send the same notifications as the buttons do, let the change
// finish and ask which tag is current.
class StepMachine : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::vector<PDEditorStepRef> steps;
        // Makes one step per tag in the manager's own order, so a step added there is included
        // here without a change, although the tables below still need a row for it.
        for (int tag : M::kStepOrder) {
            auto s = PDEditorStep::step<RecordingStep>();
            s->setTag(tag);
            steps.push_back(s);
        }
        manager = M::stepsManagerWithSteps(steps);
        auto scene = engine::Scene::create();
        // The manager has to be in the running scene: the step changes take time, and frames() and
        // settle() move them on through the scene.
        scene->addChild(manager);
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }
    // Jumps straight to a step and waits until it is current. A failed ASSERT here leaves this
    // helper but not the calling test, which then goes on from the wrong step.
    void goTo(int tag)
    {
        manager->showStepWithTag(tag);
        settle();
        ASSERT_EQ(manager->getCurrentStepTag(), tag);
    }
    // The cast is sound because SetUp() fills the manager with RecordingStep objects alone. The
    // tag must be one of kStepOrder, as the result is dereferenced unchecked.
    RecordingStep& stepWithTag(int tag) { return static_cast<RecordingStep&>(*manager->getStepWithTag(tag)); }
    // Settles after posting, so callers see the finished change. A test that wants to look in the
    // middle of a change posts directly.
    void post(const char* name)
    {
        platform::NotificationCenter::shared().postNotification(name);
        settle();
    }

    PDEditorStepsManagerRef manager;
};

TEST_F(StepMachine, NextFollowsTheTable)
{
    struct Row {
        int from;
        bool saveBeforeSharing;
        int to;
    };
    const Row rows[] = {
        {M::kImageSelection, false, M::kTesting},  // straight to the test play, not to the filter
        {M::kTesting, false, M::kActionSelection},
        {M::kActionSelection, false, M::kSavingInfo},
        {M::kSavingInfo, false, M::kSaving},
        {M::kSaving, false, M::kActionSelection},  // a plain save
        {M::kSaving, true, M::kSharing},           // the save on the way to sharing
        {M::kSharingInfo, false, M::kSharing},
        {M::kSharingInfo, true, M::kSaving},
        {M::kSharing, false, M::kSharingSocial},
        {M::kSharingSocial, false, M::kActionSelection},
        {M::kFilterAdjusting, false, M::kThemeSelection},
        {M::kThemeSelection, false, M::kErasing},
        {M::kErasing, false, M::kTesting},  // the last step goes back to the test play
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " save first " << row.saveBeforeSharing);
        goTo(row.from);
        // The flag is set on the sharing-info step whatever row is running, because that is the
        // step the manager asks even when it leaves the saving step.
        stepWithTag(M::kSharingInfo).saveFirst = row.saveBeforeSharing;
        post(PDEditorStep::kShowNextStep);
        EXPECT_EQ(manager->getCurrentStepTag(), row.to);
        // The detour runs sharing info, saving, sharing. The flag must survive the first change,
        // or the saving step would go back to the actions, and must be cleared by the second, or a
        // later plain save would lead to sharing.
        if (row.from == M::kSaving && row.saveBeforeSharing) EXPECT_FALSE(stepWithTag(M::kSharingInfo).saveFirst);
        if (row.from == M::kSharingInfo && row.saveBeforeSharing) EXPECT_TRUE(stepWithTag(M::kSharingInfo).saveFirst);
    }
}

TEST_F(StepMachine, BackFollowsTheTable)
{
    struct Row {
        int from, to;
    };
    // Back from the saving and sharing steps returns to the action selection, where those branches
    // begin, and not to the step listed before them. The remaining steps go back by one.
    const Row rows[] = {
        {M::kImageSelection, M::kImageSelection}, // never below the first step
        {M::kTesting, M::kImageSelection},        {M::kActionSelection, M::kTesting},
        {M::kSavingInfo, M::kActionSelection},    {M::kSaving, M::kActionSelection},
        {M::kSharingInfo, M::kActionSelection},   {M::kSharing, M::kActionSelection},
        {M::kSharingSocial, M::kActionSelection}, {M::kFilterAdjusting, M::kSharingSocial},
        {M::kThemeSelection, M::kFilterAdjusting}, {M::kErasing, M::kThemeSelection},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        goTo(row.from);
        post(PDEditorStep::kShowPreviousStep);
        EXPECT_EQ(manager->getCurrentStepTag(), row.to);
    }
}

TEST_F(StepMachine, ImageSelectionTellsTheTestPlayToUseTheFilterResult)
{
    goTo(M::kImageSelection);
    post(PDEditorStep::kShowNextStep);
    EXPECT_EQ(stepWithTag(M::kTesting).directPlays, 1);
    goTo(M::kErasing);
    post(PDEditorStep::kShowNextStep);
    EXPECT_EQ(manager->getCurrentStepTag(), M::kTesting);
    // Still 1: the test play was reached from erasing this time, and only the way from image
    // selection asks it to use the filtered image directly.
    EXPECT_EQ(stepWithTag(M::kTesting).directPlays, 1);
}

TEST_F(StepMachine, OneStepShowsAtATimeAndTheOldOneHidesFirst)
{
    goTo(M::kTesting);
    manager->showStepWithTag(M::kActionSelection);
    // One frame catches the machine between the two steps; settling here would skip the state this
    // test is about.
    frames(1);
    // While the old step hides, none is current and the new one has not begun.
    EXPECT_EQ(manager->currentStep(), M::kNoStep);
    EXPECT_FALSE(manager->getStepWithTag(M::kActionSelection)->isVisible());
    settle();
    EXPECT_EQ(manager->getCurrentStepTag(), M::kActionSelection);
    int shown = 0;
    // isVisible() adds 0 or 1 for each step, so a sum of 1 means that the old step is really
    // hidden and not merely no longer current.
    for (const auto& s : manager->steps()) shown += s->isVisible();
    EXPECT_EQ(shown, 1);
}

TEST_F(StepMachine, NextOrBackDuringAChangeIsIgnored)
{
    for (const char* press : {PDEditorStep::kShowNextStep, PDEditorStep::kShowPreviousStep}) {
        SCOPED_TRACE(press);
        goTo(M::kFilterAdjusting);
        manager->showStepWithTag(M::kThemeSelection);
        frames(2);
        // Makes sure that the press below really falls within the change. Had it already ended,
        // the press would be an ordinary one and move on from the theme step.
        ASSERT_TRUE(manager->isChangingStep());
        // A second press while the old step still hides must not restart from the first step.
        platform::NotificationCenter::shared().postNotification(press);
        settle();
        EXPECT_EQ(manager->getCurrentStepTag(), M::kThemeSelection);
    }
}

TEST_F(StepMachine, ASpecificStepByTagAndAnUnknownTag)
{
    goTo(M::kActionSelection);
    for (int tag : {M::kSavingInfo, M::kSharingInfo, M::kFilterAdjusting}) {
        SCOPED_TRACE(tag);
        PDEditorStep::postShowSpecificStep(tag);
        settle();
        EXPECT_EQ(manager->getCurrentStepTag(), tag);
    }
    // No step has this tag, so the request must leave the current step standing instead of hiding
    // it with nothing to follow.
    PDEditorStep::postShowSpecificStep(999);
    settle();
    EXPECT_EQ(manager->getCurrentStepTag(), M::kFilterAdjusting);
}

TEST_F(StepMachine, WhileLoadingNextDoesNothingAndBackShowsTheFirstStep)
{
    goTo(M::kTesting);
    manager->showLoadingStep();
    frames(60);
    EXPECT_EQ(manager->currentStep(), M::kLoadingStepIndex);
    EXPECT_FALSE(manager->showNextStep());
    // At 60 frames a second this brings the wait to 90 frames, or 1.5 s, still short of the
    // minimum checked below. The refused showNextStep() must not take effect late either.
    frames(30);
    EXPECT_EQ(manager->currentStep(), M::kLoadingStepIndex);
    // Displayed only after more than 2.2 s on screen.
    EXPECT_FALSE(manager->loadingStepIsDisplayed());
    // Turns the minimum time into frames and adds ten to be clearly past it: 2.2 s would give 132
    // + 10 = 142, on top of the 90 already run.
    frames(static_cast<int>(PDEditorStepLoading::kMinimumDisplaySeconds * 60) + 10);
    EXPECT_TRUE(manager->loadingStepIsDisplayed());
    post(PDEditorStep::kShowPreviousStep);
    EXPECT_EQ(manager->getCurrentStepTag(), M::kImageSelection);
}

TEST_F(StepMachine, LoadingEndsInTheTestPlayAfterTheDonePopup)
{
    manager->showLoadingStep();
    settle();
    manager->hideLoadingStepAndShowTestingStep();
    // Stops five frames before the delay is over to show that the loading step stays up until
    // then. The request to hide it starts the wait and does not change the step at once.
    frames(static_cast<int>(M::kTestingAfterLoadingSeconds * 60) - 5);
    EXPECT_EQ(manager->currentStep(), M::kLoadingStepIndex);
    settle();
    EXPECT_EQ(manager->getCurrentStepTag(), M::kTesting);
}
