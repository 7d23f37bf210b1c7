// The renderer over OpenGL (compatibility profile, fixed-function style):
// textured quads with vertex colours and blending, scissor, depth test off.
// Quads are transformed on the CPU and queued; runs with one texture and
// blend become one draw, all sent in one buffer upload when the clip, target
// or projection changes or the frame ends. Draws into the framebuffer chosen with setTargetFramebuffer
// (0 = the window's back buffer) inside the viewport the host gives.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class GLRenderer final : public Renderer {
public:
    // The GL context must be current on this thread for the renderer's whole
    // life. `pixelSize` is the picture's size (the projection's aspect);
    // one renderer at a time.
    GLRenderer(Size pixelSize, float contentScale);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    Size pixelSize() const override { return m_pixelSize; }
    float contentScale() const override { return m_contentScale; }
    void setPixelSize(Size pixels);
    void setContentScale(float scale) { m_contentScale = scale; }

    // Where the picture lands in the target framebuffer, in its pixels (the
    // host's letterbox), and that framebuffer's whole size (cleared black
    // outside the viewport). Default: the picture's size at the origin.
    void setViewport(const Rect& viewportPixels, Size framebufferPixels);
    Rect viewport() const { return m_viewport; }
    void setTargetFramebuffer(uint32_t fbo) { m_targetFramebuffer = fbo; }

    void beginFrame(const Color4F& clear) override;
    void endFrame() override;
    void setProjection(const Mat4& projection) override;
    void drawQuads(const Mat4& modelView, const Texture* texture, const Quad* quads, std::size_t count,
                   BlendFunc blend) override;
    void pushScissor(const Rect& windowPoints) override;
    void popScissor() override;

    // The viewport of the frame drawn so far (call before the swap): RGBA,
    // top row first, as many pixels as the viewport has.
    Image readPixels();

    // Render to texture: until the matching pop, draws go to `fbo`, whose
    // picture is `pixels` big, under an orthographic projection of its size
    // in points; scissors of the outer target are suspended.
    void pushRenderTarget(uint32_t fbo, Size pixels);
    void popRenderTarget();
    // Clears the whole current target (render texture or frame), scissors aside.
    void clearTarget(const Color4F& color);

    // The renderer alive now, or null (logic tests): render textures draw
    // through it outside the frame.
    static GLRenderer* active();

    struct Stats {
        std::size_t drawCalls = 0;
        std::size_t quads = 0;
    };
    // Counts since the last beginFrame.
    Stats stats() const { return m_stats; }

    // Names of GL objects are only valid while the renderer that made them
    // lives; textures check this before they draw and free through here.
    static uint64_t currentGeneration();
    static void releaseTextureLater(uint32_t name, uint64_t generation);
    static void releaseFramebufferLater(uint32_t name, uint64_t generation);

private:
    struct BatchVertex {
        float x, y, z, w;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct Target {
        uint32_t fbo;
        Rect viewport;             // pixels
        Size pointSize;            // scissor space
        float pixelsPerPoint;
        Mat4 projection;
        std::vector<Rect> scissors;   // pixels, already intersected
    };

    void flush();
    void applyTarget(const Target& t);
    void applyScissor(const Target& t);
    void drainReleased();
    Target& top() { return m_targets.back(); }

    Size m_pixelSize;
    float m_contentScale;
    Rect m_viewport;
    Size m_framebufferSize;
    uint32_t m_targetFramebuffer = 0;
    Mat4 m_projection;
    std::vector<Target> m_targets;

    // Quads queued since the last flush, and the draws that cover them.
    struct Command {
        std::size_t firstQuad;
        std::size_t quadCount;
        uint32_t texture;
        BlendFunc blend;
    };
    std::vector<BatchVertex> m_batch;
    std::vector<Command> m_commands;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    std::size_t m_indexCapacity = 0;   // quads
    Stats m_stats;
};

} // namespace engine
