// The scene shown while the director swaps scenes: the outgoing scene fades
// to black over the first half, the incoming one in from black over the second.
#pragma once

#include "engine/nodes/Scene.h"

namespace engine {

class LayerColor;
class TransitionFade;
using TransitionFadeRef = std::shared_ptr<TransitionFade>;

class TransitionFade final : public Scene {
public:
    static TransitionFadeRef create(float duration, SceneRef inScene, SceneRef outScene, Color3B color = {0, 0, 0});
    TransitionFade(float duration, SceneRef inScene, SceneRef outScene, Color3B color);

    const SceneRef& getInScene() const { return m_inScene; }
    const SceneRef& getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    float getElapsed() const { return m_elapsed; }
    // Opacity of the colour over the scenes now (0 to 255).
    uint8_t overlayOpacity() const;
    bool isFinished() const { return m_finished; }
    // Moves the fade on; returns true once it has reached its end.
    bool advance(float dt);

    // The incoming scene enters with the transition; the outgoing one stays
    // on the stage until the end.
    void onEnter() override;
    void onExit() override;
    // Ends the fade: the outgoing scene leaves (onExit, cleanup), the incoming
    // one gets onEnterTransitionDidFinish.
    void finish();

    void visit(Renderer& renderer, const Mat4& parentTransform) override;
    std::string className() const override { return "TransitionFade"; }
    std::vector<const Node*> dumpChildren() const override;

private:
    bool inSecondHalf() const { return m_elapsed * 2 >= m_duration; }

    float m_duration;
    SceneRef m_inScene;
    SceneRef m_outScene;
    std::shared_ptr<LayerColor> m_overlay;
    float m_elapsed = 0;
    bool m_finished = false;
};

} // namespace engine
