// A picture the renderer draws from. Pixels stay on the CPU until the first
// draw uploads them, so textures work without a GL context (logic tests).
// Colour is premultiplied by alpha on the way in; mutable textures keep their
// pixels after the upload so they can be read and changed.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/OpacityMap.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

enum class TextureFilter { Linear, Nearest };

class Texture final {
public:
    // `contentScale` is pixels per point (2 on a retina screen).
    static TextureRef create(Image image, float contentScale = 1.0f);
    // Keeps the pixels readable and writable (what `addMutableImage` makes).
    static TextureRef createMutable(Image image, float contentScale = 1.0f);
    // Storage only, filled by the GPU (render textures).
    static TextureRef createEmpty(int pixelsWide, int pixelsHigh, float contentScale = 1.0f);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int pixelsWide() const { return m_pixelsWide; }
    int pixelsHigh() const { return m_pixelsHigh; }
    Size contentSizeInPixels() const { return Size(float(m_pixelsWide), float(m_pixelsHigh)); }
    Size contentSize() const;   // points
    float contentScale() const { return m_contentScale; }
    bool hasPremultipliedAlpha() const { return true; }

    // Nearest-neighbour sampling (sharp pixels) or linear (smooth).
    void setAliasTexParameters() { setFilter(TextureFilter::Nearest); }
    void setAntiAliasTexParameters() { setFilter(TextureFilter::Linear); }
    void setFilter(TextureFilter f);
    TextureFilter filter() const { return m_filter; }

    bool isMutable() const { return m_mutable; }
    // Mutable textures only (others answer transparent black and ignore
    // writes). Colours are premultiplied, as stored. Row 0 is the top.
    Color4B pixelAt(int x, int y) const;
    void setPixelAt(int x, int y, Color4B premultipliedColor);
    // The kept pixels, or null for a texture that does not keep them.
    const Image* image() const;
    Image* mutableImage();
    // Where the picture is fully opaque; empty for mutable and render
    // textures, whose pixels change after they are made.
    const OpacityMap& opacityMap() const { return m_opacity; }
    // Sends changed pixels to the GPU at the next draw.
    void apply() { m_dirty = true; }

private:
    friend class GLRenderer;
    friend class RenderTexture;
    friend class FrameBuffer;
    Texture() = default;

    // GL side, main thread with the renderer's context current.
    uint32_t prepareForDraw() const;

    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    float m_contentScale = 1.0f;
    bool m_mutable = false;
    TextureFilter m_filter = TextureFilter::Linear;

    mutable std::optional<Image> m_pixels;
    OpacityMap m_opacity;
    mutable bool m_dirty = true;
    mutable bool m_filterDirty = true;
    mutable uint32_t m_glName = 0;
    mutable uint64_t m_glGeneration = 0;
};

} // namespace engine
