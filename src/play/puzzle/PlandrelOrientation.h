// The orientation of one group of planes: the accumulated matrix, the spin in
// the screen plane and the per-frame turn, with the Euler angles and the
// upside-down flag that the win check reads back after every draw.
#pragma once

#include "engine/base/Math.h"

#include <array>

namespace play {

class PlandrelOrientation final {
public:
    // A hint takes the group to its solved pose in this many seconds.
    static constexpr float kHintDuration = 1.1f;
    // While finishing, the Euler angles shrink by this factor every frame.
    static constexpr float kFinishDecay = 0.9f;
    // ...and the spin moves this fraction of the way to 0.
    static constexpr float kFinishSpinEasing = 0.1f;
    // A new matrix whose m11 leaves this range (or is not a number) is refused.
    static constexpr float kMatrixGuard = 100.0f;

    PlandrelOrientation() = default;

    // The orientation M: 16 floats in column order (m11, m12, ... m44 in memory order).
    const engine::Mat4& matrix() const { return m_matrix; }
    void setMatrix(const engine::Mat4& m) { m_matrix = m; }

    // The finger vector (degrees per frame), turned into the spun frame.
    void setRotationSpeed(float x, float y);
    float xRotationSpeed() const { return m_xSpeed; }
    float yRotationSpeed() const { return m_ySpeed; }

    void rotateIn2DBy(float degrees);
    // Sets the spin, wrapped once into [-180, 180].
    void setRotation2D(float degrees);
    float rotation2D() const { return m_rotation2D; }

    // A one-time extra turn used at the next draw (z unused).
    void setInitial3DRotation(engine::Vec3 r) { m_initial = r; }
    engine::Vec3 initial3DRotation() const { return m_initial; }

    void showHint();
    void updateTime(float dt);
    void finish();
    bool isInHintMode() const { return m_hint; }
    bool isFinishing() const { return m_finish; }
    float hintAnimationTime() const { return m_hintTime; }

    // Once per drawn frame: applies the pending turn to M and returns the
    // group's rotation for drawing (no scale, no translation). `parentWorld`
    // is the transform of the parents, folded in before the Euler angles are
    // read back as the renderer would see them.
    engine::Mat4 step(const engine::Mat4& parentWorld = engine::Mat4::identity());

    // Outputs of the last step.
    engine::Vec3 rotation3D() const { return m_rotation3D; }
    bool isUpsideDownOrReversed() const { return m_upsideDown; }
    float distanceToFinalPosition() const;
    float distanceToFinalZPosition() const;

    // Euler angles in degrees (x, y, z) such that the rotation part of the
    // column-order matrix g is Ry(y) * Rx(x) * Rz(z).
    static engine::Vec3 extractRotationYXZFromMatrix(const std::array<float, 16>& g);
    // True unless the three diagonal terms g0, g5, g10 are all positive.
    static bool isUpsideDownOrReversed(const std::array<float, 16>& g);

private:
    engine::Mat4 m_matrix;
    float m_xSpeed = 0, m_ySpeed = 0;
    float m_rotation2D = 0;
    engine::Vec3 m_initial;
    engine::Vec3 m_rotation3D;
    engine::Vec3 m_preHintRotation3D;
    float m_preHintRotation2D = 0;
    float m_hintTime = 0;
    bool m_hint = false;
    bool m_finish = false;
    bool m_upsideDown = false;
};

} // namespace play
