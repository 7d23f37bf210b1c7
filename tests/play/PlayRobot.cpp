#include "PlayRobot.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace playtest {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxStroke = 400;       // points per drag
constexpr float kMaxTwist = 2.5f;       // radians per twist
constexpr int kSettleFrames = 75;       // 0.9^75: the easing has all but finished
const engine::Vec2 kCentre{512, 384};

} // namespace

engine::Mat4 PlayRobot::onScreen(const play::Plandrel& group)
{
    return engine::Mat4::rotation(group.rotation2D() * kPi / 180, 0, 0, 1) * group.currentCalculatedMatrix();
}

void PlayRobot::run(int frames)
{
    for (int i = 0; i < frames && m_budget > 0 && !m_level.isCompleted(); ++i, --m_budget) {
        m_world.frame();
        if (onFrame) onFrame();
    }
}

void PlayRobot::drag(engine::Vec2 d)
{
    ++m_strokes;
    engine::Vec2 start = kCentre - d * 0.5f;
    m_world.down(0, start.x, start.y);
    run(1);
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        engine::Vec2 p = start + d * (static_cast<float>(i) / kSteps);
        m_world.move(0, p.x, p.y);
        run(1);
    }
    engine::Vec2 end = start + d;
    m_world.up(0, end.x, end.y);
    run(kSettleFrames);
}

void PlayRobot::twist(float a)
{
    ++m_twists;
    // Two fingers mirrored about the window centre, as the host's emulated
    // second finger gives them; both move in one event.
    const float r = 200;
    auto at = [&](float angle, float sign) {
        return kCentre + engine::Vec2{std::cos(angle), std::sin(angle)} * (r * sign);
    };
    auto& d = engine::Director::shared().getTouchDispatcher();
    d.touchesBegan({{0, at(0, 1)}, {1, at(0, -1)}});
    run(1);
    d.touchesMoved({{0, at(a, 1)}, {1, at(a, -1)}});
    run(1);
    d.touchesEnded({{0, at(a, 1)}, {1, at(a, -1)}});
    run(kSettleFrames);
}

void PlayRobot::spinFromMarker(float a)
{
    ++m_markerSpins;
    engine::Vec2 h = m_level.turnMarker()->getHintPosition();
    engine::Vec2 rel = h - kCentre;
    float r = rel.length();
    float start = std::atan2(rel.y, rel.x);
    m_world.down(0, h.x, h.y);
    run(1);
    constexpr int kSteps = 3;
    engine::Vec2 p = h;
    for (int i = 1; i <= kSteps; ++i) {
        float angle = start + a * static_cast<float>(i) / kSteps;
        p = kCentre + engine::Vec2{std::cos(angle), std::sin(angle)} * r;
        m_world.move(0, p.x, p.y);
        run(1);
    }
    m_world.up(0, p.x, p.y);
    run(kSettleFrames);
}

bool PlayRobot::correct(std::size_t index)
{
    auto group = m_level.groupAt(index);
    if (!group) return false;
    play::PlandrelTolerance tol = m_level.play().tolerance();
    engine::Mat4 g = onScreen(*group);
    // The picture's normal on screen; upright is (0, 0, 1).
    float nx = g.m[8], ny = g.m[9], nz = std::clamp(g.m[10], -1.0f, 1.0f);
    float tilt = std::acos(nz) * 180 / kPi;
    float spin = std::atan2(g.m[1], g.m[5]) * 180 / kPi;
    if (tilt > 0.3f * tol.xy) {
        // Turn about n × z, which lies in the screen plane. A drag along
        // (ky, kx) in view space turns about (kx, ky, 0) on screen by
        // 10 × f degrees a point (the easing's whole sum).
        float kx = ny, ky = -nx;
        float len = std::sqrt(kx * kx + ky * ky);
        if (len < 1e-6f) {
            kx = 1;
            ky = 0;
            len = 1;
        }
        float f = 0.02f * 1.0f;
        float points = std::min(tilt / (10 * f), kMaxStroke);
        drag(engine::Vec2{ky / len, kx / len} * points);
        return true;
    }
    if (std::fabs(spin) > 0.3f * tol.z) {
        // The level spins by minus the twist angle (view space, y down) in
        // engine space: a twist of +spin takes the spin back to 0.
        float a = std::clamp(spin * kPi / 180, -kMaxTwist, kMaxTwist);
        auto marker = m_level.turnMarker();
        if (marker && marker->isVisible())
            spinFromMarker(a);
        else if (m_preferMarker && marker && std::fabs(spin) >= 60)
            run(10);   // wait for the rotate hint
        else
            twist(a);
        return true;
    }
    return false;
}

bool PlayRobot::play(int maxFrames)
{
    m_budget = maxFrames;
    while (m_budget > 0 && !m_level.isFullyShown()) run(1);
    std::size_t groups = m_level.plandrelGroups().size();
    bool pro = groups > 1;
    while (m_budget > 0 && !m_level.isCompleted()) {
        bool worked = false;
        for (std::size_t i = 0; i < groups && m_budget > 0 && !m_level.isCompleted(); ++i) {
            if (pro && m_level.currentGroup() != static_cast<int>(i)) m_level.toggleGroupWithID(static_cast<int>(i));
            while (m_budget > 0 && !m_level.isCompleted() && correct(i)) worked = true;
        }
        if (!worked) run(1);   // everything in place: hold still
    }
    return m_level.isCompleted();
}

} // namespace playtest
