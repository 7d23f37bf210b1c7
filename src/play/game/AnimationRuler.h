// The ruler of the completion animation.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class AnimationRuler;
using AnimationRulerRef = std::shared_ptr<AnimationRuler>;

class AnimationRuler final : public engine::Sprite {
public:
    static AnimationRulerRef rulerForLevelPack(int pack);
    // The picture of a pack's ruler ("ruler_sample.png" and so on).
    static std::string pictureForLevelPack(int pack);

    AnimationRuler() = default;
    std::string className() const override { return "AnimationRuler"; }
};

} // namespace play
