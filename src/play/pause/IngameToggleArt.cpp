/*
 * Makes one menu item per frame name, on first and off second, each with its own highlighted copy
 * of the picture.
 */
#include "play/pause/IngameToggleArt.h"

#include "engine/input/MenuItemSprite.h"
#include "frame/ui/MenuButton.h"
#include "play/hud/HUDArt.h"

namespace play {

std::vector<engine::MenuItemRef> ingameToggleStates(const std::string& onFrame, const std::string& offFrame)
{
    std::vector<engine::MenuItemRef> items;
    for (const std::string& f : {onFrame, offFrame}) {
        auto normal = HUDArt::frame(f);
        auto selected = HUDArt::frame(f);
        MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
        HUDArt::sharp(*normal);
        HUDArt::sharp(*selected);
        items.push_back(engine::MenuItemSprite::create(normal, selected));
    }
    // Callers can rely on the order: index 0 is the on state, index 1 the off state.
    return items;
}

} // namespace play
