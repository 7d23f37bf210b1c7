// Render textures: drawing into them, reading them back, showing them.
#include "SceneRenderFixture.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

#include <thread>

using namespace engine;
using namespace rendertest;

// Checks render textures both from the side that draws and the side that reads. A test creates
// one, fills it through beginWithClear and end, with visitNode between them for nodes, or through
// clear alone, then reads pixels back from it or from the view. Pixel rows count down from the top
// while node positions count up from the bottom, so checks stated in node coordinates go through
// pixelFromBottom. The base fixture also fails a test that leaves a GL error behind.
class RenderTextureRender : public SceneRender {};

TEST_F(RenderTextureRender, NodesDrawnInLandAtTheirPointsAndReadBackTopRowFirst)
{
    auto rt = RenderTexture::create(32, 16);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->pixelSize(), Size(32, 16));
    auto stamp = Sprite::createWithTexture(solid(Color4B{255, 0, 0, 255}));
    stamp->setAnchorPoint(Vec2(0, 0));
    stamp->setPosition(2, 3);   // 4x4 at x 2..5, y 3..6 from the bottom
    rt->beginWithClear(Color4F{0, 0, 1, 1});
    rt->visitNode(*stamp);
    rt->end();
    const Image img = rt->readPixels();
    ASSERT_EQ(img.width(), 32);
    ASSERT_EQ(img.height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool red = x >= 2 && x < 6 && y >= 3 && y < 7;
            const Color4B want = red ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
            ASSERT_EQ(pixelFromBottom(img, x, y), want) << x << "," << y;
        }
    rt->clear(Color4F{0, 0, 0, 0});
    // Row 12 of 16 from the top is y 3 from the bottom, a pixel the red stamp covered, so this
    // shows that clear wipes earlier drawing.
    EXPECT_EQ(rt->readPixels().pixelAt(3, 12), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureRender, ItsSpriteShowsTheContentUpright)
{
    auto rt = RenderTexture::create(16, 16);
    ASSERT_TRUE(rt);
    // A white stamp in the top-left quarter of the texture.
    auto stamp = Sprite::createWithTexture(solid(Color4B{255, 255, 255, 255}, 8, 8));
    stamp->setAnchorPoint(Vec2(0, 0));
    stamp->setPosition(0, 8);
    rt->beginWithClear(Color4F{0, 0, 0, 1});
    rt->visitNode(*stamp);
    rt->end();
    rt->setAnchorPoint(Vec2(0, 0));
    rt->setPosition(50, 50);
    scene().addChild(rt);
    const Image img = render();
    // The 8x8 stamp at (0, 8) in a texture placed at (50, 50) lands on x 50..57, y 58..65. Shown
    // upside down it would light y 50..57 instead.
    EXPECT_EQ(mismatches(img, [](int x, int y) { return x >= 50 && x < 58 && y >= 58 && y < 66; }), 0);
}

TEST_F(RenderTextureRender, DrawingIntoItMidFrameLeavesTheFrameAlone)
{
    auto rt = RenderTexture::create(8, 8);
    auto shown = Sprite::createWithTexture(solid(Color4B{0, 255, 0, 255}));
    shown->setAnchorPoint(Vec2(0, 0));
    shown->setPosition(10, 10);
    scene().addChild(shown);
    GLRenderer& r = view().renderer();
    director().drawScene(r);
    // Between frames, as a touch handler would: the frame's picture stays.
    rt->beginWithClear(Color4F{1, 0, 0, 1});
    rt->end();
    const Image img = view().readPixels();
    EXPECT_EQ(pixelFromBottom(img, 11, 11), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelFromBottom(img, 100, 100).g, 0);
    EXPECT_EQ(rt->readPixels().pixelAt(1, 1), (Color4B{255, 0, 0, 255}));
}

TEST_F(RenderTextureRender, WorkerWithASharedContextReadsItBack)
{
    auto rt = RenderTexture::create(8, 4);
    rt->clear(Color4F{0, 1, 0, 1});
    auto shared = view().context().createShared();
    ASSERT_TRUE(shared) << shared.error();
    Image seen;
    bool current = false;
    // A GL context is current per thread, so the worker needs its own before it can read. It
    // writes current and seen by reference with no lock; join must come before the main thread
    // looks at them.
    std::thread worker([&] {
        current = (*shared)->makeCurrent();
        if (current) seen = rt->readPixels();
        (*shared)->releaseCurrent();
    });
    worker.join();
    ASSERT_TRUE(current);
    ASSERT_EQ(seen.width(), 8);
    EXPECT_EQ(seen.pixelAt(7, 3), (Color4B{0, 255, 0, 255}));
}
