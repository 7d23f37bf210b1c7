// A square textured quad whose four corners take their texture coordinates
// from an area of the picture (the layout's corners, used verbatim), not from
// a rectangle of it.
#pragma once

#include "engine/nodes/QuadSprite.h"
#include "play/puzzle/PlanesFile.h"

namespace play {

class CustomSprite;
using CustomSpriteRef = std::shared_ptr<CustomSprite>;

class CustomSprite final : public engine::QuadSprite {
public:
    // A picture that cannot be had gives a piece of the right size that draws nothing.
    static CustomSpriteRef spriteWithTexture(engine::TextureRef texture, float size, const PDTextureArea& area);

    CustomSprite() = default;

    void setTextureArea(const PDTextureArea& area) { m_textArea = area; }
    const PDTextureArea& textureArea() const { return m_textArea; }
    // Writes the quad's corners from the area, whatever rectangle the engine
    // passes: top-left vertex ← topLeft, and so on.
    void updateTextureCoords(engine::Rect rectInPoints) override;
    void updateTextureCoords() { updateTextureCoords(getTextureRect()); }

    std::string className() const override { return "CustomSprite"; }

private:
    PDTextureArea m_textArea;
};

} // namespace play
