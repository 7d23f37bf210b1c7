/*
 * Touch handlers move two targets, a point and a spin angle, and each playing frame closes a tenth
 * of the gap to them. The size of the gap sets the turn handed to the groups, so motion goes on
 * after the finger stops and then dies away. The same frame step tests the groups against the
 * solved pose, which drives the win and the marker's hints through clocks shared by the whole
 * level. Groups and marker are borrowed pointers, so they must outlive their use here, and nothing
 * turns or counts until the level is fully shown.
 */
#include "play/puzzle/LevelPlay.h"

#include "play/puzzle/LevelScore.h"

#include <cmath>

namespace play {

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

LevelPlay::LevelPlay(const LevelPlayConfig& config) : m_config(config)
{
    // Tutorial step 4 counts no time until the tutorial completes.
    m_countTime = !(config.tutorialLevel && config.tutorialLevelStep == 4);
}

engine::Vec2 LevelPlay::toEngine(engine::Vec2 view) const
{
    // Flips y only: in a window 768 high, a view y of 100 becomes 668. Positions need this, while
    // movements only need their y sign changed.
    return {view.x, m_config.windowSize.height - view.y};
}

float LevelPlay::angleBetweenLines(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d)
{
    // atan2 of cross and dot: the same signed angle as comparing slopes, but
    // defined for vertical lines and never not-a-number.
    engine::Vec2 d1 = b - a;
    engine::Vec2 d2 = d - c;
    // Directions (1, 0) and (0, 1) give cross 1 and dot 0, so +pi/2. In view points, where y grows
    // downwards, that turn looks clockwise, which is why the touch handlers subtract the angle
    // from the spin target.
    float cross = d1.x * d2.y - d1.y * d2.x;
    float dot = d1.x * d2.x + d1.y * d2.y;
    if ((d1.x == 0 && d1.y == 0) || (d2.x == 0 && d2.y == 0)) return 0;
    float angle = std::atan2(cross, dot);
    return std::isfinite(angle) ? angle : 0.0f;
}

float LevelPlay::quantiseSpin(float radians)
{
    // The floor goes towards minus infinity, so 0.017 becomes 0.01 but -0.017 becomes -0.02, and a
    // positive angle below 0.01 adds nothing.
    return std::floor(radians * 100.0f) / 100.0f;
}

void LevelPlay::touchesBegan(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches)
{
    // Counted before the early return, because touchesMoved picks between one-finger and
    // two-finger handling by this counter and must know of the second finger too.
    m_touchesCounter += static_cast<unsigned>(touches.size());
    if (allTouches.size() != 1 || touches.empty()) return;
    const LevelTouch& touch = touches.front();
    if (m_marker && m_marker->isVisible()) {
        engine::Vec2 handle = m_marker->getHintPosition();
        // The touch is compared without flipping y, so the marker has to report its handle in the
        // same view points.
        if ((touch.location - handle).length() < kMarkerTouchRadius) {
            m_trackOneFinger2DRotation = true;
            return;
        }
    }
    m_trackOneFinger2DRotation = false;
    // Both points start at the finger, so the gap is zero: a new touch turns nothing by itself and
    // also ends the glide left by the previous drag.
    m_currentTouchPosition = toEngine(touch.location);
    m_targetTouchPosition = m_currentTouchPosition;
}

void LevelPlay::touchesMoved(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches)
{
    if (m_touchesCounter == 1 && touches.size() == 1) {
        const LevelTouch& touch = touches.front();
        if (m_trackOneFinger2DRotation) {
            engine::Vec2 centre{m_config.windowSize.width / 2, m_config.windowSize.height / 2};
            // Both lines start at the window centre, so the angle is how far the finger has gone
            // round it; moving straight towards or away from the centre adds no spin.
            float alpha = angleBetweenLines(centre, touch.previousLocation, centre, touch.location);
            m_pinchRotationTargetAngle -= quantiseSpin(alpha);
            m_lastTimePinchGestureUsed = 0;
        } else {
            engine::Vec2 delta = touch.location - touch.previousLocation;
            m_targetTouchPosition = m_targetTouchPosition + engine::Vec2{delta.x, -delta.y};
        }
        if (m_config.tutorialLevel && m_config.tutorialLevelStep == 3 && onSkipTutorialStep) onSkipTutorialStep();
    } else if (m_touchesCounter == 2 && allTouches.size() >= 2) {
        const LevelTouch& a = allTouches[0];
        const LevelTouch& b = allTouches[1];
        // Compares the line between the two fingers before and after the move. Sliding both the
        // same way, or straight apart, keeps its direction and gives no spin.
        float alpha = angleBetweenLines(a.previousLocation, b.previousLocation, a.location, b.location);
        m_pinchRotationTargetAngle -= quantiseSpin(alpha);
        m_lastTimePinchGestureUsed = 0;
    }
    m_lastTouchMoveTime = m_playTime;
}

void LevelPlay::touchesEnded(const std::vector<LevelTouch>& touches, const std::vector<LevelTouch>& allTouches)
{
    // More ends than begins (a touch that began before the level existed)
    // must not wrap the counter.
    auto ended = static_cast<unsigned>(touches.size());
    m_touchesCounter = ended >= m_touchesCounter ? 0 : m_touchesCounter - ended;
    if (allTouches.size() == 2) m_lastTimePinchGestureUsed = 0;
    m_trackOneFinger2DRotation = false;
}

void LevelPlay::stopAllGroups()
{
    for (LevelGroup* g : m_groups) {
        g->rotateIn2DBy(0);
        g->setRotationSpeedX(0, 0);
    }
}

void LevelPlay::update(float dt)
{
    // Completed and Menu run no step, so groups get no updateTime and no clock moves; the marker
    // below still follows the first group in every state.
    switch (m_state) {
    case LevelState::Playing: playStep(dt); break;
    case LevelState::Paused: stopAllGroups(); break;
    default: break;
    }
    if (m_marker) m_marker->setPositionFromAngle(getLevel2DRotation());
}

void LevelPlay::playStep(float dt)
{
    if (!m_fullyShown) return;
    bool step2 = m_config.tutorialLevel && m_config.tutorialLevelStep == 2;

    float s = m_pinchRotationTargetAngle - m_pinchRotationCurrentAngle;
    // Takes the short way round: a gap of 3.5 becomes about -2.78. The current angle then settles
    // a whole turn from the target, where the gap wraps to 0 again. One turn at most is removed
    // per frame.
    if (s > kPi) s -= 2 * kPi;
    if (s < -kPi) s += 2 * kPi;
    float a = kEasing * s;
    // The current angle advances by the plain step even in tutorial step 2. Only the spin given to
    // the groups is multiplied, so the easing still closes on its target at the usual rate.
    m_pinchRotationCurrentAngle += a;
    float applied = step2 ? kTutorialSpinFactor * a : a;

    engine::Vec2 d = m_targetTouchPosition - m_currentTouchPosition;
    m_currentTouchPosition = m_currentTouchPosition + d * kEasing;
    // Cleared after the easing, so the touch point keeps up with its target and no leftover gap
    // builds up while 3D turning is off.
    if (step2) d = {0, 0};

    // With the default settings f is 0.02, so a gap of 100 points to the right gives a speedX of
    // 2, and the value shrinks by a tenth each frame as the gap closes.
    float f = m_config.rotationKoefficient * m_config.rotationSpeed;
    float speedX = d.x * f;
    float speedY = -d.y * f;
    float spin = applied * 180.0f / kPi;

    // setCurrentGroup stores its index unchecked, so the range is tested here. An index out of
    // range turns no group, while -1 is handled in the loop below and turns them all.
    if (m_currentGroup != -1 && m_currentGroup >= 0 && m_currentGroup < static_cast<int>(m_groups.size())) {
        LevelGroup* g = m_groups[static_cast<std::size_t>(m_currentGroup)];
        if (!g->isInHintMode()) {
            g->rotateIn2DBy(spin);
            g->setRotationSpeedX(speedX, speedY);
        }
    }
    for (LevelGroup* g : m_groups) {
        if (m_currentGroup == -1 && !g->isInHintMode()) {
            g->rotateIn2DBy(spin);
            g->setRotationSpeedX(speedX, speedY);
        }
        g->updateTime(dt);
    }

    // Runs before the clock advances, so the play time that onWin reads leaves out the current
    // frame.
    checkWinAndTrackTimePassed(dt);

    if (m_countTime) m_playTime += dt;
    m_lastTimePinchGestureUsed += dt;
}

PlandrelTolerance LevelPlay::tolerance() const
{
    PlandrelTolerance t = kNormalTolerance;
    if (m_config.gameMode == GameMode::Advanced) t = kAdvancedTolerance;
    if (m_config.gameMode == GameMode::Pro) t = kProTolerance;
    // Applied after the mode, so a tutorial level widens xy in every mode but keeps the mode's z
    // limit.
    if (m_config.tutorialLevel) t.xy = kTutorialXYTolerance;
    return t;
}

float LevelPlay::holdTimeNeeded() const
{
    // One frame at 60 a second lasts about 0.0167 s, already over the tutorial's 0.01, so there
    // the win can fire on the first solved frame.
    return m_config.tutorialLevel ? kTutorialHoldTime : kHoldTime;
}

bool LevelPlay::checkWinForPlandrel(LevelGroup& group, float dt)
{
    PlandrelTolerance tol = tolerance();
    float xy = group.getDistanceToFinalPosition();
    float z = group.getDistanceToFinalZPosition();
    bool loaded = group.isLoaded();
    if (loaded && xy <= tol.xy && !group.isUpsideDownOrReversed() && z <= tol.z) return true;

    // In Normal mode this means up to 6.3 degrees off in xy (1.5 times 4.2), including groups
    // whose xy fits but which are upside down or turned too far in the plane.
    if (loaded && m_marker && xy <= kNearMissFactor * tol.xy) {
        m_upsideDownHoldTime += dt;
        // Zeroing both clocks here makes the additional hint wait for a further 1.5 s of near miss
        // and over 4 s without a spin gesture, counted from this moment.
        if (m_upsideDownHoldTime > kNearMissHintTime && !m_isUpsideDown && z >= kRotateHintMinZ) {
            m_isUpsideDown = true;
            m_upsideDownHoldTime = 0;
            m_lastTimePinchGestureUsed = 0;
            if (!(m_config.tutorialLevel && m_config.tutorialLevelStep == 2)) m_marker->show();
        }
        if (!m_config.tutorialLevel && m_upsideDownHoldTime > kNearMissHintTime
            && m_lastTimePinchGestureUsed > kAdditionalHintPinchIdle && m_isUpsideDown
            && !m_upsideDownHintMessageSent) {
            m_upsideDownHintMessageSent = true;
            m_marker->showAdditionalHint();
        }
    } else if (m_marker) {
        // Leaving the near range takes back whichever hints were raised and restarts the clocks,
        // so the next near miss waits the full time again.
        m_upsideDownHoldTime = 0;
        m_correctPositionHoldTime = 0;
        if (m_isUpsideDown) {
            m_marker->hide();
            m_isUpsideDown = false;
        }
        if (m_upsideDownHintMessageSent) {
            m_marker->hideAdditionalHint();
            m_upsideDownHintMessageSent = false;
        }
    }
    return false;
}

void LevelPlay::checkWinAndTrackTimePassed(float dt)
{
    // There is no early exit, since each call also keeps the hint clocks going. An empty list
    // counts as solved, so groups must be set before the level is fully shown.
    bool all = true;
    for (LevelGroup* g : m_groups)
        if (!checkWinForPlandrel(*g, dt)) all = false;
    if (!all || m_winFired) return;
    m_correctPositionHoldTime += dt;
    if (m_correctPositionHoldTime > holdTimeNeeded()) runWin();
}

void LevelPlay::runWin()
{
    // Set before the callback so that a check made from inside onWin cannot fire a second win. The
    // state changes last, so a pause or menu opened by onWin is overwritten by Completed.
    m_winFired = true;
    if (m_marker) {
        m_marker->hide();
        m_marker->hideAdditionalHint();
    }
    if (onWin) onWin();
    m_state = LevelState::Completed;
}

void LevelPlay::toggleGroupWithID(int index)
{
    // Must come before the index changes: playStep sends turns only to the selected group, so the
    // one being left would get no later call to zero its speed.
    stopAllGroups();
    m_currentGroup = (index >= 0 && index < static_cast<int>(m_groups.size())) ? index : -1;
    highlightGroupWithID(m_currentGroup);
}

void LevelPlay::highlightGroupWithID(int index)
{
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (index == -1 || static_cast<int>(i) == index)
            m_groups[i]->dimmInPieces();
        else
            m_groups[i]->dimmOutPieces();
    }
}

void LevelPlay::showHint()
{
    for (LevelGroup* g : m_groups) g->showHint();
    // Nothing in this class clears the flag, so from here on the stars and scores use the fixed
    // hint time, even if the hint was shown late.
    m_cheatUsed = true;
}

bool LevelPlay::isInHintMode() const
{
    return !m_groups.empty() && m_groups.front()->isInHintMode();
}

void LevelPlay::pause()
{
    // Only a playing level can pause, so a pause request cannot replace an open menu or bring a
    // completed level back into play.
    if (m_state != LevelState::Playing) return;
    m_previousState = LevelState::Playing;
    m_hasPreviousState = true;
    m_state = LevelState::Paused;
    stopAllGroups();
}

void LevelPlay::resume()
{
    if (m_state != LevelState::Paused) return;
    m_state = m_hasPreviousState ? m_previousState : LevelState::Playing;
    m_hasPreviousState = false;
}

void LevelPlay::showMenu()
{
    if (m_state != LevelState::Playing) return;
    m_previousState = LevelState::Playing;
    m_hasPreviousState = true;
    m_state = LevelState::Menu;
    stopAllGroups();
}

void LevelPlay::hideMenu()
{
    if (m_state != LevelState::Menu) return;
    m_state = m_hasPreviousState ? m_previousState : LevelState::Playing;
    m_hasPreviousState = false;
}

float LevelPlay::getPlayTime() const
{
    // Only the scored time is replaced; playTime() still returns the measured one.
    return m_cheatUsed ? LevelScore::kHintPlayTime : m_playTime;
}

std::array<float, 3> LevelPlay::getStarsStatus() const
{
    return LevelScore::convertTimeToStars(getPlayTime(), m_config.gameMode);
}

int LevelPlay::getStarsCount() const { return LevelScore::starsCount(getPlayTime(), m_config.gameMode); }
int LevelPlay::getTimeScores() const { return LevelScore::timeScores(getPlayTime(), m_config.gameMode); }
int LevelPlay::getStarsScores() const { return LevelScore::starsScores(getPlayTime(), m_config.gameMode); }
int LevelPlay::getScores() const { return LevelScore::scores(getPlayTime(), m_config.gameMode); }

float LevelPlay::getLevel2DRotation() const
{
    return m_groups.empty() ? 0.0f : m_groups.front()->getRotation2D();
}

} // namespace play
