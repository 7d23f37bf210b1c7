#include "play/pause/IngameMenuItems.h"

namespace play {

IngameMenuItemsRef IngameMenuItems::create(const std::vector<engine::MenuItemRef>& items)
{
    auto menu = std::make_shared<IngameMenuItems>();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool IngameMenuItems::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event)
{
    if (getState() != State::Waiting || !isShownOnScreen()) return false;
    // The base claims only touches on an item; this one claims them all.
    engine::Menu::ccTouchBegan(touch, event);
    return true;
}

} // namespace play
