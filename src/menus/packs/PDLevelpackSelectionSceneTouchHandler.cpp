/*
 * Turns a one-finger drag into a page decision. Began records where the finger starts, moved keeps
 * the latest point, and ended compares the two along x with the transition width before telling
 * the delegate. The handler hears nothing until registerWithTouchDispatcher is called.
 */
#include "menus/packs/PDLevelpackSelectionSceneTouchHandler.h"

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

PDLevelpackSelectionSceneTouchHandler::PDLevelpackSelectionSceneTouchHandler(float width)
    : m_transitionAreaWidth(width)
{
}

void PDLevelpackSelectionSceneTouchHandler::reset()
{
    m_touchActive = false;
    m_touchMoved = false;
    m_startTouchPosition = {0, 0};
    m_currentTouchPosition = {0, 0};
}

void PDLevelpackSelectionSceneTouchHandler::registerWithTouchDispatcher()
{
    engine::Director::shared().getTouchDispatcher().addStandardDelegate(this, kTouchPriority);
}

void PDLevelpackSelectionSceneTouchHandler::removeFromTouchDispatcher()
{
    engine::Director::shared().getTouchDispatcher().removeDelegate(this);
}

void PDLevelpackSelectionSceneTouchHandler::ccTouchesBegan(const engine::TouchSet&, const engine::TouchEvent& event)
{
    // A second finger does not move the starting point; it only clears the moved flag below.
    if (event.allTouches.size() == 1 && event.allTouches.front()) {
        m_startTouchPosition = m_currentTouchPosition = event.allTouches.front()->getLocation();
        m_touchActive = true;
    }
    m_touchMoved = false;
}

void PDLevelpackSelectionSceneTouchHandler::ccTouchesMoved(const engine::TouchSet&, const engine::TouchEvent& event)
{
    // While several fingers are down the last one-finger position stands, and that is what the
    // final distance uses.
    if (event.allTouches.size() != 1 || !event.allTouches.front()) return;
    m_touchMoved = true;
    m_currentTouchPosition = event.allTouches.front()->getLocation();
}

void PDLevelpackSelectionSceneTouchHandler::ccTouchesEnded(const engine::TouchSet&, const engine::TouchEvent&)
{
    float d = m_currentTouchPosition.x - m_startTouchPosition.x;
    unsigned pages = 0;
    int direction = 0;
    // The distance must exceed the width; an equal one turns nothing. With a width of 100, a drag
    // from x 300 to 150 gives -150, so one page in direction 1.
    if (d > m_transitionAreaWidth) {
        pages = 1;
        direction = -1;
    } else if (d < -m_transitionAreaWidth) {
        pages = 1;
        direction = 1;
    }
    // Done before the delegate is called, so a delegate that asks about the touch already finds it
    // inactive.
    reset();
    if (m_delegate) m_delegate->touchEndedWithNumberOfPagesScrolled(pages, direction);
}

void PDLevelpackSelectionSceneTouchHandler::ccTouchesCancelled(const engine::TouchSet&, const engine::TouchEvent&)
{
    // Read before reset() clears it; a cancel with no touch recorded is not reported.
    bool wasActive = m_touchActive;
    reset();
    if (wasActive && m_delegate) m_delegate->touchEndedWithNumberOfPagesScrolled(0, 0);
}
