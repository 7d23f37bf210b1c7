/*
 * Checks how interface elements fade in and out, how a layer loads and releases its sprite sheets,
 * and how a two-part background loads either at once or through the texture loader. A typical test
 * builds a scene, hands it to the shared Director and moves time on with frames(), where 30 frames
 * fill the half second of a default fade. The Director, the texture cache and the sprite frame
 * cache are shared objects, so the order of entering, waiting and leaving decides what each lookup
 * finds. An asynchronous load needs three steps in order: startAsyncLoading, waitForLoader, then a
 * few frames before the result is checked.
 */
#include "FrameFixture.h"

#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDScene.h"
#include "frame/ui/PDUIElement.h"
#include "frame/ui/UIElementSharp.h"

namespace {

// A child that fades by itself when told.
class ShowableNode final : public engine::Node, public Showable {
public:
    // Counts calls instead of changing the node, so a test can tell that a cascade reached this
    // child exactly once.
    int shows = 0, hides = 0;
    void show() override { ++shows; }
    void hide() override { ++hides; }
};

class RecordingBackgroundDelegate final : public BackgroundDelegate {
public:
    // One increment per notification: 1 after two parts means the delegate heard about the whole
    // picture, not about each part.
    int finished = 0;
    void backgroundFinishedAsyncLoading(Background*) override { ++finished; }
};

// Holds a small tree with one child of each kind the cascade has to handle. Every test starts with
// the scene running and the tree hidden, because SetUp ends with hideInstantly.
class ElementTest : public FrameTest {
protected:
    // An element on the stage with an element child (tag 5), an ignored
    // element child (tag 6) and a menu holding an element item.
    void SetUp() override
    {
        FrameTest::SetUp();
        scene = engine::Scene::create();
        element = PDUIElement::create();
        child = PDUIElement::create();
        ignored = PDUIElement::create();
        menuItem = PDUIElement::create();
        showable = std::make_shared<ShowableNode>();
        menu = engine::Menu::create();
        // The item sits one level below the menu, so it changes only if the cascade goes through
        // the menu's own children.
        menu->addChild(menuItem);
        element->addChild(child, 0, 5);
        element->addChild(ignored, 0, 6);
        element->addChild(menu, 0, 7);
        element->addChild(showable, 0, 8);
        scene->addChild(element);
        engine::Director::shared().runWithScene(scene);
        frames(1);
        // This call already counts as one hide on the showable child. Tests that need a visible
        // element must show it first.
        element->hideInstantly();
    }

    engine::SceneRef scene;
    PDUIElementRef element, child, ignored, menuItem;
    std::shared_ptr<ShowableNode> showable;
    engine::MenuRef menu;
};

} // namespace

TEST_F(ElementTest, HidingWithZeroHidesAtOnceAndCascades)
{
    // No frame has run since hideInstantly in SetUp, so these values were set directly and not by
    // a fade.
    for (auto* e : {element.get(), child.get(), ignored.get(), menuItem.get()}) {
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->getOpacity(), 0);
    }
    EXPECT_EQ(showable->hides, 1);
}

TEST_F(ElementTest, ShowingFadesOverTheDurationAndLeavesIgnoredChildrenAlone)
{
    // Tag 6 is the one given to the ignored child in SetUp. The list holds tags, not pointers.
    element->setIgnoredObjects({6});
    // The return value is the length of the fade in seconds: 0.5, or 30 frames.
    EXPECT_FLOAT_EQ(element->show(), 0.5f);
    EXPECT_TRUE(element->isVisible());
    // Visibility switches on at once, while the opacity starts from 0 and rises only as frames
    // pass.
    EXPECT_EQ(element->getOpacity(), 0);
    frames(15);
    // Halfway through, 255 * 15 / 30 is about 128. One frame is worth 8.5, so the tolerance of 6
    // allows less than one frame of drift.
    EXPECT_NEAR(element->getOpacity(), 128, 6);
    // With the 15 before, this makes 31 frames, one more than the fade needs.
    frames(16);
    for (auto* e : {element.get(), child.get(), menuItem.get()}) {
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->getOpacity(), 255);
    }
    // The ignored child stays hidden; the menu itself is walked, not faded.
    EXPECT_FALSE(ignored->isVisible());
    EXPECT_EQ(menu->getOpacity(), 255);
    EXPECT_EQ(showable->shows, 1);
}

TEST_F(ElementTest, HidingIgnoresTheIgnoredTagsAndEndsInvisible)
{
    element->setIgnoredObjects({6});
    element->showInstantly();
    // The element's own showInstantly skips tag 6, so this child is shown by hand. Otherwise it
    // would still be hidden from SetUp and the last loop would prove nothing about it.
    ignored->showInstantly();
    element->hide();
    frames(10);
    // The element stays visible while it fades; the flag drops only at the end, or the fade could
    // not be seen.
    EXPECT_TRUE(element->isVisible());
    frames(25);
    for (auto* e : {element.get(), child.get(), ignored.get(), menuItem.get()}) {
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->getOpacity(), 0);
    }
}

TEST_F(ElementTest, AShowDuringAHideStopsTheHide)
{
    element->showInstantly();
    element->hide();
    // Stops part of the way through the hide, so its remaining steps are still due when show is
    // called.
    frames(10);
    element->show();
    // Long enough for the abandoned hide to have reached its end as well. Had it kept running, it
    // would have made the element invisible by now.
    frames(40);
    EXPECT_TRUE(element->isVisible());
    EXPECT_EQ(element->getOpacity(), 255);
}

TEST_F(ElementTest, TargetOpacityIsWhereShowingStops)
{
    element->setTargetOpacity(100);
    element->show();
    // 40 frames outlast the 30 of the fade, so 100 is the resting value and not a point on the way
    // to 255.
    frames(40);
    EXPECT_EQ(element->getOpacity(), 100);
}

TEST_F(ElementTest, HiddenPositionIsTwiceTheHeightBelow)
{
    // Without a picture the height is 0, so the hidden place equals the visible one: 20 - 2 * 0 =
    // 20.
    auto empty = PDUIElement::create();
    empty->setVisiblePosition({10, 20});
    EXPECT_FLOAT_EQ(empty->hiddenPosition().y, 20);
    writePicture("panel.png", 30, 40, {255, 255, 255, 255});
    auto panel = UIElementSharp::create("panel.png");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTexture()->filter(), engine::TextureFilter::Nearest);
    // Only y moves. With a picture 40 high, the hidden y is 20 - 2 * 40 = -60, while x stays 10.
    panel->setVisiblePosition({10, 20});
    EXPECT_FLOAT_EQ(panel->hiddenPosition().x, 10);
    EXPECT_FLOAT_EQ(panel->hiddenPosition().y, 20 - 80);
}

TEST_F(ElementTest, TabletPicturesTakeTheIpadSuffix)
{
    // The two pictures differ in width, 20 against 10, so the content size alone tells which file
    // was loaded.
    writePicture("card-ipad.png", 20, 10, {255, 0, 0, 255});
    writePicture("card.png", 10, 5, {255, 0, 0, 255});
    // No profile has been chosen yet, so this uses the fixture's default, which picks the tablet
    // picture. The name is passed without suffix or extension.
    auto tablet = PDUIElement::create();
    ASSERT_TRUE(tablet->initWithFileForCurrentDevice("card"));
    EXPECT_FLOAT_EQ(tablet->getContentSize().width, 20);
    useProfile("phone");
    auto phone = PDUIElement::create();
    ASSERT_TRUE(phone->initWithFileForCurrentDevice("card"));
    EXPECT_FLOAT_EQ(phone->getContentSize().width, 10);
}

using PDSceneTest = FrameTest;

TEST_F(PDSceneTest, SheetsAreLoadedForTheSceneAndRemovedWhenItLeaves)
{
    // The sheet is asked for as "sheet_a", without extension, so the description and its picture
    // must both lie under that base name.
    copyData("testsheet.plist", "sheet_a.plist");
    copyData("testsheet.png", "sheet_a.png");
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<PDScene>();
    layer->loadTextureAtlases({"sheet_a"});
    scene->addChild(layer);
    // The trailing underscore keeps this variable from hiding the fixture's frames() function,
    // which is called further down.
    auto& frames_ = engine::SpriteFrameCache::shared();
    // The frames can be found as soon as loadTextureAtlases returns, before the scene has run.
    EXPECT_TRUE(frames_.spriteFrameByName("red.png"));
    EXPECT_EQ(layer->textureAtlasesList(), std::vector<std::string>{"sheet_a"});
    engine::Director::shared().runWithScene(scene);
    frames(1);
    EXPECT_TRUE(frames_.spriteFrameByName("red.png"));
    engine::Director::shared().replaceSceneWithoutTransition(engine::Scene::create());
    frames(1);
    // The layer is still held by a local variable here, so it is leaving the stage that drops the
    // frames, not the layer's destruction.
    EXPECT_FALSE(frames_.spriteFrameByName("red.png"));
    // The factory returns an ordinary scene whose single child is the PDScene layer.
    auto plain = PDScene::scene();
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PDScene>(plain->getChildren()[0]));
}

using BackgroundTest = FrameTest;

TEST_F(BackgroundTest, PartsAreNamedPlacedAndTaggedPerDevice)
{
    // One row per case: the tall name is expected only when the profile is phone-568 and useTall
    // is set. Either condition alone gives the plain name.
    struct Row {
        const char* profile;
        bool useTall;
        const char* top;
        float topY;
    };
    for (Row row : {Row{"tablet", true, "background_desk_architect_01.jpg", 256},
                    Row{"phone", true, "background_desk_architect_01.jpg", 64},
                    Row{"phone-568", true, "background_desk_architect_01-hd5.jpg", 64},
                    Row{"phone-568", false, "background_desk_architect_01.jpg", 64}}) {
        useProfile(row.profile);
        // The first two rows use the same file name and so the same key. Without emptying the
        // cache, the phone row could get the tablet's texture.
        engine::TextureCache::shared().removeAllTextures();
        auto background = Background::backgroundWithImage("background_desk_architect", row.useTall);
        EXPECT_EQ(Background::topPartFileName("background_desk_architect", row.useTall), row.top);
        auto top = background->getChildByTag<engine::Sprite>(Background::kTopPartTag);
        auto bottom = background->getChildByTag<engine::Sprite>(Background::kBottomPartTag);
        ASSERT_TRUE(top && bottom) << row.profile;
        EXPECT_EQ(background->getChildren()[0], top);  // upper first
        EXPECT_FLOAT_EQ(top->getPositionY(), row.topY);
        EXPECT_FLOAT_EQ(bottom->getPositionY(), 0);
        EXPECT_FLOAT_EQ(top->getAnchorPoint().x, 0);
        EXPECT_EQ(top->getTexture()->filter(), engine::TextureFilter::Nearest);
        // The texture must be stored under the exact part name, "-hd5" included, since that is the
        // key used to find it again.
        EXPECT_EQ(top->getTexture(), engine::TextureCache::shared().textureForKey(row.top));
        // The counter belongs to the asynchronous path; parts loaded at once leave it at 0.
        EXPECT_EQ(background->imagesLoadedAsync(), 0u);
    }
}

TEST_F(BackgroundTest, FadingTheBackgroundFadesBothParts)
{
    auto background = Background::backgroundWithImage("background_desk_architect");
    auto scene = engine::Scene::create();
    scene->addChild(background);
    engine::Director::shared().runWithScene(scene);
    frames(1);
    background->hide();
    frames(31);
    // The opacity is read from the part sprites, because they are what is drawn and the fade has
    // to reach them.
    for (int tag : {Background::kTopPartTag, Background::kBottomPartTag})
        EXPECT_EQ(background->getChildByTag(tag)->getOpacity(), 0);
    background->show();
    frames(31);
    for (int tag : {Background::kTopPartTag, Background::kBottomPartTag})
        EXPECT_EQ(background->getChildByTag(tag)->getOpacity(), 255);
}

TEST_F(BackgroundTest, AsyncPartsArriveAndTheDelegateHearsOnceAfterTheSecond)
{
    auto delegate = std::make_shared<RecordingBackgroundDelegate>();
    auto background = Background::asyncLoadingBackgroundWithImage("background_desk_architect");
    background->setDelegate(delegate);
    auto scene = engine::Scene::create();
    scene->addChild(background);
    engine::Director::shared().runWithScene(scene);
    frames(1);
    // Entering the stage loads nothing by itself. The parts come only after startAsyncLoading.
    EXPECT_EQ(background->getChildrenCount(), 0u);
    background->startAsyncLoading();
    engine::TextureCache::shared().waitForLoader();
    // Waiting ends the loader's work; the frames then give the finished pictures a chance to be
    // handed over and added as children.
    frames(2);
    EXPECT_EQ(background->imagesLoadedAsync(), 2u);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_TRUE(background->getChildByTag(Background::kTopPartTag));
    EXPECT_TRUE(background->getChildByTag(Background::kBottomPartTag));
    // Leaving removes both parts' textures from the cache.
    EXPECT_TRUE(engine::TextureCache::shared().textureForKey("background_desk_architect_01.jpg"));
    engine::Director::shared().replaceSceneWithoutTransition(engine::Scene::create());
    frames(1);
    EXPECT_FALSE(engine::TextureCache::shared().textureForKey("background_desk_architect_01.jpg"));
    EXPECT_FALSE(engine::TextureCache::shared().textureForKey("background_desk_architect_02.jpg"));
}

TEST_F(BackgroundTest, LeavingBeforeAnyPartArrivedRemovesNothing)
{
    // Puts a texture under the key the background would use, loaded by somebody else. The
    // background never starts loading, so on leaving it has no claim to this entry.
    auto kept = engine::TextureCache::shared().addImage("background_desk_architect_01.jpg");
    auto background = Background::asyncLoadingBackgroundWithImage("background_desk_architect");
    auto scene = engine::Scene::create();
    scene->addChild(background);
    engine::Director::shared().runWithScene(scene);
    frames(1);
    engine::Director::shared().replaceSceneWithoutTransition(engine::Scene::create());
    frames(1);
    // Compares pointers, so a texture removed and loaded again under the same key would not pass.
    EXPECT_EQ(engine::TextureCache::shared().textureForKey("background_desk_architect_01.jpg"), kept);
}

TEST_F(BackgroundTest, PartsArrivingAfterTheSceneLeftNeverReachItsDelegate)
{
    auto delegate = std::make_shared<RecordingBackgroundDelegate>();
    auto background = Background::asyncLoadingBackgroundWithImage("pack_background_halloween");
    background->setDelegate(delegate);
    auto scene = engine::Scene::create();
    scene->addChild(background);
    engine::Director::shared().runWithScene(scene);
    frames(1);
    background->startAsyncLoading();
    // The scene goes before the loader hands anything back.
    engine::Director::shared().replaceSceneWithoutTransition(engine::Scene::create());
    frames(1);
    // Leaving the stage clears the delegate, although the test still holds both objects.
    EXPECT_FALSE(background->delegate());
    engine::TextureCache::shared().waitForLoader();
    frames(2);
    EXPECT_EQ(delegate->finished, 0);
    // The late pictures are not added either: a background that has left stays without parts.
    EXPECT_EQ(background->getChildrenCount(), 0u);
    // And when the background itself is gone the late parts are dropped.
    std::weak_ptr<Background> weak = background;
    auto second = Background::asyncLoadingBackgroundWithImage("background_desk_architect");
    second->startAsyncLoading();
    // Releases the test's only reference while the load is under way, so its result comes back
    // with no background to receive it.
    second.reset();
    background.reset();
    // The scene holds the background as a child, so it must be released too before the weak
    // pointer can expire.
    scene.reset();
    engine::TextureCache::shared().waitForLoader();
    frames(2);
    // Expiry shows that the load itself does not keep the background alive.
    EXPECT_TRUE(weak.expired());
}
