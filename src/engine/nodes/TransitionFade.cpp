/*
 * Draws one of two scenes under a colour overlay whose opacity rises to full at the midpoint and
 * falls again, which hides the change of scene. advance moves the clock and reports the end but
 * ends nothing itself; finish then does the handover between the scenes, once. visit and
 * dumpChildren pick the scene by the same half test, so a dump matches what is drawn.
 */
#include "engine/nodes/TransitionFade.h"

#include "engine/nodes/LayerColor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kEndTolerance = 1e-5f;
} // namespace

TransitionFadeRef TransitionFade::create(float duration, SceneRef inScene, SceneRef outScene, Color3B color)
{
    return std::make_shared<TransitionFade>(duration, std::move(inScene), std::move(outScene), color);
}

TransitionFade::TransitionFade(float duration, SceneRef inScene, SceneRef outScene, Color3B color)
    : m_duration(std::max(0.0f, duration)), m_inScene(std::move(inScene)), m_outScene(std::move(outScene)),
      m_overlay(LayerColor::create({color.r, color.g, color.b, 0}))
{
}

uint8_t TransitionFade::overlayOpacity() const
{
    if (m_duration <= 0) return 0;
    float half = m_duration / 2;
    // For a duration of 2, half is 1: at 0.5 t is 0.5, and at 1.5 it is 1 - 0.5 = 0.5, both giving
    // opacity 128.
    float t = inSecondHalf() ? 1 - (m_elapsed - half) / half : m_elapsed / half;
    return static_cast<uint8_t>(std::lround(255 * std::clamp(t, 0.0f, 1.0f)));
}

bool TransitionFade::advance(float dt)
{
    if (m_finished) return true;
    m_elapsed += dt;
    // The tolerance keeps rounding in the summed steps from costing one more frame.
    if (m_elapsed + kEndTolerance >= m_duration) {
        m_elapsed = m_duration;
        return true;
    }
    return false;
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    if (m_inScene) m_inScene->onEnter();
}

void TransitionFade::onExit()
{
    Scene::onExit();
}

void TransitionFade::finish()
{
    if (m_finished) return;
    // Set before the callbacks, so a nested call returns at once.
    m_finished = true;
    if (m_outScene) {
        SceneRef out = m_outScene;
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    if (m_inScene) m_inScene->onEnterTransitionDidFinish();
}

void TransitionFade::visit(Renderer& renderer, const Mat4& parentTransform)
{
    const SceneRef& shown = inSecondHalf() ? m_inScene : m_outScene;
    if (shown) shown->visit(renderer, parentTransform);
    m_overlay->setOpacity(overlayOpacity());
    m_overlay->setContentSize(getContentSize());
    m_overlay->visit(renderer, parentTransform);
}

std::vector<const Node*> TransitionFade::dumpChildren() const
{
    std::vector<const Node*> out;
    const SceneRef& shown = inSecondHalf() ? m_inScene : m_outScene;
    if (shown) out.push_back(shown.get());
    out.push_back(m_overlay.get());
    return out;
}

} // namespace engine
