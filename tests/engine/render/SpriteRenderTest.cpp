// Sprites, blending, sampling, 3D placement and clipping, drawn offscreen and
// checked pixel by pixel against the camera maths of RenderFixture.h.
#include "SceneRenderFixture.h"

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/QuadSprite.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace engine;
using namespace rendertest;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

bool sameRgb(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

} // namespace

class SpriteRender : public SceneRender {};

TEST_F(SpriteRender, DepthZeroSpriteIsPixelExact)
{
    // quadrants.png is 4x4: top-left red, top-right green, bottom-left blue, bottom-right white.
    for (TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Linear}) {
        auto sprite = Sprite::create("quadrants.png");
        ASSERT_TRUE(sprite);
        sprite->getTexture()->setFilter(filter);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(101, 47);
        sprite->setScale(filter == TextureFilter::Nearest ? 4 : 1);
        scene().removeAllChildren();
        scene().addChild(sprite);
        const Image img = render();
        const int side = filter == TextureFilter::Nearest ? 16 : 4, half = side / 2;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int lx = x - 101, ly = y - 47;
                Color4B want = kBlack;
                if (lx >= 0 && lx < side && ly >= 0 && ly < side)
                    want = ly >= half ? (lx < half ? kRed : kGreen) : (lx < half ? kBlue : kWhite);
                ASSERT_TRUE(sameRgb(pixelFromBottom(img, x, y), want)) << x << "," << y << " filter " << int(filter);
            }
    }
}

TEST_F(SpriteRender, ColourAndOpacityTintThroughPremultipliedVertexColours)
{
    auto sprite = Sprite::createWithTexture(solid(kWhite));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);
    sprite->setColor(Color3B{255, 0, 200});
    sprite->setOpacity(128);
    scene().addChild(sprite);
    const Color4B got = pixelFromBottom(render(), 11, 11);
    // White x (255, 0, 200) at opacity 128 over black.
    EXPECT_NEAR(got.r, 128, 1);
    EXPECT_EQ(got.g, 0);
    EXPECT_NEAR(got.b, 200 * 128 / 255, 1);
}

TEST_F(SpriteRender, AdditiveAndPremultipliedBlendingGiveTheirSums)
{
    // A green opaque square under a half-transparent red one (alpha 128).
    for (bool additive : {false, true}) {
        scene().removeAllChildren();
        auto base = Sprite::createWithTexture(solid(kGreen));
        base->setAnchorPoint(Vec2(0, 0));
        base->setPosition(20, 20);
        auto top = Sprite::create("halfred.png");
        ASSERT_TRUE(top);
        top->setAnchorPoint(Vec2(0, 0));
        top->setPosition(22, 20);
        if (additive) top->setBlendFunc(kBlendAdditive);
        scene().addChild(base);
        scene().addChild(top);
        const Image img = render();
        // Premultiplied red is 255 x 128 / 255 = 128.
        const Color4B overlap = pixelFromBottom(img, 23, 21);
        EXPECT_EQ(overlap.r, 128);
        EXPECT_EQ(overlap.g, additive ? 255 : 255 - 128) << "additive " << additive;
        EXPECT_EQ(overlap.b, 0);
        // Red over black alone: the same either way.
        EXPECT_EQ(pixelFromBottom(img, 25, 21).r, 128);
        EXPECT_EQ(pixelFromBottom(img, 25, 21).g, 0);
    }
}

TEST_F(SpriteRender, NearestSamplingKeepsBlocksLinearBlendsThem)
{
    // checker.png: 2x2, white at (0,0) and (1,1), black elsewhere; scaled 8x.
    auto sprite = Sprite::create("checker.png");
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(40, 40);
    sprite->setScale(8);
    scene().addChild(sprite);
    sprite->getTexture()->setAliasTexParameters();
    Image img = render();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Top-left texel is white: rows counted from the bottom are y >= 8.
            const bool white = (x < 8) == (y >= 8);
            ASSERT_EQ(pixelFromBottom(img, 40 + x, 40 + y).r, white ? 255 : 0) << x << "," << y;
        }
    sprite->getTexture()->setAntiAliasTexParameters();
    img = render();
    // Next to a block edge linear sampling mixes the two texels.
    const int mixed = pixelFromBottom(img, 40 + 7, 40 + 12).r;
    EXPECT_GT(mixed, 0);
    EXPECT_LT(mixed, 255);
    // At the sprite's edge the sampler clamps to the edge texel: pure white.
    EXPECT_EQ(pixelFromBottom(img, 40, 40 + 12).r, 255);
}

TEST_F(SpriteRender, SpriteAtDepthLandsWhereThePerspectiveSays)
{
    // A white 40x40 square centred on the window axis, pushed back 300 and
    // then one moved off centre and turned 50 degrees about its vertical axis.
    struct Case {
        Vec2 position;
        float vertexZ;
        float turnY;   // degrees
    };
    const Case cases[] = {{Vec2(128, 96), -300, 0}, {Vec2(110, 100), 80, 0}, {Vec2(150, 80), -100, 50}};
    for (const auto& c : cases) {
        scene().removeAllChildren();
        auto sprite = Sprite::createWithTexture(solid(kWhite));
        sprite->setScale(10);   // 4 x 10 = 40 points
        sprite->setPosition(c.position);
        sprite->setVertexZ(c.vertexZ);
        if (c.turnY != 0) {
            // Turn about the sprite's own centre: move there, turn, move back.
            const float cx = c.position.x, cy = c.position.y, cz = c.vertexZ;
            sprite->setAdditionalTransform(Mat4::translation(cx, cy, cz) *
                                           Mat4::rotation(degreesToRadians(c.turnY), 0, 1, 0) *
                                           Mat4::translation(-cx, -cy, -cz));
        }
        scene().addChild(sprite);
        const Image img = render();
        // The four corners in world space, through the camera in double precision.
        const double th = c.turnY * M_PI / 180;
        auto corner = [&](double dx, double dy) {
            const double x = c.position.x + dx * std::cos(th), z = c.vertexZ - dx * std::sin(th);
            return project(x, c.position.y + dy, z, kWidth, kHeight);
        };
        const WindowPoint p[4] = {corner(-20, -20), corner(20, -20), corner(20, 20), corner(-20, 20)};
        // Inside test for the convex projected quad (counter-clockwise order).
        auto inside = [&](double x, double y, double margin) {
            for (int i = 0; i < 4; ++i) {
                const WindowPoint a = p[i], b = p[(i + 1) % 4];
                const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                if (cross / len < margin) return false;
            }
            return true;
        };
        int litInside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;   // pixel centre
                const bool lit = pixelFromBottom(img, x, y).r > 128;
                if (inside(cx, cy, 1.0)) {
                    ASSERT_TRUE(lit) << x << "," << y << " case z=" << c.vertexZ;
                    ++litInside;
                } else if (!inside(cx, cy, -1.0)) {
                    ASSERT_FALSE(lit) << x << "," << y << " case z=" << c.vertexZ;
                }
            }
        EXPECT_GT(litInside, 100);
    }
}

TEST_F(SpriteRender, FarPlaneDecidesWhetherDistantGeometryIsDrawn)
{
    // A big square 3000 units from the eye: beyond 2500, within 5000.
    const double zEye = eyeDistance(kHeight);
    auto sprite = Sprite::createWithTexture(solid(kWhite));
    sprite->setScale(200);
    sprite->setPosition(kWidth / 2, kHeight / 2);
    sprite->setVertexZ(float(zEye - 3000));
    scene().addChild(sprite);
    director().setFarPlane(2500);
    EXPECT_EQ(pixelFromBottom(render(), kWidth / 2, kHeight / 2).r, 0);
    director().setFarPlane(5000);
    EXPECT_EQ(pixelFromBottom(render(), kWidth / 2, kHeight / 2).r, 255);
}

TEST_F(SpriteRender, ClippingNodeScissorsChildrenToItsRegion)
{
    auto clip = ClippingNode::create(Rect(10, 5, 20, 30));
    clip->setPosition(50, 60);
    auto big = Sprite::createWithTexture(solid(kWhite));
    big->setScale(40);   // 160 points, far past the region
    big->setAnchorPoint(Vec2(0, 0));
    clip->addChild(big);
    scene().addChild(clip);
    const Image img = render();
    EXPECT_EQ(mismatches(img, [](int x, int y) { return x >= 60 && x < 80 && y >= 65 && y < 95; }), 0);
    // The dump names the same window region, so a reader knows what is cut away.
    EXPECT_EQ(SceneDump::node(*clip)["state"]["clip"], nlohmann::json({60.0, 65.0, 20.0, 30.0}));
}

TEST_F(SpriteRender, QuadSpriteShowsItsFreeCorners)
{
    // The square shows quadrants.png turned a quarter: its top-left corner
    // takes the picture's bottom-left (blue) and so on round.
    auto texture = TextureCache::shared().addImage("quadrants.png");
    ASSERT_TRUE(texture);
    texture->setAliasTexParameters();
    const QuadSprite::Corners corners{Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
    auto quad = QuadSprite::create(texture, 16, corners);
    ASSERT_TRUE(quad);
    quad->setAnchorPoint(Vec2(0, 0));
    quad->setPosition(30, 30);
    quad->setTextureRect(Rect(0, 0, 2, 2));   // ignored for the coordinates
    EXPECT_EQ(quad->getContentSize(), Size(2, 2));
    quad->setTextureRect(Rect(0, 0, 16, 16));
    scene().addChild(quad);
    const Image img = render();
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 33, 42), kBlue));    // top-left
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 42, 42), kRed));     // top-right
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 42, 33), kGreen));   // bottom-right
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 33, 33), kWhite));   // bottom-left
}

TEST_F(SpriteRender, FlipsMirrorThePicture)
{
    auto sprite = Sprite::create("quadrants.png");
    ASSERT_TRUE(sprite);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(30, 30);
    sprite->setScale(4);
    sprite->setFlipX(true);
    sprite->setFlipY(true);
    scene().addChild(sprite);
    const Image img = render();
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 33, 42), kWhite));   // top-left now shows bottom-right
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 42, 33), kRed));
}

TEST_F(SpriteRender, SheetFramesTurnedAndTrimmedShowAsDrawn)
{
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(turned);
    turned->getTexture()->setAliasTexParameters();
    EXPECT_EQ(turned->getContentSize(), Size(8, 4));
    turned->setAnchorPoint(Vec2(0, 0));
    turned->setPosition(10, 10);
    turned->setScale(2);
    auto trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->getContentSize(), Size(10, 8));
    trimmed->setAnchorPoint(Vec2(0, 0));
    trimmed->setPosition(100, 100);
    scene().addChild(turned);
    scene().addChild(trimmed);
    const Image img = render();
    // Shown 16x8: left half green, right half blue.
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 26; ++x)
            ASSERT_TRUE(sameRgb(pixelFromBottom(img, x, y), x < 18 ? kGreen : kBlue)) << x << "," << y;
    // The 4x4 trimmed square sits at sourceColorRect (5, 3) measured from the
    // top of its 10x8 picture: columns 5..8, rows from the bottom 1..4.
    EXPECT_EQ(mismatches(img, [](int x, int y) {
                  return x >= 105 && x < 109 && y >= 101 && y < 105;
              }, 250),
              0);
}

TEST_F(SpriteRender, ScreenshotIsAnOpaquePngOfTheFrame)
{
    ScratchDir dir;
    auto sprite = Sprite::create("halfred.png");
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint(Vec2(0, 0));
    scene().addChild(sprite);
    render();
    ASSERT_TRUE(view().writeScreenshot(dir.file("shot.png")));
    auto shot = Image::load(dir.file("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), kWidth);
    EXPECT_EQ(pixelFromBottom(*shot, 1, 1), (Color4B{128, 0, 0, 255}));
    EXPECT_TRUE(shot->opaque());
}

TEST_F(SpriteRender, ChangedMutablePixelsShowAfterApply)
{
    auto texture = TextureCache::shared().addMutableImage("quadrants.png");
    ASSERT_TRUE(texture && texture->isMutable());
    texture->setAliasTexParameters();
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);
    scene().addChild(sprite);
    EXPECT_TRUE(sameRgb(pixelFromBottom(render(), 10, 13), kRed));   // top-left texel
    texture->setPixelAt(0, 0, Color4B{0, 0, 0, 255});
    texture->apply();
    const Image img = render();
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 10, 13), kBlack));
    EXPECT_TRUE(sameRgb(pixelFromBottom(img, 11, 13), kRed));
}

TEST_F(SpriteRender, RetinaScreenDrawsHdPicturesOnePixelPerTexel)
{
    // The same view as a retina screen of half the points.
    constexpr float kScale = 2;
    FileUtils::shared().setContentScale(kScale);
    view().renderer().setContentScale(kScale);
    director().setContentScaleFactor(kScale);
    director().setWinSize(Size(kWidth / kScale, kHeight / kScale));
    // checker.png is found as checker-hd.png: 4x4 pixels, 2x2 points.
    auto sprite = Sprite::create("checker.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);   // pixel 20
    auto clip = ClippingNode::create(Rect(0, 0, 1, 2));   // the left point column only
    clip->setPosition(30, 10);
    auto clipped = Sprite::create("checker.png");
    clipped->setAnchorPoint(Vec2(0, 0));
    clip->addChild(clipped);
    scene().addChild(sprite);
    scene().addChild(clip);
    const Image img = render();
    // checker-hd.png: white where x + y (y down) is even.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool white = (x + (3 - y)) % 2 == 0;
            ASSERT_EQ(pixelFromBottom(img, 20 + x, 20 + y).r, white ? 255 : 0) << x << "," << y;
            ASSERT_EQ(pixelFromBottom(img, 60 + x, 20 + y).r, white && x < 2 ? 255 : 0) << x << "," << y;
        }
}
