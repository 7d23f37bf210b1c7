/*
 * Turns raw touch events into stroke calls on a weakly held delegate, keeping the start and
 * current points for callers that ask between events.
 */
#include "editor/steps/PDEditorTouchHandler.h"

void PDEditorTouchHandler::reset()
{
    m_touchMoved = false;
    m_touchActive = false;
    m_startTouchPosition = {};
    m_currentTouchPosition = {};
}

void PDEditorTouchHandler::ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    // The count comes from allTouches, so a second finger landing does not restart the stroke or
    // move its start point.
    if (event.allTouches.size() == 1 && !touches.empty()) {
        m_startTouchPosition = m_currentTouchPosition = convertTouchToPoint(*touches.front());
        m_touchActive = true;
        if (auto d = m_delegate.lock()) d->touchStarted();
    }
    m_touchMoved = false;
}

void PDEditorTouchHandler::ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    if (event.allTouches.size() != 1 || touches.empty()) return;
    const engine::Touch& touch = *touches.front();
    m_touchMoved = true;
    m_currentTouchPosition = convertTouchToPoint(touch);
    const engine::Vec2 previous = touch.getPreviousLocation();
    if (auto d = m_delegate.lock()) {
        // Both overloads are called for one move; their default bodies are empty, so a delegate
        // overrides the form it needs.
        d->touchAppearedAtPoint(m_currentTouchPosition);
        d->touchAppearedAtPoint(m_currentTouchPosition, previous);
    }
}

void PDEditorTouchHandler::ccTouchesEnded(const engine::TouchSet&, const engine::TouchEvent&)
{
    // Reset comes first, so a delegate that asks during touchEnded already sees no active touch.
    reset();
    if (auto d = m_delegate.lock()) d->touchEnded();
}

void PDEditorTouchHandler::ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event)
{
    ccTouchesEnded(touches, event);
}
