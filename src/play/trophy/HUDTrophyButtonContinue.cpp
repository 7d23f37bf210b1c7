/*
 * Builds the shared button body with a localized caption and parks it below the window's bottom
 * right corner until it is shown.
 */
#include "play/trophy/HUDTrophyButtonContinue.h"

#include "engine/base/Director.h"
#include "frame/text/LocalizationHelper.h"

namespace play {

HUDTrophyButtonContinueRef HUDTrophyButtonContinue::buttonWithTarget(Callback callback)
{
    auto b = makeBody<HUDTrophyButtonContinue>(std::move(callback),
                                              LocalizationHelper::localizeString("hud_game_button_continue"), 1);
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Size own = b->getContentSize();
    // For a 1024 wide window and a 200 wide button, x is 1024 - 100 - 5 = 919.
    b->setPosition(win.width - own.width / 2 - 5, -own.height);
    return b;
}

} // namespace play
