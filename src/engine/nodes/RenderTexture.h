// A texture that nodes are drawn into: begin, visit nodes, end; clear; read
// the pixels back. Shown on screen through its sprite (a child). Sized in
// points (times the content scale) or directly in pixels. Without a GL
// renderer (logic tests) drawing does nothing and read-back gives the last
// clear colour.
#pragma once

#include "engine/render/FrameBuffer.h"
#include "engine/render/Image.h"
#include "engine/nodes/Sprite.h"

#include <memory>

namespace engine {

class RenderTexture;
using RenderTextureRef = std::shared_ptr<RenderTexture>;

class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888 };

    // With `useContentScaleFactor` the size is in points and multiplied by
    // the content scale; without, it is pixels. Null for an empty size.
    static RenderTextureRef create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                   bool useContentScaleFactor = true);

    RenderTexture() = default;
    bool initWithSize(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                      bool useContentScaleFactor = true);

    const SpriteRef& getSprite() const { return m_sprite; }
    const TextureRef& getTexture() const { return m_texture; }
    Size pixelSize() const { return m_texture ? m_texture->contentSizeInPixels() : Size(); }

    // Between begin and end, visitNode draws into the texture, with the
    // texture's bottom-left at the origin and one point per content-scale
    // pixels.
    void begin();
    void beginWithClear(const Color4F& color);
    void end();
    void visitNode(Node& node);
    // Transparent black is {0, 0, 0, 0}.
    void clear(const Color4F& color);

    // The pixels, top row first, premultiplied as stored. Needs a context of
    // the renderer's share group current on the calling thread.
    Image readPixels() const;

    std::string className() const override { return "RenderTexture"; }

private:
    bool ensureFrameBuffer();

    TextureRef m_texture;
    SpriteRef m_sprite;
    std::unique_ptr<FrameBuffer> m_frameBuffer;
    Color4F m_lastClear{0, 0, 0, 0};
    int m_beginDepth = 0;
};

} // namespace engine
