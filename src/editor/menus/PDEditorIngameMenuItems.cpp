/*
 * Follows one touch at a time from its start to its end or cancellation, highlighting the item
 * under the finger and measuring the horizontal distance. m_claimed marks a touch in progress and
 * m_tracking one that began on an item. At the end the delegate hears about the page first, then
 * the highlighted item is activated.
 */
#include "editor/menus/PDEditorIngameMenuItems.h"

#include "engine/input/Touch.h"

PDEditorIngameMenuItemsRef PDEditorIngameMenuItems::create(const std::vector<engine::MenuItemRef>& items)
{
    auto menu = std::make_shared<PDEditorIngameMenuItems>();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

void PDEditorIngameMenuItems::setTransitionAreaWitdth(float width)
{
    // Set the width between touches: the reset also drops the start position a swipe is measured
    // from.
    reset();
    m_transitionAreaWidth = width;
}

void PDEditorIngameMenuItems::reset()
{
    // Leaves m_claimed, m_tracking and m_selected alone, so ccTouchEnded can reset first and still
    // activate the item.
    m_touchMoved = false;
    m_touchActive = false;
    m_startTouchPosition = {};
    m_currentTouchPosition = {};
}

void PDEditorIngameMenuItems::select(const engine::MenuItemRef& item)
{
    auto old = m_selected.lock();
    // Moving within one item doesn't repeat its callbacks; a null item just clears the highlight.
    if (old == item) return;
    if (old) old->unselected();
    m_selected = item;
    if (item) item->selected();
}

bool PDEditorIngameMenuItems::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    if (m_claimed || !isShownOnScreen()) return false;
    m_startTouchPosition = m_currentTouchPosition = convertTouchToPoint(touch);
    m_touchActive = true;
    m_touchMoved = false;
    auto item = itemForTouch(touch);
    select(item);
    m_tracking = item != nullptr;
    // Taken with or without an item, so swipes anywhere on the menu are seen.
    m_claimed = true;
    return true;
}

void PDEditorIngameMenuItems::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_claimed) return;
    m_touchMoved = true;
    m_currentTouchPosition = convertTouchToPoint(touch);
    // A touch that began on empty space never highlights an item; one that slid off its item can
    // pick up another.
    if (m_tracking) select(itemForTouch(touch));
}

void PDEditorIngameMenuItems::ccTouchEnded(engine::Touch& touch, const engine::TouchEvent&)
{
    if (!m_claimed) return;
    m_claimed = false;
    m_currentTouchPosition = convertTouchToPoint(touch);
    float d = m_currentTouchPosition.x - m_startTouchPosition.x;
    int pages = 0, direction = 0;
    // The finger moving right brings the previous page.
    if (d > m_transitionAreaWidth) {
        pages = 1;
        direction = -1;
    } else if (d < -m_transitionAreaWidth) {
        pages = 1;
        direction = 1;
    }
    reset();
    // Keeps the menu alive if the delegate or the activated item drops it.
    engine::NodeRef keep = self();
    if (auto d2 = delegate()) d2->touchEndedWithNumberOfPagesScrolled(pages, direction);
    if (m_tracking) {
        m_tracking = false;
        auto item = m_selected.lock();
        // Cleared before activate runs, so the callback finds no selection left over.
        m_selected.reset();
        if (item) {
            item->unselected();
            item->activate();
        }
    }
}

void PDEditorIngameMenuItems::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    if (!m_claimed) return;
    m_claimed = false;
    reset();
    if (m_tracking) {
        m_tracking = false;
        if (auto item = m_selected.lock()) item->unselected();
        m_selected.reset();
    }
}
