/*
 * Draws a square quad whose corner positions are fixed at construction and whose tint is refreshed
 * on each draw. Texture coordinates are a separate step: setTextureArea only stores the area, and
 * updateTextureCoords copies it into the quad, so a caller that changes the area must call both,
 * in that order, before the change shows.
 */
#include "play/CustomSprite.h"

#include "engine/Renderer.h"

namespace play {

CustomSpriteRef CustomSprite::spriteWithTexture(engine::TextureRef texture, float size, const PDTextureArea& area)
{
    auto sprite = std::make_shared<CustomSprite>(std::move(texture), size);
    sprite->setTextureArea(area);
    sprite->updateTextureCoords();
    return sprite;
}

CustomSprite::CustomSprite(engine::TextureRef texture, float size) : m_texture(std::move(texture))
{
    setContentSize({size, size});
    setAnchorPoint({0.5f, 0.5f});
    m_quad.bl.position = {0, 0, 0};
    m_quad.br.position = {size, 0, 0};
    m_quad.tl.position = {0, size, 0};
    m_quad.tr.position = {size, size, 0};
}

void CustomSprite::updateTextureCoords()
{
    m_quad.tl.texCoord = {m_area.topLeft.u, m_area.topLeft.v};
    m_quad.tr.texCoord = {m_area.topRight.u, m_area.topRight.v};
    m_quad.br.texCoord = {m_area.bottomRight.u, m_area.bottomRight.v};
    m_quad.bl.texCoord = {m_area.bottomLeft.u, m_area.bottomLeft.v};
}

void CustomSprite::draw(engine::Renderer& renderer, const engine::Mat4& modelView)
{
    // Colours go premultiplied, like the textures.
    engine::Color3B c = displayedColor();
    unsigned a = displayedOpacity();
    // The products are computed as unsigned and narrowed only after the division, so they don't
    // wrap at 255. Red 200 at opacity 128 gives 25600 / 255 = 100.
    engine::Color4B colour{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                           static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a)};
    m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = colour;
    renderer.drawQuads(modelView, m_texture.get(), &m_quad, 1, engine::kBlendPremultiplied);
}

} // namespace play
