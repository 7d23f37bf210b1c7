/*
 * Makes a centred sprite stretched to twice the window's width and height, and marks it as modal
 * in the dumped state.
 */
#include "play/pause/IngameMenuBackground.h"

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

namespace play {

IngameMenuBackgroundRef IngameMenuBackground::background()
{
    auto b = std::make_shared<IngameMenuBackground>();
    std::string name = PDHelper::convertImageFilenameForCurrentDevice("ingame_menu_background.png", true);
    // The plain name is tried only when the device-specific one fails; if both fail, the miss is
    // logged and the sprite is still returned.
    if (!b->initWithSpriteFrameName(name) && !b->initWithSpriteFrameName("ingame_menu_background.png"))
        PDLog("no sprite frame %s", name.c_str());
    b->setPictureName("ingame_menu_background.png");
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Size s = b->getContentSize();
    // Guards the divisions. A picture 100 wide in a window 480 wide gets scale 9.6 and so spans
    // 960.
    if (s.width > 0 && s.height > 0) {
        b->setScaleX(2 * win.width / s.width);
        b->setScaleY(2 * win.height / s.height);
    }
    b->setPosition(win.width / 2, win.height / 2);
    return b;
}

void IngameMenuBackground::dumpState(nlohmann::json& state) const
{
    engine::Sprite::dumpState(state);
    state["modal"] = true;
}

} // namespace play
