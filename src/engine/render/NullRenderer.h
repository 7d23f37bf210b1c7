// A renderer that draws nothing and remembers what it was asked to draw, for logic tests.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// Stands in for a real renderer by storing the arguments of each call instead of touching GL.
// Tests drive it through the Renderer interface and then inspect the recorded draws, counters,
// projection and scissor stack. Beginning a frame clears only the recorded draws; the counters,
// projection and scissors carry over from frame to frame.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Size pixels = {1024, 768}, float contentScale = 1)
        : m_pixels(pixels), m_contentScale(contentScale)
    {
    }

    // One drawQuads call. The quads are copied, so the caller may reuse its array, but the texture
    // is a plain pointer that this record does not keep alive.
    struct DrawCall {
        Mat4 modelView;
        const Texture* texture;
        std::vector<Quad> quads;
        BlendFunc blend;
    };

    Size pixelSize() const override { return m_pixels; }
    float contentScale() const override { return m_contentScale; }
    void beginFrame(const Color4F& clear) override;
    void endFrame() override { ++m_framesEnded; }
    void setProjection(const Mat4& projection) override { m_projection = projection; }
    void drawQuads(const Mat4& modelView, const Texture* texture, const Quad* quads, std::size_t count,
                   BlendFunc blend) override;
    // Rectangles are stored as given, without intersecting them with the outer ones.
    void pushScissor(const Rect& windowPoints) override { m_scissors.push_back(windowPoints); }
    void popScissor() override
    {
        // An unmatched pop is ignored, since pop_back on an empty vector is undefined.
        if (!m_scissors.empty()) m_scissors.pop_back();
    }

    // Calls since the last beginFrame, and counts since construction.
    const std::vector<DrawCall>& drawCalls() const { return m_calls; }
    std::size_t totalDrawCalls() const { return m_totalCalls; }
    std::size_t totalQuads() const { return m_totalQuads; }
    std::size_t framesBegun() const { return m_framesBegun; }
    std::size_t framesEnded() const { return m_framesEnded; }
    const Mat4& projection() const { return m_projection; }
    const Color4F& lastClearColor() const { return m_clear; }
    // Zero once pushes and pops balance.
    std::size_t scissorDepth() const { return m_scissors.size(); }
    // Off: counts only, for benchmarks.
    void setRecording(bool on) { m_recording = on; }

private:
    Size m_pixels;
    float m_contentScale;
    Mat4 m_projection;
    Color4F m_clear;
    std::vector<DrawCall> m_calls;
    std::vector<Rect> m_scissors;
    std::size_t m_totalCalls = 0, m_totalQuads = 0, m_framesBegun = 0, m_framesEnded = 0;
    bool m_recording = true;
};

} // namespace engine
