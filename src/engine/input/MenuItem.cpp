#include "engine/input/MenuItem.h"

#include <nlohmann/json.hpp>

namespace engine {

MenuItemRef MenuItem::create(Callback callback) { return std::make_shared<MenuItem>(std::move(callback)); }

MenuItem::MenuItem(Callback callback) : m_callback(std::move(callback)) { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate()
{
    if (!m_enabled || !m_callback) return;
    // A copy and a hold: the callback may replace itself or drop the item.
    Callback callback = m_callback;
    NodeRef keep = self();
    callback(this);
}

Rect MenuItem::rect() const
{
    Size s = getContentSize();
    Vec2 a = getAnchorPoint();
    return Rect{getPositionX() - s.width * a.x, getPositionY() - s.height * a.y, s.width, s.height};
}

void MenuItem::dumpState(nlohmann::json& state) const { state["enabled"] = m_enabled; }

} // namespace engine
