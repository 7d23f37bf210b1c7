// One plane of the puzzle: a textured square placed and turned inside its group.
#pragma once

#include "play/puzzle/CustomNode.h"
#include "play/puzzle/CustomSprite.h"

namespace play {

class PlandrelPiece;
using PlandrelPieceRef = std::shared_ptr<PlandrelPiece>;

class PlandrelPiece final : public CustomNode {
public:
    static constexpr int kSpriteTag = 11;

    static PlandrelPieceRef pieceWithTexture(engine::TextureRef texture, const PDTextureArea& area, float size);

    PlandrelPiece() = default;

    bool isLoaded() const { return m_loaded; }
    CustomSpriteRef sprite() const { return getChildByTag<CustomSprite>(kSpriteTag); }

    void setColorTo(engine::Color3B colour);
    // A 0.6 s tween from the current colour.
    void setColorWithAnimationTo(engine::Color3B colour);
    void dimmOut();
    void dimmIn();
    void hide();

    std::string className() const override { return "PlandrelPiece"; }

private:
    bool m_loaded = false;
};

} // namespace play
