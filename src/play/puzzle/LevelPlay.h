// The rules of a level in play, without the scene graph: touches become a
// target point and a target spin, each frame eases the groups toward them,
// every group is compared with its solved pose, near misses raise the turn
// marker's hints, and once all groups have held the solved pose long enough
// the win fires. `GameLevel` owns one and feeds it the engine's touches and
// frame steps.
#pragma once

#include "engine/base/Math.h"
#include "play/game/GameMode.h"
#include "play/puzzle/LevelGroup.h"
#include "play/puzzle/TurnMarkerControl.h"

#include <array>
#include <functional>
#include <vector>

namespace play {

// The level's states.
enum class LevelState : int { Playing = 201, Completed = 202, Paused = 203, Menu = 206 };

// Win-check tolerances of one group, degrees.
struct PlandrelTolerance {
    float xy = 0;
    float z = 0;
};

// One touch as the view reports it: window points, y down.
struct LevelTouch {
    int id = 0;
    engine::Vec2 location;
    engine::Vec2 previousLocation;
};

struct LevelPlayConfig {
    GameMode gameMode = GameMode::Normal;
    bool tutorialLevel = false;
    unsigned tutorialLevelStep = 0;
    float rotationKoefficient = 0.02f;
    float rotationSpeed = 1.0f;
    engine::Size windowSize{1024, 768};
};

class LevelPlay final {
public:
    // Degrees (single precision, inclusive). The Advanced xy value is the
    // float just below 2.73.
    static constexpr PlandrelTolerance kNormalTolerance{4.2f, 20.0f};
    static constexpr PlandrelTolerance kAdvancedTolerance{2.7299998f, 13.0f};
    static constexpr PlandrelTolerance kProTolerance{2.1f, 10.0f};
    static constexpr float kTutorialXYTolerance = 6.72f;
    // A near miss lies within this many times the xy tolerance.
    static constexpr float kNearMissFactor = 1.5f;
    // Seconds in place needed (strictly more than these).
    static constexpr float kHoldTime = 1.0f;
    static constexpr float kTutorialHoldTime = 0.01f;
    // Near-miss seconds before a hint rises, and the in-plane turn that asks for the rotate hint.
    static constexpr float kNearMissHintTime = 1.5f;
    static constexpr float kRotateHintMinZ = 60.0f;
    // Seconds without a spin gesture before the additional hint.
    static constexpr float kAdditionalHintPinchIdle = 4.0f;
    // A one-finger spin starts this close (points) to the marker's handle.
    static constexpr float kMarkerTouchRadius = 30.0f;
    // Per-frame easing of the touch point and the spin (at 60 frames a second).
    static constexpr float kEasing = 0.1f;
    // Tutorial step 2 spins faster and does not turn in 3D.
    static constexpr float kTutorialSpinFactor = 1.6f;

    explicit LevelPlay(const LevelPlayConfig& config);
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // The groups in `plandrelGroups` order (not owned; they live in the scene graph).
    void setGroups(std::vector<LevelGroup*> groups) { m_groups = std::move(groups); }
    const std::vector<LevelGroup*>& groups() const { return m_groups; }
    // The turn marker, Normal mode only (not owned).
    void setTurnMarker(TurnMarkerControl* marker) { m_marker = marker; }
    TurnMarkerControl* turnMarker() const { return m_marker; }

    // Called when the win fires (once), before the state becomes completed.
    std::function<void()> onWin;
    // Called for every one-finger move on tutorial step 3.
    std::function<void()> onSkipTutorialStep;

    // ---- touches (the view's all-touches set passed alongside) ----
    void touchesBegan(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches);
    void touchesMoved(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches);
    void touchesEnded(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches);

    // ---- frame ----
    void update(float dt);
    void setFullyShown(bool shown) { m_fullyShown = shown; }
    bool isFullyShown() const { return m_fullyShown; }

    // ---- groups ----
    void toggleGroupWithID(int index);
    void highlightGroupWithID(int index);
    int currentGroup() const { return m_currentGroup; }
    void setCurrentGroup(int index) { m_currentGroup = index; }
    void showHint();
    bool isInHintMode() const;

    // ---- state ----
    LevelState state() const { return m_state; }
    void pause();
    void resume();
    void showMenu();
    void hideMenu();
    bool isCompleted() const { return m_state == LevelState::Completed; }

    // ---- time, stars, score ----
    void beginCountingTime() { m_countTime = true; }
    void setCountTime(bool on) { m_countTime = on; }
    bool countTime() const { return m_countTime; }
    void setPlayTime(float t) { m_playTime = t; }
    float playTime() const { return m_playTime; }
    float getPlayTime() const;
    bool cheatUsed() const { return m_cheatUsed; }
    std::array<float, 3> getStarsStatus() const;
    int getStarsCount() const;
    int getTimeScores() const;
    int getStarsScores() const;
    int getScores() const;

    // ---- what the rules are for this level ----
    PlandrelTolerance tolerance() const;
    float holdTimeNeeded() const;
    GameMode gameMode() const { return m_config.gameMode; }
    bool isTutorial() const { return m_config.tutorialLevel; }
    unsigned tutorialLevelStep() const { return m_config.tutorialLevelStep; }
    float getLevel2DRotation() const;

    // One group's test; also runs the near-miss hint bookkeeping.
    bool checkWinForPlandrel(LevelGroup& group, float dt);
    void checkWinAndTrackTimePassed(float dt);

    // Signed angle (radians) from line 1 (a→b) to line 2 (c→d), positive
    // counter-clockwise in the coordinates given; 0 for a line of no length.
    static float angleBetweenLines(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);
    // The spin step of a gesture angle: floored to hundredths of a radian.
    static float quantiseSpin(float radians);

    // ---- readable state (for dumps and tests) ----
    engine::Vec2 targetTouchPosition() const { return m_targetTouchPosition; }
    engine::Vec2 currentTouchPosition() const { return m_currentTouchPosition; }
    unsigned touchesCounter() const { return m_touchesCounter; }
    float pinchRotationTargetAngle() const { return m_pinchRotationTargetAngle; }
    float pinchRotationCurrentAngle() const { return m_pinchRotationCurrentAngle; }
    bool trackOneFinger2DRotation() const { return m_trackOneFinger2DRotation; }
    float correctPositionHoldTime() const { return m_correctPositionHoldTime; }
    float upsideDownHoldTime() const { return m_upsideDownHoldTime; }
    float lastTimePinchGestureUsed() const { return m_lastTimePinchGestureUsed; }
    float lastTouchMoveTime() const { return m_lastTouchMoveTime; }
    bool isUpsideDown() const { return m_isUpsideDown; }
    bool upsideDownHintMessageSent() const { return m_upsideDownHintMessageSent; }

private:
    void playStep(float dt);
    void stopAllGroups();
    void runWin();
    engine::Vec2 toEngine(engine::Vec2 view) const;

    LevelPlayConfig m_config;
    std::vector<LevelGroup*> m_groups;
    TurnMarkerControl* m_marker = nullptr;

    LevelState m_state = LevelState::Playing;
    LevelState m_previousState = LevelState::Playing;
    bool m_hasPreviousState = false;
    int m_currentGroup = 0;
    bool m_fullyShown = false;
    bool m_cheatUsed = false;
    bool m_winFired = false;

    engine::Vec2 m_targetTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    unsigned m_touchesCounter = 0;
    float m_pinchRotationTargetAngle = 0;
    float m_pinchRotationCurrentAngle = 0;
    bool m_trackOneFinger2DRotation = false;

    float m_playTime = 0;
    bool m_countTime = true;
    float m_correctPositionHoldTime = 0;
    float m_upsideDownHoldTime = 0;
    float m_lastTouchMoveTime = 0;
    float m_lastTimePinchGestureUsed = 0;
    bool m_isUpsideDown = false;
    bool m_upsideDownHintMessageSent = false;
};

} // namespace play
