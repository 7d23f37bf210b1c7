// The steps between the test play and sharing, in the real editor: the test
// play with its auto-solve, the action selection, the name form and the
// save on its worker, with its two failure alerts.
#include "EditorFixture.h"
#include "level/LevelPictures.h"

#include "editor/level/PDEditorLevelData.h"
#include "editor/level/PDLevelFile.h"
#include "editor/saving/PDEditorStepSaving.h"
#include "editor/testplay/PDEditorStepTesting.h"
#include "editor/steps/PDEditorStepsManager.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "engine/render/NullRenderer.h"
#include "play/hud/HintButton.h"
#include "play/puzzle/PlaySettings.h"
#include "progress/services/ProgressServices.h"

#include <chrono>
#include <fstream>
#include <thread>

using M = PDEditorStepsManager;

namespace {

// The full-folder test uses it three ways: to write files 1 to 64, to look for "64" in the alert
// text, and to count 64 entries afterwards. It has to equal the limit the editor applies.
constexpr int kFolderLimit = 64;     // own level files the folder takes
// Measured against the level's own getPlayTime(), not against frames since the step was shown,
// because the level first slides in.
constexpr float kAutoSolveAfter = 5;  // seconds of play before auto-solve is offered
constexpr int kFramesPerSecond = 60;

} // namespace

// Fixture for the steps after filtering. Every test starts with an open editor that already holds
// a photo and line art, so it can jump straight to a later step. The achievement services are
// replaced by fakes that write to and answer from one list.
class SavingSteps : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        auto& services = progress::ProgressServices::shared();
        // Captures this in a shared object that outlives the fixture, which is why TearDown puts
        // fresh services back.
        services.reportAchievement = [this](const std::string& id, double) { reported.push_back(id); };
        // Answers from the same list that reportAchievement fills: once an ID has been reported it
        // reads as completed, as it would for a player who already has the achievement.
        services.achievementStatus = [this](const std::string& id) {
            progress::ProgressServices::AchievementStatus s;
            s.completed = std::count(reported.begin(), reported.end(), id) > 0;
            return s;
        };
        ed = open();
        ASSERT_TRUE(ed);
        art = std::make_shared<const engine::Image>(leveltest::lineArt());
        // With false the canvas is made but stays hidden. The line art is what the test play and
        // the save work on.
        ed->image(std::make_shared<const engine::Image>(leveltest::photo(640, 480)), art, false);
        settle();
    }
    void TearDown() override
    {
        // Must happen while the fixture still exists, since the fakes point into it. The settings
        // provider is cleared too, so the Pro mode of one test does not reach the next.
        progress::ProgressServices::shared() = progress::ProgressServices{};
        play::PlaySettings::setProvider({});
        EditorTest::TearDown();
    }

    // Frames that are drawn too: the level's groups count as loaded once drawn.
    void frames(int n)
    {
        // One update, then one draw, on each turn. Drawing only once at the end would leave a
        // level unloaded for the whole run.
        for (int i = 0; i < n; ++i) {
            EditorTest::frames(1);
            engine::Director::shared().drawScene(renderer);
        }
    }
    // 120 frames, two seconds at 60 per second. That covers a step change but not the 3 s pause
    // after a save.
    void settle() { frames(120); }

    PDEditorStepsManagerRef manager() const { return ed->getStepsManager(); }
    int current() const { return manager()->getCurrentStepTag(); }
    void goTo(int tag)
    {
        // Jumps directly, without passing the steps between. A failed ASSERT here ends only this
        // helper, so the test itself goes on with its next line.
        manager()->showStepWithTag(tag);
        settle();
        ASSERT_EQ(current(), tag);
    }
    std::shared_ptr<PDEditorStepTesting> testing() const
    {
        // The cast gives null if the step under this tag is of another type; callers rely on tag
        // and type matching.
        return std::dynamic_pointer_cast<PDEditorStepTesting>(manager()->getStepWithTag(M::kTesting));
    }
    std::shared_ptr<PDEditorStepSaving> saving() const
    {
        return std::dynamic_pointer_cast<PDEditorStepSaving>(manager()->getStepWithTag(M::kSaving));
    }
    engine::NodeRef testingButton(int tag) const
    {
        // Looked up afresh on each call, so the result fits the menu the step has now. Null when
        // the menu or the button is absent.
        auto menu = testing()->getChildByTag(PDEditorStepTesting::kMenuTag);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Until the save worker has answered (a file write, not a timing goal).
    void waitForSave()
    {
        // Gives up after 2000 turns of 5 ms, at least ten seconds. It returns at once when no save
        // is running, so callers settle first to let the step start one. The frames between the
        // sleeps keep the scene going while the worker writes.
        for (int i = 0; i < 2000 && saving()->isSaving(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames(1);
        }
        ASSERT_FALSE(saving()->isSaving());
    }
    void nameTheLevel(const std::string& name, const std::string& author)
    {
        auto& center = platform::AlertCenter::shared();
        // The form must already be up, so callers go to the saving info step first. The text lands
        // in the name field, Tab moves on to the author, and Return confirms. An empty author
        // leaves that field as it is.
        ASSERT_TRUE(center.frontForm());
        center.typeText(name);
        center.pressKey("Tab");
        center.typeText(author);
        ASSERT_TRUE(center.pressKey("Return"));
    }
    // Only the path; nothing is created here. The cancel test depends on that when it checks that
    // the folder does not exist.
    std::filesystem::path folder() const { return documents / "CustomLevels"; }
    std::size_t reportsOf(const std::string& name) const
    {
        // The fake received IDs, so the name is translated before counting. Repeated reports stay
        // in the list, and a second one would give 2.
        return std::count(reported.begin(), reported.end(), progress::GameState::achievementIDForName(name));
    }

    engine::NullRenderer renderer;
    PDEditorRef ed;
    EditorImageRef art;
    // Achievement IDs in the order they were reported, duplicates included.
    std::vector<std::string> reported;
};

// Plays the testing step twice within one editor visit, because the auto-solve offer must come
// back each time while the achievement must not.
TEST_F(SavingSteps, TestPlayIsNormalWithOneGroupAndOffersAutoSolveOnceAfterFiveSeconds)
{
    // The player plays Pro; the test play is Normal all the same.
    play::PlaySettings::setProvider([] {
        play::PlaySettings s;
        // Set before the step is shown, so a level that took its mode from the settings would come
        // out as Pro and fail the check below.
        s.gameMode = play::GameMode::Pro;
        return s;
    });
    goTo(M::kTesting);
    frames(kFramesPerSecond);  // the level slides in
    auto level = testing()->getCurrentLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->gameMode(), play::GameMode::Normal);
    EXPECT_EQ(level->plandrelGroups().size(), 1u);
    EXPECT_EQ(level->turnMarker(), nullptr);

    auto solve = testingButton(PDEditorStepTesting::kAutoSolveButtonTag);
    ASSERT_TRUE(solve);
    // Advances frame by frame to just past 4.8 s of play time, for at most 1200 frames. The ASSERT
    // after it tells a level that never began from one that reached the mark.
    for (int i = 0; i < 20 * kFramesPerSecond && level->getPlayTime() <= kAutoSolveAfter - 0.2f; ++i) frames(1);
    ASSERT_GT(level->getPlayTime(), kAutoSolveAfter - 0.2f) << "the level never started";
    EXPECT_FALSE(testing()->hintDisplayed());
    // 30 more frames take the play time from about 4.8 s to about 5.3 s, so the offer must appear
    // between the two checks.
    frames(kFramesPerSecond / 2);
    EXPECT_TRUE(testing()->hintDisplayed());
    EXPECT_TRUE(solve->isVisible());

    // Solving wins the level; the win is counted once.
    tapNode(solve);
    // Ten seconds for the auto-solve to finish and the win to bring up the buttons.
    frames(10 * kFramesPerSecond);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_TRUE(logged(analytics::kEditorCompletedLevelPreview));
    EXPECT_TRUE(testingButton(PDEditorStepTesting::kNextButtonTag)->isVisible());
    EXPECT_TRUE(testingButton(PDEditorStepTesting::kRetakeButtonTag)->isVisible());
    EXPECT_EQ(reportsOf("Creator"), 1u);
    // The win alone changes this; nothing has been saved in this test.
    EXPECT_FALSE(ed->playingNewLevel());

    // Tested again before the editor is left: offered again, won again, not counted again.
    goTo(M::kActionSelection);
    // Leaving the step withdraws the offer, so seeing it in the second round means it was made
    // anew.
    EXPECT_FALSE(testing()->hintDisplayed());
    goTo(M::kTesting);
    frames(kFramesPerSecond);
    auto again = testing()->getCurrentLevel();
    ASSERT_TRUE(again);
    // Waits for the offer itself this time and checks the clock afterwards, which shows that the
    // second level counts its own five seconds.
    for (int i = 0; i < 20 * kFramesPerSecond && !testing()->hintDisplayed(); ++i) frames(1);
    ASSERT_TRUE(testing()->hintDisplayed());
    EXPECT_GT(again->getPlayTime(), kAutoSolveAfter);
    tapNode(testingButton(PDEditorStepTesting::kAutoSolveButtonTag));
    frames(10 * kFramesPerSecond);
    EXPECT_TRUE(again->isCompleted());
    EXPECT_EQ(reportsOf("Creator"), 1u);
}

TEST_F(SavingSteps, EveryTestPlayTakesAnotherLayoutThanTheOneBefore)
{
    // No layout has been played yet, so the first turn only demands a number other than 0. Each
    // later turn compares with its direct predecessor: 3, 1, 3 would pass, 3, 3 would not.
    int previous = 0;
    for (int i = 0; i < 6; ++i) {
        goTo(M::kTesting);
        frames(kFramesPerSecond);
        auto level = testing()->getCurrentLevel();
        ASSERT_TRUE(level);
        EXPECT_NE(level->planesFileNumber(), previous);
        previous = level->planesFileNumber();
        // Leaves the step so that the next turn enters it again and gets a new level.
        goTo(M::kActionSelection);
    }
}

TEST_F(SavingSteps, SavedLevelOpensAgainWithItsNamesThemeAndPicture)
{
    goTo(M::kActionSelection);
    goTo(M::kSavingInfo);
    nameTheLevel("Harbour", "Ann");
    settle();
    EXPECT_EQ(current(), M::kSaving);
    waitForSave();
    // The folder was empty, so the level gets number 1, the number in the file name read back
    // below.
    EXPECT_EQ(ed->getLevelFilenameID(), 1);
    EXPECT_TRUE(ed->levelIsSaved());
    EXPECT_EQ(progress::GameData::getGameState()->numberOfLevelsCreatedInEditor(), 1u);
    EXPECT_TRUE(logged(analytics::kEditorLevelSaved));
    // The next step follows 3 s after the done popup.
    frames(int(2.9f * kFramesPerSecond));
    EXPECT_EQ(current(), M::kSaving);
    settle();
    EXPECT_EQ(current(), M::kActionSelection);

    // Read back from disk, not asked of the editor, so the checks cover what a later session will
    // get.
    auto record = PDEditorLevelData::getSavelLevelData((folder() / "level-1.pdlevel").string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelName, "Harbour");
    EXPECT_EQ(record->authorName, "Ann");
    EXPECT_EQ(record->theme, ed->getThemeID());
    ASSERT_TRUE(record->filteredImage);
    // The stored line art is 1024 wide, whatever the size of the photo, here 640.
    EXPECT_EQ(record->filteredImage->width(), 1024);
    EXPECT_TRUE(record->thumbnail);
}

TEST_F(SavingSteps, AFullFolderRefusesWithTheLimitInTheAlertAndWritesNothing)
{
    // An ofstream does not create missing folders, so this has to come before the loop.
    std::filesystem::create_directories(folder());
    for (int i = 1; i <= kFolderLimit; ++i) std::ofstream(folder() / ("level-" + std::to_string(i) + ".pdlevel")) << "x";
    goTo(M::kActionSelection);
    goTo(M::kSavingInfo);
    nameTheLevel("One more", "");
    settle();
    waitForSave();
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->message().find(std::to_string(kFolderLimit)), std::string::npos) << alert->message();
    // Still exactly 64 entries: neither a 65th level nor a leftover of a started write.
    EXPECT_EQ(platform::Files::listDirectory(folder()).size(), std::size_t(kFolderLimit));
    // 0 is the number of a level that has no file.
    EXPECT_EQ(ed->getLevelFilenameID(), 0);
    // The spinner is not left under the alert.
    auto popup = saving()->getChildByTag(PDEditorStepSaving::kProcessingPopupTag);
    // A second for the popup to go. The alert is still unanswered at this point, so the popup has
    // to vanish without the player's help.
    frames(kFramesPerSecond);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
    settle();
    EXPECT_EQ(current(), M::kActionSelection);
}

TEST_F(SavingSteps, AFailedWriteShowsTheSaveErrorAndGoesBack)
{
    // Returning true makes the write fail before the file gets its final name. It is set ahead of
    // the form, because confirming the form leads into the save.
    platform::Files::setFailBeforeRenameHookForTesting([](const auto&) { return true; });
    goTo(M::kActionSelection);
    goTo(M::kSavingInfo);
    nameTheLevel("Lost", "");
    settle();
    waitForSave();
    // The hook is shared by all writes, so it must not outlive this test. It is cleared only after
    // the worker has answered; any earlier and the write might still succeed.
    platform::Files::setFailBeforeRenameHookForTesting(nullptr);
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_TRUE(alert);
    // Compared through the same lookup as the game's text, so the check does not depend on the
    // language.
    EXPECT_EQ(alert->title(), LocalizationHelper::localizeString("editor_save_error_title"));
    EXPECT_FALSE(ed->levelIsSaved());
    EXPECT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
    settle();
    EXPECT_EQ(current(), M::kActionSelection);
}

TEST_F(SavingSteps, CancellingTheFormGoesBackToTheActionSelection)
{
    goTo(M::kActionSelection);
    goTo(M::kSavingInfo);
    ASSERT_TRUE(platform::AlertCenter::shared().frontForm());
    EXPECT_TRUE(platform::AlertCenter::shared().pressKey("Escape"));
    settle();
    EXPECT_EQ(current(), M::kActionSelection);
    // Even the folder is missing, so a cancelled form leaves no trace on disk.
    EXPECT_FALSE(platform::Files::exists(folder()));
}

TEST_F(SavingSteps, ASavedLevelReopensInTheEditorWithItsPictureThemeAndNumber)
{
    // Chosen before saving, so that the 3 found after reopening can only have come through the
    // file.
    ed->setThemeID(3);
    goTo(M::kActionSelection);
    goTo(M::kSavingInfo);
    nameTheLevel("Bridge", "Bo");
    settle();
    waitForSave();
    settle();
    const auto path = (folder() / "level-1.pdlevel").string();
    ASSERT_TRUE(platform::Files::exists(path));

    engine::Director::shared().runWithScene(PDEditor::sceneWithLevel(path));
    frames(2);
    // ed still refers to the editor that did the saving. The helpers go through ed, so it has to
    // be replaced before manager() or testing() is used again.
    ed = editor();
    ASSERT_TRUE(ed);
    frames(kFramesPerSecond);
    // This compares the step's index; current() gives its tag, and the two are not
    // interchangeable.
    EXPECT_EQ(manager()->currentStep(), M::kLoadingStepIndex);
    for (int i = 0; i < 2000 && ed->isReadingLevelFile(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    ASSERT_FALSE(ed->isReadingLevelFile());
    // The loading step stays a while and the theme's background loads, then the test play.
    for (int i = 0; i < 3000 && current() != M::kTesting; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    EXPECT_EQ(current(), M::kTesting);
    frames(kFramesPerSecond);
    EXPECT_EQ(ed->getLevelFilenameID(), 1);
    EXPECT_EQ(ed->getThemeID(), 3);
    EXPECT_TRUE(ed->levelIsSaved());
    // No test play has been won in this editor, so the value comes from opening a saved level.
    EXPECT_FALSE(ed->playingNewLevel());
    ASSERT_TRUE(ed->getCurrentLevelImage());
    auto record = PDEditorLevelData::getSavelLevelData(path);
    ASSERT_TRUE(record && record->filteredImage);
    // Both pictures come from the same file, so they must match pixel for pixel.
    EXPECT_TRUE(leveltest::samePixels(*ed->getCurrentLevelImage(), *record->filteredImage));
    EXPECT_TRUE(testing()->getCurrentLevel());
}

TEST_F(SavingSteps, AFileThatDoesNotReadLeavesANewLevel)
{
    std::filesystem::create_directories(folder());
    const auto path = folder() / "level-3.pdlevel";
    // The name carries a valid number and only the content is wrong. The checks at the end show
    // that 3 is not kept and that the editor falls back to 0 and to the first step.
    std::ofstream(path) << "not a level";
    engine::Director::shared().runWithScene(PDEditor::sceneWithLevel(path.string()));
    frames(2);
    ed = editor();
    ASSERT_TRUE(ed);
    for (int i = 0; i < 2000 && ed->isReadingLevelFile(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    settle();
    EXPECT_EQ(current(), M::kImageSelection);
    EXPECT_TRUE(ed->playingNewLevel());
    EXPECT_EQ(ed->getLevelFilenameID(), 0);
}
