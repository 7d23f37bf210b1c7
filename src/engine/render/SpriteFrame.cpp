/*
 * Keeps a frame's geometry in texture pixels and converts to points only when asked, dividing by
 * the texture's content scale. A frame without a texture uses a scale of 1, so points and pixels
 * are then the same.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrameRef SpriteFrame::createWithPixels(TextureRef texture, Rect rect, bool rotated, Vec2 offset,
                                             Size originalSize)
{
    SpriteFrameRef f(new SpriteFrame);
    f->m_texture = std::move(texture);
    f->m_rectInPixels = rect;
    f->m_rotated = rotated;
    f->m_offsetInPixels = offset;
    f->m_originalSizeInPixels = originalSize;
    return f;
}

SpriteFrameRef SpriteFrame::create(TextureRef texture, Rect r)
{
    // Read before the texture is moved away below. At scale 2, a rectangle 10 points wide is
    // stored as 20 pixels, and rect() gives 10 again.
    const float s = texture ? texture->contentScale() : 1.0f;
    const Rect px(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
    return createWithPixels(std::move(texture), px, false, Vec2(), px.size);
}

float SpriteFrame::scale() const { return m_texture ? m_texture->contentScale() : 1.0f; }

Rect SpriteFrame::rect() const
{
    const float s = scale();
    return Rect(m_rectInPixels.origin.x / s, m_rectInPixels.origin.y / s, m_rectInPixels.size.width / s,
                m_rectInPixels.size.height / s);
}

Vec2 SpriteFrame::offset() const { return m_offsetInPixels * (1 / scale()); }

Size SpriteFrame::originalSize() const
{
    const float s = scale();
    return Size(m_originalSizeInPixels.width / s, m_originalSizeInPixels.height / s);
}

} // namespace engine
