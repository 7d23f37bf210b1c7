// The one director: owns the running scene, the frame step, the scheduler, the
// action manager, the touch dispatcher and the camera.
#pragma once

#include "engine/base/Math.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class Renderer;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;
class TransitionFade;
using SceneRef = std::shared_ptr<Scene>;
using NodeRef = std::shared_ptr<Node>;

// The frame rate the game is made for.
constexpr float kFrameStep = 1.0f / 60.0f;
// Length of the fade through black of replaceScene.
constexpr float kSceneFadeDuration = 0.5f;
constexpr float kProjectionFieldOfView = 60.0f;
constexpr float kProjectionNear = 0.5f;
constexpr float kProjectionFarDefault = 2500.0f;

class Director final {
public:
    // The shared director, made on first use.
    static Director& shared();
    // The shared director if there is one (nodes ask this while being destroyed).
    static Director* current();
    // Drops the shared director and everything it holds; the next shared() makes a fresh one.
    static void resetShared();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- scenes ----
    // The first scene: it gets onEnter and onEnterTransitionDidFinish at the next step.
    void runWithScene(const SceneRef& scene);
    // Fades the running scene to black and the new one in from black, over
    // kSceneFadeDuration. A request made while a fade is pending or running
    // waits: it becomes the next target (a later one replaces an earlier one)
    // and its fade starts when the current fade has finished.
    void replaceScene(const SceneRef& scene);
    // Swaps scenes at the next step with no fade.
    void replaceSceneWithoutTransition(const SceneRef& scene);
    // The scene being shown (a TransitionFade while fading).
    const SceneRef& getRunningScene() const { return m_runningScene; }
    std::string runningSceneClassName() const;
    bool isTransitionRunning() const;

    // ---- time ----
    // One frame: per-frame hooks, then (unless paused) scheduler and actions,
    // then a pending scene change.
    void step(float dt);
    // Draws the running scene under the camera.
    void drawScene(Renderer& renderer);
    // What the host calls once a frame: the step (fixed 1/60 s or the real
    // time since the last call) and, with a renderer, the drawing. Does
    // nothing while the animation is stopped or after end().
    void mainLoop(Renderer* renderer);
    void setFixedStep(bool fixed) { m_fixedStep = fixed; }
    bool isFixedStep() const { return m_fixedStep; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(float seconds) { m_animationInterval = seconds; }
    // The next step gets dt = 0 (after loading, resuming, a long stall).
    void setNextDeltaTimeZero(bool zero) { m_nextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return m_nextDeltaTimeZero; }
    float getDeltaTime() const { return m_deltaTime; }
    unsigned long getTotalFrames() const { return m_totalFrames; }

    // Paused: actions and updates stand still, drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // Takes the running scene off the stage; the host leaves its loop.
    void end();
    bool hasEnded() const { return m_ended; }

    // Hooks run by purgeCachedData (texture and frame caches register here).
    int addPurgeHook(std::function<void()> hook);
    void removePurgeHook(int id);
    void purgeCachedData();
    // Hooks run at the start of every step, paused or not.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // ---- window and camera ----
    // Window size in points; content scale = pixels per point.
    void setWinSize(Size points);
    Size getWinSize() const { return m_winSize; }
    Size getWinSizeInPixels() const;
    void setContentScaleFactor(float scale) { m_contentScale = scale; }
    float getContentScaleFactor() const { return m_contentScale; }
    void setFarPlane(float far) { m_far = far; }
    float getFarPlane() const { return m_far; }
    // Distance of the eye from the z = 0 plane, where one point covers one point of the window.
    float getZEye() const;
    Mat4 projectionMatrix() const;
    Mat4 viewMatrix() const;
    Mat4 projectionViewMatrix() const { return projectionMatrix() * viewMatrix(); }
    // Window point (origin bottom-left) of a world point under the camera.
    Vec2 worldToWindow(Vec3 world) const;
    // Top-left (as windows and touch screens report) to bottom-left and back.
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, m_winSize.height - viewPoint.y}; }
    Vec2 convertToUI(Vec2 glPoint) const { return {glPoint.x, m_winSize.height - glPoint.y}; }
    Color4F getClearColor() const { return m_clearColor; }
    void setClearColor(Color4F c) { m_clearColor = c; }

    // A node drawn above every scene and kept across scene changes (alerts,
    // banners). It is on the stage while set.
    void setNotificationNode(const NodeRef& node);
    const NodeRef& getNotificationNode() const { return m_notificationNode; }

    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actionManager; }
    TouchDispatcher& getTouchDispatcher() { return *m_touchDispatcher; }

private:
    void applyNextScene();
    void startFade(const SceneRef& scene);
    void finishTransition();
    void startWaitingScene();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;

    SceneRef m_runningScene;
    NodeRef m_notificationNode;
    SceneRef m_nextScene;
    SceneRef m_waitingScene;
    bool m_waitingFades = true;

    bool m_fixedStep = true;
    float m_animationInterval = kFrameStep;
    bool m_nextDeltaTimeZero = false;
    float m_deltaTime = 0;
    unsigned long m_totalFrames = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_ended = false;
    std::chrono::steady_clock::time_point m_lastTime;
    bool m_haveLastTime = false;

    int m_nextHookId = 1;
    std::vector<std::pair<int, std::function<void()>>> m_purgeHooks;
    std::vector<std::pair<int, std::function<void()>>> m_frameHooks;

    Size m_winSize{1024, 768};
    float m_contentScale = 1;
    float m_far = kProjectionFarDefault;
    Color4F m_clearColor{0, 0, 0, 1};
};

} // namespace engine
