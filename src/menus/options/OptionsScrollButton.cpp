/*
 * Turns a drag into a value from 0 to 1 and reports it when the finger lifts. Position and value
 * are kept in step: setValue derives the position from the value, a drag derives the value from
 * the position. Both measure from the start position, so that has to be set before setValue places
 * the knob.
 */
#include "menus/options/OptionsScrollButton.h"

#include "frame/ui/MenuButton.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

OptionsScrollButtonRef OptionsScrollButton::button()
{
    auto knob = std::make_shared<OptionsScrollButton>();
    std::string frame = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    // A missing frame is only logged and the knob is still returned, so the texture and the frame
    // are tested before use below.
    if (!knob->initWithSpriteFrameName(frame)) PDLog("missing sheet frame %s", frame.c_str());
    if (knob->getTexture()) knob->getTexture()->setAliasTexParameters();
    if (knob->displayFrame()) {
        auto highlight = MenuButton::createRolloverHighlightFromImage(frame, *knob, true);
        highlight->setTag(kHighlightTag);
        highlight->setVisible(false);
    }
    return knob;
}

float OptionsScrollButton::trackLength()
{
    return PDHelper::currentDeviceIsiPad() ? kTabletTrackLength : kPhoneTrackLength;
}

// NaN and infinity go to the middle, since a clamp alone would let NaN through.
void OptionsScrollButton::setValue(float value)
{
    // A value from elsewhere (a cloud merge) may lie off the track.
    m_buttonValue = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : kMiddleValue;
    // On a phone, a start x of 100 and a value of 0.25 give 100 + 133 * 0.25 = 133.25.
    setPosition(m_startPosition.x + trackLength() * m_buttonValue, m_startPosition.y);
}

engine::Vec2 OptionsScrollButton::touchInParent(const engine::Touch& touch) const
{
    return getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch.getLocation();
}

void OptionsScrollButton::showHighlight(bool shown)
{
    if (auto highlight = getChildByTag(kHighlightTag)) highlight->setVisible(shown);
}

bool OptionsScrollButton::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    if (isBlocked() || !boundingBox().contains(touchInParent(touch))) return false;
    showHighlight(true);
    m_pressed = true;
    return true;
}

void OptionsScrollButton::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_pressed) return;
    float length = trackLength();
    float x = std::clamp(touchInParent(touch).x, m_startPosition.x, m_startPosition.x + length);
    setPosition(x, m_startPosition.y);
    m_buttonValue = (x - m_startPosition.x) / length;
}

void OptionsScrollButton::ccTouchEnded(engine::Touch&, const engine::TouchEvent&)
{
    m_pressed = false;
    showHighlight(false);
    float middle = m_startPosition.x + trackLength() / 2;
    // On a phone the middle is 66.5 points from the start: a release at 80 is 13.5 away and
    // becomes 0.5, not 0.6.
    if (std::fabs(getPositionX() - middle) < kSnapDistance) {
        setPosition(middle, m_startPosition.y);
        m_buttonValue = kMiddleValue;
    }
    // Holds the knob until the delegate returns, even if the delegate drops it.
    auto keep = self();
    if (auto delegate = m_delegate.lock()) delegate->optionsScrollButtonWithTag(getTag(), m_buttonValue);
}

// Unlike a release, this neither snaps nor tells the delegate.
void OptionsScrollButton::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    m_pressed = false;
    showHighlight(false);
}

void OptionsScrollButton::dumpState(nlohmann::json& state) const
{
    OptionsButton::dumpState(state);
    state["value"] = m_buttonValue;
    state["pressed"] = m_pressed;
    state["startPosition"] = {m_startPosition.x, m_startPosition.y};
}
