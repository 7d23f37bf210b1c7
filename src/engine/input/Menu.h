// A layer of menu items that takes touches as a targeted handler: an item is
// selected while pressed and activated when released over it.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/input/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Menu;
using MenuRef = std::shared_ptr<Menu>;

// Menus ask for touches before most handlers.
constexpr int kMenuHandlerPriority = -128;
constexpr float kMenuDefaultPadding = 5;

class Menu : public Layer {
public:
    static MenuRef create();
    static MenuRef create(std::initializer_list<MenuItemRef> items);
    static MenuRef create(const std::vector<MenuItemRef>& items);
    // Window-sized, placed at the window centre, its origin there.
    Menu();

    enum class State { Waiting, TrackingTouch };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    State getState() const { return m_state; }
    // The pressed item while a touch is tracked.
    MenuItemRef getSelectedItem() const { return m_selected.lock(); }

    // Registers as a targeted handler at getTouchPriority() (default
    // kMenuHandlerPriority), swallowing claimed touches unless told otherwise.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    void alignItemsVertically(float padding = kMenuDefaultPadding);
    void alignItemsHorizontally(float padding = kMenuDefaultPadding);

    bool ccTouchBegan(Touch& touch, const TouchEvent& event) override;
    void ccTouchMoved(Touch& touch, const TouchEvent& event) override;
    void ccTouchEnded(Touch& touch, const TouchEvent& event) override;
    void ccTouchCancelled(Touch& touch, const TouchEvent& event) override;

    void onExit() override;
    // Passed on to the items.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;
    std::string className() const override { return "Menu"; }

protected:
    // The enabled, visible item under the touch, or null.
    virtual MenuItemRef itemForTouch(const Touch& touch) const;
    // True when this menu and all its ancestors are visible.
    bool isShownOnScreen() const;

private:
    bool m_enabled = true;
    State m_state = State::Waiting;
    std::weak_ptr<MenuItem> m_selected;
};

} // namespace engine
