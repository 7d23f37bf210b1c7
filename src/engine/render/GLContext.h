// A GL context the engine draws with: made offscreen for headless runs and
// tests (EGL surfaceless, compatibility profile, no display needed) or adopted
// from the host's SDL window. Worker threads get contexts of the same share
// group, so textures made on one are visible on the other.
#pragma once

#include "engine/base/Result.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GLContext {
public:
    // Offscreen: draw into a framebuffer object (see HeadlessView). The
    // context is current on the calling thread when this returns.
    static Result<std::unique_ptr<GLContext>> createHeadless();

    // Sets the SDL GL attributes the engine needs (compatibility profile 2.1,
    // 8-bit RGBA, double buffer); call before SDL_CreateWindow.
    static void setSDLWindowAttributes();
    // Wraps the host window's context (an SDL_GLContext). With `owns` the
    // context is deleted with this object; the window never is.
    static std::unique_ptr<GLContext> adoptSDL(SDL_Window* window, void* sdlGLContext, bool owns);

    virtual ~GLContext() = default;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    virtual bool makeCurrent() = 0;
    virtual void releaseCurrent() = 0;
    // A context sharing textures with this one; call on the main thread with
    // this one current (it stays current), then makeCurrent the new one on
    // the worker and releaseCurrent it there when done; destroy it on the
    // main thread (for a window it owns a hidden helper window).
    virtual Result<std::unique_ptr<GLContext>> createShared() = 0;
    // Shows the frame (windows only; offscreen contexts do nothing).
    virtual void swapBuffers() {}

    // GL_RENDERER and GL_VERSION of the context, read when it was made.
    const std::string& description() const { return m_description; }

protected:
    GLContext() = default;
    void readDescription();

private:
    std::string m_description;
};

} // namespace engine
