/*
 * Turns touches on a sprite into click, rollover, rollout and hold callbacks. Entering the stage
 * enables the button and registers it for touches, and leaving undoes both. An accepted touch runs
 * the rollover and starts a timer, which update advances until the hold callback is due. Lifting
 * the finger runs the rollout, and then the click if the touch neither moved nor ended outside.
 * Handlers that run callbacks first take a reference to the button, since a callback may drop the
 * last one elsewhere.
 */
#include "frame/ui/PDInvisibleButton.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/ui/PDHelper.h"
#include "platform/media/AudioEngine.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

PDInvisibleButtonRef PDInvisibleButton::invisibleButtonWithTarget(Callback click, Callback rollover, Callback rollout,
                                                                  Callback hold)
{
    auto button = std::make_shared<PDInvisibleButton>();
    button->initiWithTarget(std::move(click), std::move(rollover), std::move(rollout), std::move(hold));
    return button;
}

void PDInvisibleButton::initiWithTarget(Callback click, Callback rollover, Callback rollout, Callback hold)
{
    // A missing picture is only logged; the callbacks below are stored all the same.
    if (!initAsButton()) PDLog("no picture for an invisible button");
    m_movedAfterTouchBeginning = false;
    // Starts switched off, so ccTouchBegan refuses touches; onEnter calls enable when the button
    // goes on stage.
    m_enabled = false;
    m_invocation = std::move(click);
    m_rolloverInvocation = std::move(rollover);
    m_rolloutInvocation = std::move(rollout);
    m_deleteInvocation = std::move(hold);
}

bool PDInvisibleButton::initAsButton()
{
    return initWithFile(PDHelper::convertImageFilenameForCurrentDevice(kPicture));
}

void PDInvisibleButton::listenToTouches()
{
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

void PDInvisibleButton::stopListeningToTouches()
{
    // current may give null, and then there is no dispatcher to leave.
    if (auto* director = engine::Director::current()) director->getTouchDispatcher().removeDelegate(this);
}

void PDInvisibleButton::rollover()
{
    if (m_rolloverInvocation) m_rolloverInvocation(this);
}

void PDInvisibleButton::rollout()
{
    if (m_rolloutInvocation) m_rolloutInvocation(this);
}

void PDInvisibleButton::callDelete()
{
    if (m_deleteInvocation) m_deleteInvocation(this);
}

void PDInvisibleButton::startDeletingGestureDetection()
{
    m_rolloverTime = 0;
    // Arms the hold for this press; stopDeletingGestureDetection sets the flag again, so one press
    // calls the hold callback at most once.
    m_deleteCalled = false;
    scheduleUpdate();
}

void PDInvisibleButton::stopDeletingGestureDetection()
{
    m_rolloverTime = 0;
    m_deleteCalled = true;
    unscheduleUpdate();
}

void PDInvisibleButton::update(float dt)
{
    m_rolloverTime += dt;
    if (m_rolloverTime > kHoldSeconds && !m_deleteCalled) {
        // Keeps the button alive through the callback, as the timer is stopped on it afterwards.
        auto keep = self();
        callDelete();
        stopDeletingGestureDetection();
    }
}

void PDInvisibleButton::onEnter()
{
    enable();
    listenToTouches();
    Sprite::onEnter();
}

void PDInvisibleButton::onExit()
{
    // Comes first, so the button is already disabled when it leaves the dispatcher and the stage.
    disable();
    stopListeningToTouches();
    Sprite::onExit();
}

bool PDInvisibleButton::containsTouch(const engine::Touch& touch) const
{
    // The bounding box is in the parent's coordinates, so the touch is converted to them; without
    // a parent its plain location is used.
    engine::Vec2 point = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch.getLocation();
    return boundingBox().contains(point);
}

bool PDInvisibleButton::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_enabled || !containsTouch(touch)) return false;
    auto keep = self();
    m_movedAfterTouchBeginning = false;
    rollover();
    startDeletingGestureDetection();
    return true;
}

void PDInvisibleButton::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_enabled) return;
    // Sliding off ends the hold for this press. Coming back does not restart it, as only
    // ccTouchBegan does.
    if (!containsTouch(touch)) stopDeletingGestureDetection();
    // Any move at all, even inside, makes the press a drag, not a click.
    m_movedAfterTouchBeginning = true;
}

void PDInvisibleButton::ccTouchEnded(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_enabled) return;
    auto keep = self();
    rollout();
    stopDeletingGestureDetection();
    if (!containsTouch(touch)) {
        cancelTouch();
    } else if (!m_movedAfterTouchBeginning && m_invocation) {
        // Sound and click go together: a button without a click callback stays silent.
        platform::AudioEngine::shared().playEffect(kClickSound);
        m_invocation(this);
    }
    m_movedAfterTouchBeginning = false;
}

void PDInvisibleButton::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    if (!m_enabled) return;
    auto keep = self();
    cancelTouch();
}

void PDInvisibleButton::cancelTouch()
{
    stopDeletingGestureDetection();
    rollout();
}

void PDInvisibleButton::dumpState(nlohmann::json& state) const { state["enabled"] = m_enabled; }
