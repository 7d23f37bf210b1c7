/*
 * Turns finger movement and spin into a drawn rotation. The setters only record their input; step,
 * run once per draw, folds it into the matrix and derives the angles and the flag. The distance
 * methods therefore describe the last step, not a setter call made since. Hint and finish return
 * from step early with a pose built from shrinking angles, and in both the matrix has no part in
 * what is drawn.
 */
#include "play/puzzle/PlandrelOrientation.h"

#include <algorithm>
#include <cmath>

namespace play {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegPerRad = 180.0f / kPi;

engine::Mat4 rotationDegrees(float degrees, float x, float y, float z)
{
    return engine::Mat4::rotation(degrees * kPi / 180.0f, x, y, z);
}

// Like the platform's 3D-transform rotate: glRotate-style matrix about an
// axis that is not normalised first by the caller. Unlike Mat4::rotation a
// degenerate (not-a-number) axis gives a not-a-number matrix, so the m11
// guard can throw it away.
engine::Mat4 rotateAboutAxis(const engine::Mat4& m, float radians, float x, float y, float z)
{
    float len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0)) {
        engine::Mat4 bad;
        bad.m.fill(std::nanf(""));
        return bad;
    }
    return m * engine::Mat4::rotation(radians, x, y, z);
}

} // namespace

// Turns the finger vector by the current spin, so that a drag still follows the screen when the
// group is spun. With a spin of 90, (10, 0) becomes (0, 10).
void PlandrelOrientation::setRotationSpeed(float x, float y)
{
    float phi = std::atan2(y, x) + m_rotation2D * kPi / 180.0f;
    float r = std::sqrt(x * x + y * y);
    m_xSpeed = r * std::cos(phi);
    m_ySpeed = r * std::sin(phi);
}

// Delta is folded first because setRotation2D wraps only once. From 170, a delta of 380 folds to
// 20, the sum 190 wraps to -170; unfolded, 550 would stop at 190.
void PlandrelOrientation::rotateIn2DBy(float delta)
{
    m_rotation2D = std::fmod(m_rotation2D, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    setRotation2D(m_rotation2D + delta);
}

void PlandrelOrientation::setRotation2D(float degrees)
{
    if (degrees > 180)
        degrees -= 360;
    else if (degrees < -180)
        degrees += 360;
    m_rotation2D = degrees;
}

void PlandrelOrientation::showHint()
{
    m_preHintRotation3D = m_rotation3D;
    m_preHintRotation2D = m_rotation2D;
    m_hintTime = 0;
    m_hint = true;
}

void PlandrelOrientation::updateTime(float dt)
{
    if (m_hint) m_hintTime += dt;
}

void PlandrelOrientation::finish()
{
    // step tests the hint before the finish, so the hint flag has to go or the finish pose would
    // not be drawn.
    m_finish = true;
    m_hint = false;
}

engine::Mat4 PlandrelOrientation::step(const engine::Mat4& parentWorld)
{
    float a = m_xSpeed + m_initial.x;
    float b = m_ySpeed + m_initial.y;
    // Cleared once used, otherwise the start turn would be applied again on each frame.
    m_initial.x = 0;
    m_initial.y = 0;

    float theta = std::sqrt(a * a + b * b);
    if (m_finish) theta = 0;
    // The axis lies at a right angle to the drag: a drag along x turns about (0, 1, 0). With no
    // turn at all, 0 / 0 makes the axis not-a-number and the guard below keeps the old matrix.
    float u = b / theta;
    float v = a / theta;
    const auto& M = m_matrix.m;
    // (u, v, 0) brought into the group's own frame: the transpose of M's
    // rotation, read from memory as m11·u + m12·v, m21·u + m22·v, m31·u + m32·v.
    float ax = M[0] * u + M[1] * v;
    float ay = M[4] * u + M[5] * v;
    float az = M[8] * u + M[9] * v;
    engine::Mat4 turned = rotateAboutAxis(m_matrix, theta * kPi / 180.0f, ax, ay, az);
    if (turned.m[0] >= -kMatrixGuard && turned.m[0] <= kMatrixGuard) m_matrix = turned;

    if (m_hint) {
        // Worked out from the snapshot and the elapsed time, so the frame rate does not matter: at
        // 0.55 s p is 0.5 and half of each angle is left. After 1.1 s the clamp holds the angles
        // at 0.
        float p = std::clamp(m_hintTime / kHintDuration, 0.0f, 1.0f);
        m_rotation3D = m_preHintRotation3D * (1 - p);
        m_rotation2D = m_preHintRotation2D * (1 - p);
        m_upsideDown = false;
        return rotationDegrees(m_rotation2D, 0, 0, 1) * rotationDegrees(m_rotation3D.x, 1, 0, 0)
               * rotationDegrees(m_rotation3D.y, 0, 1, 0) * rotationDegrees(m_rotation3D.z, 0, 0, 1);
    }
    if (m_finish) {
        // Shrinks its own last value, so the pace depends on the number of frames: 40 degrees
        // becomes 36, then 32.4.
        m_rotation3D = m_rotation3D * kFinishDecay;
        m_rotation2D += kFinishSpinEasing * (0 - m_rotation2D);
        return rotationDegrees(m_rotation3D.x, 1, 0, 0) * rotationDegrees(m_rotation3D.y, 0, 1, 0)
               * rotationDegrees(m_rotation3D.z, 0, 0, 1);
    }
    engine::Mat4 local = rotationDegrees(m_rotation2D, 0, 0, 1) * m_matrix;
    engine::Mat4 g = parentWorld * local;
    m_rotation3D = extractRotationYXZFromMatrix(g.m);
    m_upsideDown = isUpsideDownOrReversed(g.m);
    return local;
}

float PlandrelOrientation::distanceToFinalPosition() const
{
    return std::sqrt(m_rotation3D.x * m_rotation3D.x + m_rotation3D.y * m_rotation3D.y);
}

float PlandrelOrientation::distanceToFinalZPosition() const
{
    return std::fabs(m_rotation3D.z);
}

engine::Vec3 PlandrelOrientation::extractRotationYXZFromMatrix(const std::array<float, 16>& g)
{
    // Element 9 is minus the sine of x. At plus or minus 90 degrees y and z turn about the same
    // line, so z is given as 0 and y carries both. The limits also keep asin inside its domain
    // when rounding takes s past 1.
    float s = -g[9];
    if (s >= 1 || std::isnan(s))
        return {90.0f, -std::atan2(-g[4], g[0]) * kDegPerRad, 0.0f};
    if (s <= -1)
        return {-90.0f, std::atan2(-g[4], g[0]) * kDegPerRad, 0.0f};
    return {std::asin(s) * kDegPerRad, std::atan2(g[8], g[10]) * kDegPerRad,
            std::atan2(g[1], g[5]) * kDegPerRad};
}

bool PlandrelOrientation::isUpsideDownOrReversed(const std::array<float, 16>& g)
{
    // Negated as a whole, so a term that is 0 or not-a-number also counts as upside down.
    return !(g[0] > 0 && g[5] > 0 && g[10] > 0);
}

} // namespace play
