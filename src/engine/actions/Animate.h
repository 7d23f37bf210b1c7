// The action that plays an Animation on a sprite: frame k shows from
// k x delay to (k + 1) x delay. Other nodes are left alone.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace engine {

class Animate final : public ActionInterval {
public:
    // With `restoreOriginalFrame` the sprite gets back the frame it showed
    // before, when the animation stops.
    static std::shared_ptr<Animate> create(AnimationRef animation, bool restoreOriginalFrame = false);
    Animate(AnimationRef animation, bool restoreOriginalFrame);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeActionRef reverse() const override;

    const AnimationRef& animation() const { return m_animation; }

private:
    AnimationRef m_animation;
    bool m_restore;
    SpriteFrameRef m_originalFrame;
    int m_shown = -1;
};

} // namespace engine
