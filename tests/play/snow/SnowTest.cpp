// The Christmas snow on a headless stage: which backgrounds get it, when the
// emitters bear flakes, how a flake sways, fades and melts, and that melted
// flakes leave the scene so a long game keeps a bounded number of nodes.
#include "PlayTestWorld.h"

#include "platform/host/DeviceProfile.h"
#include "play/snow/ParticleEmitter.h"
#include "play/puzzle/PlayRandom.h"
#include "play/snow/SnowAnimation.h"
#include "play/snow/SnowParticle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace playtest;
using play::SnowAnimation;
using play::SnowParticle;

namespace {

// Follows falling snow from the choice of background to the removal of a melted flake. An
// animation owns three emitters, adds up frame time in them, and adds a flake as a child node when
// one gives a birth point. A flake then falls and melts by its own clocks until it leaves the
// scene. The tests drive the parts alone with chosen time steps, or put the animation on a stage
// where the world's frames drive it. The helper picks flakes out of the children by type, and its
// raw pointers stay good only while the snow keeps those nodes.
std::vector<SnowParticle*> flakesOf(const engine::Node& snow)
{
    std::vector<SnowParticle*> flakes;
    for (const auto& c : snow.getChildren())
        if (auto* f = dynamic_cast<SnowParticle*>(c.get())) flakes.push_back(f);
    return flakes;
}

// Fixes the device profile and the random seed, since the expected zones depend on the window size
// and the births and picture counts on random draws.
class SnowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("tablet"));
        play::PlayRandom::shared().seed(7);
    }
    PlayTestWorld world{nullptr, PlayTestWorld::shippedBundleFolder()};
};

} // namespace

TEST(SnowBackgrounds, OnlyBackgroundsWhoseNameHoldsXmas)
{
    struct Case {
        const char* name;
        bool snows;
    };
    // A plain search for lower-case "xmas" anywhere in the name. Upper case does not match, and
    // neither do "christmas" and "x_mas", which lack that run of letters.
    for (Case c : {Case{"background_xmas", true}, Case{"xmas", true}, Case{"levelpack_xmas_card", true},
                   Case{"background_desk_wooden", false}, Case{"background_christmas", false},
                   Case{"background_XMAS", false}, Case{"", false}, Case{"x_mas", false}})
        EXPECT_EQ(SnowAnimation::snowsOnBackground(c.name), c.snows) << c.name;
}

TEST_F(SnowTest, EmittersCoverTheWindowInStripsAndMiddle)
{
    auto snow = SnowAnimation::create();
    const auto& e = snow->emitters();
    ASSERT_EQ(e.size(), 3u);
    struct Zone {
        float x, w, delay;
    };
    // The window is 1024 by 768. Each side strip takes 15 percent of the width, 153.6, and the
    // middle gets the remaining 716.8, so the three zones meet without gap or overlap.
    const Zone expected[] = {{0, 153.6f, 1}, {1024 - 153.6f, 153.6f, 1}, {153.6f, 1024 - 307.2f, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(e[i]->emissionZone().origin.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(e[i]->emissionZone().size.width, expected[i].w, 1e-3) << i;
        EXPECT_EQ(e[i]->emissionZone().origin.y, 0) << i;
        EXPECT_EQ(e[i]->emissionZone().size.height, 768) << i;
        EXPECT_EQ(e[i]->emissionDelay(), expected[i].delay) << i;
    }
}

TEST_F(SnowTest, FirstFlakesOnlyAfterMoreThanTheDelaysHaveGone)
{
    auto snow = SnowAnimation::create();
    // Steps and the total number of flakes after each.
    struct Step {
        float dt;
        std::size_t flakes;
    };
    // After the third step the strips are back at 0 and the middle stands at 1.01 s. The fourth
    // brings them to 0.99 s and 2.0 s, neither past its delay, and the fifth takes all three over.
    const Step steps[] = {
        {0.5f, 0}, {0.5f, 0},      // exactly 1 s is not more than the strips' delay
        {0.01f, 2},                // both strips, not the middle
        {0.99f, 2},                // the strips started again from 0; the middle has exactly 2 s
        {0.02f, 5},                // the middle's first, and the strips' second
    };
    for (Step s : steps) {
        snow->update(s.dt);
        EXPECT_EQ(flakesOf(*snow).size(), s.flakes) << "after a step of " << s.dt;
    }
}

TEST_F(SnowTest, RunsOnTheDirectorsFrameStepOnlyWhileOnTheStage)
{
    auto snow = SnowAnimation::create();
    world.scene().addChild(snow);
    // At 60 frames a second, 59 frames are about 0.98 s, 63 are 1.05 s and 123 are 2.05 s. The
    // counts stop a few frames past each birth to leave room for rounding.
    world.frames(59);
    EXPECT_TRUE(flakesOf(*snow).empty()) << "nothing in the first second";
    world.frames(4);
    EXPECT_EQ(flakesOf(*snow).size(), 2u) << "the strips' first flakes";
    world.frames(60);
    EXPECT_EQ(flakesOf(*snow).size(), 5u) << "the middle's first after 2 s, the strips' second";

    // The snow is taken off the stage without cleanup, and the local pointer keeps it and its
    // flakes alive. Two more seconds of frames would change the fall times if it were still being
    // updated.
    snow->removeFromParentAndCleanup(false);
    std::vector<float> times;
    for (auto* f : flakesOf(*snow)) times.push_back(f->fallTime());
    world.frames(120);
    std::vector<float> after;
    for (auto* f : flakesOf(*snow)) after.push_back(f->fallTime());
    EXPECT_EQ(after, times) << "off the stage nothing moves or is born";
}

TEST_F(SnowTest, ALongStepBearsAtMostOneFlakePerEmitter)
{
    auto snow = SnowAnimation::create();
    for (float dt : {100.0f, 2.5f, 1000.0f}) {
        std::size_t before = flakesOf(*snow).size();
        // Calls the emission step alone, so no flake moves or melts and the count can only grow.
        // After a long pause there must not be a burst making up for the lost time.
        snow->emitParticles(dt);
        EXPECT_EQ(flakesOf(*snow).size(), before + 3) << dt;
    }
    // The excess was dropped: each emitter waits its whole delay again.
    std::size_t before = flakesOf(*snow).size();
    // 0.9 s is under the shortest delay of 1 s. Any time carried over from the 1000 s step would
    // bear a flake here.
    snow->emitParticles(0.9f);
    EXPECT_EQ(flakesOf(*snow).size(), before);
}

TEST_F(SnowTest, EmitterGivesAPointOfItsZoneOnlyAfterItsDelay)
{
    play::ParticleEmitter e({100, 50, 20, 30}, 1.0f);
    // A zero vector means that nothing was born. The two calls add up to exactly the delay, which
    // is not yet enough.
    EXPECT_EQ(e.update(0.6f), (engine::Vec2{0, 0}));
    EXPECT_EQ(e.update(0.4f), (engine::Vec2{0, 0}));
    for (int i = 0; i < 50; ++i) {
        // Five seconds is past the delay of one, so each call gives a point. The zone starts at
        // (100, 50) and measures 20 by 30, hence the limits 120 and 80, which are themselves
        // excluded.
        engine::Vec2 p = e.update(5.0f);
        EXPECT_GE(p.x, 100);
        EXPECT_LT(p.x, 120);
        EXPECT_GE(p.y, 50);
        EXPECT_LT(p.y, 80);
        EXPECT_EQ(e.timeSinceLastEmission(), 0);
    }
}

TEST_F(SnowTest, AFlakeSwaysAboveItsBirthPointFadesInShrinksAndMelts)
{
    auto flake = SnowParticle::particle();
    EXPECT_EQ(flake->getOpacity(), 0);
    EXPECT_GE(flake->rotationVariation(), -1);
    EXPECT_LT(flake->rotationVariation(), 1);
    // The angle range is 36 degrees to either side.
    EXPECT_GE(flake->movingAnlge(), -3.14159265f / 5);
    EXPECT_LT(flake->movingAnlge(), 3.14159265f / 5);
    const engine::Vec2 birth{300, 200};
    flake->setInitialPosition(birth);
    EXPECT_EQ(flake->getPosition(), birth);

    const float dt = 1.0f / 60;
    int frame = 0;
    for (; frame < 90; ++frame) {
        // A flake's motion is a sway around its birth point: at most 15 units sideways and 1.5
        // upwards, with no sinking below the start.
        flake->move(dt);
        EXPECT_GE(flake->getPositionY(), birth.y) << frame;
        EXPECT_LE(std::abs(flake->getPositionX() - birth.x), 15.0f + 1e-3f) << frame;
        EXPECT_LE(flake->getPositionY() - birth.y, 1.5f + 1e-3f) << frame;
    }
    EXPECT_GE(flake->getOpacity(), 254) << "opaque after 1.5 s";
    // The scale falls from 0.75 by 70 percent over 5 s. After 1.5 s that is 0.75 * (1 - 0.21) =
    // 0.5925, and at the end 0.75 * 0.3 = 0.225.
    EXPECT_NEAR(flake->getScale(), 0.75f * (1 - 0.7f * 1.5f / 5), 1e-3);
    // 299 frames are 4.98 s and 302 are 5.03 s, so the change of state is caught between them
    // without relying on an exact frame.
    for (; frame < 299; ++frame) flake->move(dt);
    EXPECT_EQ(flake->state(), SnowParticle::kFalling);
    for (; frame < 302; ++frame) flake->move(dt);
    EXPECT_EQ(flake->state(), SnowParticle::kMelting) << "after 5 s of falling";
    EXPECT_NEAR(flake->getScale(), 0.225f, 1e-3);
    // Melting takes 3 s, so 90 frames bring the opacity down to about half of 255. The later bound
    // of 182 frames leaves two spare for rounding.
    for (; frame < 302 + 90; ++frame) flake->move(dt);
    EXPECT_NEAR(flake->getOpacity(), 127, 3) << "half melted after 1.5 s";
    for (; frame < 302 + 182; ++frame) flake->move(dt);
    EXPECT_TRUE(flake->isDead()) << "melted in 3 s";
    EXPECT_EQ(flake->getOpacity(), 0);
}

TEST_F(SnowTest, FlakesUsePicturesOneThreeAndFourAtTheirChances)
{
    std::map<int, int> count;
    const int n = 3900;
    for (int i = 0; i < n; ++i) ++count[SnowParticle::particle()->imageNumber()];
    EXPECT_EQ(count.count(2), 0u) << "picture 2 is never used";
    // The weights are 1, 2 and 0.9, which add up to 3.9. With 3900 flakes the expected counts are
    // 1000, 2000 and 900, each allowed to miss by 117.
    EXPECT_NEAR(count[1], n * 1.0 / 3.9, n * 0.03);
    EXPECT_NEAR(count[3], n * 2.0 / 3.9, n * 0.03);
    EXPECT_NEAR(count[4], n * 0.9 / 3.9, n * 0.03);
    auto flake = SnowParticle::particle();
    EXPECT_GT(flake->getContentSize().width, 0) << "the picture is in the bundle";
}

TEST_F(SnowTest, MeltedFlakesLeaveSoTheNodeCountStaysBounded)
{
    auto snow = SnowAnimation::create();
    world.scene().addChild(snow);
    std::size_t most = 0;
    int born = 0;
    std::size_t last = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.frame();
        std::size_t now = snow->getChildrenCount();
        // A birth is seen as growth in the node count. One that falls in the same frame as a
        // removal is partly or wholly hidden, so the total is a lower bound.
        if (now > last) born += static_cast<int>(now - last);
        last = now;
        most = std::max(most, now);
        // Five seconds of falling and three of melting, plus two frames of slack. A flake older
        // than that should already have been removed.
        for (auto* f : flakesOf(*snow)) ASSERT_LE(f->fallTime() + f->meltTime(), 8.0f + 2.0f / 60) << frame;
    }
    // About 2.5 flakes a second live 8 s each: some 20 at once.
    EXPECT_GE(most, 15u);
    EXPECT_LE(most, 24u);
    // Shows that the count stays low because flakes are replaced, not because the emitters
    // stopped. At about 2.5 births a second a minute brings some 150, so 100 leaves room for the
    // hidden ones.
    EXPECT_GT(born, 100) << "a minute of snow";
    EXPECT_LE(snow->getChildrenCount(), 24u);
}
