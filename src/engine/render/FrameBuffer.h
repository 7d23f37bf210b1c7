// A GL framebuffer object drawing into a texture: the offscreen screen of
// headless runs and the storage of render textures.
#pragma once

#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class FrameBuffer final {
public:
    // Needs the renderer's context current; null when GL refuses.
    static std::unique_ptr<FrameBuffer> create(TextureRef colour);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    uint32_t name() const { return m_name; }
    const TextureRef& texture() const { return m_texture; }
    Size pixelSize() const { return m_texture->contentSizeInPixels(); }
    // False once the renderer that made it has gone.
    bool valid() const;

private:
    FrameBuffer() = default;
    TextureRef m_texture;
    uint32_t m_name = 0;
    uint64_t m_generation = 0;
};

} // namespace engine
