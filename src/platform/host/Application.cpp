/*
 * Hosts the game: opens a surface, starts the delegate, and runs frames until a quit, the end of
 * the script or a frame limit. run() chooses the headless or the windowed loop; both draw through
 * frame() and leave through finish(), which writes the requested picture and scene dump before
 * terminate() tells the delegate. Input from SDL goes to the touch dispatcher, directly or through
 * MouseFingers, or to the open alert, with Escape falling back to the delegate. The View hides
 * whether pixels go to a window or offscreen. m_quitRequested is the shared flag that stops the
 * loops.
 */
#include "platform/host/Application.h"

#include "engine/base/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/nodes/Node.h"
#include "engine/render/NullRenderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneDump.h"
#include "engine/render/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "platform/ui/AlertCenter.h"
#include "platform/media/AudioEngine.h"
#include "platform/host/Log.h"
#include "platform/host/MainQueue.h"
#include "platform/host/MouseFingers.h"
#include "platform/host/NotificationCenter.h"
#include "platform/host/ScriptCommand.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/WindowFit.h"
#include "platform/picker/ImagePicker.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The instance constructed last; current() returns it, and null when there is none.
Application* g_current = nullptr;

// Real touches get ids clear of the mouse's fingers.
constexpr int kFirstRealTouchId = 100;
// Frame time held by WindowSurface::present() when the display cannot pace the loop.
constexpr Uint32 kFrameMillis = 16;
constexpr const char* kEscapeKey = "Escape";
constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";

} // namespace

// The surface the game draws on: a window, or an offscreen framebuffer.
class Application::View {
public:
    virtual ~View() = default;
    virtual engine::GLRenderer& renderer() = 0;
    // Readies the renderer for the next frame (viewport after a resize).
    virtual void beginFrame() {}
    // Does nothing unless overridden: an offscreen surface has nothing to show.
    virtual void present() {}
    virtual engine::Image readPixels() { return renderer().readPixels(); }
    // Window coordinates to window points of the picture (origin top-left).
    virtual engine::Vec2 toPoints(float x, float y) const { return {x, y}; }
};

namespace {

// Owns the offscreen view and forwards to it. It keeps the base class's toPoints(), so coordinates
// pass through unchanged.
class HeadlessSurface final : public Application::View {
public:
    explicit HeadlessSurface(std::unique_ptr<engine::HeadlessView> view) : m_view(std::move(view)) {}
    engine::GLRenderer& renderer() override { return m_view->renderer(); }
    engine::Image readPixels() override { return m_view->readPixels(); }

private:
    std::unique_ptr<engine::HeadlessView> m_view;
};

// Owns the SDL window, its GL context and the renderer on top of them. m_points is the fixed size
// of the picture, which is fitted into whatever size the window has.
class WindowSurface final : public Application::View {
public:
    WindowSurface(SDL_Window* window, std::unique_ptr<engine::GLContext> context, engine::Size points, float scale)
        : m_window(window), m_context(std::move(context)), m_points(points)
    {
        // The renderer is made after the context it draws with. Its size is in pixels: 320 x 480
        // points at scale 2 make 640 x 960.
        m_renderer = std::make_unique<engine::GLRenderer>(
            engine::Size{points.width * scale, points.height * scale}, scale);
        // Without a swap interval SDL_GL_SwapWindow() returns at once, and present() has to slow
        // the loop itself.
        if (SDL_GL_SetSwapInterval(1) != 0) m_vsync = false;
    }
    ~WindowSurface() override
    {
        // Order matters: the renderer goes while its context still exists, and the context before
        // its window.
        m_renderer.reset();
        m_context.reset();
        SDL_DestroyWindow(m_window);
    }

    engine::GLRenderer& renderer() override { return *m_renderer; }

    void beginFrame() override
    {
        // The drawable is measured again for each frame, which is why pumpEvents() needs no case
        // for a resize.
        const engine::Size drawable = drawableSize();
        m_renderer->setViewport(WindowFit::letterbox(drawable, m_points), drawable);
        m_frameStart = SDL_GetTicks();
    }

    void present() override
    {
        SDL_GL_SwapWindow(m_window);
        if (!m_vsync) {
            // Counts from beginFrame(), so the work of the frame is included: 5 ms spent leaves a
            // delay of 11 ms, and 20 ms leaves none. The unsigned subtraction stays right when the
            // tick counter wraps.
            Uint32 spent = SDL_GetTicks() - m_frameStart;
            if (spent < kFrameMillis) SDL_Delay(kFrameMillis - spent);
        }
    }

    // Through the same fit as the drawing: window coordinates are scaled to
    // the drawable's pixels first (they differ on high-density screens).
    engine::Vec2 toPoints(float x, float y) const override
    {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        return WindowFit::toPoints({x, y}, {static_cast<float>(ww), static_cast<float>(wh)}, drawableSize(), m_points);
    }

private:
    engine::Size drawableSize() const
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        return {static_cast<float>(dw), static_cast<float>(dh)};
    }

    SDL_Window* m_window;
    std::unique_ptr<engine::GLContext> m_context;
    std::unique_ptr<engine::GLRenderer> m_renderer;
    engine::Size m_points;
    bool m_vsync = true;
    Uint32 m_frameStart = 0;
};

// Lines typed on standard input while the window runs, read off the main thread.
class StdinLines {
public:
    StdinLines()
    {
        m_thread = std::thread([this] {
            // The blocking read happens outside the lock, so next() does not wait for somebody to
            // type.
            for (std::string line; std::getline(std::cin, line);) {
                std::lock_guard lock(m_mutex);
                m_lines.push_back(line);
            }
            std::lock_guard lock(m_mutex);
            m_eof = true;
        });
        m_thread.detach();  // blocked in a read; the process exit ends it
    }
    // Takes the oldest line, or returns false at once when none is waiting. eof becomes true only
    // when input has ended and the lines before it have all been taken.
    bool next(std::string& line, bool& eof)
    {
        std::lock_guard lock(m_mutex);
        eof = m_eof && m_lines.empty();
        if (m_lines.empty()) return false;
        line = m_lines.front();
        m_lines.erase(m_lines.begin());
        return true;
    }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    bool m_eof = false;
};

} // namespace

Application::Application(HostConfig config) : m_config(std::move(config))
{
    g_current = this;
    m_modal = &AlertCenter::shared();
}

Application::~Application()
{
    // The surface must go before SDL_Quit(), since its destructor still calls SDL to destroy the
    // window.
    m_view.reset();
    if (!m_config.headless) SDL_Quit();
    // A newer Application may have taken the place; then it stays the current one.
    if (g_current == this) g_current = nullptr;
}

Application* Application::current() { return g_current; }

// Made on first use and kept. It has the same pixel size and scale as the real surface, so a
// headless walk sees the same dimensions.
engine::NullRenderer& Application::nullRenderer()
{
    if (!m_nullRenderer) {
        m_nullRenderer = std::make_unique<engine::NullRenderer>(
            engine::Size{m_config.points.width * m_config.contentScale, m_config.points.height * m_config.contentScale},
            m_config.contentScale);
        m_nullRenderer->setRecording(false);
    }
    return *m_nullRenderer;
}

// Null until openView() has succeeded.
engine::Renderer* Application::renderer() { return m_view ? &m_view->renderer() : nullptr; }

// Creates m_view from the configuration. On failure it prints the reason to standard error, leaves
// m_view empty and returns false.
bool Application::openView()
{
    engine::Size pixels{m_config.points.width * m_config.contentScale,
                        m_config.points.height * m_config.contentScale};
    if (m_config.headless) {
        auto view = engine::HeadlessView::create(pixels, m_config.contentScale);
        if (!view) {
            std::cerr << "plandrel3d: no offscreen GL: " << view.error() << "\n";
            return false;
        }
        m_view = std::make_unique<HeadlessSurface>(std::move(*view));
        return true;
    }

    // Mouse events synthesised from touches would count every finger twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction too: clicks already become fingers through m_mouse, and a synthesised
    // touch would press a second time.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "plandrel3d: cannot open the display: " << SDL_GetError()
                  << "\n(run with --headless where there is none)\n";
        return false;
    }
    // SDL reads the GL attributes when it creates the window, so they must be set before that.
    engine::GLContext::setSDLWindowAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = static_cast<int>(m_config.points.width), height = static_cast<int>(m_config.points.height);
    SDL_Rect display{};
    if (m_config.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
        // Made at the display's size from the start: without a window manager
        // nobody would resize a window that asks to be full screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
    } else if (m_config.fullscreen) {
        // The display's bounds could not be read, so the window keeps the configured size and
        // leaves the resizing to the system.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(m_config.title.c_str(), x, y, width, height, flags);
    if (!window) {
        std::cerr << "plandrel3d: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "plandrel3d: no OpenGL context: " << SDL_GetError() << "\n";
        // Nothing owns the window yet, so this path has to destroy it. From the WindowSurface on,
        // the surface's destructor does.
        SDL_DestroyWindow(window);
        return false;
    }
    m_view = std::make_unique<WindowSurface>(window, engine::GLContext::adoptSDL(window, gl, true),
                                             m_config.points, m_config.contentScale);
    return true;
}

// Returns the exit code of the process: 1 when no surface could be opened, and then the delegate
// has not been launched and is not told to terminate. Otherwise the code comes from finish().
int Application::run(ApplicationDelegate& delegate)
{
    m_delegate = &delegate;
    if (!openView()) return 1;

    auto& director = engine::Director::shared();
    // Sizes and scale are set before the launch, so the delegate finds them ready when it builds
    // its first scene.
    director.setWinSize(m_config.points);
    director.setContentScaleFactor(m_config.contentScale);
    director.getTouchDispatcher().setViewHeight(m_config.points.height);
    m_mouse = std::make_unique<MouseFingers>(director.getTouchDispatcher(), m_config.points);
    // Headless runs step exactly 1/60 s; a window follows the clock.
    director.setFixedStep(m_config.headless);

    delegate.didFinishLaunching(m_config.launchUrl);
    // The platform activates the application right after launching it.
    delegate.didBecomeActive();

    return m_config.headless ? runHeadless() : runWindowed();
}

void Application::frame()
{
    // Work queued for the main thread runs first, so its effects show in this same frame.
    MainQueue::shared().drain();
    // Keeps the music stream fed and frees finished effects.
    AudioEngine::shared().update();
    auto& director = engine::Director::shared();
    // Headless frames take microseconds of wall time; a picture loading in the
    // background arrives at the next frame, so a run repeats exactly.
    if (m_config.headless) engine::TextureCache::shared().waitForLoader();
    if (m_view) m_view->beginFrame();
    // Headless frames are walked but not drawn (nothing looks at them until a
    // screenshot): the walk is what moves the nodes that pose themselves when
    // visited, such as the puzzle's groups.
    director.mainLoop(m_config.headless || !m_view ? static_cast<engine::Renderer*>(&nullRenderer())
                                                   : &m_view->renderer());
    // Comes after the main loop has drawn; present() also measures its delay from the beginFrame()
    // above.
    if (!m_config.headless && m_view) m_view->present();
    // The game can end itself through the director; the loops then stop as they do for a closed
    // window.
    if (director.hasEnded()) m_quitRequested = true;
}

// Runs frames at once, inside the caller. In a window the events are read before each frame, so it
// keeps responding. A quit stops the count early, and a count of zero or less runs nothing.
void Application::advanceFrames(int count)
{
    for (int i = 0; i < count && !m_quitRequested; ++i) {
        if (!m_config.headless) pumpEvents();
        frame();
    }
}

// With a script, frames pass only as its lines ask for them and m_config.frames is not used.
// Without one, that many frames run. The code is 2 for a script that cannot be read or a bad line
// in a script file.
int Application::runHeadless()
{
    int code = 0;
    if (!m_config.scriptPath.empty()) {
        ScriptRunner runner(*this, std::cout);
        bool fromStdin = m_config.scriptPath == "-";
        std::ifstream file;
        if (!fromStdin) {
            file.open(m_config.scriptPath);
            if (!file) {
                std::cerr << "plandrel3d: cannot read the script " << m_config.scriptPath << "\n";
                // Still leaves through finish(), since the delegate was launched and must hear of
                // the end.
                return finish(2);
            }
        }
        std::istream& in = fromStdin ? std::cin : file;
        // A driver on standard input gets its errors reported and carries on;
        // a script file stops at its first bad line.
        for (std::string line; !m_quitRequested && std::getline(in, line);) {
            auto outcome = runner.runLine(line);
            if (!outcome.ok) {
                std::cerr << "plandrel3d: " << outcome.error << "\n";
                if (!fromStdin) {
                    code = 2;
                    break;
                }
            }
            // A driver at the other end of a pipe waits for the answer to its line before it sends
            // the next.
            std::cout.flush();
        }
    } else {
        // A negative count means none was given, and one frame is run.
        advanceFrames(m_config.frames < 0 ? 1 : m_config.frames);
    }
    return finish(code);
}

// Mixes script lines with live frames. Each pass reads the events, then either runs one script
// line or draws one frame, so play goes on while a script runs and after it ends.
int Application::runWindowed()
{
    std::unique_ptr<ScriptRunner> runner;
    std::ifstream file;
    std::unique_ptr<StdinLines> stdinLines;
    int waitFrames = 0;
    if (!m_config.scriptPath.empty()) {
        runner = std::make_unique<ScriptRunner>(*this, std::cout);
        if (m_config.scriptPath == "-") {
            stdinLines = std::make_unique<StdinLines>();
        } else {
            file.open(m_config.scriptPath);
            if (!file) {
                std::cerr << "plandrel3d: cannot read the script " << m_config.scriptPath << "\n";
                return finish(2);
            }
        }
    }

    int frames = 0;
    while (!m_quitRequested) {
        pumpEvents();
        // In a window, `wait N` lets N real frames pass before the next line.
        if (runner && waitFrames == 0) {
            std::string line;
            bool eof = false;
            bool have = stdinLines ? stdinLines->next(line, eof) : static_cast<bool>(std::getline(file, line));
            if (have) {
                auto parsed = ScriptCommand::parse(line);
                if (parsed.command && parsed.command->kind == ScriptCommand::Kind::Wait) {
                    // "wait 3" sets 3 here; three passes then draw a frame and count down to 0
                    // before the next line is taken. "wait 0" goes straight on.
                    waitFrames = parsed.command->count;
                } else {
                    auto outcome = runner->runLine(line);
                    // A bad line is only reported here, for a script file as well, and the next
                    // one is still run.
                    if (!outcome.ok) std::cerr << "plandrel3d: " << outcome.error << "\n";
                    std::cout.flush();
                }
                // Back to the events without a frame of this loop, so lines between two waits act
                // on the same picture.
                continue;
            }
            if (!stdinLines) runner.reset();  // the file is done; the game goes on
        }
        // A quit read by pumpEvents() ends the loop without another frame.
        if (m_quitRequested) break;
        frame();
        if (waitFrames > 0) --waitFrames;
        // Only a limit of zero or more counts frames; a negative one lets the window run until a
        // quit. The count is taken after the frame, so a limit of 3 ends after the third.
        if (m_config.frames >= 0 && ++frames >= m_config.frames) break;
    }
    return finish(0);
}

// Picture and dump are both tried, even when the first fails, and both come before terminate(),
// while the delegate has not yet been told to shut down.
int Application::finish(int code)
{
    if (!m_config.screenshotPath.empty() && !screenshot(m_config.screenshotPath)) {
        std::cerr << "plandrel3d: could not write " << m_config.screenshotPath << "\n";
        // A script's code 2 is kept; a failed output gives 1 only to a run that was fine until
        // then.
        if (code == 0) code = 1;
    }
    if (!m_config.dumpScenePath.empty() && !dump(m_config.dumpScenePath, std::cout)) {
        std::cerr << "plandrel3d: could not write " << m_config.dumpScenePath << "\n";
        if (code == 0) code = 1;
    }
    terminate();
    return code;
}

void Application::terminate()
{
    // Runs once, since a "terminate" lifecycle event may come before finish() calls it. The flag
    // is set before the delegate is told, so a call from inside willTerminate() returns here.
    if (m_terminated) return;
    m_terminated = true;
    if (m_delegate) m_delegate->willTerminate();
    // Runs what willTerminate() has queued, because no further frame will drain it.
    MainQueue::shared().drain();
}

// Empties SDL's queue, so each frame sees the input that arrived before it. Needs m_view and
// m_mouse, which run() makes before either loop starts.
void Application::pumpEvents()
{
    auto& dispatcher = engine::Director::shared().getTouchDispatcher();
    using Input = engine::TouchDispatcher::Input;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m_quitRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: lifecycleEvent("resign"); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycleEvent("active"); break;
            case SDL_WINDOWEVENT_MINIMIZED: lifecycleEvent("background"); break;
            case SDL_WINDOWEVENT_RESTORED:
                // SDL also sends RESTORED for a window that was maximised; only one that had been
                // minimised comes back to the foreground.
                if (m_background) lifecycleEvent("foreground");
                break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            const auto button = e.button.button == SDL_BUTTON_LEFT ? MouseFingers::Button::Left : MouseFingers::Button::Right;
            const engine::Vec2 p = m_view->toPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) m_mouse->press(button, p);
            else m_mouse->release(button, p);
            break;
        }
        case SDL_MOUSEMOTION:
            m_mouse->moveTo(m_view->toPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // Up (away from the player) turns anticlockwise, whichever way the system flips it.
            const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            m_mouse->wheel(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            // SDL gives finger positions as fractions of the window, while toPoints() expects
            // window coordinates: 0.5 across a window 800 wide is 400. An event without a known
            // window leaves the size at 0.
            if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(w, &ww, &wh);
            engine::Vec2 p = m_view->toPoints(e.tfinger.x * ww, e.tfinger.y * wh);
            // Only the low 16 bits of SDL's 64-bit id are used, so ids run from 100 to 65635:
            // finger 3 becomes 103.
            int id = kFirstRealTouchId + static_cast<int>(e.tfinger.fingerId & 0xffff);
            std::vector<Input> in{{id, p}};
            if (e.type == SDL_FINGERDOWN) dispatcher.touchesBegan(in);
            else if (e.type == SDL_FINGERMOTION) dispatcher.touchesMoved(in);
            else dispatcher.touchesEnded(in);
            break;
        }
        // Only keys that produce no text are named here; typed characters arrive as SDL_TEXTINPUT,
        // and other keys are ignored.
        case SDL_KEYDOWN: {
            const char* name = nullptr;
            switch (e.key.keysym.sym) {
            case SDLK_RETURN: case SDLK_KP_ENTER: name = "Return"; break;
            case SDLK_ESCAPE: name = "Escape"; break;
            case SDLK_TAB: name = "Tab"; break;
            case SDLK_BACKSPACE: name = "Backspace"; break;
            default: break;
            }
            if (name) pressKey(name);
            break;
        }
        case SDL_TEXTINPUT: typeText(e.text.text); break;
        case SDL_DROPFILE:
            dropFile(e.drop.file);
            // SDL leaves the path for the receiver to free. dropFile() has been given a
            // std::string of its own by then.
            SDL_free(e.drop.file);
            break;
        default: break;
        }
    }
    // The frame's mouse motion as one touch event.
    m_mouse->endFrame();
}

// This and the three calls below feed the dispatcher directly. Positions are already points of the
// picture, so they skip the toPoints() step that events from SDL take, and ids are passed on as
// given.
void Application::touchDown(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesBegan({{id, {x, y}}});
}

void Application::touchMove(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesMoved({{id, {x, y}}});
}

void Application::touchUp(int id, float x, float y)
{
    engine::Director::shared().getTouchDispatcher().touchesEnded({{id, {x, y}}});
}

void Application::touchCancel(int id) { engine::Director::shared().getTouchDispatcher().touchesCancelled({id}); }

// False when no alert takes the press. typeText() answers in the same way, so a caller can tell
// whether its input had any effect.
bool Application::pressAlertButton(int index) { return m_modal && m_modal->pressAlertButton(index); }
bool Application::typeText(const std::string& text) { return m_modal && m_modal->typeText(text); }
bool Application::pressKey(const std::string& name)
{
    // The alert is asked first, so Escape closes it without also leaving the screen behind it.
    if (m_modal && m_modal->pressKey(name)) return true;
    // Escape, unless an alert or form takes it, presses the screen's back or menu button.
    return name == kEscapeKey && m_delegate && m_delegate->pressBackButton();
}

// Translates an event name into the delegate's call. pumpEvents() sends the four window events;
// the other names serve direct callers. Unknown names are ignored, and so is everything before
// run() has set the delegate.
void Application::lifecycleEvent(const std::string& name)
{
    if (!m_delegate) return;
    if (name == "resign") m_delegate->willResignActive();
    else if (name == "active") m_delegate->didBecomeActive();
    else if (name == "background") {
        // pumpEvents() looks at this flag to tell a return from the background from other
        // restores.
        m_background = true;
        m_delegate->didEnterBackground();
    } else if (name == "foreground") {
        // The delegate is told first, then those who listen for the notification.
        m_background = false;
        m_delegate->willEnterForeground();
        // Services that count returns (the rating prompt) listen for this.
        NotificationCenter::shared().postNotification(kWillEnterForegroundNotification);
    } else if (name == "terminate") terminate();
    else if (name == "memory-warning") m_delegate->didReceiveMemoryWarning();
    else if (name == "time-change") m_delegate->significantTimeChange();
}

void Application::openURL(const std::string& url)
{
    if (m_delegate) m_delegate->openURL(url);
}

void Application::dropFile(const std::string& path) { ImagePicker::shared().fileDropped(path); }

// Draws the scene again through the real renderer and reads it back before any swap. Headless
// frames went to the null renderer and left no pixels, and after a swap a window's back buffer has
// no defined content. False before a surface is open or when the file cannot be written.
bool Application::screenshot(const std::string& path)
{
    if (!m_view) return false;
    auto& director = engine::Director::shared();
    m_view->beginFrame();
    director.drawScene(m_view->renderer());
    engine::Image image = m_view->readPixels();
    auto written = image.writePng(path, engine::PngAlpha::ForceOpaque);
    if (!written) PDLog("%s", written.error().c_str());
    return static_cast<bool>(written);
}

// Writes the state as JSON: one compact line to out when the path is empty, otherwise an indented
// file. The result is the state of the stream after writing, so a file that could not be opened
// gives false.
bool Application::dump(const std::string& path, std::ostream& out)
{
    auto& director = engine::Director::shared();
    nlohmann::json doc;
    doc["frame"] = director.getTotalFrames();
    doc["scene"] = director.runningSceneClassName();
    doc["alerts"] = m_modal ? m_modal->alertsDump() : nlohmann::json::array();
    const auto& scene = director.getRunningScene();
    // The key is there even without a running scene, as null, while "overlay" appears only when
    // there is one.
    doc["root"] = scene ? engine::SceneDump::node(*scene) : nlohmann::json();
    // What the platform draws over the scene (the image picker, banners).
    if (const auto& overlay = director.getNotificationNode()) doc["overlay"] = engine::SceneDump::node(*overlay);
    if (path.empty()) {
        out << doc.dump() << "\n";
        return static_cast<bool>(out);
    }
    std::ofstream file(path);
    file << doc.dump(1) << "\n";
    return static_cast<bool>(file);
}

} // namespace platform
