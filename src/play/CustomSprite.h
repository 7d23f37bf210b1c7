// A square textured quad whose four corners take their texture coordinates
// from an area of the picture (the layout's corners, used verbatim), not from
// a rectangle of it.
#pragma once

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "play/PlanesFile.h"

namespace play {

class CustomSprite;
using CustomSpriteRef = std::shared_ptr<CustomSprite>;

class CustomSprite final : public engine::Node {
public:
    static CustomSpriteRef spriteWithTexture(engine::TextureRef texture, float size, const PDTextureArea& area);

    CustomSprite(engine::TextureRef texture, float size);

    void setTextureArea(const PDTextureArea& area) { m_area = area; }
    const PDTextureArea& textureArea() const { return m_area; }
    // Writes the quad's corners from the area: top-left vertex ← topLeft, and so on.
    void updateTextureCoords();
    const engine::Quad& quad() const { return m_quad; }
    const engine::TextureRef& texture() const { return m_texture; }

    void draw(engine::Renderer& renderer, const engine::Mat4& modelView) override;
    std::string className() const override { return "CustomSprite"; }

private:
    engine::TextureRef m_texture;
    PDTextureArea m_area;
    engine::Quad m_quad;
};

} // namespace play
