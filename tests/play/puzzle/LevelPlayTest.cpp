// The level's rules without the scene graph: tolerances, the hold time, the
// near-miss hints, touches into turn and spin, and the level's states.
#include "play/puzzle/LevelPlay.h"

#include "FakeLevelParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using play::GameMode;
using play::LevelPlay;
using play::LevelPlayConfig;
using play::LevelState;
using play::LevelTouch;
using playtest::FakeGroup;
using playtest::FakeMarker;

namespace {

constexpr float kPi = 3.14159265358979f;

// A level with n fake groups; Normal levels get a marker, as the real level does.
struct Level {
    explicit Level(GameMode mode, int groups = 1, bool tutorial = false, unsigned step = 0)
    {
        LevelPlayConfig c;
        c.gameMode = mode;
        c.tutorialLevel = tutorial;
        c.tutorialLevelStep = step;
        play = std::make_unique<LevelPlay>(c);
        std::vector<play::LevelGroup*> list;
        for (int i = 0; i < groups; ++i) {
            // Each fake lives in its own allocation, so the pointers already in the list stay
            // valid when the vector grows.
            fakes.push_back(std::make_unique<FakeGroup>());
            list.push_back(fakes.back().get());
        }
        play->setGroups(list);
        if (mode == GameMode::Normal) play->setTurnMarker(&marker);
        // A level that is not fully shown runs no clock, so the tests would otherwise see nothing
        // happen.
        play->setFullyShown(true);
        play->onWin = [this] { ++wins; };
    }
    FakeGroup& group(int i = 0) { return *fakes[static_cast<std::size_t>(i)]; }
    // The default step of 0.25 s is exact in binary, so sums such as 4 × 0.25 = 1.0 have no
    // rounding and the tests can stand right on a limit.
    void frames(int n, float dt = 0.25f)
    {
        for (int i = 0; i < n; ++i) play->update(dt);
    }

    std::unique_ptr<LevelPlay> play;
    std::vector<std::unique_ptr<FakeGroup>> fakes;
    FakeMarker marker;
    int wins = 0;
};

// The present position comes first and the previous one second: touch(0, 400, 350, 300, 400) is a
// finger that went from (300, 400) to (400, 350). A touch that has just begun has both the same.
LevelTouch touch(int id, float x, float y, float px, float py) { return {id, {x, y}, {px, py}}; }

} // namespace

// ---------------------------------------------------------------- tolerances

TEST(LevelTolerance, ConstantsAreTheSinglePrecisionValues)
{
    EXPECT_EQ(LevelPlay::kNormalTolerance.xy, 4.2f);
    EXPECT_EQ(LevelPlay::kNormalTolerance.z, 20.0f);
    EXPECT_EQ(LevelPlay::kProTolerance.xy, 2.1f);
    EXPECT_EQ(LevelPlay::kProTolerance.z, 10.0f);
    EXPECT_EQ(LevelPlay::kAdvancedTolerance.z, 13.0f);
    EXPECT_EQ(LevelPlay::kTutorialXYTolerance, 6.72f);
    // The Advanced value is the float just below 2.73, not the nearest one.
    float adv = LevelPlay::kAdvancedTolerance.xy;
    // Compared as doubles, because 2.73 written as a float would itself round to the value just
    // above.
    EXPECT_LT(static_cast<double>(adv), 2.73);
    EXPECT_GT(static_cast<double>(std::nextafter(adv, 10.0f)), 2.73);
}

// The limits are written out here instead of being read from LevelPlay, so a changed constant
// fails the test.
struct ToleranceCase {
    const char* name;
    GameMode mode;
    bool tutorial;
    float xy;
    float z;
};

class ToleranceBoundary : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ToleranceBoundary, IsInclusive)
{
    auto c = GetParam();
    Level level(c.mode, 1, c.tutorial, c.tutorial ? 1 : 0);
    FakeGroup& g = level.group();
    // Sets all three values on each call, so no check depends on what the one before it left in
    // the fake.
    auto inPlace = [&](float xy, float z, bool upside = false) {
        g.xy = xy;
        g.z = z;
        g.upsideDown = upside;
        return level.play->checkWinForPlandrel(g, 0);
    };
    // Only gives nextafter its direction. The failing values are one float step above the limit,
    // the smallest excess there is.
    const float above = 1e9f;
    EXPECT_TRUE(inPlace(c.xy, c.z)) << c.name;
    EXPECT_TRUE(inPlace(c.xy, 0)) << c.name;
    EXPECT_FALSE(inPlace(std::nextafter(c.xy, above), 0)) << c.name;
    EXPECT_FALSE(inPlace(0, std::nextafter(c.z, above))) << c.name;
    EXPECT_FALSE(inPlace(0, 0, true)) << c.name << ": upside down is never in place";
    // The pose is perfect at this point, so loading is the only thing that can refuse it.
    g.loaded = false;
    EXPECT_FALSE(inPlace(0, 0)) << c.name << ": a group still loading is not in place";
}

// A tutorial widens only xy, to 6.72 in either mode. The z limit stays that of the mode, 20 for
// Normal and 10 for Pro.
INSTANTIATE_TEST_SUITE_P(Modes, ToleranceBoundary,
                         ::testing::Values(ToleranceCase{"Normal", GameMode::Normal, false, 4.2f, 20},
                                           ToleranceCase{"Advanced", GameMode::Advanced, false, 2.7299998f, 13},
                                           ToleranceCase{"Pro", GameMode::Pro, false, 2.1f, 10},
                                           ToleranceCase{"Tutorial Normal", GameMode::Normal, true, 6.72f, 20},
                                           ToleranceCase{"Tutorial Pro", GameMode::Pro, true, 6.72f, 10}));

TEST(LevelTolerance, AdvancedRefusesTheNearestFloatTo2Point73)
{
    Level level(GameMode::Advanced);
    level.group().xy = 2.73f;   // 2.73000002, just above the tolerance
    EXPECT_FALSE(level.play->checkWinForPlandrel(level.group(), 0));
}

// ---------------------------------------------------------------- hold time

TEST(LevelHold, WinsOnlyAfterMoreThanOneSecondAndOnce)
{
    // Pro runs with two groups, both placed, as the hold time grows only while all of them are in
    // place together.
    for (GameMode mode : {GameMode::Normal, GameMode::Advanced, GameMode::Pro}) {
        Level level(mode, mode == GameMode::Pro ? 2 : 1);
        for (auto& g : level.fakes) g->place();
        level.frames(4);   // exactly 1.0 s: not more than 1.0
        EXPECT_EQ(level.wins, 0);
        EXPECT_FLOAT_EQ(level.play->correctPositionHoldTime(), 1.0f);
        level.frames(1);
        EXPECT_EQ(level.wins, 1);
        EXPECT_EQ(level.play->state(), LevelState::Completed);
        // The pose still fits after the win, so a missing guard on the completed state would
        // report it again.
        level.frames(10);
        EXPECT_EQ(level.wins, 1);
    }
}

TEST(LevelHold, TutorialNeedsMoreThanOneHundredth)
{
    Level level(GameMode::Normal, 1, true, 1);
    level.group().place();
    // Two steps of 0.005 are a doubling, which floats do without rounding, so the sum sits exactly
    // on the limit and the third step passes it.
    level.frames(2, 0.005f);   // 0.01 exactly
    EXPECT_EQ(level.wins, 0);
    level.frames(1, 0.005f);
    EXPECT_EQ(level.wins, 1);
}

struct ResetCase {
    GameMode mode;
    float leaveTo;   // xy while away, as a multiple of the mode's tolerance
    bool resets;
};

class LevelHoldReset : public ::testing::TestWithParam<ResetCase> {};

// Normal resets only beyond 1.5 × tolerance; Advanced and Pro never.
TEST_P(LevelHoldReset, OnLeavingThePose)
{
    auto c = GetParam();
    Level level(c.mode);
    FakeGroup& g = level.group();
    // The distance is scaled by the mode's own tolerance, so one table serves all modes. For
    // Normal, 1.5 gives 6.3, which still keeps the time, and 1.51 gives about 6.34, which resets
    // it.
    float tol = level.play->tolerance().xy;
    g.place();
    level.frames(3, 0.2f);   // 0.6 s in place
    g.xy = c.leaveTo * tol;
    level.frames(2, 0.2f);
    EXPECT_NEAR(level.play->correctPositionHoldTime(), c.resets ? 0.0f : 0.6f, 1e-6f);
    g.place();
    // These frames alone are only 0.5 s. A win here proves that the earlier 0.6 s were kept, and
    // no win proves that they were dropped.
    level.frames(2, 0.25f);   // 0.5 s more
    EXPECT_EQ(level.wins, c.resets ? 0 : 1) << "0.6 s + 0.5 s adds up unless reset";
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelHoldReset,
                         ::testing::Values(ResetCase{GameMode::Normal, 1.2f, false},
                                           ResetCase{GameMode::Normal, 1.5f, false},
                                           ResetCase{GameMode::Normal, 1.51f, true},
                                           ResetCase{GameMode::Normal, 20, true},
                                           ResetCase{GameMode::Advanced, 1.2f, false},
                                           ResetCase{GameMode::Advanced, 20, false},
                                           ResetCase{GameMode::Pro, 20, false}));

TEST(LevelHold, GroupsInPlaceInDifferentFramesNeverAdd)
{
    Level level(GameMode::Pro, 2);
    for (int i = 0; i < 20; ++i) {
        // One group is right in each frame, but never both. Pro does not reset the time on
        // leaving, so a final zero shows that nothing was ever added; counted per group, the 5 s
        // would have been plenty.
        level.group(i % 2).place();
        level.group((i + 1) % 2).xy = 50;
        level.frames(1);
    }
    EXPECT_EQ(level.play->correctPositionHoldTime(), 0.0f);
    EXPECT_EQ(level.wins, 0);
}

TEST(LevelHold, EveryGroupIsCheckedEveryFrame)
{
    // The first group fails; the second still does its near-miss bookkeeping.
    Level level(GameMode::Normal, 2);
    level.group(0).xy = 50;
    // Beyond the 4.2 that counts as in place but inside the near-miss limit of 6.3.
    level.group(1).xy = 5;   // within 1.5 × 4.2
    level.group(1).z = 90;
    level.frames(1);
    // The first group reset the near-miss time, the second added to it.
    EXPECT_FLOAT_EQ(level.play->upsideDownHoldTime(), 0.25f);
}

// ---------------------------------------------------------------- hints

TEST(LevelHints, RotateHintAfterMoreThan1Point5SecondsOfNearMissTurned60)
{
    struct Case {
        float z;
        int frames;
        bool shown;
    };
    // 0.25 s frames: 6 frames = 1.5 s (not more), 7 frames = 1.75 s.
    for (Case c : {Case{60, 6, false}, Case{60, 7, true}, Case{59.99f, 20, false}, Case{180, 7, true}}) {
        Level level(GameMode::Normal);
        level.group().xy = 5;   // not in place, within 6.3
        level.group().z = c.z;
        level.frames(c.frames);
        EXPECT_EQ(level.marker.shows, c.shown ? 1 : 0) << c.z << " after " << c.frames;
        EXPECT_EQ(level.play->isUpsideDown(), c.shown);
        if (c.shown) {
            // Raising the hint starts the near-miss time again from zero; the additional hint
            // relies on that second count.
            EXPECT_FLOAT_EQ(level.play->upsideDownHoldTime(), 0);
        }
    }
}

TEST(LevelHints, AdditionalHintNeedsFourSecondsWithoutSpin)
{
    Level level(GameMode::Normal);
    level.group().xy = 5;
    level.group().z = 90;
    level.frames(7);   // rotate hint raised: near-miss time and pinch time back to 0
    ASSERT_EQ(level.marker.shows, 1);
    // At the check of frame 7 + k both clocks read 0.25·k: the pinch clock
    // must be above 4 (k = 17), the near-miss time above 1.5 (k = 7).
    level.frames(15);
    EXPECT_EQ(level.marker.additionalShows, 0);
    EXPECT_FLOAT_EQ(level.play->lastTimePinchGestureUsed(), 4.0f);
    level.frames(1);
    EXPECT_EQ(level.marker.additionalShows, 0) << "4.0 is not more than 4";
    // This is frame 24, the first whose check sees 4.25; the frame before it still saw exactly
    // 4.0.
    level.frames(1);
    EXPECT_EQ(level.marker.additionalShows, 1);
    level.frames(20);
    EXPECT_EQ(level.marker.additionalShows, 1) << "sent once";

    // Leaving the band hides both and resets the bookkeeping.
    level.group().xy = 50;
    level.frames(1);
    EXPECT_EQ(level.marker.hides, 1);
    EXPECT_EQ(level.marker.additionalHides, 1);
    EXPECT_FALSE(level.play->isUpsideDown());
    EXPECT_FALSE(level.play->upsideDownHintMessageSent());
}

TEST(LevelHints, SpinningKeepsTheAdditionalHintAway)
{
    Level level(GameMode::Normal);
    level.group().xy = 5;
    level.group().z = 90;
    level.frames(7);
    for (int i = 0; i < 40; ++i) {
        // A two-finger twitch every few frames resets the pinch clock.
        if (i % 8 == 0) {
            std::vector<LevelTouch> two{touch(0, 400, 384, 400, 384), touch(1, 600, 384, 600, 384)};
            level.play->touchesBegan(two, two);
            // The second finger moves 6 points at a distance of 200, about 0.03 rad. That is
            // small, but it is still a spin and enough to reset the clock.
            std::vector<LevelTouch> moved{touch(0, 400, 384, 400, 384), touch(1, 600, 390, 600, 384)};
            level.play->touchesMoved(moved, moved);
            level.play->touchesEnded(moved, moved);
        }
        level.frames(1);
    }
    EXPECT_EQ(level.marker.additionalShows, 0);
}

TEST(LevelHints, TutorialStep2RaisesNoRotateHintAndNoTutorialGetsTheAdditional)
{
    Level step2(GameMode::Normal, 1, true, 2);
    // The band grows with the tutorial's tolerance: 7 is above 6.72 and below 10.08.
    step2.group().xy = 7;   // within 1.5 × 6.72
    step2.group().z = 90;
    step2.frames(40);
    // Step 2 still does the bookkeeping and sets the flag; only the call to the marker is left
    // out.
    EXPECT_TRUE(step2.play->isUpsideDown());
    EXPECT_EQ(step2.marker.shows, 0);
    EXPECT_EQ(step2.marker.additionalShows, 0);

    Level step1(GameMode::Normal, 1, true, 1);
    step1.group().xy = 7;
    step1.group().z = 90;
    step1.frames(40);
    EXPECT_EQ(step1.marker.shows, 1);
    EXPECT_EQ(step1.marker.additionalShows, 0);
}

TEST(LevelHints, NoMarkerOutsideNormalMeansNoHints)
{
    Level level(GameMode::Advanced);
    // Inside Advanced's own band, above 2.73 and below about 4.09, and turned by 90. Only the
    // missing marker keeps the hint away, and then not even the time is counted.
    level.group().xy = 3;
    level.group().z = 90;
    level.frames(40);
    EXPECT_FALSE(level.play->isUpsideDown());
    EXPECT_EQ(level.play->upsideDownHoldTime(), 0);
}

TEST(LevelHints, HintSolvesAndCountsAs180Seconds)
{
    Level level(GameMode::Pro, 3);
    // One second of play comes first, so the 180 afterwards is shown to replace the time and not
    // to be a starting value.
    level.frames(4);
    level.play->showHint();
    for (auto& g : level.fakes) EXPECT_EQ(g->hintsShown, 1);
    EXPECT_TRUE(level.play->cheatUsed());
    EXPECT_FLOAT_EQ(level.play->getPlayTime(), 180);
    EXPECT_EQ(level.play->getScores(), 3800);
    // While in hint mode a group takes no turn input.
    std::size_t before = level.group(0).speeds.size();
    level.frames(3);
    EXPECT_EQ(level.group(0).speeds.size(), before);
}

// ---------------------------------------------------------------- touches

TEST(LevelTouches, DragMovesTheTargetAndEachFrameEasesTenPercent)
{
    Level level(GameMode::Advanced);
    std::vector<LevelTouch> t{touch(0, 300, 400, 300, 400)};
    level.play->touchesBegan(t, t);
    std::vector<LevelTouch> m{touch(0, 400, 350, 300, 400)};   // 100 right, 50 up on screen
    level.play->touchesMoved(m, m);
    // Only the gap between target and current position matters, as each frame's speed comes from
    // it. The y gap is +50 because the finger moved up while view y grows downwards.
    EXPECT_FLOAT_EQ(level.play->targetTouchPosition().x - level.play->currentTouchPosition().x, 100);
    EXPECT_FLOAT_EQ(level.play->targetTouchPosition().y - level.play->currentTouchPosition().y, 50);
    level.frames(3, 1.0f / 60);
    // Speed = whole remaining distance × 0.02 × 1.0, y flipped: (2, -1), then 90 %, 81 %.
    const auto& s = level.group().speeds;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(s[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(s[0].y, -1.0f, 1e-5f);
    EXPECT_NEAR(s[1].x, 1.8f, 1e-5f);
    EXPECT_NEAR(s[2].x, 1.62f, 1e-5f);
    EXPECT_NEAR(s[2].y, -0.81f, 1e-5f);
}

TEST(LevelTouches, RotationSettingsScaleTheSpeed)
{
    LevelPlayConfig c;
    c.gameMode = GameMode::Advanced;
    c.rotationKoefficient = 0.036f;
    c.rotationSpeed = 1.5f;
    // Built by hand because the Level helper offers no way to set the two rotation factors.
    LevelPlay play(c);
    FakeGroup g;
    play.setGroups({&g});
    play.setFullyShown(true);
    std::vector<LevelTouch> t{touch(0, 300, 400, 300, 400)};
    play.touchesBegan(t, t);
    std::vector<LevelTouch> m{touch(0, 310, 400, 300, 400)};
    play.touchesMoved(m, m);
    play.update(1.0f / 60);
    // 10 points × 0.036 × 1.5 give a speed of 0.54.
    EXPECT_NEAR(g.speeds.back().x, 10 * 0.036f * 1.5f, 1e-5f);
}

TEST(LevelTouches, TwoFingerTwistSpinsByTheQuantisedAngleEasedTenPercent)
{
    Level level(GameMode::Advanced);
    std::vector<LevelTouch> down{touch(0, 412, 384, 412, 384), touch(1, 612, 384, 612, 384)};
    level.play->touchesBegan(down, down);
    // B goes from right of A to straight below A in view space (y down):
    // counter-clockwise by 90° in view coordinates.
    std::vector<LevelTouch> moved{touch(0, 412, 384, 412, 384), touch(1, 412, 584, 612, 384)};
    level.play->touchesMoved(moved, moved);
    // A quarter turn is 1.5708 rad; times 100 and floored that is 157, so the target is 1.57 with
    // the sign turned round.
    float expectedTarget = -std::floor(kPi / 2 * 100) / 100;   // -1.57
    EXPECT_FLOAT_EQ(level.play->pinchRotationTargetAngle(), expectedTarget);
    EXPECT_EQ(level.play->lastTimePinchGestureUsed(), 0);
    level.frames(1, 1.0f / 60);
    ASSERT_EQ(level.group().spins.size(), 1u);
    // Groups are spun in degrees while the play keeps radians: a tenth of -1.57 is -0.157 rad,
    // about -9 degrees.
    EXPECT_NEAR(level.group().spins[0], expectedTarget * 0.1f * 180 / kPi, 1e-4f);
    EXPECT_NEAR(level.play->pinchRotationCurrentAngle(), expectedTarget * 0.1f, 1e-6f);
    // No 3D turn from two fingers.
    EXPECT_EQ(level.group().speeds[0].x, 0);
    EXPECT_EQ(level.group().speeds[0].y, 0);
}

TEST(LevelTouches, ThreeFingersDoNothing)
{
    Level level(GameMode::Advanced);
    std::vector<LevelTouch> three{touch(0, 100, 100, 100, 100), touch(1, 200, 100, 200, 100),
                                  touch(2, 300, 100, 300, 100)};
    level.play->touchesBegan(three, three);
    std::vector<LevelTouch> moved{touch(0, 150, 200, 100, 100), touch(1, 200, 300, 200, 100),
                                  touch(2, 300, 150, 300, 100)};
    level.play->touchesMoved(moved, moved);
    EXPECT_EQ(level.play->pinchRotationTargetAngle(), 0);
    // No gap between the two positions means that the next frames have nothing to turn by.
    EXPECT_EQ(level.play->targetTouchPosition(), level.play->currentTouchPosition());
}

TEST(LevelTouches, CounterNeverGoesBelowZero)
{
    Level level(GameMode::Advanced);
    std::vector<LevelTouch> one{touch(0, 300, 300, 300, 300)};
    std::vector<LevelTouch> two{touch(0, 300, 300, 300, 300), touch(1, 400, 300, 400, 300)};
    level.play->touchesBegan(one, one);
    // A count that went below zero here would spoil the one-finger check of the next drag, which
    // the end of this test tries out.
    level.play->touchesEnded(two, two);   // more ends than begins
    EXPECT_EQ(level.play->touchesCounter(), 0u);
    level.play->touchesEnded(one, one);
    EXPECT_EQ(level.play->touchesCounter(), 0u);
    // A new one-finger drag still turns.
    level.play->touchesBegan(one, one);
    EXPECT_EQ(level.play->touchesCounter(), 1u);
    std::vector<LevelTouch> m{touch(0, 350, 300, 300, 300)};
    level.play->touchesMoved(m, m);
    EXPECT_FLOAT_EQ(level.play->targetTouchPosition().x - level.play->currentTouchPosition().x, 50);
}

TEST(LevelTouches, OneFingerSpinOnlyNearTheMarkerWhileItsHintShows)
{
    struct Case {
        bool visible;
        engine::Vec2 start;
        bool spins;
    };
    const engine::Vec2 handle{512, 84};
    // The handle's radius is 30 and exclusive: 29.9 to the side starts a spin and 30 does not. The
    // last case touches the handle exactly, but its hint is hidden.
    for (Case c : {Case{true, {512 + 29.9f, 84}, true}, Case{true, {512 + 30, 84}, false},
                   Case{false, {512, 84}, false}}) {
        Level level(GameMode::Normal);
        level.marker.visible = c.visible;
        level.marker.handle = handle;
        std::vector<LevelTouch> t{touch(0, c.start.x, c.start.y, c.start.x, c.start.y)};
        level.play->touchesBegan(t, t);
        EXPECT_EQ(level.play->trackOneFinger2DRotation(), c.spins);
        // Move a quarter turn around the window centre (512, 384).
        std::vector<LevelTouch> m{touch(0, 812, 384, c.start.x, c.start.y)};
        level.play->touchesMoved(m, m);
        if (c.spins)
            EXPECT_LT(level.play->pinchRotationTargetAngle(), -1.0f);
        else
            EXPECT_EQ(level.play->pinchRotationTargetAngle(), 0);
        level.play->touchesEnded(m, m);
        EXPECT_FALSE(level.play->trackOneFinger2DRotation());
    }
}

TEST(LevelTouches, TutorialStep2SpinsFasterAndDoesNotTurn)
{
    Level level(GameMode::Normal, 1, true, 2);
    std::vector<LevelTouch> down{touch(0, 412, 384, 412, 384), touch(1, 612, 384, 612, 384)};
    level.play->touchesBegan(down, down);
    std::vector<LevelTouch> moved{touch(0, 412, 384, 412, 384), touch(1, 612, 404, 612, 384)};
    level.play->touchesMoved(moved, moved);
    // Both fingers are lifted so that the touch count is back at zero; only then does the next
    // touch count as a one-finger drag. The spin target survives the lift.
    level.play->touchesEnded(moved, moved);
    std::vector<LevelTouch> one{touch(0, 300, 300, 300, 300)};
    level.play->touchesBegan(one, one);
    std::vector<LevelTouch> drag{touch(0, 400, 300, 300, 300)};
    level.play->touchesMoved(drag, drag);
    level.frames(1, 1.0f / 60);
    float target = level.play->pinchRotationTargetAngle();
    // The factor 1.6 goes only into what the group receives. The current angle still eases by a
    // plain tenth, as the next line checks, so the easing itself is not faster.
    EXPECT_NEAR(level.group().spins[0], 1.6f * 0.1f * target * 180 / kPi, 1e-4f);
    EXPECT_NEAR(level.play->pinchRotationCurrentAngle(), 0.1f * target, 1e-6f);
    EXPECT_EQ(level.group().speeds[0].x, 0);
}

TEST(LevelTouches, TutorialStep3MovesSkipTheStep)
{
    Level level(GameMode::Normal, 1, true, 3);
    int skips = 0;
    level.play->onSkipTutorialStep = [&] { ++skips; };
    std::vector<LevelTouch> one{touch(0, 300, 300, 300, 300)};
    level.play->touchesBegan(one, one);
    std::vector<LevelTouch> drag{touch(0, 310, 300, 300, 300)};
    level.play->touchesMoved(drag, drag);
    level.play->touchesMoved(drag, drag);
    // The callback runs for each move and not just the first, so whoever handles it must cope with
    // repeated calls. Beginning the touch does not call it.
    EXPECT_EQ(skips, 2);
}

// The angle goes from line a-b to line c-d, positive when the slope gets steeper.
struct AngleCase {
    const char* name;
    engine::Vec2 a, b, c, d;
    float expect;   // radians
};

class SpinAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SpinAngle, IsSignedAndDefinedEverywhere)
{
    auto c = GetParam();
    float got = LevelPlay::angleBetweenLines(c.a, c.b, c.c, c.d);
    // Vertical and zero-length lines have no finite slope, and a NaN would stay in the spin angle
    // of every later frame.
    EXPECT_FALSE(std::isnan(got)) << c.name;
    EXPECT_NEAR(got, c.expect, 1e-5f) << c.name;
}

// Lines count without direction, so pointing left changes nothing: (-1, 0) to (-1, -1) is the same
// quarter of π as its mirror image. Across the vertical the short way is taken: slopes of 100 and
// -100 differ by 0.02 rad, not by nearly π. A zero-length line gives 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, SpinAngle,
    ::testing::Values(AngleCase{"same line", {0, 0}, {1, 0}, {0, 0}, {2, 0}, 0},
                      AngleCase{"steeper slope is positive", {0, 0}, {1, 0}, {0, 0}, {1, 1}, kPi / 4},
                      AngleCase{"shallower slope is negative", {0, 0}, {1, 1}, {0, 0}, {1, 0}, -kPi / 4},
                      AngleCase{"into vertical", {0, 0}, {1, 0}, {0, 0}, {0, 1}, kPi / 2},
                      AngleCase{"from vertical", {0, 0}, {0, 1}, {0, 0}, {-1, 1}, kPi / 4},
                      AngleCase{"across vertical keeps the sign", {0, 0}, {0.01f, 1}, {0, 0}, {-0.01f, 1},
                                2 * std::atan(0.01f)},
                      AngleCase{"vertical to vertical", {5, 0}, {5, 3}, {7, 1}, {7, 9}, 0},
                      AngleCase{"zero-length line", {3, 3}, {3, 3}, {0, 0}, {1, 0}, 0},
                      AngleCase{"left-pointing lines", {0, 0}, {-1, 0}, {0, 0}, {-1, -1}, kPi / 4}));

TEST(SpinAngle, QuantisesDownToHundredths)
{
    // The floor goes towards minus infinity, not towards zero: -0.001 becomes a whole step of
    // -0.01, while 0.009 vanishes.
    EXPECT_FLOAT_EQ(LevelPlay::quantiseSpin(-0.001f), -0.01f);
    EXPECT_FLOAT_EQ(LevelPlay::quantiseSpin(0.009f), 0.0f);
    EXPECT_FLOAT_EQ(LevelPlay::quantiseSpin(0.0151f), 0.01f);
    EXPECT_FLOAT_EQ(LevelPlay::quantiseSpin(-0.0151f), -0.02f);
}

TEST(LevelSpin, TargetAngleWrapsTheShortWay)
{
    Level level(GameMode::Advanced);
    // Five twists of about -1.57 each give a target beyond -2π.
    for (int i = 0; i < 5; ++i) {
        std::vector<LevelTouch> down{touch(0, 412, 384, 412, 384), touch(1, 612, 384, 612, 384)};
        level.play->touchesBegan(down, down);
        std::vector<LevelTouch> moved{touch(0, 412, 384, 412, 384), touch(1, 412, 584, 612, 384)};
        level.play->touchesMoved(moved, moved);
        // The lift brings the touch count back to zero, so each round starts as a new two-finger
        // twist and adds to the same target.
        level.play->touchesEnded(moved, moved);
    }
    float s = level.play->pinchRotationTargetAngle();   // -7.85: wrapped to -7.85 + 2π
    level.frames(1, 1.0f / 60);
    // -7.85 + 2π is about -1.567, so the first frame moves by -0.157. Without the wrap it would be
    // -0.785, and the picture would spin a full extra turn.
    EXPECT_NEAR(level.play->pinchRotationCurrentAngle(), 0.1f * (s + 2 * kPi), 1e-5f);
}

// ---------------------------------------------------------------- groups and states

TEST(LevelGroups, ToggleSelectsOneGroupOrAll)
{
    Level level(GameMode::Pro, 3);
    level.play->toggleGroupWithID(1);
    EXPECT_EQ(level.play->currentGroup(), 1);
    EXPECT_EQ(level.group(1).dimmIns, 1);
    EXPECT_EQ(level.group(0).dimmOuts, 1);
    EXPECT_EQ(level.group(2).dimmOuts, 1);
    // 3 is the first id past the last group; it, 7 and -2 all lead to the selection of all groups,
    // -1.
    for (int bad : {3, 7, -2}) {
        level.play->toggleGroupWithID(bad);
        EXPECT_EQ(level.play->currentGroup(), -1) << bad;
    }
    // Every group stopped on each toggle.
    EXPECT_EQ(level.group(0).speeds.size(), 4u);

    // With one group selected only that one turns.
    level.play->toggleGroupWithID(2);
    std::vector<LevelTouch> one{touch(0, 300, 300, 300, 300)};
    level.play->touchesBegan(one, one);
    std::vector<LevelTouch> drag{touch(0, 400, 300, 300, 300)};
    level.play->touchesMoved(drag, drag);
    level.frames(1, 1.0f / 60);
    // The fifth entry is the stop from toggling to group 2. The frame after the drag added none,
    // so an unselected group gets no call at all.
    EXPECT_EQ(level.group(0).speeds.size(), 5u);
    EXPECT_NEAR(level.group(2).speeds.back().x, 2.0f, 1e-5f);
    // All together.
    level.play->toggleGroupWithID(-1);
    level.frames(1, 1.0f / 60);
    // The toggle leaves the drag's remaining distance alone: 90 of the 100 points are left, and 90
    // × 0.02 is 1.8 for each group.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(level.group(i).speeds.back().x, 1.8f, 1e-5f) << i;
}

TEST(LevelStates, PauseAndMenuOnlyFromPlaying)
{
    Level level(GameMode::Normal);
    level.play->pause();
    EXPECT_EQ(level.play->state(), LevelState::Paused);
    // The two ways out do not cross: resume() leaves only Paused and hideMenu() leaves only Menu,
    // so a wrong call changes nothing.
    level.play->showMenu();
    EXPECT_EQ(level.play->state(), LevelState::Paused);
    level.play->hideMenu();
    EXPECT_EQ(level.play->state(), LevelState::Paused);
    level.play->resume();
    EXPECT_EQ(level.play->state(), LevelState::Playing);
    level.play->showMenu();
    EXPECT_EQ(level.play->state(), LevelState::Menu);
    level.play->resume();
    EXPECT_EQ(level.play->state(), LevelState::Menu);
    level.play->hideMenu();
    EXPECT_EQ(level.play->state(), LevelState::Playing);
}

TEST(LevelStates, TimeRunsOnlyWhilePlayingAndShown)
{
    Level level(GameMode::Normal);
    level.play->setFullyShown(false);
    level.frames(4);
    EXPECT_EQ(level.play->playTime(), 0);
    level.play->setFullyShown(true);
    level.frames(4);
    EXPECT_FLOAT_EQ(level.play->playTime(), 1.0f);
    level.play->pause();
    level.frames(4);
    EXPECT_FLOAT_EQ(level.play->playTime(), 1.0f);
    // A paused level stops its groups every frame.
    EXPECT_EQ(level.group().speeds.back(), (engine::Vec2{0, 0}));
    level.play->resume();
    level.play->showMenu();
    level.frames(4);
    EXPECT_FLOAT_EQ(level.play->playTime(), 1.0f);
}

TEST(LevelStates, TutorialStep4CountsNoTimeUntilAsked)
{
    Level level(GameMode::Normal, 1, true, 4);
    level.frames(4);
    EXPECT_EQ(level.play->playTime(), 0);
    // The flag belongs to the step and not to the state: the level is playing all along, and only
    // this call starts the clock.
    level.play->beginCountingTime();
    level.frames(4);
    EXPECT_FLOAT_EQ(level.play->playTime(), 1.0f);
}

TEST(LevelStates, MarkerFollowsTheFirstGroupsAngleInEveryState)
{
    Level level(GameMode::Normal);
    level.group().rotation2DValue = 33;
    // The menu is opened first because the clock and the turning stop there, while the marker must
    // still be updated in the next frame.
    level.play->showMenu();
    level.frames(1);
    EXPECT_FLOAT_EQ(level.marker.lastAngle, 33);
}
