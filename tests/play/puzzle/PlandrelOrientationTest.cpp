// The group's orientation maths: Euler extraction, spin, turn input and the
// per-draw turn, checked against rotations built independently.
#include "play/puzzle/PlandrelOrientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Mat4;
using play::PlandrelOrientation;

namespace {

// Exercises the orientation of a puzzle group as a small state machine: inputs such as matrix,
// spin, finger speed or a hint are set first, step() applies them for one draw, and the angles and
// distances are read afterwards. The matrix holds the 3D pose, while the 2D spin is kept apart and
// laid over it from the outside. Expected poses are built from plain axis rotations, so the class
// is not checked against itself. Spin has to be set before speed, because the speed is converted
// to the spun frame when it is set.
constexpr float kPi = 3.14159265358979f;

Mat4 rot(float degrees, float x, float y, float z) { return Mat4::rotation(degrees * kPi / 180, x, y, z); }

// Compares element by element, so a failure names the differing element. The tolerance absorbs
// float rounding from chained products and trigonometry.
void expectMatrixNear(const Mat4& a, const Mat4& b, float eps = 1e-4f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

} // namespace

struct EulerCase {
    float x, y, z;
};

class EulerExtraction : public ::testing::TestWithParam<EulerCase> {};

// Ry(y)·Rx(x)·Rz(z) comes back as (x, y, z) away from the poles.
TEST_P(EulerExtraction, RecoversAnglesOfRyRxRz)
{
    auto c = GetParam();
    // The product is written outermost first: z acts on the group first, then x, then y. Another
    // order would give other angles for the same matrix.
    Mat4 g = rot(c.y, 0, 1, 0) * rot(c.x, 1, 0, 0) * rot(c.z, 0, 0, 1);
    engine::Vec3 e = PlandrelOrientation::extractRotationYXZFromMatrix(g.m);
    EXPECT_NEAR(e.x, c.x, 1e-3f);
    EXPECT_NEAR(e.y, c.y, 1e-3f);
    EXPECT_NEAR(e.z, c.z, 1e-3f);
}

// x stays within 90 degrees either way, since beyond that the same rotation is described by a
// different triple. The last case stops 0.01 short of 180, where rounding could otherwise flip the
// sign of z.
INSTANTIATE_TEST_SUITE_P(Angles, EulerExtraction,
                         ::testing::Values(EulerCase{0, 0, 0}, EulerCase{10, 20, 30}, EulerCase{-45, 120, -170},
                                           EulerCase{80, -30, 5}, EulerCase{-80, 179, 90}, EulerCase{4.2f, 0, 0},
                                           EulerCase{0, 0, 180 - 0.01f}));

// A hand-filled matrix at or past the limit of the x angle. For a real rotation s is the sine of
// x, but rounding can push it slightly past 1, where an arcsine has no result.
struct PoleCase {
    const char* name;
    float g9;           // s = -g9
    float g0, g4;
    float expectX, expectY;
};

class EulerPoles : public ::testing::TestWithParam<PoleCase> {};

TEST_P(EulerPoles, ClampsAtAndBeyondThePoles)
{
    auto c = GetParam();
    // The remaining elements stay 0, so this is no real rotation. The pole branches have to manage
    // with elements 0, 4 and 9 alone.
    std::array<float, 16> g{};
    g[0] = c.g0;
    g[4] = c.g4;
    g[9] = c.g9;
    engine::Vec3 e = PlandrelOrientation::extractRotationYXZFromMatrix(g);
    EXPECT_FLOAT_EQ(e.x, c.expectX) << c.name;
    EXPECT_NEAR(e.y, c.expectY, 1e-4f) << c.name;
    // At a pole y and z turn about the same line and cannot be told apart, so the whole turn is
    // put into y and z is fixed at 0. A NaN s takes the same branch as s >= 1.
    EXPECT_FLOAT_EQ(e.z, 0) << c.name;
}

// y = -atan2(-g4, g0) at s >= 1 and atan2(-g4, g0) at s <= -1; cos 30 = 0.8660254.
INSTANTIATE_TEST_SUITE_P(Poles, EulerPoles,
                         ::testing::Values(PoleCase{"s exactly 1", -1.0f, 0.8660254f, 0.5f, 90, 30},
                                           PoleCase{"s beyond 1", -1.0000001f, 0.8660254f, -0.5f, 90, -30},
                                           PoleCase{"s not a number", std::numeric_limits<float>::quiet_NaN(),
                                                    1.0f, 0.0f, 90, 0},
                                           PoleCase{"s exactly -1", 1.0f, 0.8660254f, 0.5f, -90, -30},
                                           PoleCase{"s below -1", 1.5f, 0.8660254f, -0.5f, -90, 30}));

TEST(PlandrelOrientation, SpunHalfTurnIsUpsideDownWithZDistance180)
{
    PlandrelOrientation o;
    // A spin of 180 negates the first two diagonal terms, which makes the group upside down
    // although its matrix is untouched. The tilt distance stays 0 because the spin is reported by
    // the z distance alone.
    o.setRotation2D(180);
    o.step();
    EXPECT_TRUE(o.isUpsideDownOrReversed());
    EXPECT_NEAR(o.distanceToFinalZPosition(), 180.0f, 1e-3f);
    EXPECT_NEAR(o.distanceToFinalPosition(), 0.0f, 1e-3f);
}

TEST(PlandrelOrientation, UpsideDownNeedsAllThreeDiagonalTermsPositive)
{
    std::array<float, 16> g{};
    g[0] = g[5] = g[10] = 1;
    EXPECT_FALSE(PlandrelOrientation::isUpsideDownOrReversed(g));
    // One term at a time is spoiled while the others stay 1. Exactly 0 already counts as reversed,
    // so the comparison has to be strict.
    for (int i : {0, 5, 10}) {
        auto h = g;
        h[i] = 0;   // not above 0
        EXPECT_TRUE(PlandrelOrientation::isUpsideDownOrReversed(h)) << i;
        h[i] = -0.5f;
        EXPECT_TRUE(PlandrelOrientation::isUpsideDownOrReversed(h)) << i;
    }
}

TEST(PlandrelOrientation, Rotation2DShowsAsEulerZ)
{
    PlandrelOrientation spun;
    spun.setRotation2D(30);
    spun.step();
    EXPECT_NEAR(spun.rotation3D().z, 30, 1e-4f);

    // A pure quarter turn about Y must not leak into z, or a group turned sideways would appear to
    // be spun.
    PlandrelOrientation turned;
    turned.setMatrix(rot(90, 0, 1, 0));
    turned.step();
    EXPECT_NEAR(turned.rotation3D().z, 0, 1e-4f);
}

TEST(PlandrelOrientation, ZeroTurnKeepsTheMatrixExactly)
{
    PlandrelOrientation o;
    Mat4 m = rot(37, 0.3f, 0.5f, 0.1f) * rot(-12, 1, 0, 0);
    o.setMatrix(m);
    for (int i = 0; i < 5; ++i) o.step();
    // Equality is exact on purpose. A step without speed must leave the matrix as it is, because
    // even a product with a near-identity matrix would let rounding drift build up over many
    // draws.
    EXPECT_EQ(o.matrix(), m);
}

TEST(PlandrelOrientation, SpeedTurnsAboutScreenAxisPerpendicularToTheFinger)
{
    // Finger to the right: a turn about the screen's Y axis by the speed in degrees.
    PlandrelOrientation right;
    right.setRotationSpeed(2, 0);
    right.step();
    expectMatrixNear(right.matrix(), rot(2, 0, 1, 0));

    // Finger up in engine space reaches the group as a negative y speed: about -X.
    PlandrelOrientation up;
    up.setRotationSpeed(0, -3);
    up.step();
    expectMatrixNear(up.matrix(), rot(3, -1, 0, 0));
}

TEST(PlandrelOrientation, TurnStaysPerpendicularToTheFingerWhateverTheSpin)
{
    for (float spin : {90.0f, -45.0f, 170.0f}) {
        PlandrelOrientation o;
        Mat4 start = rot(25, 1, 1, 0);
        o.setMatrix(start);
        o.setRotation2D(spin);
        // The axis is (y speed, x speed, 0) and the angle is the length of the speed: (3, 4) gives
        // 5 degrees about (4, 3, 0).
        o.setRotationSpeed(3, 4);   // unturned finger speed: on screen about (4, 3, 0)
        o.step();
        // matrix() leaves the spin out, so it is put in front here to get the pose as seen. The
        // expected pose has the finger's turn outermost, after the spin.
        Mat4 onScreen = rot(spin, 0, 0, 1) * o.matrix();
        Mat4 expected = rot(5, 4, 3, 0) * rot(spin, 0, 0, 1) * start;
        expectMatrixNear(onScreen, expected);
    }
}

TEST(PlandrelOrientation, SpeedIsTurnedIntoTheSpunFrame)
{
    PlandrelOrientation o;
    o.setRotation2D(90);
    // With the group spun by 90 degrees, a speed along x is stored along y. The values are read
    // back without a step, which shows that the conversion happens in the setter.
    o.setRotationSpeed(1, 0);
    EXPECT_NEAR(o.xRotationSpeed(), 0, 1e-6f);
    EXPECT_NEAR(o.yRotationSpeed(), 1, 1e-6f);
}

TEST(PlandrelOrientation, InitialTurnIsUsedOnceAtTheFirstDraw)
{
    PlandrelOrientation o;
    o.setInitial3DRotation({30, 40, 0});
    o.step();
    // sqrt(30² + 40²) = 50 degrees about the screen axis (40, 30, 0) / 50.
    Mat4 expected = rot(50, 0.8f, 0.6f, 0);
    expectMatrixNear(o.matrix(), expected);
    // The second step must change nothing. An initial turn that was not cleared after use would
    // add another 50 degrees at each draw.
    o.step();
    expectMatrixNear(o.matrix(), expected);
    EXPECT_EQ(o.initial3DRotation().x, 0);
    EXPECT_EQ(o.initial3DRotation().y, 0);
}

// A start angle passed to the setter, a change passed to rotateIn2DBy, and the angle expected
// after both have wrapped. The setter can itself alter the start, which matters for large values.
struct SpinCase {
    float start;
    float delta;
    float expect;
};

class Spin2D : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin2D, WrapsIntoHalfTurns)
{
    auto c = GetParam();
    PlandrelOrientation o;
    o.setRotation2D(c.start);
    // The sum is brought into the range up to and including 180. So 170 + 20 = 190 becomes -170,
    // while exactly 180 is kept.
    o.rotateIn2DBy(c.delta);
    EXPECT_NEAR(o.rotation2D(), c.expect, 1e-4f) << c.start << " + " << c.delta;
}

INSTANTIATE_TEST_SUITE_P(Table, Spin2D,
                         ::testing::Values(SpinCase{0, 350, -10},        // a 350 step is a -10 turn
                                           SpinCase{0, -350, 10},
                                           SpinCase{170, 20, -170},
                                           SpinCase{-170, -20, 170},
                                           SpinCase{-700, 0, 20},        // set wraps once (-340); Δ 0 still reduces
                                           SpinCase{500, 0, 140},
                                           SpinCase{180, 0, 180},
                                           SpinCase{10, 180, -170}));

TEST(PlandrelOrientation, SetRotation2DWrapsOnlyOnce)
{
    PlandrelOrientation o;
    o.setRotation2D(190);
    EXPECT_FLOAT_EQ(o.rotation2D(), -170);
    // One wrap adds 360 a single time: -700 becomes -340, still outside a half turn. Code that
    // reads the spin straight after the setter cannot count on the reduced range.
    o.setRotation2D(-700);
    EXPECT_FLOAT_EQ(o.rotation2D(), -340);
}

TEST(PlandrelOrientation, HintReachesTheSolvedPoseIn1Point1Seconds)
{
    PlandrelOrientation o;
    Mat4 m = rot(70, 0, 1, 0);
    o.setMatrix(m);
    o.setRotation2D(40);
    // The angles are worked out in step(), so one is needed before they can be read as the
    // starting point.
    o.step();
    engine::Vec3 before = o.rotation3D();
    o.showHint();
    // Half of the 1.1 s brings both parts halfway: y from 70 to 35 and the spin from 40 to 20. The
    // clock moves in updateTime, and the pose is read after the step that follows it.
    o.updateTime(0.55f);
    o.step();
    EXPECT_NEAR(o.rotation3D().y, before.y / 2, 1e-3f);
    EXPECT_NEAR(o.rotation2D(), 20, 1e-3f);
    o.updateTime(0.55f);
    o.step();
    EXPECT_NEAR(o.distanceToFinalPosition(), 0, 1e-5f);
    EXPECT_NEAR(o.distanceToFinalZPosition(), 0, 1e-5f);
    EXPECT_FALSE(o.isUpsideDownOrReversed());
    // Time far past the end must hold the solved pose and not overshoot it. Hint mode stays on
    // after the movement is over.
    o.updateTime(5);
    o.step();
    EXPECT_NEAR(o.distanceToFinalPosition(), 0, 1e-5f);
    EXPECT_TRUE(o.isInHintMode());
    EXPECT_EQ(o.matrix(), m);   // the hint does not touch M
}

TEST(PlandrelOrientation, AfterFinishSpeedsNoLongerChangeTheMatrix)
{
    PlandrelOrientation o;
    o.setMatrix(rot(20, 1, 0, 0));
    o.step();
    float x0 = o.rotation3D().x;
    Mat4 m = o.matrix();
    o.finish();
    // Before finish() this speed would turn the group by about 7 degrees. Afterwards the matrix
    // stays put and the shown angle shrinks by a tenth per step, here from 20 to 18.
    o.setRotationSpeed(5, 5);
    o.step();
    EXPECT_EQ(o.matrix(), m);
    EXPECT_NEAR(o.rotation3D().x, x0 * 0.9f, 1e-4f);
    EXPECT_FALSE(o.isInHintMode());
}

TEST(PlandrelOrientation, ParentsThatOnlyTranslateDoNotChangeTheAngles)
{
    PlandrelOrientation a, b;
    Mat4 m = rot(33, 0.2f, 1, 0.4f);
    a.setMatrix(m);
    b.setMatrix(m);
    a.step();
    // step() also accepts the parent's transform. A pure translation leaves the rotation elements
    // alone, so the angles must match those of the group stepped without a parent.
    b.step(Mat4::translation(512, 384, -330));
    EXPECT_NEAR(a.rotation3D().x, b.rotation3D().x, 1e-4f);
    EXPECT_NEAR(a.rotation3D().y, b.rotation3D().y, 1e-4f);
    EXPECT_NEAR(a.rotation3D().z, b.rotation3D().z, 1e-4f);
}
