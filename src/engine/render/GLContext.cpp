/*
 * Makes and wraps GL contexts behind one interface, with an EGL version that has no surface and an
 * SDL version tied to a window. Both make further contexts in the same share group for workers,
 * and leave the caller's own context current while doing so. A context is bound to one thread at a
 * time, so a worker has to release its context before another thread can take it. The description
 * is read only for contexts made current here; shared ones keep an empty one.
 */
#include "engine/render/GLContext.h"

#include "engine/render/GLHeaders.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <mutex>

namespace engine {

namespace {

// EGL surfaceless (Mesa): no window system, rendering goes to FBOs.
class EGLHeadlessContext final : public GLContext {
public:
    static Result<std::unique_ptr<GLContext>> create(EGLContext shareWith);

    ~EGLHeadlessContext() override
    {
        // EGL puts off destroying a context that is still current, so it is unbound from this
        // thread first.
        if (eglGetCurrentContext() == m_context) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    bool makeCurrent() override
    {
        // The bound API is per thread; a worker starts with OpenGL ES.
        eglBindAPI(EGL_OPENGL_API);
        return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    void releaseCurrent() override
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // Drops the state EGL keeps for the calling thread, including the bound API, which is why
        // makeCurrent binds it again.
        eglReleaseThread();
    }
    Result<std::unique_ptr<GLContext>> createShared() override { return create(m_context); }

private:
    EGLHeadlessContext(EGLDisplay d, EGLContext c) : m_display(d), m_context(c) {}
    static Result<EGLDisplay> display();

    // Shared by the whole process, so the destructor destroys the context but does not terminate
    // the display.
    EGLDisplay m_display;
    EGLContext m_context;
};

Result<EGLDisplay> EGLHeadlessContext::display()
{
    // One display for the process; EGL hands back the same one every time.
    static std::mutex mutex;
    static EGLDisplay cached = EGL_NO_DISPLAY;
    // Held through the initialisation too, so two threads asking at once cannot both set the
    // display up.
    std::lock_guard lock(mutex);
    if (cached != EGL_NO_DISPLAY) return Result<EGLDisplay>::ok(cached);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Result<EGLDisplay>::fail("eglGetPlatformDisplayEXT missing");
    // Plain eglGetDisplay needs a display server; the surfaceless platform does not.
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) return Result<EGLDisplay>::fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return Result<EGLDisplay>::fail("eglInitialize failed");
    // Stored only after eglInitialize succeeds, so a failed attempt is tried afresh at the next
    // call.
    cached = d;
    return Result<EGLDisplay>::ok(d);
}

// With EGL_NO_CONTEXT this starts a new share group and leaves the context current; with another
// context it joins that one's group and leaves the current context alone, for the worker to bind
// the new one itself.
Result<std::unique_ptr<GLContext>> EGLHeadlessContext::create(EGLContext shareWith)
{
    using R = Result<std::unique_ptr<GLContext>>;
    auto d = display();
    if (!d) return R::fail(d.error());
    // eglCreateContext makes a context for the API bound at that moment, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_API)) return R::fail("eglBindAPI(OpenGL) failed");
    // Without the pbuffer bit Mesa offers no configs at all.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count needs its own test.
    if (!eglChooseConfig(*d, configAttribs, &config, 1, &count) || count < 1)
        return R::fail("no EGL config for OpenGL");
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(*d, config, shareWith ? shareWith : EGL_NO_CONTEXT, contextAttribs);
    if (c == EGL_NO_CONTEXT) return R::fail("eglCreateContext failed");
    // Wrapped before makeCurrent is tried, so a failure there destroys the context on return.
    std::unique_ptr<EGLHeadlessContext> ctx(new EGLHeadlessContext(*d, c));
    if (!shareWith) {
        if (!ctx->makeCurrent()) return R::fail("eglMakeCurrent failed");
        ctx->readDescription();
    }
    return R::ok(std::move(ctx));
}

class SDLWindowContext final : public GLContext {
public:
    // `ownWindow`: a hidden helper window made for a worker's context, so
    // the worker has a surface of its own (EGL will not have one surface
    // current on two threads, and SDL offers no surfaceless current).
    SDLWindowContext(SDL_Window* w, SDL_GLContext c, bool owns, bool ownWindow)
        : m_window(w), m_context(c), m_owns(owns), m_ownWindow(ownWindow)
    {
    }
    ~SDLWindowContext() override
    {
        // The context goes before the window it was made for.
        if (m_owns && m_context) SDL_GL_DeleteContext(m_context);
        if (m_ownWindow && m_window) SDL_DestroyWindow(m_window);
    }
    bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void releaseCurrent() override { SDL_GL_MakeCurrent(m_window, nullptr); }
    Result<std::unique_ptr<GLContext>> createShared() override
    {
        using R = Result<std::unique_ptr<GLContext>>;
        // The helper is never shown; it only gives the worker's context a drawable of its own.
        SDL_Window* helper = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!helper) return R::fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        // SDL shares with whichever context is current, not with one passed in, so this context
        // must be current here. The attribute is global and is reset after the call so that later
        // contexts are not shared by accident.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        SDL_GLContext c = SDL_GL_CreateContext(helper);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        // Creating makes the new one current; the caller keeps drawing with the old.
        SDL_GL_MakeCurrent(previousWindow, previous);
        if (!c) {
            // No object owns the helper window yet, so it is destroyed by hand.
            SDL_DestroyWindow(helper);
            return R::fail(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
        }
        return R::ok(std::make_unique<SDLWindowContext>(helper, c, true, true));
    }
    void swapBuffers() override { SDL_GL_SwapWindow(m_window); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
    bool m_owns;
    bool m_ownWindow;
};

} // namespace

void GLContext::readDescription()
{
    auto text = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null when no context is current or the query fails; a std::string must
        // not be built from that.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    m_description = text(GL_RENDERER) + " / " + text(GL_VERSION);
}

Result<std::unique_ptr<GLContext>> GLContext::createHeadless()
{
    return EGLHeadlessContext::create(EGL_NO_CONTEXT);
}

void GLContext::setSDLWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws with the depth test off, so no depth buffer is asked for.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

std::unique_ptr<GLContext> GLContext::adoptSDL(SDL_Window* window, void* sdlGLContext, bool owns)
{
    auto ctx = std::make_unique<SDLWindowContext>(window, static_cast<SDL_GLContext>(sdlGLContext), owns, false);
    // If the context cannot be made current it is still returned, with an empty description.
    if (ctx->makeCurrent()) ctx->readDescription();
    return ctx;
}

} // namespace engine

