// The editor scene: what it is made of, the filter result on its canvas,
// the undo picture, the pause menu's buttons and the unsaved-level alert.
#include "EditorFixture.h"

#include <chrono>
#include <thread>

#include "editor/level/PDLevelFile.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "engine/input/Menu.h"
#include "platform/ui/AlertView.h"
#include "play/hud/BackToMenuButton.h"

#include <fstream>

using M = PDEditorStepsManager;

// Fixture for the scene as a whole. Its tests mostly call the editor directly, with plain
// one-colour pictures in place of real filter results.
class EditorScene : public EditorTest {
protected:
    // The result is shared and constant, so tests can compare pointers to see whether the editor
    // kept the very same picture.
    static EditorImageRef picture(int w, int h, engine::Color4B c)
    {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixelAt(x, y, c);
        return std::make_shared<const engine::Image>(std::move(image));
    }
    // Dereferences without a check, so a test must first assert that an alert is showing.
    platform::AlertView& frontAlert() { return *platform::AlertCenter::shared().frontAlert(); }
    engine::NodeRef menuButton(const PDEditorRef& e, int index)
    {
        // Index 0 continues, 1 loads a level and 2 starts a new one. at() throws if the menu has
        // fewer buttons.
        return e->getIngameMenu()->buttons().at(static_cast<std::size_t>(index));
    }
};

TEST_F(EditorScene, OpensOnTheImageSelectionWithANewLevel)
{
    auto e = open();
    ASSERT_TRUE(e);
    EXPECT_TRUE(logged(analytics::kEditorOpenScreen));
    auto manager = e->getStepsManager();
    ASSERT_TRUE(manager);
    // Sizes first, as the loop below uses the manager's count to index kStepOrder.
    ASSERT_EQ(manager->steps().size(), std::size(M::kStepOrder));
    for (std::size_t i = 0; i < manager->steps().size(); ++i) EXPECT_EQ(manager->steps()[i]->getTag(), M::kStepOrder[i]);
    settle();
    EXPECT_EQ(manager->getCurrentStepTag(), M::kImageSelection);
    // Only the step on screen has touchable menus.
    for (const auto& s : manager->steps())
        for (const auto& c : s->getChildren())
            if (dynamic_cast<engine::Menu*>(c.get())) EXPECT_EQ(c->isVisible(), s->getTag() == M::kImageSelection);
    EXPECT_EQ(e->getThemeID(), PDEditor::kDefaultThemeID);
    EXPECT_FLOAT_EQ(e->getFilterRate(), PDEditor::kDefaultFilterRate);
    EXPECT_FALSE(e->levelIsSaved());
    EXPECT_TRUE(e->playingNewLevel());
    EXPECT_EQ(e->getLevelColor(), (engine::Color3B{255, 255, 255}));
    ASSERT_TRUE(e->getBackground());
    EXPECT_EQ(e->getBackground()->backgroundImageFilename(), PDEditor::kStartBackground);
    // There is no canvas until the first filter result arrives.
    EXPECT_FALSE(e->getCanvas());
}

TEST_F(EditorScene, SharingASavedLevelGoesFromItsFormStraightToTheUpload)
{
    // A level saved as it is: confirming the sharing form needs no new save.
    auto e = open();
    settle();
    e->setLevelName("Lake", "");
    // Stands in for a finished save, so that confirming the form finds nothing left to save.
    e->markLevelAsSaved();
    e->getStepsManager()->showStepWithTag(M::kSharingInfo);
    settle();
    auto& center = platform::AlertCenter::shared();
    ASSERT_TRUE(center.frontForm()) << "the sharing form is up";
    center.typeText("Lake");
    ASSERT_TRUE(center.pressKey("Return"));
    settle();
    // The step after the form is the upload itself; a detour through the saving step would show up
    // here.
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kSharing);
    EXPECT_TRUE(e->levelIsSaved());
}

TEST_F(EditorScene, AFilterResultMakesANewCanvasAndTheSamePhotoIsKept)
{
    auto e = open();
    auto photo = picture(40, 30, {10, 20, 30, 255});
    auto lines = picture(1024, 768, {255, 255, 255, 255});
    e->image(photo, lines, false);
    auto canvas = e->getCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getTag(), PDEditor::kCanvasTag);
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_EQ(canvas->pixelSize(), (engine::Size{1024, 768}));
    EXPECT_FLOAT_EQ(canvas->getVertexZ(), PDEditor::kCanvasDepth);
    // The same object, not an equal copy.
    EXPECT_EQ(e->getOriginalLevelImage(), photo);
    EXPECT_EQ(e->getCurrentLevelImage(), lines);

    // The same photo handed back, and none at all, both keep it.
    e->image(photo, lines, true);
    EXPECT_EQ(e->getOriginalLevelImage(), photo);
    EXPECT_EQ(photo->width(), 40);
    // A null photo means "keep the one you have", so new line art can be set without handing the
    // photo over again.
    e->image(nullptr, lines, true);
    EXPECT_EQ(e->getOriginalLevelImage(), photo);
    auto shown = e->getCanvas();
    // Each filter result builds a new canvas, so a canvas fetched before the call is no longer the
    // one on screen.
    EXPECT_NE(shown, canvas);
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(EditorScene, TheUndoPictureIsWrittenWholeAfterEveryFilterResult)
{
    auto e = open();
    auto lines = picture(1024, 768, {128, 128, 128, 128});
    e->image(picture(4, 3, {1, 2, 3, 255}), lines, true);
    // The picture is written in the background; loading it earlier could find no file at all.
    e->waitForUndoImage();
    auto path = documents / PDEditor::kUndoImageFile;
    auto written = engine::Image::load(path.string());
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written.value().width(), 1024);
    EXPECT_EQ(written.value().height(), 768);
    // Nothing half-written is left beside it.
    int files = 0;
    // Each regular file adds 1. The undo picture accounts for the one expected, and a leftover
    // temporary file would make it 2.
    for (const auto& entry : std::filesystem::directory_iterator(documents)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(EditorScene, UndoWithoutAnUndoPictureRedrawsTheLineArt)
{
    auto e = open();
    auto lines = picture(1024, 768, {255, 255, 255, 255});
    e->image(picture(4, 3, {1, 2, 3, 255}), lines, true);
    // Wait before removing, or the writer could put the file back after it was deleted and undo
    // would find it.
    e->waitForUndoImage();
    std::filesystem::remove(documents / PDEditor::kUndoImageFile);
    auto canvas = e->getCanvas();
    e->undoLastErasingOperation();
    // Redrawn into the same canvas, which stays on screen.
    EXPECT_EQ(e->getCanvas(), canvas);
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_EQ(e->getCurrentLevelImage(), lines);
}

TEST_F(EditorScene, TheMenuButtonOpensThePauseMenuAndContinueClosesIt)
{
    auto e = open();
    settle();
    auto back = e->getMenu()->getChildByTag(PDEditor::kBackToMenuTag);
    tapNode(back);
    // Half a second for the menu to slide open.
    frames(30);
    auto menu = e->getIngameMenu();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(logged(analytics::kEditorOpenMenu));
    // Must hold before the buttons are reached by index below.
    ASSERT_EQ(menu->buttons().size(), 4u);
    // No saved level yet: load level shows at half opacity and cannot be pressed.
    auto load = menu->buttons()[1];
    EXPECT_EQ(load->getTag(), PDEditorMenu::kLoadButtonTag);
    EXPECT_FALSE(load->isEnabled());
    EXPECT_EQ(load->targetOpacity(), PDEditorMenuButton::kDisabledOpacity);
    // An enabled load button would bring up the unsaved-level alert here, so the absence of an
    // alert shows that the tap was ignored.
    tapNode(load);
    frames(5);
    EXPECT_FALSE(platform::AlertCenter::shared().isShowing());
    tapNode(menuButton(e, 0));
    frames(40);
    EXPECT_FALSE(menu->isOpen());
}

TEST_F(EditorScene, TheUnsavedLevelAlertGuardsNewLevelAndLoadLevel)
{
    // One guarded button: its place in the pause menu, the alert it must raise, and the number of
    // the scene it leads to once the player agrees to leave.
    struct Case {
        int buttonIndex;
        int alertTag;
        int target;
    };
    for (const Case& c : {Case{2, PDEditor::kNewLevelAlertTag, 12}, Case{1, PDEditor::kLoadLevelAlertTag, 16}}) {
        SCOPED_TRACE(c.alertTag);
        // Starts each case with no recorded visits, so the count of 1 below belongs to this case
        // alone.
        visits.clear();
        auto e = open();
        if (c.alertTag == PDEditor::kLoadLevelAlertTag) {
            // A saved level makes load level available.
            auto folder = documents / progress::GameData::kSavedLevelsFolder;
            std::filesystem::create_directories(folder);
            // Written after the editor opened but before the menu is shown, so the menu has to
            // look at the folder when it opens.
            std::ofstream(folder / "level_1.pdlevel") << "x";
        }
        e->showMenu();
        frames(30);
        tapNode(menuButton(e, c.buttonIndex));
        frames(2);
        // ASSERT and not EXPECT, because frontAlert() dereferences the alert.
        ASSERT_TRUE(platform::AlertCenter::shared().isShowing());
        EXPECT_EQ(frontAlert().tag(), c.alertTag);
        EXPECT_EQ(frontAlert().title(), "Unsaved level");
        // "Stay" leaves the editor as it was.
        ASSERT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
        settle();
        EXPECT_EQ(editor(), e);
        EXPECT_TRUE(visits.empty());
        // The menu is not opened again: after "Stay" it must still be there and take the same tap.
        tapNode(menuButton(e, c.buttonIndex));
        frames(2);
        // Button 1 agrees to leave; button 0 above was "Stay".
        ASSERT_TRUE(platform::AlertCenter::shared().pressAlertButton(1));
        settle();
        // Scene 12 is the editor itself, so a new level shows as a different editor object. Load
        // level goes to another scene, which is found in visits.
        if (c.target == 12) {
            ASSERT_TRUE(editor());
            EXPECT_NE(editor(), e);
        } else {
            ASSERT_EQ(visits.size(), 1u);
            EXPECT_EQ(visits[0].target, c.target);
        }
        // Removes the saved level, so the next case begins with an empty folder again.
        std::filesystem::remove_all(documents / progress::GameData::kSavedLevelsFolder);
    }
}

TEST_F(EditorScene, LeavingClearsEveryStepsDelegate)
{
    auto e = open();
    auto manager = e->getStepsManager();
    // A copy of the list, taken before leaving, so that the steps can still be asked once the
    // editor has gone.
    std::vector<PDEditorStepRef> steps = manager->steps();
    for (const auto& s : steps)
        if (s->getTag() != M::kActionSelection) EXPECT_TRUE(s->hasDelegate());
    e->mainMenuButtonClicked();
    settle();
    ASSERT_EQ(visits.size(), 1u);
    // 1 is the scene number the main menu button leads to.
    EXPECT_EQ(visits[0].target, 1);
    // A step may outlive the editor, as these do here, and must then have no delegate left to
    // call.
    for (const auto& s : steps) EXPECT_FALSE(s->hasDelegate());
}

TEST_F(EditorScene, ASavedLevelReopensThroughTheLoadingStepIntoTheTestPlay)
{
    constexpr int kTheme = 2;
    // No levels 1 to 6 exist, so the 7 checked below has to come from the file name and not from
    // counting files.
    constexpr int kFileNumber = 7;
    auto lines = picture(1024, 768, {200, 200, 200, 200});
    PDLevelFile::Contents contents;
    // The three pictures have different sizes, so a mix-up between them would show in the width
    // checked at the end.
    contents.originalPng = PDLevelFile::encodePicture(*picture(64, 48, {9, 9, 9, 255}));
    contents.filteredPng = PDLevelFile::encodePicture(*lines);
    contents.thumbnailPng = PDLevelFile::encodePicture(*picture(102, 76, {9, 9, 9, 255}));
    contents.levelName = "Ring";
    contents.theme = kTheme;
    auto bytes = PDLevelFile::encode(contents);
    // The encoder may fail, and value() is used just below.
    ASSERT_TRUE(bytes) << bytes.error();
    auto folder = PDLevelFile::savedLevelsFolder();
    std::filesystem::create_directories(folder);
    auto path = folder / PDLevelFile::fileNameForLevel(kFileNumber);
    // Binary mode keeps the bytes as they are on platforms that would otherwise translate line
    // ends.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.value().data()),
                                                static_cast<std::streamsize>(bytes.value().size()));

    auto router = LoadingScene::sceneWithTargetScene(12, PDEditor::kRouterBackground);
    // The path is handed to the loading scene before it runs, since that scene passes it on to the
    // editor it creates.
    router->setLevelPath(path.string());
    engine::Director::shared().runWithScene(router);
    PDEditorRef e;
    // Fetches the editor in the loop condition and stops at the first frame that has one, after at
    // most 600 frames.
    for (int i = 0; i < 600 && !(e = editor()); ++i) frames(1);
    ASSERT_TRUE(e);
    // Checked before the wait for the worker: these three must be right as soon as the editor
    // exists, without its content.
    EXPECT_TRUE(e->levelIsSaved());
    EXPECT_FALSE(e->playingNewLevel());
    EXPECT_EQ(e->getLevelFilenameID(), kFileNumber);
    // The file is read on a worker; the frame loop goes on meanwhile.
    for (int i = 0; i < 2000 && e->isReadingLevelFile(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    ASSERT_FALSE(e->isReadingLevelFile());
    // The theme is stored inside the file, so it is checked only after the read has ended.
    EXPECT_EQ(e->getThemeID(), kTheme);
    // The theme number is an index into the level packs; the pack supplies the line colour, the
    // inverted-lines choice and the background.
    const auto& pack = progress::GameData::getLevelPacks().at(kTheme);
    EXPECT_EQ(e->getLevelColor(), pack->plandrelColor());
    EXPECT_EQ(e->getUseInvertedLinesColor(), pack->useNegativeLines());
    // The theme's background arrives in the background; the level waits for the loading step to be read.
    for (int i = 0; i < 2000 && e->getStepsManager()->getCurrentStepTag() != M::kTesting; ++i) {
        frames(1);
        // This loop does not sleep, so its 2000 frames could run out before the background is
        // loaded. Every 50th turn therefore waits for the loader.
        if (i % 50 == 0) engine::TextureCache::shared().waitForLoader();
    }
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kTesting);
    ASSERT_TRUE(e->getCurrentLevelImage());
    EXPECT_EQ(e->getCurrentLevelImage()->width(), 1024);
    EXPECT_TRUE(e->isOriginalImageLoadedFromDisk());
    ASSERT_TRUE(e->getBackground());
    EXPECT_EQ(e->getBackground()->backgroundImageFilename(), pack->background());
    // The earlier background must be released once the theme's own is in place.
    EXPECT_FALSE(e->getOldBackground());
}

TEST_F(EditorScene, AFileThatIsNotALevelLeavesANewLevel)
{
    auto path = documents / "level-3.pdlevel";
    // Plain text under a valid level name, so opening succeeds and only the decoding can fail.
    std::ofstream(path) << "not an archive";
    engine::Director::shared().runWithScene(PDEditor::sceneWithLevel(path.string()));
    frames(2);
    auto e = editor();
    ASSERT_TRUE(e);
    for (int i = 0; i < 2000 && e->isReadingLevelFile(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    settle();
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kImageSelection);
    EXPECT_TRUE(e->playingNewLevel());
    // The 3 in the file name must not stick, because this is now a new level without a file.
    EXPECT_EQ(e->getLevelFilenameID(), 0);
}

TEST_F(EditorScene, AThemeSwapsTheBackgroundAndRedrawsTheCanvasInItsColour)
{
    auto e = open();
    auto photo = picture(40, 30, {10, 20, 30, 255});
    // Drawn hidden on purpose, so that the visible canvas further down is the work of the theme
    // change.
    e->image(photo, picture(1024, 768, {255, 255, 255, 255}), false);
    auto oldCanvas = e->getCanvas();
    auto theme = Background::backgroundWithImage(PDEditor::kRouterBackground);
    auto lines = picture(1024, 768, {90, 90, 90, 90});
    const engine::Color3B colour{12, 200, 40};
    // Hands over the background, the inverted-lines choice, the new line art and its colour
    // together; each is read back below.
    e->changeBackgroundTo(theme, true, lines, colour);
    EXPECT_EQ(e->getBackground(), theme);
    EXPECT_FALSE(e->getOldBackground());
    // No frames have run since the change, so the old background has to leave the layer at once.
    EXPECT_EQ(e->getBackgroundsLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(e->getUseInvertedLinesColor());
    EXPECT_EQ(e->getLevelColor(), colour);
    // The photo stays; the new line art is on a new canvas, shown and tinted.
    EXPECT_EQ(e->getOriginalLevelImage(), photo);
    EXPECT_EQ(e->getCurrentLevelImage(), lines);
    auto canvas = e->getCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_NE(canvas, oldCanvas);
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_EQ(canvas->getSprite()->getColor(), colour);
    // The brush marker takes the theme's colour along with the canvas.
    EXPECT_EQ(e->brushTrace()->getColor(), colour);
}

TEST_F(EditorScene, TheThemeScreenHidesTheMenuButtonAndTheCanvasSlidesAway)
{
    auto e = open();
    settle();
    auto back = e->getMenu()->getChildByTag(PDEditor::kBackToMenuTag);
    e->themeSelectionScreenDisplayed();
    frames(40);
    // At rest the button stands at x = 0, so minus its own width puts it just outside the window.
    EXPECT_FLOAT_EQ(back->getPositionX(), -back->getContentSize().width) << "slid off to the left";
    e->themeSelectionScreenRemoved();
    frames(40);
    EXPECT_FLOAT_EQ(back->getPositionX(), 0);

    e->image(picture(4, 3, {1, 2, 3, 255}), picture(1024, 768, {255, 255, 255, 255}), true);
    auto canvas = e->getCanvas();
    // The call returns how long the slide takes, which lets a caller time its next move.
    EXPECT_FLOAT_EQ(e->hideLevelCanvas(), PDEditor::kCanvasSlideSeconds);
    frames(50);
    // The position is the canvas's centre. In a window 1024 wide it goes to -512, half a window
    // past the left edge.
    EXPECT_FLOAT_EQ(canvas->getPositionX(), -win().width / 2);
    EXPECT_FLOAT_EQ(e->showLevelCanvas(), PDEditor::kCanvasSlideSeconds);
    // Read before any frame runs: the canvas is first placed at 1.5 widths, 1536 in a window 1024
    // wide, and then slides in from the right to 512.
    EXPECT_FLOAT_EQ(canvas->getPositionX(), 1.5f * win().width);
    frames(50);
    EXPECT_FLOAT_EQ(canvas->getPositionX(), win().width / 2);
}

TEST_F(EditorScene, TheBrushMarkerFollowsTheRawTouchPointOnEveryProfile)
{
    for (const char* profile : {"tablet", "phone", "phone-568", "tablet-retina"}) {
        SCOPED_TRACE(profile);
        // A fresh Director for each profile, so that no scene or window size carries over from the
        // one before.
        engine::Director::resetShared();
        useProfile(profile);
        auto e = open();
        e->image(picture(4, 3, {1, 2, 3, 255}), picture(1024, 768, {255, 255, 255, 255}), true);
        // The marker belongs at the stroke's end point and takes the last argument as its scale.
        // The expected values are the same for every profile, so nothing may be converted to the
        // window's size.
        e->eraseLevelImageFromPoint({100, 100}, {130, 140}, 0.6f);
        EXPECT_TRUE(e->brushTrace()->isVisible());
        EXPECT_EQ(e->brushTrace()->getPosition(), (engine::Vec2{130, 140}));
        EXPECT_FLOAT_EQ(e->brushTrace()->getScale(), 0.6f);
        // Lifting the finger hides the marker and logs the use of the eraser.
        e->erasingOperationEnded();
        EXPECT_FALSE(e->brushTrace()->isVisible());
        EXPECT_TRUE(logged(analytics::kEditorUseEraser));
        // Ends the background write before the next turn resets the Director.
        e->waitForUndoImage();
    }
}

TEST_F(EditorScene, TheSplashNotificationMakesTheSplashBlink)
{
    auto e = open();
    auto splash = e->getChildByTag(PDEditor::kSplashTag);
    ASSERT_TRUE(splash);
    platform::NotificationCenter::shared().postNotification(PDEditor::kSplashNotification);
    // Three frames in, the splash must already be showing; 90 frames later it must have faded
    // completely.
    frames(3);
    EXPECT_GT(splash->getOpacity(), 0);
    frames(90);
    EXPECT_EQ(splash->getOpacity(), 0);
}
