/*
 * Draws a square quad with four free texture corners. The area is stored first, then used both to
 * set up the quad and to write its texture coordinates.
 */
#include "play/puzzle/CustomSprite.h"

namespace play {

namespace {

engine::QuadSprite::Corners cornersOf(const PDTextureArea& a)
{
    return {{a.topLeft.u, a.topLeft.v}, {a.topRight.u, a.topRight.v}, {a.bottomRight.u, a.bottomRight.v},
            {a.bottomLeft.u, a.bottomLeft.v}};
}

} // namespace

CustomSpriteRef CustomSprite::spriteWithTexture(engine::TextureRef texture, float size, const PDTextureArea& area)
{
    auto sprite = std::make_shared<CustomSprite>();
    sprite->setTextureArea(area);
    // When setup fails the sprite still gets a size by size content box, so layout that reads its
    // size keeps working.
    if (!sprite->initWithCorners(std::move(texture), size, cornersOf(area))) sprite->setContentSize({size, size});
    sprite->updateTextureCoords();
    return sprite;
}

// The rectangle is ignored, so a call from the engine cannot replace the stored corners.
void CustomSprite::updateTextureCoords(engine::Rect)
{
    engine::Quad& q = mutableQuad();
    q.tl.texCoord = {m_textArea.topLeft.u, m_textArea.topLeft.v};
    q.tr.texCoord = {m_textArea.topRight.u, m_textArea.topRight.v};
    q.br.texCoord = {m_textArea.bottomRight.u, m_textArea.bottomRight.v};
    q.bl.texCoord = {m_textArea.bottomLeft.u, m_textArea.bottomLeft.v};
}

} // namespace play
