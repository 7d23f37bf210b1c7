/*
 * Implements the knob that is dragged along the slider. The owner sets the start position and drag
 * zone first, and then position and value are two views of the same thing: setValue() derives the
 * position, dragging derives the value. A touch runs from ccTouchBegan(), which decides whether to
 * take it, through moves that update the knob silently, to ccTouchEnded(), which reports the value
 * to the delegate. Touches arrive only between onEnter() and onExit().
 */
#include "editor/steps/PDEditorSliderControllerButton.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/ui/MenuButton.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

PDEditorSliderControllerButtonRef PDEditorSliderControllerButton::button()
{
    auto knob = std::make_shared<PDEditorSliderControllerButton>();
    const std::string device = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    if (!knob->initWithSpriteFrameName(device) && !knob->initWithSpriteFrameName(kFrame))
        PDLog("no sprite frame %s", device.c_str());
    knob->setPictureName(kFrame);
    // The highlight may be absent; setHighlighted() looks it up by tag and copes with finding
    // none.
    if (auto highlight = MenuButton::createRolloverHighlightFromImage(kFrame, *knob, true)) {
        highlight->setTag(kHighlightTag);
        highlight->setVisible(false);
    }
    knob->m_pressed = false;
    knob->m_buttonValue = 0;
    return knob;
}

void PDEditorSliderControllerButton::setValue(float value)
{
    // The value is neither clamped nor reported to the delegate. With a start x of 60 and a zone
    // of 381, 0.5 places the knob at 250.5.
    m_buttonValue = value;
    setPosition({value * m_dragZone + m_startPosition.x, m_startPosition.y});
}

void PDEditorSliderControllerButton::onEnter()
{
    engine::Sprite::onEnter();
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void PDEditorSliderControllerButton::onExit()
{
    // The dispatcher was given a raw pointer in onEnter(), so it has to be withdrawn before the
    // knob can go away.
    engine::Director::shared().getTouchDispatcher().removeDelegate(this);
    m_delegate.reset();
    engine::Sprite::onExit();
}

engine::Vec2 PDEditorSliderControllerButton::inSlider(const engine::Touch& touch) const
{
    auto* parent = getParent();
    return parent ? parent->convertTouchToNodeSpace(touch) : touch.getLocation();
}

bool PDEditorSliderControllerButton::shownOnScreen() const
{
    // Hiding the panel leaves the knob's own visible flag set, so every ancestor has to be checked
    // as well.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void PDEditorSliderControllerButton::setHighlighted(bool on)
{
    if (auto highlight = getChildByTag(kHighlightTag)) highlight->setVisible(on);
}

bool PDEditorSliderControllerButton::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    // A hidden slider (or one no step listens to) takes no touches.
    if (!shownOnScreen() || !hasDelegate()) return false;
    // boundingBox() is in the parent's coordinates, hence the touch is converted to the parent's
    // space and not to the knob's own.
    if (!boundingBox().contains(inSlider(touch))) return false;
    setHighlighted(true);
    m_pressed = true;
    return true;
}

void PDEditorSliderControllerButton::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    // Without a positive zone there is nowhere to drag to, and the division below would be by
    // zero.
    if (!m_pressed || m_dragZone <= 0) return;
    // With start 60 and zone 381, a touch at x = 500 is held at 441 and gives 1, while x = 155.25
    // gives 95.25 / 381 = 0.25.
    const float x = std::clamp(inSlider(touch).x, m_startPosition.x, m_startPosition.x + m_dragZone);
    setPosition({x, m_startPosition.y});
    m_buttonValue = (x - m_startPosition.x) / m_dragZone;
}

void PDEditorSliderControllerButton::ccTouchEnded(engine::Touch&, const engine::TouchEvent&)
{
    m_pressed = false;
    setHighlighted(false);
    const float middle = m_startPosition.x + m_dragZone / 2;
    // Snapping happens on release only, so the drag itself stays smooth. The distance is measured
    // in position units, not in value, so on a narrower zone it covers a larger share of the
    // range.
    if (std::fabs(getPosition().x - middle) < kSnapDistance) {
        setPosition({middle, m_startPosition.y});
        m_buttonValue = kMiddleValue;
    }
    // Sent on each release, even when the value is the same as before the touch.
    if (auto d = m_delegate.lock()) d->sliderControllerChangedItsValueTo(m_buttonValue);
}

void PDEditorSliderControllerButton::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    // The drag is lost; the knob stays where it was dragged, unreported.
    m_pressed = false;
    setHighlighted(false);
}

void PDEditorSliderControllerButton::dumpState(nlohmann::json& state) const
{
    state["value"] = m_buttonValue;
    state["pressed"] = m_pressed;
    state["startPosition"] = {m_startPosition.x, m_startPosition.y};
    state["dragZone"] = m_dragZone;
}
