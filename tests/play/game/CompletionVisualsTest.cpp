// The finished picture, the white flash, the pencil-and-ruler animation, the
// colour tween, and the pieces' fades, run by real director frames.
#include "PlayTestWorld.h"

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "play/game/ChangeColorTo.h"
#include "play/puzzle/CustomSprite.h"
#include "play/puzzle/CustomNode.h"
#include "play/game/FinalImage.h"
#include "play/game/LevelCompleteAnimation.h"
#include "play/puzzle/Plandrel.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlaySounds.h"
#include "play/game/WhiteSplash.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace playtest;
using engine::Color3B;
using play::ChangeColorTo;

namespace {

// Gives each test a fresh world and records every sound with the frame it was played on, so tests
// can check timing as well as names.
class Visuals : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<PlayTestWorld>();
        // The callback keeps a pointer to this fixture and reads its world, so tear-down has to
        // remove it before either is gone.
        play::PlaySounds::setPlayer([this](const std::string& n, float v, float, float) {
            sounds.push_back({n, v, world->frameCount()});
        });
    }
    void TearDown() override
    {
        play::PlaySounds::setPlayer({});
        // The device is shared state that some tests change; the default is put back for the next
        // one.
        play::PlayDevice::setCurrent(play::PlayDevice{});
    }
    // Frames of 1/60 s for a time in seconds.
    void seconds(float s) { world->frames(static_cast<int>(s * 60 + 0.5f)); }

    struct Sound {
        std::string name;
        float volume;
        // The world's frame count when the sound was asked for; differences divided by 60 give
        // seconds.
        unsigned long frame;
    };
    std::unique_ptr<PlayTestWorld> world;
    std::vector<Sound> sounds;
};

void expectNear(engine::Vec2 got, engine::Vec2 want, float eps = 0.01f)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

} // namespace

TEST(ColourTween, StepsChannelsInWholeNumbers)
{
    struct Case {
        Color3B from, to;
        float t;
        Color3B expect;
    };
    // The expected values fit a change that is rounded half away from zero and then added to the
    // start. Going up, 0 + 127.5 gives 128; going down, 255 − 127.5 gives 127, and 200 − 37.5
    // gives 162. The cases at 0 and 1 pin both ends exactly.
    for (Case c : {Case{{0, 0, 0}, {255, 128, 0}, 0.5f, {128, 64, 0}}, Case{{0, 0, 0}, {255, 128, 0}, 0, {0, 0, 0}},
                   Case{{0, 0, 0}, {255, 128, 0}, 1, {255, 128, 0}}, Case{{255, 10, 90}, {0, 20, 90}, 0.5f, {127, 15, 90}},
                   Case{{200, 200, 200}, {100, 50, 0}, 0.25f, {175, 162, 150}}}) {
        auto tween = ChangeColorTo::actionWithDuration(1, c.from, c.to);
        engine::Node target;
        tween->startWithTarget(&target);
        // The argument is the finished fraction of the tween, not seconds, so the duration of 1
        // plays no part here.
        tween->update(c.t);
        EXPECT_EQ(tween->currentColor(), c.expect) << c.t;
        EXPECT_EQ(target.getColor(), c.expect);
    }
}

TEST(ColourTween, ReverseGoesBackOverTheSameTime)
{
    auto tween = ChangeColorTo::actionWithDuration(0.6f, {1, 2, 3}, {200, 100, 50});
    // The reverse comes back as a base type; the cast also proves that it is still a colour tween.
    auto back = std::dynamic_pointer_cast<ChangeColorTo>(tween->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.6f);
    EXPECT_EQ(back->colorFrom(), (Color3B{200, 100, 50}));
    EXPECT_EQ(back->colorTo(), (Color3B{1, 2, 3}));
}

TEST_F(Visuals, ColourTweenStartsFromTheGivenColourNotTheTargets)
{
    auto sprite = engine::Sprite::create();
    sprite->setColor({9, 9, 9});
    world->scene().addChild(sprite);
    sprite->runAction(ChangeColorTo::actionWithDuration(0.6f, {0, 0, 0}, {255, 128, 0}));
    world->frames(1);
    // A 36-frame tween adds about 7 to red and 3.6 to green each frame. Starting from black, green
    // stays under 9 after one frame; starting from the sprite's own 9 it would already be above.
    EXPECT_LT(sprite->getColor().r, 9 + 10);
    EXPECT_LT(sprite->getColor().g, 9);
    // Together with the frame above this makes 37 frames, one more than the tween's 36, so the end
    // colour is exact.
    seconds(0.6f);
    EXPECT_EQ(sprite->getColor(), (Color3B{255, 128, 0}));
}

TEST(CompletionTools, PicturesByPack)
{
    struct Case {
        int pack;
        const char* pencil;
        const char* ruler;
    };
    // The last three cases lie outside the themed packs tested above and share one fallback pair,
    // including zero and a negative number.
    for (Case c : {Case{1, "pencil_normal.png", "ruler_sample.png"}, Case{2, "pencil_normal.png", "ruler_sample.png"},
                   Case{3, "pencil_blue.png", "ruler_normal.png"}, Case{4, "pencil_medieval.png", "ruler_medieval.png"},
                   Case{7, "pencil_green.png", "ruler_normal.png"}, Case{8, "pencil_normal.png", "ruler_transport.png"},
                   Case{12, "pencil_halloween.png", "ruler_halloween.png"}, Case{13, "pencil_big.png", "ruler_sample.png"},
                   Case{0, "pencil_big.png", "ruler_sample.png"}, Case{-4, "pencil_big.png", "ruler_sample.png"}}) {
        EXPECT_EQ(play::AnimationPencil::pictureForLevelPack(c.pack), c.pencil) << c.pack;
        EXPECT_EQ(play::AnimationRuler::pictureForLevelPack(c.pack), c.ruler) << c.pack;
    }
}

// Follows the whole animation on a tablet. Key times are multiplied by 0.6, and the checks sit
// between key times so that a frame of rounding cannot move them across one.
TEST_F(Visuals, RulerAndPencilRunTheirKeysOnATablet)
{
    auto anim = play::LevelCompleteAnimation::animationForLevelPack(2);
    world->scene().addChild(anim);
    EXPECT_FALSE(anim->isVisible());
    // The world has already run a frame, so sound times are counted from here.
    unsigned long start = world->frameCount();
    anim->play();
    EXPECT_TRUE(anim->isVisible());
    auto ruler = anim->ruler();
    auto pencil = anim->pencil();
    ASSERT_TRUE(ruler && pencil);
    // Start keys: (6 + X, Y).
    expectNear(ruler->getPosition(), {834, -102});
    EXPECT_FLOAT_EQ(ruler->getRotation(), -12.2f);
    expectNear(pencil->getPosition(), {770.25f, 1132.1f});
    EXPECT_EQ(pencil->getOpacity(), 0);
    // The drawn pencil is a child set off from the node that moves, so the offset turns with the
    // pencil. Phones use half of it.
    EXPECT_FLOAT_EQ(pencil->getChildren().front()->getPositionX(), 120);

    // After 1 × 0.6 s of waiting and the 0.15 × 0.6 s sweep, the ruler holds
    // its first key until 0.6 × 1.525 = 0.915 s.
    seconds(0.7f);
    // 0.7 s is just past the end of the sweep at 0.69 s. The x value is the tablet offset of 6
    // plus a key of 700.
    expectNear(ruler->getPosition(), {706, 356});
    EXPECT_NEAR(ruler->getRotation(), -50.4f, 0.01f);
    // The pencil has faded in by 0.6 × (1.075 + 0.125) = 0.72 s and sweeps opaque until 0.87 s.
    seconds(0.1f);
    // 0.8 s in all, which lies between the end of the fade at 0.72 s and 0.87 s.
    EXPECT_EQ(pencil->getOpacity(), 255);
    // The ruler ends at 2.8 × 0.6 = 1.68 s, the pencil at 2.595 × 0.6 = 1.557 s.
    seconds(0.9f);
    // 1.7 s in all, past the last key of both tools.
    expectNear(ruler->getPosition(), {6 - 492.15f, 719.95f});
    // Compares angles up to whole turns, so −192.6 would count as 167.4; the ruler may reach its
    // end either way round.
    EXPECT_NEAR(std::remainder(ruler->getRotation() - 167.4f, 360.0f), 0, 0.01f);
    expectNear(pencil->getPosition(), {6 + 1308.4f, 971.9f});
    EXPECT_EQ(pencil->getOpacity(), 0);

    // Stops here if the count is wrong, because the lines below index the list.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].name, "swoosh_short.mp3");
    EXPECT_EQ(sounds[1].name, "swoosh_short5.mp3");
    EXPECT_EQ(sounds[2].name, "swoosh_short.mp3");
    for (const auto& s : sounds) EXPECT_FLOAT_EQ(s.volume, 0.6f);
    // First at 0.6 s, second 0.6 × (0.15 + 0.375) = 0.315 s later.
    EXPECT_NEAR(static_cast<double>(sounds[0].frame - start), 36, 1.5);
    // 18.9 frames are expected. The slack of 1.5 allows 18 to 20, since a sound can only start on
    // a whole frame.
    EXPECT_NEAR(static_cast<double>(sounds[1].frame - sounds[0].frame), 0.315 * 60, 1.5);

    // Playing again starts over from the start keys.
    anim->play();
    // The ruler had ended far away at x = −486.15, so this shows that replay sets the start pose
    // itself and does not carry on from the last one.
    expectNear(ruler->getPosition(), {834, -102});
    EXPECT_EQ(pencil->getOpacity(), 0);
}

TEST_F(Visuals, PhonesPlayAtHalfScaleWithTheirOffsets)
{
    play::PlayDevice::setCurrent(play::PlayDevice{false, false, false});
    auto anim = play::LevelCompleteAnimation::animationForLevelPack(8);
    world->scene().addChild(anim);
    anim->play();
    // The tablet's start key of (828, −102) is halved to (414, −51), then the phone's own offset
    // of (−12, −30) is added, giving (402, −81).
    expectNear(anim->ruler()->getPosition(), {-12 + 414, -30 - 51});
    EXPECT_FLOAT_EQ(anim->pencil()->getChildren().front()->getPositionX(), 60);
    play::PlayDevice::setCurrent(play::PlayDevice{false, true, true});
    // The same animation is played again after the device changed, so the offset has to be looked
    // up at play time. Only x differs: 32 instead of −12.
    anim->play();
    expectNear(anim->ruler()->getPosition(), {32 + 414, -30 - 51});
}

// Checks the flash at three moments: fully white after 0.1 s, still fading at 0.6 s, and gone by
// 1.15 s.
TEST_F(Visuals, WhiteSplashCoversTheWindowAndBlinks)
{
    auto splash = play::WhiteSplash::splash({1024, 768});
    world->scene().addChild(splash);
    EXPECT_EQ(splash->getOpacity(), 0);
    EXPECT_EQ(splash->getPosition(), (engine::Vec2{512, 384}));
    // The box is checked as well as the centre, because the splash may be a small picture scaled
    // up to the window.
    engine::Rect box = splash->boundingBox();
    EXPECT_NEAR(box.size.width, 1024, 0.01f);
    EXPECT_NEAR(box.size.height, 768, 0.01f);
    splash->blink();
    seconds(0.1f);
    EXPECT_EQ(splash->getOpacity(), 255);
    seconds(0.5f);
    EXPECT_GT(splash->getOpacity(), 0);
    seconds(0.55f);
    EXPECT_EQ(splash->getOpacity(), 0);
}

TEST_F(Visuals, FinalImageFadesInAfterItsDelay)
{
    auto image = play::FinalImage::imageWithFile(kTestLevel, {1024, 768});
    world->scene().addChild(image);
    EXPECT_EQ(image->getOpacity(), 0);
    EXPECT_EQ(image->getPosition(), (engine::Vec2{512, 384}));
    // The raised z is part of the contract: the picture is placed 20 in front of the plane at
    // zero.
    EXPECT_FLOAT_EQ(image->getVertexZ(), 20);
    EXPECT_FLOAT_EQ(image->getScale(), 1);
    // This is the pixel size of the drawn fixture picture, so scale 1 means one point per pixel.
    EXPECT_EQ(image->getContentSize(), (engine::Size{600, 450}));
    image->show();
    // 0.68 s comes to 41 frames, all of them within the delay.
    seconds(0.68f);
    EXPECT_EQ(image->getOpacity(), 0);
    // 63 more frames, about 1.73 s in all, must cover the rest of the delay and the whole fade.
    seconds(1.05f);
    EXPECT_EQ(image->getOpacity(), 255);
}

TEST_F(Visuals, FinalImageScaleByDevice)
{
    struct Case {
        play::PlayDevice device;
        float scale;
    };
    // The two phone cases differ only in the second flag, which doubles the scale from 0.45 to
    // 0.9; the tablet shows the picture at full size.
    for (Case c : {Case{{true, false, false}, 1}, Case{{false, false, false}, 0.45f}, Case{{false, true, false}, 0.9f}}) {
        play::PlayDevice::setCurrent(c.device);
        EXPECT_FLOAT_EQ(play::FinalImage::imageWithFile(kTestLevel, {1024, 768})->getScale(), c.scale);
    }
}

TEST_F(Visuals, PieceFadesAndColours)
{
    auto texture = engine::TextureCache::shared().addImage(std::string(kTestLevel) + "-final.png");
    auto piece = play::PlandrelPiece::pieceWithTexture(texture, {}, 100);
    // Without a loaded picture the fades below would have nothing real to act on.
    EXPECT_TRUE(piece->isLoaded());
    world->scene().addChild(piece);
    auto sprite = piece->sprite();
    piece->dimmOut();
    seconds(0.5f);
    // Dimming stops at about half opacity, so the piece stays visible.
    EXPECT_EQ(sprite->getOpacity(), 127);
    piece->dimmIn();
    seconds(0.5f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    piece->setColorTo({10, 20, 30});
    // No frame has run since the call, so this setter has to work at once, unlike the animated one
    // below.
    EXPECT_EQ(sprite->getColor(), (Color3B{10, 20, 30}));
    piece->setColorWithAnimationTo({250, 0, 30});
    seconds(0.6f);
    EXPECT_EQ(sprite->getColor(), (Color3B{250, 0, 30}));
    piece->hide();
    seconds(1.0f);
    // Hiding leaves an opacity of 10, not 0; code that waits for a hidden piece must not wait for
    // zero.
    EXPECT_EQ(sprite->getOpacity(), 10);
}

// The group waits a second after being finalised and then fades. During the wait it must also stay
// still, whatever speed it is given.
TEST_F(Visuals, FinalisedGroupFadesOutAfterOneSecond)
{
    auto texture = engine::TextureCache::shared().addImage(std::string(kTestLevel) + "-final.png");
    auto group = play::Plandrel::plandrelIsTutorial(false, 0, nullptr);
    group->addPiece(play::PlandrelPiece::pieceWithTexture(texture, {}, 100), 1);
    world->scene().addChild(group);
    // Lets the group run in the scene before it is finalised.
    world->frames(2);
    group->finalizeAutomaticaly();
    engine::Mat4 m = group->currentCalculatedMatrix();
    // Given after finalising, this speed must have no effect: the matrix is compared with the one
    // taken just before.
    group->setRotationSpeedX(3, 4);
    // 59 frames, one short of the full second.
    seconds(0.98f);
    EXPECT_EQ(group->getOpacity(), 255);
    EXPECT_EQ(group->currentCalculatedMatrix(), m);
    seconds(1.1f);
    EXPECT_EQ(group->getOpacity(), 0);
    auto piece = std::dynamic_pointer_cast<play::PlandrelPiece>(group->getChildren().front());
    // The group reaches 0 while the sprite inside stops at 10, the same floor that hiding a single
    // piece leaves.
    EXPECT_EQ(piece->sprite()->getOpacity(), 10);
}

// Each expected point is the rotated offset added to the node's position, so the translation
// itself is never rotated.
TEST(CustomNodeTransform, TurnsAfterTheTranslation)
{
    play::CustomNode n;
    n.set3DPosition(100, 50, -20);
    n.set3DRotation(0, 90, 0);   // drawn as -90 about Y: +x goes to +z
    // The point (10, 0, 0) turns to (0, 0, 10); adding the z position of −20 gives −10.
    engine::Vec3 p = n.nodeToParentTransform().transformPoint(engine::Vec3{10, 0, 0});
    EXPECT_NEAR(p.x, 100, 1e-4f);
    EXPECT_NEAR(p.y, 50, 1e-4f);
    EXPECT_NEAR(p.z, -10, 1e-4f);
    n.set3DRotation(90, 0, 0);   // -90 about X: +y goes to -z
    p = n.nodeToParentTransform().transformPoint(engine::Vec3{0, 10, 0});
    EXPECT_NEAR(p.x, 100, 1e-4f);
    EXPECT_NEAR(p.y, 50, 1e-4f);
    EXPECT_NEAR(p.z, -30, 1e-4f);
    // Y is applied outermost: with x = 90 and y = 90, +y goes to -z, then to +x.
    n.set3DRotation(90, 90, 0);
    // The point (0, 10, 0) goes to (0, 0, −10) about X and then to (10, 0, 0) about Y. In the
    // opposite order Y would leave it alone and it would end at z = −30.
    p = n.nodeToParentTransform().transformPoint(engine::Vec3{0, 10, 0});
    EXPECT_NEAR(p.x, 100 + 10, 1e-4f);
    EXPECT_NEAR(p.z, -20, 1e-4f);
    // Z was 0 before the call, so adding 30 gives exactly 30.
    n.addZRotation(30);
    EXPECT_FLOAT_EQ(n.get3DRotation().z, 30);
}

TEST_F(Visuals, PieceCornersAreUsedVerbatimSoSwappedCornersMirror)
{
    auto texture = engine::TextureCache::shared().addImage(std::string(kTestLevel) + "-final.png");
    play::PDTextureArea area{{0.1f, 0.2f}, {0.4f, 0.2f}, {0.4f, 0.6f}, {0.1f, 0.6f}};
    // The corners are given in the order top left, top right, bottom right, bottom left. Swapping
    // left and right within each row gives a mirror image without a flip flag.
    play::PDTextureArea mirrored{area.topRight, area.topLeft, area.bottomLeft, area.bottomRight};
    auto plain = play::CustomSprite::spriteWithTexture(texture, 120, area);
    auto flipped = play::CustomSprite::spriteWithTexture(texture, 120, mirrored);
    // The size comes from the 120 passed in, not from the picture or the area.
    EXPECT_EQ(plain->getContentSize(), (engine::Size{120, 120}));
    const engine::Quad& q = plain->quad();
    EXPECT_EQ(q.tl.texCoord, (engine::Vec2{0.1f, 0.2f}));
    EXPECT_EQ(q.tr.texCoord, (engine::Vec2{0.4f, 0.2f}));
    EXPECT_EQ(q.br.texCoord, (engine::Vec2{0.4f, 0.6f}));
    EXPECT_EQ(q.bl.texCoord, (engine::Vec2{0.1f, 0.6f}));
    // The left edge of the mirrored piece shows the right edge of the area.
    EXPECT_EQ(flipped->quad().tl.texCoord, q.tr.texCoord);
    EXPECT_EQ(flipped->quad().bl.texCoord, q.br.texCoord);
    // Whatever rectangle the engine passes, the corners stay.
    flipped->setTextureRect({0, 0, 10, 10});
    // The new rectangle would give other coordinates on an ordinary sprite. Keeping x = 0.4 at the
    // top left shows that it is ignored for the corners.
    EXPECT_EQ(flipped->quad().tl.texCoord, q.tr.texCoord);
    // With no picture the piece keeps its size and draws nothing.
    auto blank = play::CustomSprite::spriteWithTexture(nullptr, 80, area);
    EXPECT_EQ(blank->getContentSize(), (engine::Size{80, 80}));
}
