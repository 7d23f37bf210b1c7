/*
 * Keeps a list of sub-items and adds only the chosen one as a child. Activation moves m_index on
 * through setSelectedIndex and then runs the toggle's own callback; the sub-items' callbacks are
 * not called. Press state goes to the showing sub-item, while enabled state, opacity and colour go
 * to all of them, hidden ones included.
 */
#include "engine/input/MenuItemToggle.h"

#include <nlohmann/json.hpp>

namespace engine {

MenuItemToggleRef MenuItemToggle::create(std::vector<MenuItemRef> items, Callback callback)
{
    return std::make_shared<MenuItemToggle>(std::move(items), std::move(callback));
}

MenuItemToggle::MenuItemToggle(std::vector<MenuItemRef> items, Callback callback) : MenuItem(std::move(callback))
{
    for (auto& item : items)
        if (item) m_items.push_back(std::move(item));
    setSelectedIndex(0);
}

void MenuItemToggle::addSubItem(MenuItemRef item)
{
    if (!item) return;
    m_items.push_back(std::move(item));
    if (m_items.size() == 1) setSelectedIndex(0);
}

MenuItemRef MenuItemToggle::selectedItem() const { return m_index < m_items.size() ? m_items[m_index] : nullptr; }

void MenuItemToggle::setSelectedIndex(unsigned index)
{
    if (index >= m_items.size()) return;
    // m_shown tells index 0 on show from index 0 before anything was added; without it the first
    // item would never appear.
    if (m_shown && index == m_index) return;
    // Must come before m_index changes, since selectedItem() reads it. m_items still owns the
    // removed item.
    if (MenuItemRef old = selectedItem(); m_shown && old) removeChild(old.get(), false);
    m_index = index;
    m_shown = true;
    const MenuItemRef& item = m_items[index];
    addChild(item);
    Size s = item->getContentSize();
    setContentSize(s);
    item->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate()
{
    // Wraps round: with three items, index 2 gives (2 + 1) % 3 = 0.
    if (isEnabled() && !m_items.empty()) setSelectedIndex((m_index + 1) % m_items.size());
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (auto item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (auto item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (auto& item : m_items) item->setEnabled(enabled);
}

void MenuItemToggle::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (auto& item : m_items) item->setOpacity(opacity);
}

void MenuItemToggle::setColor(Color3B color)
{
    MenuItem::setColor(color);
    for (auto& item : m_items) item->setColor(color);
}

void MenuItemToggle::dumpState(nlohmann::json& state) const
{
    MenuItem::dumpState(state);
    state["selectedIndex"] = m_index;
}

} // namespace engine
