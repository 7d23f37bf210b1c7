// Graphics nodes without GL: sizes, frames, animation, menu images, caches
// driven by the director.
#include "TestData.h"

#include "../EngineFixture.h"

#include "engine/actions/Animate.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/input/MenuItemImage.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <thread>

using namespace engine;

// Runs sprites, menu items, render textures and animations on small data files, and lets the
// director's steps drive time and asynchronous loads. The file settings, frame cache, texture
// cache and director are shared by the whole process, so the fixture sets the paths before each
// test and empties the caches after it. A test that wants a named frame must first load the sheet
// that defines it.
class GfxNodes : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::shared().setBundleRoot(rendertest::dataDir());
        FileUtils::shared().setContentScale(1);
    }
    void TearDown() override
    {
        BMFont::purgeCachedFonts();
        // Left in place, these frames would let a later test find "red.png" without loading the
        // sheet, and the sprite test relies on that lookup failing at first.
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        // One test raises the scale to 2; without this reset the change would outlive it.
        FileUtils::shared().setContentScale(1);
        EngineTest::TearDown();
    }
};

TEST_F(GfxNodes, RenderTextureSizeInPointsOrPixels)
{
    FileUtils::shared().setContentScale(2);
    auto points = RenderTexture::create(100, 50);
    auto pixels = RenderTexture::create(100, 50, RenderTexture::PixelFormat::RGBA8888, false);
    ASSERT_TRUE(points && pixels);
    // At scale 2 the default reads 100 x 50 as points and allocates 200 x 100 pixels. With the
    // last argument false the same numbers are pixels, so the size in points halves to 50 x 25.
    EXPECT_EQ(points->pixelSize(), Size(200, 100));
    EXPECT_EQ(points->getContentSize(), Size(100, 50));
    EXPECT_EQ(pixels->pixelSize(), Size(100, 50));
    EXPECT_EQ(pixels->getContentSize(), Size(50, 25));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(GfxNodes, RenderTextureWithoutGLReadsBackItsClearColour)
{
    auto rt = RenderTexture::create(4, 2);
    rt->clear(Color4F{1, 0, 0, 1});
    auto img = rt->readPixels();
    EXPECT_EQ(img.width(), 4);
    // (3, 1) is the last pixel of a 4 x 2 picture, so the clear has to reach the far corner.
    EXPECT_EQ(img.pixelAt(3, 1), (Color4B{255, 0, 0, 255}));
}

TEST_F(GfxNodes, SpriteFromFileFrameOrNothing)
{
    auto sprite = Sprite::create("quadrants.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->dumpFrame(), "quadrants.png");
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("red.png"), nullptr);   // no sheet loaded yet
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto framed = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->getContentSize(), Size(8, 4));
    EXPECT_EQ(framed->dumpFrame(), "red.png");
    EXPECT_TRUE(framed->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("red.png")));
    auto empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    NullRenderer r;
    // A sprite without a picture can still be visited; it must add no draw call.
    empty->visit(r, Mat4::identity());
    EXPECT_TRUE(r.drawCalls().empty());
}

TEST_F(GfxNodes, AnimateShowsEachFrameForItsDelay)
{
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto anim = Animation::createWithFrameNames({"red.png", "turned.png", "missing.png", "trimmed.png"}, 0.1f);
    ASSERT_EQ(anim->frames().size(), 3u);   // the missing name is skipped
    EXPECT_FLOAT_EQ(anim->duration(), 0.3f);
    auto scene = Scene::create();
    auto sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    scene->addChild(sprite);
    director().runWithScene(scene);
    // This frame runs before the action is added, so the action's time counts only the steps
    // below.
    frames(1);
    auto& cache = SpriteFrameCache::shared();
    sprite->runAction(Animate::create(anim, true));
    struct Step {
        // The time elapsed after the step, used only to label a failure; the director itself
        // advances by a fixed 0.05 s.
        float seconds;
        const char* frame;
    };
    // Steps of 0.05 s: each frame shows for two of them.
    const Step steps[] = {{0.05f, "red.png"}, {0.1f, "turned.png"}, {0.15f, "turned.png"},
                          {0.2f, "trimmed.png"}, {0.25f, "trimmed.png"}};
    for (const auto& s : steps) {
        director().step(0.05f);
        // A boundary belongs to the later frame: at 0.1 s "turned.png" is already showing, and at
        // 0.2 s "trimmed.png".
        EXPECT_TRUE(sprite->isFrameDisplayed(cache.spriteFrameByName(s.frame))) << s.seconds;
    }
    // Done and restored to the frame it showed before.
    director().step(0.1f);
    // Elapsed time is now 0.25 + 0.1 = 0.35 s, past the 0.3 s duration, so the action must have
    // been removed.
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache.spriteFrameByName("trimmed.png")));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 8));
}

TEST_F(GfxNodes, MenuItemImageMakesSpritesForItsStates)
{
    auto item = MenuItemImage::create("quadrants.png", "checker.png", "halfred.png");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(4, 4));
    // The cast gives access to dumpFrame and also proves that the item built real sprites from the
    // file names.
    auto normal = std::dynamic_pointer_cast<Sprite>(item->getNormalImage());
    auto selected = std::dynamic_pointer_cast<Sprite>(item->getSelectedImage());
    ASSERT_TRUE(normal && selected && item->getDisabledImage());
    EXPECT_EQ(normal->dumpFrame(), "quadrants.png");
    EXPECT_EQ(selected->dumpFrame(), "checker.png");
    item->selected();
    // Both images exist all the time; selecting the item switches which one is visible.
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The normal picture is required, so its absence fails the whole item. A missing selected
    // picture only leaves that slot null.
    EXPECT_EQ(MenuItemImage::create("missing.png", "checker.png"), nullptr);
    auto noSelected = MenuItemImage::create("quadrants.png", "missing.png");
    ASSERT_TRUE(noSelected);
    EXPECT_EQ(noSelected->getSelectedImage(), nullptr);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto framed = MenuItemImage::createWithFrameNames("red.png", "turned.png");
    ASSERT_TRUE(framed);
    // The item takes its size from the normal frame, "red.png", which is 8 x 4.
    EXPECT_EQ(framed->getContentSize(), Size(8, 4));
}

TEST_F(GfxNodes, DirectorStepFinishesAsyncLoadsOnItsThread)
{
    const auto mainThread = std::this_thread::get_id();
    TextureRef got;
    bool called = false;
    // The callback writes to locals by reference, so it has to run before the test returns; the
    // wait and the frame below see to that.
    TextureCache::shared().addImageAsync("quadrants.png", [&](TextureRef t) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        called = true;
        got = t;
    });
    TextureCache::shared().waitForLoader();
    // Waiting for the loader finishes the background work but delivers nothing. The callback runs
    // in the director's next frame, on the thread that steps it.
    EXPECT_FALSE(called);
    frames(1);
    EXPECT_TRUE(called);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->pixelsWide(), 4);
    // A director made afresh pumps too.
    Director::resetShared();
    // Asking for the shared director right after the reset creates the new one before the next
    // load is queued.
    Director::shared();
    called = false;
    TextureCache::shared().addImageAsync("missing.png", [&](TextureRef t) {
        called = true;
        got = t;
    });
    TextureCache::shared().waitForLoader();
    frames(1);
    EXPECT_TRUE(called);
    // The first load left a texture in this variable, so null here shows that the callback ran and
    // passed null for the missing file.
    EXPECT_EQ(got, nullptr);
}

TEST_F(GfxNodes, PurgeDropsWhatNoNodeHolds)
{
    auto held = Sprite::create("quadrants.png");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto label = LabelBMFont::create("AB", "testfont.fnt");
    ASSERT_TRUE(held && label);
    // The result is not kept, so no node holds this texture and the purge may drop it.
    TextureCache::shared().addImage("checker.png");
    EXPECT_EQ(TextureCache::shared().count(), 5u);   // quadrants, sheet, two font pages, checker
    director().purgeCachedData();
    EXPECT_EQ(SpriteFrameCache::shared().count(), 0u);
    // The sprite's texture and the label's pages stay; the sheet and checker go.
    EXPECT_EQ(TextureCache::shared().count(), 3u);
    // The entry must still be the very texture the sprite draws with, not a second copy under the
    // same key.
    EXPECT_EQ(TextureCache::shared().textureForKey("quadrants.png"), held->getTexture());
}
