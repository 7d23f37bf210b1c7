// The mouse as fingers on a touch screen. The left button is one finger. The
// right button is two: the cursor and its mirror image about the window
// centre, moved together in one touch event. The wheel turns the picture in
// its plane through the same two fingers. Motion is gathered and handed on
// once a frame.
//
// The game floors each two-finger turn it is handed to whole hundredths of a
// radian, so a slow turn handed on as it comes would lose (one way) or gain
// (the other) up to a hundredth every frame. The emulated fingers therefore
// turn in whole hundredths, a hair beyond each so the floor keeps it, and the
// turn the game has been handed follows the cursor's within half a hundredth.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/TouchDispatcher.h"

#include <optional>

namespace platform {

class MouseFingers final {
public:
    enum class Button { Left, Right };

    static constexpr int kCursorFinger = 0;
    static constexpr int kMirrorFinger = 1;
    // The game's step of a two-finger turn (radians) and the hair added to each.
    static constexpr double kTurnStep = 0.01;
    static constexpr double kTurnMargin = 1e-4;
    // A wheel notch turns this many steps (about five degrees).
    static constexpr int kWheelNotchSteps = 9;
    // Closer to the centre than this the fingers' line has no clear direction.
    static constexpr double kShortestArm = 4.0;

    MouseFingers(engine::TouchDispatcher& dispatcher, engine::Size points);

    // Window points, origin top-left. A release hands on pending motion first.
    void press(Button button, engine::Vec2 at);
    void moveTo(engine::Vec2 at);
    void release(Button button, engine::Vec2 at);
    // Positive notches turn anticlockwise on screen.
    void wheel(float notches);
    // Hands on the motion gathered since the last frame, as one event.
    void endFrame();

    bool isDown() const { return m_button.has_value(); }
    // The turn handed to the game since the right button went down, in
    // radians, as the game counts it.
    double handedTurn() const { return m_handedTurn; }

private:
    engine::Vec2 centre() const { return {m_points.width / 2, m_points.height / 2}; }
    // The two fingers at this angle of the line from cursor to mirror, `arm` from the centre.
    std::vector<engine::TouchDispatcher::Input> fingersAt(double angle, double arm) const;
    void turnTowards(engine::Vec2 cursor);

    engine::TouchDispatcher& m_dispatcher;
    engine::Size m_points;
    std::optional<Button> m_button;
    std::optional<engine::Vec2> m_pending;  // motion not handed on yet
    engine::Vec2 m_cursor{0, 0};            // the last position handed on (left button)
    // Right button: the cursor's turn since the press (unwrapped), the turn
    // handed on, and the angle and arm of the fingers as the game last saw them.
    double m_cursorAngle = 0;
    double m_cursorTurn = 0;
    double m_handedTurn = 0;
    double m_fingerAngle = 0;
    double m_arm = 0;
};

} // namespace platform
