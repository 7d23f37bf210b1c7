/*
 * Builds a menu from a list of items, leaving out null ones; the constructor sets the touch
 * behaviour, so every instance has it.
 */
#include "menus/packs/PDLevelpackTransparentMenu.h"

PDLevelpackTransparentMenuRef PDLevelpackTransparentMenu::create(const std::vector<engine::MenuItemRef>& items)
{
    auto menu = std::make_shared<PDLevelpackTransparentMenu>();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

PDLevelpackTransparentMenu::PDLevelpackTransparentMenu()
{
    setTouchPriority(engine::kMenuHandlerPriority);
    setSwallowsTouches(false);
}
