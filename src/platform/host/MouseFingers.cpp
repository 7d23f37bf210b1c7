/*
 * Turns mouse input into touch events for the dispatcher. A press begins the touches and moves
 * only overwrite one pending position, which endFrame hands on, so many moves in a frame become at
 * most one event. A left drag passes positions straight through, while a right drag goes through
 * turnTowards, which compares the cursor's total turn with the turn already handed on. The wheel
 * plays a complete gesture in one call.
 */
#include "platform/host/MouseFingers.h"

#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The angle of the line from the cursor to its mirror image: opposite the
// cursor as seen from the centre.
double lineAngle(engine::Vec2 cursor, engine::Vec2 centre)
{
    return std::atan2(static_cast<double>(centre.y - cursor.y), static_cast<double>(centre.x - cursor.x));
}

// Brings an angle into the range above -pi up to and including pi, so a difference of two atan2
// results becomes the shorter way round.
double wrapped(double angle)
{
    while (angle > kPi) angle -= 2 * kPi;
    while (angle <= -kPi) angle += 2 * kPi;
    return angle;
}

double armOf(engine::Vec2 cursor, engine::Vec2 centre)
{
    return std::hypot(static_cast<double>(cursor.x - centre.x), static_cast<double>(cursor.y - centre.y));
}

} // namespace

MouseFingers::MouseFingers(engine::TouchDispatcher& dispatcher, engine::Size points)
    : m_dispatcher(dispatcher), m_points(points)
{
}

std::vector<engine::TouchDispatcher::Input> MouseFingers::fingersAt(double angle, double arm) const
{
    const engine::Vec2 c = centre();
    const auto dx = static_cast<float>(std::cos(angle) * arm);
    const auto dy = static_cast<float>(std::sin(angle) * arm);
    return {{kCursorFinger, {c.x - dx, c.y - dy}}, {kMirrorFinger, {c.x + dx, c.y + dy}}};
}

void MouseFingers::press(Button button, engine::Vec2 at)
{
    // The first button owns the gesture until its own release; release ignores the other one.
    if (m_button) return;  // one gesture at a time
    endFrame();
    m_button = button;
    m_pending.reset();
    if (button == Button::Left) {
        m_cursor = at;
        m_dispatcher.touchesBegan({{kCursorFinger, at}});
        return;
    }
    const engine::Vec2 mirror{m_points.width - at.x, m_points.height - at.y};
    m_cursorAngle = lineAngle(at, centre());
    m_fingerAngle = m_cursorAngle;
    m_arm = armOf(at, centre());
    m_cursorTurn = 0;
    m_handedTurn = 0;
    m_dispatcher.touchesBegan({{kCursorFinger, at}, {kMirrorFinger, mirror}});
}

void MouseFingers::moveTo(engine::Vec2 at)
{
    if (m_button) m_pending = at;
}

void MouseFingers::endFrame()
{
    if (!m_button || !m_pending) return;
    const engine::Vec2 at = *m_pending;
    m_pending.reset();
    if (*m_button == Button::Left) {
        m_cursor = at;
        m_dispatcher.touchesMoved({{kCursorFinger, at}});
        return;
    }
    turnTowards(at);
}

// Rounds the difference between the two running totals, not each frame's motion, so remainders
// carry over. With the cursor at 0.014 one step goes out and 0.004 is left; at 0.016 the
// difference of 0.006 rounds to another step, and the handed turn is 0.02.
void MouseFingers::turnTowards(engine::Vec2 cursor)
{
    const double arm = armOf(cursor, centre());
    // The stored angle stays as it was, so the turn is measured from there once the cursor is far
    // enough out again.
    if (arm < kShortestArm) return;
    const double angle = lineAngle(cursor, centre());
    // Crossing the seam from 3.1 to -3.1 gives -6.2, which wraps to about 0.083 instead of almost
    // a full turn back.
    m_cursorTurn += wrapped(angle - m_cursorAngle);
    m_cursorAngle = angle;
    m_arm = arm;
    const double steps = std::round((m_cursorTurn - m_handedTurn) / kTurnStep);
    if (steps == 0) return;
    // The margin is added for both directions: one step back moves the fingers by -0.0099, which
    // floors to -0.01. m_handedTurn leaves the margin out because it counts the floored turn.
    m_fingerAngle += steps * kTurnStep + kTurnMargin;
    m_handedTurn += steps * kTurnStep;
    m_dispatcher.touchesMoved(fingersAt(m_fingerAngle, m_arm));
}

void MouseFingers::release(Button button, engine::Vec2 at)
{
    if (!m_button || *m_button != button) return;
    if (button == Button::Left) {
        m_pending.reset();
        if (at.x != m_cursor.x || at.y != m_cursor.y) m_dispatcher.touchesMoved({{kCursorFinger, at}});
        m_dispatcher.touchesEnded({{kCursorFinger, at}});
    } else {
        // The release point only replaces a move that is already pending. Without one the fingers
        // lift at the angle last handed on, so lifting adds no turn.
        if (m_pending) m_pending = at;
        endFrame();
        m_dispatcher.touchesEnded(fingersAt(m_fingerAngle, m_arm));
    }
    m_pending.reset();
    m_button.reset();
}

void MouseFingers::wheel(float notches)
{
    // The wheel uses the same two finger ids as the buttons, so it must not start while a gesture
    // holds them.
    if (m_button || notches == 0) return;
    // The fingers lift as cancelled, so a button under them does not fire.
    const double arm = m_points.height / 4;
    const double steps = std::round(static_cast<double>(notches) * kWheelNotchSteps);
    // Anticlockwise on screen is a falling angle with y pointing down.
    const double start = 0;
    // One notch is 9 steps, so the end angle is -0.09 + 0.0001 = -0.0899, which floors to -0.09.
    const double end = start - steps * kTurnStep + kTurnMargin;
    m_dispatcher.touchesBegan(fingersAt(start, arm));
    m_dispatcher.touchesMoved(fingersAt(end, arm));
    m_dispatcher.touchesCancelled({kCursorFinger, kMirrorFinger});
}

} // namespace platform
