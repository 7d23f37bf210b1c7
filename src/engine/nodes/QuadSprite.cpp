/*
 * Maps the four given texture coordinates onto the square's corners through the sprite's own init
 * path. The corners are stored before initWithTexture, because that call reaches
 * updateTextureCoords, which reads them.
 */
#include "engine/nodes/QuadSprite.h"

namespace engine {

std::shared_ptr<QuadSprite> QuadSprite::create(TextureRef texture, float size, Corners corners)
{
    auto s = std::make_shared<QuadSprite>();
    return s->initWithCorners(std::move(texture), size, corners) ? s : nullptr;
}

bool QuadSprite::initWithCorners(TextureRef texture, float size, Corners corners)
{
    if (!texture) return false;
    m_corners = corners;
    return initWithTexture(std::move(texture), Rect(0, 0, size, size));
}

void QuadSprite::setCorners(Corners corners)
{
    m_corners = corners;
    updateTextureCoords(getTextureRect());
}

// Flips change nothing here: setFlipX and setFlipY come back to this override, which writes the
// same corners again.
void QuadSprite::updateTextureCoords(Rect)
{
    Quad& q = mutableQuad();
    q.tl.texCoord = m_corners.topLeft;
    q.tr.texCoord = m_corners.topRight;
    q.br.texCoord = m_corners.bottomRight;
    q.bl.texCoord = m_corners.bottomLeft;
}

} // namespace engine
