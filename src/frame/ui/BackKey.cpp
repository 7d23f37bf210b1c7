/*
 * Finds the button the Escape key stands for and fires it. press hands the running scene to
 * buttonIn, and collect walks its tree. Each button that qualifies overwrites the same pointer, so
 * the last match wins.
 */
#include "frame/ui/BackKey.h"

#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/nodes/Scene.h"
#include "frame/ui/MenuButton.h"

namespace {

bool insideWindow(const MenuButton& button)
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Size size = button.getContentSize();
    const engine::Vec2 centre = button.convertToWorldSpace({size.width / 2, size.height / 2});
    // Only the centre counts, edges included, so a button partly outside the window can still
    // answer.
    return centre.x >= 0 && centre.y >= 0 && centre.x <= win.width && centre.y <= win.height;
}

// Depth first in drawing order, so the last one found is drawn on top.
void collect(engine::Node& node, MenuButton*& top)
{
    // Returning here skips the whole subtree: a button under a hidden parent is not found, even if
    // visible itself.
    if (!node.isVisible()) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(&node); menu && !menu->isEnabled()) return;
    if (auto* button = dynamic_cast<MenuButton*>(&node);
        button && button->answersBackKey() && button->isEnabled() && insideWindow(*button))
        top = button;
    for (const auto& child : node.getChildren()) collect(*child, top);
}

} // namespace

MenuButton* BackKey::buttonIn(engine::Node& scene)
{
    MenuButton* top = nullptr;
    collect(scene, top);
    return top;
}

bool BackKey::press()
{
    const auto& scene = engine::Director::shared().getRunningScene();
    if (!scene) return false;
    MenuButton* button = buttonIn(*scene);
    if (!button) return false;
    button->activate();
    return true;
}
