// The completion animation: a ruler and a pencil sweep across the picture
// with swoosh sounds. Made once per HUD and played again for every level.
#pragma once

#include "engine/nodes/Sprite.h"
#include "play/game/AnimationPencil.h"
#include "play/game/AnimationRuler.h"

namespace play {

class LevelCompleteAnimation;
using LevelCompleteAnimationRef = std::shared_ptr<LevelCompleteAnimation>;

class LevelCompleteAnimation final : public engine::Sprite {
public:
    static constexpr int kPencilTag = 301;
    static constexpr int kRulerTag = 302;
    static constexpr float kSoundVolume = 0.6f;

    static LevelCompleteAnimationRef animationForLevelPack(int pack);

    LevelCompleteAnimation() = default;

    // Resets both tools to their start and runs them; the node becomes visible.
    void play();

    AnimationPencilRef pencil() const { return getChildByTag<AnimationPencil>(kPencilTag); }
    AnimationRulerRef ruler() const { return getChildByTag<AnimationRuler>(kRulerTag); }

    // Scale a, offset (b, c) and time factor d of a run: key positions are
    // (b + a·X, c + a·Y), durations the listed ones times d.
    struct Layout {
        float a, b, c, d;
    };
    static Layout layoutForDevice();

    void runRulerAnimation(const Layout& l);
    void runPencilAnimation(const Layout& l);
    std::string className() const override { return "LevelCompleteAnimation"; }
};

} // namespace play
