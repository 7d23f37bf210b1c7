// A named piece of a texture: the rectangle a sprite shows, possibly turned
// a quarter in the sheet and trimmed of transparent borders.
#pragma once

#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class SpriteFrame;
using SpriteFrameRef = std::shared_ptr<SpriteFrame>;

class SpriteFrame final {
public:
    // Rectangles, offsets and sizes in texture pixels. `rect` is the size of
    // the picture as shown (width and height before the quarter turn) and
    // its place in the texture; `offset` moves the trimmed rectangle's
    // centre from the untrimmed one's (y up); `originalSize` is untrimmed.
    static SpriteFrameRef createWithPixels(TextureRef texture, Rect rect, bool rotated, Vec2 offset,
                                           Size originalSize);
    // The whole rectangle in points, untrimmed and unturned.
    static SpriteFrameRef create(TextureRef texture, Rect rectInPoints);

    const TextureRef& texture() const { return m_texture; }
    Rect rectInPixels() const { return m_rectInPixels; }
    Rect rect() const;   // points
    bool rotated() const { return m_rotated; }
    Vec2 offsetInPixels() const { return m_offsetInPixels; }
    Vec2 offset() const;
    Size originalSizeInPixels() const { return m_originalSizeInPixels; }
    Size originalSize() const;

private:
    SpriteFrame() = default;
    float scale() const;

    TextureRef m_texture;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
};

} // namespace engine
