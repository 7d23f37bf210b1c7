// A sprite whose four corners take free texture coordinates instead of a
// rectangle of the texture, so a square can show any quadrilateral of a
// picture (the puzzle's pieces).
#pragma once

#include "engine/nodes/Sprite.h"

namespace engine {

class QuadSprite : public Sprite {
public:
    // Normalised texture coordinates over the texture's pixels, v = 0 at the
    // top row of the picture.
    struct Corners {
        Vec2 topLeft, topRight, bottomRight, bottomLeft;
        constexpr bool operator==(const Corners&) const = default;
    };

    // A `size` x `size` point square showing the corners of the texture.
    static std::shared_ptr<QuadSprite> create(TextureRef texture, float size, Corners corners);

    bool initWithCorners(TextureRef texture, float size, Corners corners);
    void setCorners(Corners corners);
    const Corners& corners() const { return m_corners; }

    // The corners, whatever rectangle is passed.
    void updateTextureCoords(Rect rectInPoints) override;
    std::string className() const override { return "QuadSprite"; }

private:
    Corners m_corners;
};

} // namespace engine
