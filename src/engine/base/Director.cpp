/*
 * Runs the frame: mainLoop works out the time step, step advances hooks, scheduler, actions and
 * fades, and drawScene draws the result. Scene changes are queued in m_nextScene and take effect
 * near the end of a step, after the updates, so a scene is not swapped out by the request itself.
 * A fade is itself a scene that sits in m_runningScene while it holds the outgoing and incoming
 * ones. Requests that arrive while a change is pending or fading wait in m_waitingScene, which
 * keeps just the latest.
 */
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/TransitionFade.h"

#include <cmath>

namespace engine {

namespace {
Director* s_current = nullptr;
std::unique_ptr<Director> s_owner;

TransitionFade* asTransition(const SceneRef& scene) { return dynamic_cast<TransitionFade*>(scene.get()); }

// onExit is skipped for a scene that is no longer running, but cleanup is still called.
void leaveStage(const SceneRef& scene)
{
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}
} // namespace

Director& Director::shared()
{
    if (!s_current) {
        s_owner = std::make_unique<Director>();
        s_current = s_owner.get();
    }
    return *s_current;
}

Director* Director::current() { return s_current; }

void Director::resetShared()
{
    std::unique_ptr<Director> old = std::move(s_owner);
    old.reset();
    s_current = nullptr;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>())
{
    ActionManager* actions = m_actionManager.get();
    // Actions advance inside the scheduler's update, so pausing the director stops both. The bare
    // pointer holds because this director owns both objects and does not replace the manager.
    m_scheduler->addSystemUpdate([actions](float dt) { actions->update(dt); });
    m_touchDispatcher->setViewHeight(m_winSize.height);
}

Director::~Director()
{
    // Nodes destroyed from here on must not reach back into this director.
    if (s_current == this) s_current = nullptr;
    // The scenes and the notification node are released in the destructor body, while the
    // scheduler, action manager and touch dispatcher still exist.
    m_waitingScene.reset();
    m_nextScene.reset();
    m_runningScene.reset();
    m_notificationNode.reset();
}

// Unlike a scene, the node changes over at once rather than at the next step: the old one leaves
// completely before the new one enters.
void Director::setNotificationNode(const NodeRef& node)
{
    if (node == m_notificationNode) return;
    if (m_notificationNode) {
        if (m_notificationNode->isRunning()) m_notificationNode->onExit();
        m_notificationNode->cleanup();
    }
    m_notificationNode = node;
    if (m_notificationNode) {
        m_notificationNode->onEnter();
        m_notificationNode->onEnterTransitionDidFinish();
    }
}

// ---- scenes ----

void Director::runWithScene(const SceneRef& scene)
{
    if (!scene) return;
    if (m_runningScene || m_nextScene) {
        replaceSceneWithoutTransition(scene);
        return;
    }
    m_nextScene = scene;
    // A first scene given after end() sets the main loop going again.
    if (m_ended) {
        m_ended = false;
        m_animating = true;
    }
}

void Director::replaceScene(const SceneRef& scene)
{
    if (!scene) return;
    if (!m_runningScene && !m_nextScene) {
        runWithScene(scene);
        return;
    }
    if (m_nextScene || isTransitionRunning()) {
        // Overwrites an earlier waiting scene: if B is fading in and C then D are requested, C is
        // never shown.
        m_waitingScene = scene;
        m_waitingFades = true;
        return;
    }
    if (scene == m_runningScene) return;
    startFade(scene);
}

void Director::replaceSceneWithoutTransition(const SceneRef& scene)
{
    if (!scene) return;
    if (m_nextScene || isTransitionRunning()) {
        m_waitingScene = scene;
        m_waitingFades = false;
        return;
    }
    if (scene == m_runningScene) return;
    m_nextScene = scene;
}

void Director::startFade(const SceneRef& scene)
{
    m_nextScene = TransitionFade::create(kSceneFadeDuration, scene, m_runningScene);
}

bool Director::isTransitionRunning() const { return asTransition(m_runningScene) || asTransition(m_nextScene); }

std::string Director::runningSceneClassName() const { return m_runningScene ? m_runningScene->className() : std::string(); }

void Director::applyNextScene()
{
    // The queue is emptied before the callbacks run, so a scene change requested in onEnter is
    // kept for a later step.
    SceneRef next = std::move(m_nextScene);
    m_nextScene.reset();
    bool fading = asTransition(next) != nullptr;
    // A fade keeps the outgoing scene on the stage until it ends.
    if (!fading) leaveStage(m_runningScene);
    m_runningScene = next;
    next->onEnter();
    if (!fading) next->onEnterTransitionDidFinish();
}

void Director::finishTransition()
{
    // This reference keeps the fade alive after m_runningScene moves on to the incoming scene. The
    // caller must have checked that the running scene is a fade.
    SceneRef transition = m_runningScene;
    TransitionFade* fade = asTransition(transition);
    fade->finish();
    if (fade->isRunning()) fade->onExit();
    m_runningScene = fade->getInScene();
}

void Director::startWaitingScene()
{
    if (!m_waitingScene || m_nextScene || isTransitionRunning()) return;
    SceneRef scene = std::move(m_waitingScene);
    m_waitingScene.reset();
    // The waiting scene may be the one the last change has just brought in; then there is nothing
    // to do.
    if (scene == m_runningScene) return;
    if (m_waitingFades && m_runningScene)
        startFade(scene);
    else
        m_nextScene = scene;
}

// ---- time ----

void Director::step(float dt)
{
    // The zero step is used up by one frame. It comes before m_deltaTime is stored, so frame hooks
    // read the corrected value.
    if (m_nextDeltaTimeZero) {
        dt = 0;
        m_nextDeltaTimeZero = false;
    }
    m_deltaTime = dt;

    // A copy: a hook may remove itself.
    auto hooks = m_frameHooks;
    for (auto& [id, hook] : hooks) hook();

    if (!m_paused) {
        m_scheduler->update(dt);
        if (TransitionFade* fade = asTransition(m_runningScene); fade && fade->advance(dt)) finishTransition();
    }
    // Runs after finishTransition and before applyNextScene, so a waiting scene's fade goes on the
    // stage in the same step in which the previous fade ends. While paused, a fade does not
    // advance and the waiting scene keeps waiting.
    startWaitingScene();
    if (m_nextScene) applyNextScene();
    ++m_totalFrames;
}

void Director::drawScene(Renderer& renderer)
{
    renderer.beginFrame(m_clearColor);
    renderer.setProjection(projectionMatrix());
    if (m_runningScene) m_runningScene->visit(renderer, viewMatrix());
    if (m_notificationNode) m_notificationNode->visit(renderer, viewMatrix());
    renderer.endFrame();
}

void Director::mainLoop(Renderer* renderer)
{
    if (m_ended || !m_animating) return;
    float dt = m_animationInterval;
    auto now = std::chrono::steady_clock::now();
    if (!m_fixedStep) {
        dt = m_haveLastTime ? std::chrono::duration<float>(now - m_lastTime).count() : 0.0f;
        if (dt < 0) dt = 0;
    }
    // The clock is also read in fixed-step mode, so a switch to real time measures from the last
    // frame and not from an old reading.
    m_lastTime = now;
    m_haveLastTime = true;
    step(dt);
    // The step may have called end(), which leaves no scene to draw.
    if (renderer && !m_ended) drawScene(*renderer);
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    if (!m_paused) return;
    m_paused = false;
    m_nextDeltaTimeZero = true;
}

void Director::startAnimation()
{
    if (m_animating) return;
    m_animating = true;
    // Drops the old clock reading so the stopped stretch is not counted; the zero flag does the
    // same job in fixed-step mode.
    m_haveLastTime = false;
    m_nextDeltaTimeZero = true;
}

void Director::end()
{
    // The scene is taken out first, so callbacks run by leaveStage find no running scene. During a
    // fade both inner scenes leave before the fade itself. The notification node stays.
    SceneRef running = std::move(m_runningScene);
    m_runningScene.reset();
    if (TransitionFade* fade = asTransition(running)) {
        leaveStage(fade->getOutScene());
        leaveStage(fade->getInScene());
    }
    leaveStage(running);
    m_nextScene.reset();
    m_waitingScene.reset();
    m_touchDispatcher->removeAllDelegates();
    m_animating = false;
    m_ended = true;
}

// ---- hooks ----

int Director::addPurgeHook(std::function<void()> hook)
{
    // Purge and frame hooks draw from one counter, so an id is not shared between the two lists.
    int id = m_nextHookId++;
    m_purgeHooks.emplace_back(id, std::move(hook));
    return id;
}

void Director::removePurgeHook(int id)
{
    std::erase_if(m_purgeHooks, [id](const auto& h) { return h.first == id; });
}

void Director::purgeCachedData()
{
    // A copy, so that a hook can add or remove hooks without disturbing the loop.
    auto hooks = m_purgeHooks;
    for (auto& [id, hook] : hooks) hook();
}

int Director::addFrameHook(std::function<void()> hook)
{
    int id = m_nextHookId++;
    m_frameHooks.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeFrameHook(int id)
{
    std::erase_if(m_frameHooks, [id](const auto& h) { return h.first == id; });
}

// ---- window and camera ----

void Director::setWinSize(Size points)
{
    m_winSize = points;
    m_touchDispatcher->setViewHeight(points.height);
}

Size Director::getWinSizeInPixels() const
{
    return {m_winSize.width * m_contentScale, m_winSize.height * m_contentScale};
}

float Director::getZEye() const
{
    // Half the height over the tangent of half the view angle: for 768 points, 384 / tan 30° is
    // about 665.
    return (m_winSize.height / 2) / std::tan(degreesToRadians(kProjectionFieldOfView / 2));
}

Mat4 Director::projectionMatrix() const
{
    // A window of zero height gets aspect 1 instead of a division by zero.
    float aspect = m_winSize.height > 0 ? m_winSize.width / m_winSize.height : 1.0f;
    return Mat4::perspective(kProjectionFieldOfView, aspect, kProjectionNear, m_far);
}

Mat4 Director::viewMatrix() const
{
    float cx = m_winSize.width / 2, cy = m_winSize.height / 2;
    return Mat4::lookAt({cx, cy, getZEye()}, {cx, cy, 0}, {0, 1, 0});
}

Vec2 Director::worldToWindow(Vec3 world) const
{
    Vec3 ndc = projectionViewMatrix().transformPoint(world);
    // Maps -1..1 to 0..size on each axis: in a 1024 x 768 window, 0, 0 becomes the centre, 512,
    // 384.
    return {(ndc.x + 1) / 2 * m_winSize.width, (ndc.y + 1) / 2 * m_winSize.height};
}

} // namespace engine
