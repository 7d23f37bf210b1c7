// Rendering without a window: an offscreen GL context, a framebuffer of the
// picture's size and the GL renderer drawing into it. Headless runs take
// their screenshots here; render tests read the pixels back.
#pragma once

#include "engine/render/FrameBuffer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/base/Result.h"

#include <memory>
#include <string>

namespace engine {

class HeadlessView final {
public:
    // `pixelSize` is the picture in pixels; `contentScale` pixels per point.
    static Result<std::unique_ptr<HeadlessView>> create(Size pixelSize, float contentScale = 1.0f);
    ~HeadlessView();
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    GLRenderer& renderer() { return *m_renderer; }
    GLContext& context() { return *m_context; }

    // The last frame, RGBA, top row first (alpha as GL left it).
    Image readPixels();
    // The last frame as PNG, alpha forced opaque, fast compression.
    Result<bool> writeScreenshot(const std::string& path);

private:
    HeadlessView() = default;
    std::unique_ptr<GLContext> m_context;
    std::unique_ptr<GLRenderer> m_renderer;
    std::unique_ptr<FrameBuffer> m_frameBuffer;
};

} // namespace engine
