// A menu item that steps through its sub-items, one showing at a time, on every activation.
#pragma once

#include "engine/input/MenuItem.h"

#include <vector>

namespace engine {

class MenuItemToggle;
using MenuItemToggleRef = std::shared_ptr<MenuItemToggle>;

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggleRef create(std::vector<MenuItemRef> items, Callback callback = {});
    MenuItemToggle(std::vector<MenuItemRef> items, Callback callback);

    const std::vector<MenuItemRef>& getSubItems() const { return m_items; }
    void addSubItem(MenuItemRef item);
    unsigned getSelectedIndex() const { return m_index; }
    // Shows sub-item `index` (ignored when out of range); calls nothing.
    void setSelectedIndex(unsigned index);
    MenuItemRef selectedItem() const;

    // Moves to the next sub-item, then calls the callback.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    std::string className() const override { return "MenuItemToggle"; }
    void dumpState(nlohmann::json& state) const override;

private:
    std::vector<MenuItemRef> m_items;
    unsigned m_index = 0;
    bool m_shown = false;
};

} // namespace engine
