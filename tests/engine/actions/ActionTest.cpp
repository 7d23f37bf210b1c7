/*
 * Checks the easing curves as plain functions against a table of worked values, then runs actions
 * on a node and reads it after a counted number of fixed 1/60 s frames. The times follow from
 * those counts: 15 frames are a quarter of a second, 30 a half. The fixture brings a scene on
 * stage before it adds the node, because an action advances only while its node is in the running
 * scene. The later tests cover lifetime: actions that end with their node, wait while it is off
 * stage, or are stopped from inside their own callback.
 */
#include "EngineFixture.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;

namespace {

// ---- curves at chosen t, from the published formulas ----

struct CurveCase {
    const char* name;
    float (*curve)(float);
    float t;
    double expected;
};

// The wrappers fix the rate or period, so that curves with a second argument fit the table's
// one-argument function pointer.
float in2(float t) { return ease::in(t, 2); }
float in3(float t) { return ease::in(t, 3); }
float out2(float t) { return ease::out(t, 2); }
float out05(float t) { return ease::out(t, 0.5f); }
float inOut2(float t) { return ease::inOut(t, 2); }
float inOut3(float t) { return ease::inOut(t, 3); }
float expoOut(float t) { return ease::exponentialOut(t); }
float backIn(float t) { return ease::backIn(t); }
float backOut(float t) { return ease::backOut(t); }
float elastic03(float t) { return ease::elasticOut(t, 0.3f); }
float elastic01(float t) { return ease::elasticOut(t, 0.1f); }

constexpr double kS = 1.70158;   // back overshoot
const double kPi = std::numbers::pi;

class EaseCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurveTest, MatchesTheFormula)
{
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5) << c.name << " at t=" << c.t;
}

// Back in at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0877, below the start, and back out
// mirrors it at 1.0877. The elastic rows shift the phase by a quarter of the period: 0.3 / 4 =
// 0.075 and 0.1 / 4 = 0.025.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseCurveTest,
    ::testing::Values(
        CurveCase{"in rate 2", in2, 0.5f, 0.25}, CurveCase{"in rate 3", in3, 0.5f, 0.125},
        CurveCase{"out rate 2", out2, 0.25f, 0.5}, CurveCase{"out rate 0.5", out05, 0.5f, 0.25},
        CurveCase{"in-out rate 2 first half", inOut2, 0.25f, 0.5 * 0.25},
        CurveCase{"in-out rate 2 second half", inOut2, 0.75f, 1 - 0.5 * 0.25},
        CurveCase{"in-out rate 3 middle", inOut3, 0.5f, 0.5},
        CurveCase{"exponential out 0.5", expoOut, 0.5f, 1 - std::pow(2.0, -5)},
        CurveCase{"exponential out 0.1", expoOut, 0.1f, 0.5}, CurveCase{"exponential out 1", expoOut, 1, 1},
        CurveCase{"back in 0.5", backIn, 0.5f, 0.25 * ((kS + 1) * 0.5 - kS)},
        CurveCase{"back in 1", backIn, 1, 1},
        CurveCase{"back out 0.5", backOut, 0.5f, 0.25 * ((kS + 1) * -0.5 + kS) + 1},
        CurveCase{"back out 0", backOut, 0, 0},
        CurveCase{"elastic out 0.3 at 0.5", elastic03, 0.5f, std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * kPi / 0.3) + 1},
        CurveCase{"elastic out 0.1 at 0.2", elastic01, 0.2f, std::pow(2.0, -2) * std::sin((0.2 - 0.025) * 2 * kPi / 0.1) + 1},
        CurveCase{"elastic out ends", elastic03, 1, 1}, CurveCase{"elastic out starts", elastic03, 0, 0}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so "in rate 2" becomes
        // in_rate_2. Two rows that differ only in punctuation would get the same name, which it
        // rejects. The cast matters because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(EaseCurve, BackOutOvershootsBeforeSettling)
{
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease::backOut(i / 100.0f));
    // The top lies near t = 0.58, at about 1.1, so checking only the two ends would miss it.
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

// ---- actions on nodes, with fixed 1/60 s steps ----

class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
        frames(1);
        node = Node::create();
        scene->addChild(node);
    }
    SceneRef scene;
    NodeRef node;
};

TEST_F(ActionTest, MoveToArrivesAfterItsDuration)
{
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.5f, {100, 50}));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ByActionsAddToTheStartingValue)
{
    node->setPosition(10, 10);
    node->setRotation(30);
    node->setScale(2);
    node->setColor({100, 100, 100});
    // Scale is a factor, 2 * 1.5 = 3, while the others are added. Blue runs to 100 + 200 = 300 and
    // is held at 255 instead of wrapping round.
    node->runAction(Spawn::create({MoveBy::create(1, {5, -5}), RotateBy::create(1, 90), ScaleBy::create(1, 1.5f),
                                   TintBy::create(1, 50, -50, 200)}));
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
    EXPECT_NEAR(node->getRotation(), 120, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 3, 1e-4);
    EXPECT_EQ(node->getColor(), (Color3B{150, 50, 255}));
}

TEST_F(ActionTest, RotateToTurnsTheShortWay)
{
    node->setRotation(350);
    node->runAction(RotateTo::create(1, 10));
    frames(30);
    // From 350 to 10 is -340 degrees one way and +20 the other, so the turn passes 360 and ends at
    // 370; the angle is not brought back below 360.
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getRotation(), 370, 1e-3);
}

TEST_F(ActionTest, FadesAndTintsReachTheirTargets)
{
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.5f));
    frames(15);
    // Halfway is 127.5, so either rounding passes.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 255);
    node->runAction(Sequence::create({FadeTo::create(0.25f, 100), FadeOut::create(0.25f)}));
    frames(15);
    EXPECT_EQ(node->getOpacity(), 100);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(TintTo::create(1, 0, 128, 255));
    frames(60);
    EXPECT_EQ(node->getColor(), (Color3B{0, 128, 255}));
}

TEST_F(ActionTest, SequenceRunsStepsInTurnWithTheirTiming)
{
    std::vector<std::string> log;
    // Calls take no time of their own: the first runs in frame 1, the delay fills frames 1 to 30,
    // the second call falls in frame 30 and the move takes frames 31 to 60.
    node->runAction(Sequence::create({CallFunc::create([&] { log.push_back("start"); }), DelayTime::create(0.5f),
                                      CallFunc::create([&] { log.push_back("half"); }), MoveBy::create(0.5f, {60, 0}),
                                      CallFunc::create([&] { log.push_back("end"); })}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    frames(28);
    EXPECT_EQ(log.size(), 1u) << "29 frames are short of the 0.5 s delay";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "end"}));
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    frames(10);
    EXPECT_EQ(log.size(), 3u) << "each call runs once";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart)
{
    node->runAction(Spawn::create({MoveTo::create(0.25f, {10, 0}), ScaleTo::create(0.5f, 3)}));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getScale(), 2, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(15);
    EXPECT_NEAR(node->getScale(), 3, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForeverCountTheirRounds)
{
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })}), 3));
    frames(15);
    EXPECT_EQ(calls, 1);
    frames(45);
    EXPECT_EQ(calls, 3);
    frames(30);
    EXPECT_EQ(calls, 3);

    int forever = 0;
    auto pulse = RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++forever; })}));
    pulse->setTag(42);
    node->runAction(pulse);
    // 150 frames are 2.5 s, exactly 5 rounds of 0.5 s, so time lost at the joins between rounds
    // would show as a missing call.
    frames(150);
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(node->getActionByTag(42), pulse);
    node->stopActionByTag(42);
    frames(60);
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(node->getActionByTag(42), nullptr);
}

TEST_F(ActionTest, EasedMoveFollowsTheCurve)
{
    node->runAction(EaseOut::create(MoveTo::create(1, {100, 0}), 2));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100 * std::sqrt(0.25f), 1e-2);
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);

    node->runAction(EaseBackOut::create(MoveTo::create(1, {200, 0})));
    frames(30);
    // The second move starts from the 100 the first one left, and the overshoot applies to that
    // distance: 100 + 100 * 1.0877 = 208.8, past the target of 200.
    EXPECT_NEAR(node->getPositionX(), 100 + 100 * ease::backOut(0.5f), 1e-2);
}

TEST_F(ActionTest, ActionFloatTweensAnyProperty)
{
    std::vector<float> seen;
    node->runAction(ActionFloat::create(0.1f, 10, 20, [&](float v) { seen.push_back(v); }));
    frames(6);
    // One call a frame, and the start value is not reported: the first call already stands one
    // sixth of the way, at 11.67.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen.front(), 10 + 10 / 6.0f, 1e-3);
    EXPECT_NEAR(seen.back(), 20, 1e-5);
}

TEST_F(ActionTest, InstantActionsShowHidePlaceAndRemove)
{
    node->runAction(Sequence::create({Hide::create(), Place::create({3, 4})}));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{3, 4}));
    node->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    std::weak_ptr<Node> weak = node;
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    // The test gives up its own reference, so once the action takes the node out of the scene
    // nothing may keep it alive, the finished sequence included.
    node.reset();
    frames(6);
    EXPECT_TRUE(weak.expired()) << "removed from the scene and freed";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ActionsStopWithTheirNode)
{
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    frames(12);
    EXPECT_EQ(calls, 2);
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    frames(30);
    EXPECT_EQ(calls, 2) << "cleanup ended the action";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    node->runAction(MoveBy::create(1, {10, 0}));
    node->removeFromParentAndCleanup(false);
    frames(30);
    // No frame ran between starting the move and the removal, so x is still 0, and the full second
    // remains once the node is back.
    EXPECT_EQ(node->getPositionX(), 0) << "off the stage without cleanup the action pauses";
    scene->addChild(node);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, ActionOnADetachedNodeIsHarmless)
{
    int calls = 0;
    {
        auto loose = Node::create();
        // The action waits for a stage that never comes. When the block ends the node goes with
        // its action pending, and later frames must not reach the callback.
        loose->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
        frames(30);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(loose->numberOfRunningActions(), 1u);
    }
    frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, CallbackStoppingAllActionsOfItsNodeIsSafe)
{
    int after = 0;
    // The callback ends the sequence that is calling it and the move beside it. That happens at
    // about 0.1 s, with x near 10, and the second call never comes.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); }),
                                      DelayTime::create(0.1f), CallFunc::create([&] { ++after; })}));
    node->runAction(MoveBy::create(1, {100, 0}));
    frames(60);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_LT(node->getPositionX(), 100);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ReverseUndoesByActions)
{
    node->setPosition(0, 0);
    auto move = MoveBy::create(0.5f, {40, 20});
    // The reverse is made before the move has run; it needs no starting position, since a move by
    // an offset is undone by the opposite offset.
    node->runAction(Sequence::create({move, move->reverse()}));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

} // namespace
