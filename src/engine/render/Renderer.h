// What the scene graph draws through. The GL renderer puts it on screen (or
// offscreen); the null renderer draws nothing so logic tests need no GL.
#pragma once

#include "engine/base/Math.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture;

// One corner of a textured quad, in node space.
struct Vertex {
    Vec3 position;
    Color4B color;
    Vec2 texCoord;
};

// A quad is four corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

// Blend factors as their GL enum values, so callers need no GL header.
struct BlendFunc {
    uint32_t src = 0x0001;   // GL_ONE
    uint32_t dst = 0x0303;   // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
};
constexpr BlendFunc kBlendPremultiplied{0x0001, 0x0303};   // ONE, ONE_MINUS_SRC_ALPHA
constexpr BlendFunc kBlendStraightAlpha{0x0302, 0x0303};   // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
constexpr BlendFunc kBlendAdditive{0x0001, 0x0001};        // ONE, ONE

class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the target in pixels, and how many pixels make one point.
    virtual Size pixelSize() const = 0;
    virtual float contentScale() const = 0;

    virtual void beginFrame(const Color4F& clear) = 0;
    virtual void endFrame() = 0;

    virtual void setProjection(const Mat4& projection) = 0;

    // Draws `count` quads whose corners are in the space that `modelView`
    // maps to eye space. A null texture draws flat colour.
    virtual void drawQuads(const Mat4& modelView, const Texture* texture, const Quad* quads,
                           std::size_t count, BlendFunc blend) = 0;

    // Scissor rectangles in window points (origin bottom-left), nestable.
    virtual void pushScissor(const Rect& windowPoints) = 0;
    virtual void popScissor() = 0;
};

} // namespace engine
