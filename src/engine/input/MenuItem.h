// Something a Menu can press: selected while a finger is on it, activated when
// the finger is lifted over it, and told where in itself that happened.
#pragma once

#include "engine/nodes/Node.h"

#include <functional>
#include <memory>

namespace engine {

class MenuItem;
using MenuItemRef = std::shared_ptr<MenuItem>;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;
    static MenuItemRef create(Callback callback = {});
    explicit MenuItem(Callback callback = {});

    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // The item's rectangle in its parent's space.
    Rect rect() const;

    // Where the activating touch was released, in the item's own space
    // (origin at its lower-left corner). The menu stores it just before
    // activate(); it keeps the last value.
    Vec2 getActivationPoint() const { return activationPoint_; }
    void setActivationPoint(Vec2 p) { activationPoint_ = p; }

    std::string className() const override { return "MenuItem"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    Vec2 activationPoint_;

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

// A callback that calls a method of a target the item must not keep alive.
template <class T>
MenuItem::Callback menuCallback(const std::shared_ptr<T>& target, void (T::*method)(MenuItem*))
{
    std::weak_ptr<T> weak = target;
    return [weak, method](MenuItem* sender) {
        if (auto t = weak.lock()) ((*t).*method)(sender);
    };
}

} // namespace engine
