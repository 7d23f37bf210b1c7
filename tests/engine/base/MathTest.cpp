/*
 * Checks the 4x4 matrix type against hand-worked points and the identity a * inverse(a) = I,
 * covering storage order, rotation sense and projection range.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

using engine::Mat4;
using engine::Vec3;

TEST(Mat4, ColumnOrderPutsTranslationInElements12To14)
{
    Mat4 t = Mat4::translation(3, -4, 5);
    EXPECT_FLOAT_EQ(t.m[12], 3);
    EXPECT_FLOAT_EQ(t.m[13], -4);
    EXPECT_FLOAT_EQ(t.m[14], 5);
    Vec3 p = t.transformPoint(Vec3{1, 1, 1});
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, -3);
    EXPECT_FLOAT_EQ(p.z, 6);
}

TEST(Mat4, RotationAboutZIsCounterClockwiseForPositiveAngles)
{
    Vec3 p = Mat4::rotation(engine::degreesToRadians(90), 0, 0, 1).transformPoint(Vec3{1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(Mat4, InverseUndoesACompositeTransform)
{
    // The negative y scale makes the determinant 2 * -1 * 0.5 = -1, so the inverse is also tried
    // on a mirroring matrix.
    Mat4 a = Mat4::translation(10, 20, -30) * Mat4::rotation(0.7f, 1, 2, 3) * Mat4::scaling(2, -1, 0.5f);
    Mat4 i = a * a.inverted();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(i.at(r, c), r == c ? 1 : 0, 1e-5) << r << "," << c;
}

TEST(Mat4, PerspectiveMapsTheNearAndFarPlanesToMinusOneAndOne)
{
    Mat4 p = Mat4::perspective(60, 4.0f / 3, 0.5f, 2500);
    // The view looks down -z. The result is -1 only after the division by w.
    EXPECT_NEAR(p.transformPoint(Vec3{0, 0, -0.5f}).z, -1, 1e-4);
    EXPECT_NEAR(p.transformPoint(Vec3{0, 0, -2500}).z, 1, 1e-3);
}
