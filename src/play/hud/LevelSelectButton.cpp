/*
 * Makes a left-arrow body button labelled for level selection; showing, hiding and blocking all
 * come from NextLevelButton.
 */
#include "play/hud/LevelSelectButton.h"

#include "frame/text/LocalizationHelper.h"

namespace play {

LevelSelectButtonRef LevelSelectButton::buttonWithTarget(Callback callback)
{
    return makeBody<LevelSelectButton>(std::move(callback),
                                       LocalizationHelper::localizeString("hud_game_button_level_select"), 0);
}

} // namespace play
