// The mouse through the real host in a window (SDL's offscreen video driver):
// SDL events are pushed frame by frame as a player's hand would make them, and
// a layer that turns the picture as the game does (each two-finger move
// floored to hundredths of a radian) reads what arrives.
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "platform/host/Application.h"
#include "platform/host/MouseFingers.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// What the picture may lag or lead the fingers by.
constexpr double kFollowTolerance = 1 * kDegree;

// Floor rounds towards minus infinity, so the loss depends on direction: 0.004 becomes 0 but
// -0.004 becomes -0.01. Ten degrees in 200 equal steps are about 0.00087 radians each; floored one
// by one they would add up to 0 one way and to -2 radians the other. The slow cases below check
// that the host's moves avoid this.
double floorToHundredths(double radians) { return std::floor(radians * 100) / 100; }

// Notes the touches it is given and turns as the game turns the picture.
class TurnLog final : public engine::Layer {
public:
    // All-at-once mode delivers the two fingers of a turn in one set. The scheduled update is what
    // drives the script of each frame, so without it no test event would be pushed.
    static std::shared_ptr<TurnLog> create()
    {
        auto l = std::make_shared<TurnLog>();
        l->setTouchEnabled(true);
        l->setTouchMode(engine::TouchMode::AllAtOnce);
        l->scheduleUpdate();
        return l;
    }
    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent&) override
    {
        began += static_cast<int>(touches.size());
        for (const auto& t : touches) beganAt.push_back(location(*t));
    }
    void ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event) override
    {
        ++moveEvents;
        maxMovedTogether = std::max(maxMovedTogether, static_cast<int>(touches.size()));
        ++movesThisFrame;
        maxMovesInAFrame = std::max(maxMovesInAFrame, movesThisFrame);
        // With a single finger down there is no angle to measure, so the move is counted but adds
        // no turn.
        if (event.allTouches.size() < 2) return;
        const auto& a = *event.allTouches[0];
        const auto& b = *event.allTouches[1];
        const float h = engine::Director::shared().getTouchDispatcher().getViewHeight();
        // d1 runs from finger a to finger b before the move and d2 after it. The cross product
        // over the dot product gives the signed angle between them whatever their lengths: from
        // (1,0) to (0,1) it is atan2(1, 0), a quarter turn. In view coordinates y points down, so
        // a positive angle is clockwise on screen.
        const engine::Vec2 d1 = b.getPreviousLocationInView(h) - a.getPreviousLocationInView(h);
        const engine::Vec2 d2 = b.getLocationInView(h) - a.getLocationInView(h);
        const float alpha = std::atan2(d1.x * d2.y - d1.y * d2.x, d1.x * d2.x + d1.y * d2.y);
        turn += floorToHundredths(alpha);
    }
    void ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent&) override
    {
        ended += static_cast<int>(touches.size());
    }
    void ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent&) override
    {
        cancelled += static_cast<int>(touches.size());
    }
    void update(float) override
    {
        // The count covers the moves that arrive between two updates. It is cleared before the
        // script runs, so events pushed now count towards the next frame.
        movesThisFrame = 0;
        // The frame number is raised after it is passed, so the script's first call gets 0.
        if (onFrame) onFrame(frame++);
    }
    std::string className() const override { return "TurnLog"; }

    static engine::Vec2 location(const engine::Touch& t)
    {
        return t.getLocationInView(engine::Director::shared().getTouchDispatcher().getViewHeight());
    }

    std::function<void(int)> onFrame;
    int frame = 0;
    int began = 0, ended = 0, cancelled = 0, moveEvents = 0;
    // The two maxima keep the worst case of the whole run, while movesThisFrame starts again at
    // each update.
    int maxMovedTogether = 0, movesThisFrame = 0, maxMovesInAFrame = 0;
    std::vector<engine::Vec2> beganAt;
    // Sum of the floored angles in radians, one for each move event with two fingers down.
    double turn = 0;
};

// Puts a TurnLog on screen and links it to the script of the test. A test makes a new one for each
// run, so all counts start from zero.
class HostDelegate final : public platform::ApplicationDelegate {
public:
    bool didFinishLaunching(const std::string&) override
    {
        auto scene = engine::Scene::create();
        log = TurnLog::create();
        // The layer gets a forwarder to the delegate's own onFrame, because the script is set
        // before the run, when the layer does not exist yet. It captures this, so the delegate has
        // to outlive the run.
        log->onFrame = [this](int frame) { if (onFrame) onFrame(frame); };
        scene->addChild(log);
        engine::Director::shared().runWithScene(scene);
        // The window exists only while the host runs, so its size is noted here for checks made
        // afterwards. Without a current window both sizes stay 0.
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        return false;
    }
    bool pressBackButton() override
    {
        ++backPresses;
        return true;
    }
    std::shared_ptr<TurnLog> log;
    std::function<void(int)> onFrame;
    int backPresses = 0;
    int windowWidth = 0, windowHeight = 0;
};

void push(SDL_Event e)
{
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void pushButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
}
void pushMotion(int x, int y, Uint32 buttons)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    // This is the mask of buttons held during the motion, such as SDL_BUTTON_LMASK, and not a
    // button number as in pushButton.
    e.motion.state = buttons;
    push(e);
}

// Runs the host in a window for `frames` frames; `script` pushes the
// events of each frame (handed to the game at the start of the next).
void runWindow(HostDelegate& delegate, int frames, std::function<void(int)> script, engine::Size points = {1024, 768},
               bool fullscreen = false)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Director::resetShared();
    platform::HostConfig config;
    config.points = points;
    config.frames = frames;
    config.fullscreen = fullscreen;
    delegate.onFrame = std::move(script);
    // The video driver variable has to be set before the host starts SDL's video, and the script
    // before the first frame asks for it.
    platform::Application app(config);
    ASSERT_EQ(app.run(delegate), 0);
    engine::Director::resetShared();
}

// A right-button turn of the cursor about the window centre by `degrees`,
// `samples` mouse positions, `perFrame` of them each frame.
double rightButtonTurn(double degrees, int samples, int perFrame, HostDelegate& delegate)
{
    // The centre of the default 1024 by 768 window. At an arm of 300 pixels one pixel is about
    // 0.19 degrees, so rounding to whole pixels stays well inside the one-degree tolerance.
    const double cx = 512, cy = 384, arm = 300;
    // Position i of the arc, from i = 0 at (812, 384) to the full angle at i = samples. Each
    // position is worked out from the start, so rounding errors do not add up.
    auto at = [&](int i, int& x, int& y) {
        const double a = degrees * kDegree * i / samples;
        x = static_cast<int>(std::lround(cx + arm * std::cos(a)));
        y = static_cast<int>(std::lround(cy + arm * std::sin(a)));
    };
    // Rounded up so that a last, partly filled frame counts: 10 samples at 3 a frame would need 4
    // frames.
    const int framesOfMotion = (samples + perFrame - 1) / perFrame;
    // Frame 0 presses, frames 1 to framesOfMotion move and the next one releases. The remaining
    // four let the release and any turn still owed reach the layer.
    runWindow(delegate, framesOfMotion + 6, [&](int frame) {
        int x = 0, y = 0;
        if (frame == 0) {
            at(0, x, y);
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, x, y);
            return;
        }
        // At 6 samples a frame, frame 1 sends samples 1 to 6 and frame 2 sends 7 to 12; the second
        // loop condition cuts the last batch at the end of the arc.
        const int first = (frame - 1) * perFrame + 1;
        for (int i = first; i < first + perFrame && i <= samples; ++i) {
            at(i, x, y);
            pushMotion(x, y, SDL_BUTTON_RMASK);
        }
        // Holds in the last frame of motion and the one after it. With 60 samples at 6 a frame
        // these are frames 10 and 11, and only frame 11 releases. The button rises where the last
        // sample lay, so the release itself calls for no further turn.
        if (first + perFrame > samples && first <= samples + perFrame) {
            at(samples, x, y);
            if (frame == framesOfMotion + 1) pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, x, y);
        }
    });
    return delegate.log->turn;
}

} // namespace

TEST(MouseFingersInAWindow, ATwoFingerTurnFollowsTheCursorWithinADegreeEitherWay)
{
    const struct {
        double degrees;
        int samples, perFrame;
    } cases[] = {
        {10, 10, 1}, {-10, 10, 1},    // a brisk turn, one sample a frame
        {10, 200, 1}, {-10, 200, 1},  // a slow one: less than a hundredth a frame
        {10, 60, 6}, {-10, 60, 6},    // many samples in each frame
        {90, 45, 3}, {-90, 45, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees in " + std::to_string(c.samples) + " samples");
        HostDelegate delegate;
        const double turn = rightButtonTurn(c.degrees, c.samples, c.perFrame, delegate);
        EXPECT_NEAR(turn, c.degrees * kDegree, kFollowTolerance);
        // One mouse button stands for two fingers, so a single press must give two touches and its
        // release must end both.
        EXPECT_EQ(delegate.log->began, 2);
        EXPECT_EQ(delegate.log->ended, 2);
        // Both fingers in each move, one move a frame at most.
        EXPECT_EQ(delegate.log->maxMovedTogether, 2);
        EXPECT_LE(delegate.log->maxMovesInAFrame, 1);
    }
}

TEST(MouseFingersInAWindow, LeftButtonMotionArrivesOnceAFrameAndEndsWhereTheButtonRose)
{
    HostDelegate delegate;
    // Frame 1 pushes ten motions, from 110 to 200, which must reach the layer as one move. The
    // release lies at 210, ten past the last motion.
    runWindow(delegate, 6, [](int frame) {
        if (frame == 0) pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
        if (frame == 1)
            for (int x = 110; x <= 200; x += 10) pushMotion(x, 100, SDL_BUTTON_LMASK);
        if (frame == 2) pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 210, 100);
    });
    EXPECT_EQ(delegate.log->began, 1);
    ASSERT_EQ(delegate.log->beganAt.size(), 1u);
    // The touch begins where the button went down, not at a position the cursor reached later.
    EXPECT_EQ(delegate.log->beganAt[0].x, 100);
    EXPECT_EQ(delegate.log->maxMovesInAFrame, 1);
    EXPECT_EQ(delegate.log->maxMovedTogether, 1);
    EXPECT_EQ(delegate.log->ended, 1);
}

TEST(MouseFingersInAWindow, AWheelNotchTurnsAFewDegreesThroughTwoFingersThatLiftAsCancelled)
{
    for (int notch : {1, -1}) {
        HostDelegate delegate;
        runWindow(delegate, 4, [notch](int frame) {
            if (frame != 0) return;
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = notch;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            push(e);
        });
        const double degrees = delegate.log->turn / kDegree;
        // Up is anticlockwise on screen: a falling angle with y pointing down.
        EXPECT_LT(degrees * notch, -2) << notch;
        EXPECT_GT(degrees * notch, -10) << notch;
        // The layer floors every move to hundredths, so this tight tolerance holds only if no step
        // loses a hundredth on the way, in either direction.
        EXPECT_NEAR(delegate.log->turn, -notch * platform::MouseFingers::kWheelNotchSteps * platform::MouseFingers::kTurnStep,
                    1e-6);
        EXPECT_EQ(delegate.log->began, 2);
        EXPECT_EQ(delegate.log->cancelled, 2);
        EXPECT_EQ(delegate.log->ended, 0) << "no button under the fingers fires";
    }
}

TEST(MouseFingersInAWindow, EscapePressesTheScreensBackButton)
{
    HostDelegate delegate;
    runWindow(delegate, 3, [](int frame) {
        if (frame != 0) return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        push(e);
    });
    EXPECT_EQ(delegate.backPresses, 1);
}

TEST(MouseFingersInAWindow, FullScreenFillsTheDisplayAndClicksMapThroughTheLetterbox)
{
    const engine::Size phone{480, 320};
    HostDelegate delegate;
    SDL_Rect display{};
    std::vector<engine::Vec2> clicks;
    runWindow(delegate, 4, [&](int frame) {
        if (frame != 0) return;
        // The bounds are asked for inside the script because SDL's video is running by then.
        ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
        // Where the picture must sit: centred, as large as the display allows.
        const double s = std::min(display.w / phone.width, display.h / phone.height);
        const double left = (display.w - phone.width * s) / 2, top = (display.h - phone.height * s) / 2;
        // The middle alone would hide a wrong scale, since it maps to the middle at any size; the
        // two points near opposite corners show it.
        for (engine::Vec2 p : {engine::Vec2{240, 160}, engine::Vec2{10, 20}, engine::Vec2{470, 300}}) {
            const int x = static_cast<int>(std::lround(left + p.x * s)), y = static_cast<int>(std::lround(top + p.y * s));
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
            clicks.push_back(p);
        }
    }, phone, true);
    EXPECT_EQ(delegate.windowWidth, display.w);
    EXPECT_EQ(delegate.windowHeight, display.h);
    // The sizes must match before the loop below pairs each click with its touch by index.
    ASSERT_EQ(delegate.log->beganAt.size(), clicks.size());
    // A pixel of the display is at most one point of the picture.
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_NEAR(delegate.log->beganAt[i].x, clicks[i].x, 1.0) << i;
        EXPECT_NEAR(delegate.log->beganAt[i].y, clicks[i].y, 1.0) << i;
    }
}
