/*
 * Tracks one touch at a time over the menu's child items. ccTouchBegan() claims the touch and
 * selects the item under it, ccTouchMoved() passes the selection from item to item, and
 * ccTouchEnded() activates whichever is still selected. Cancelling or leaving the stage drops the
 * selection without activating. The selected item is held weakly, so each handler locks it and
 * copes with it being gone.
 */
#include "engine/input/Menu.h"

#include "engine/base/Director.h"

namespace engine {

MenuRef Menu::create() { return std::make_shared<Menu>(); }

// The explicit vector picks the other overload; passing the list on as it is would call this
// function again without end.
MenuRef Menu::create(std::initializer_list<MenuItemRef> items) { return create(std::vector<MenuItemRef>(items)); }

MenuRef Menu::create(const std::vector<MenuItemRef>& items)
{
    auto menu = std::make_shared<Menu>();
    // Null items are skipped.
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

Menu::Menu()
{
    // The window size is read once, here. The align methods place items around (0, 0), which this
    // position puts at the window centre.
    Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void Menu::alignItemsVertically(float padding)
{
    // Starts at minus one padding because the loop adds one per item, though only the gaps between
    // items count. Three items 20 high with padding 5 make 70: y starts at 35 and the items land
    // at 25, 0 and -25. Hidden children take up space too.
    float height = -padding;
    for (const auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (const auto& c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    // Same scheme from left to right: widths 40 and 60 with padding 5 make 105, so the centres are
    // at -32.5 and 22.5.
    float width = -padding;
    for (const auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

bool Menu::isShownOnScreen() const
{
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItemRef Menu::itemForTouch(const Touch& touch) const
{
    // The first matching child wins where items overlap. The touch is converted into each item's
    // own space, so the test rectangle starts at 0, 0.
    for (const auto& child : getChildren()) {
        auto item = std::dynamic_pointer_cast<MenuItem>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertTouchToNodeSpace(touch);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).contains(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch& touch, const TouchEvent& event)
{
    // Returning false leaves the touch unclaimed. A second touch is turned down while one is being
    // tracked.
    if (m_state != State::Waiting || !m_enabled || !isShownOnScreen()) return false;
    MenuItemRef item = itemForTouch(touch);
    if (!item) return false;
    m_selected = item;
    m_state = State::TrackingTouch;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch& touch, const TouchEvent& event)
{
    if (m_state != State::TrackingTouch) return;
    MenuItemRef current = itemForTouch(touch);
    MenuItemRef selected = m_selected.lock();
    // Nothing changes while the touch stays on the same item, or stays off all of them, so
    // selected() is not called again on every move.
    if (current == selected) return;
    if (selected) selected->unselected();
    m_selected = current;
    if (current) current->selected();
}

void Menu::ccTouchEnded(Touch& touch, const TouchEvent& event)
{
    if (m_state != State::TrackingTouch) return;
    // State and selection are cleared before activate(), so code run by the activation finds the
    // menu ready for a new touch.
    m_state = State::Waiting;
    MenuItemRef selected = m_selected.lock();
    m_selected.reset();
    // The touch had slid off every item, or the item has been destroyed: nothing is activated.
    if (!selected) return;
    // Held: activating may take the menu off the stage.
    NodeRef keepMenu = self();
    selected->unselected();
    Vec2 local = selected->convertTouchToNodeSpace(touch);
    Size s = selected->getContentSize();
    // The activation point is in the item's own coordinates and is set only when the release lies
    // inside it.
    if (Rect(0, 0, s.width, s.height).contains(local)) selected->setActivationPoint(local);
    selected->activate();
}

void Menu::ccTouchCancelled(Touch& touch, const TouchEvent& event)
{
    if (m_state != State::TrackingTouch) return;
    m_state = State::Waiting;
    if (MenuItemRef selected = m_selected.lock()) selected->unselected();
    m_selected.reset();
}

void Menu::onExit()
{
    // Without this, leaving in the middle of a press would keep the state at TrackingTouch, and
    // ccTouchBegan() would refuse further touches.
    if (m_state == State::TrackingTouch) {
        if (MenuItemRef selected = m_selected.lock()) selected->unselected();
        m_selected.reset();
        m_state = State::Waiting;
    }
    Layer::onExit();
}

void Menu::setOpacity(uint8_t opacity)
{
    Layer::setOpacity(opacity);
    // Overwrites whatever opacity each child had; the values are not combined.
    for (const auto& c : getChildren()) c->setOpacity(opacity);
}

void Menu::setColor(Color3B color)
{
    Layer::setColor(color);
    for (const auto& c : getChildren()) c->setColor(color);
}

} // namespace engine
