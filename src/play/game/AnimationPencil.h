// The pencil of the completion animation: its picture sits off the node's
// centre, so the pencil turns about a point near its tip.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class AnimationPencil;
using AnimationPencilRef = std::shared_ptr<AnimationPencil>;

class AnimationPencil final : public engine::Sprite {
public:
    static constexpr float kTabletOffsetX = 120.0f;
    static constexpr float kPhoneOffsetX = 60.0f;

    static AnimationPencilRef pencilForLevelPack(int pack);
    // The picture of a pack's pencil ("pencil_normal.png" and so on).
    static std::string pictureForLevelPack(int pack);

    AnimationPencil() = default;
    std::string className() const override { return "AnimationPencil"; }
};

} // namespace play
