/*
 * Makes a transparent black sprite larger than the window and fades it in or out after a delay.
 * show and hide each queue a wait and a fade on the sprite itself.
 */
#include "play/trophy/TrophyBackgroundBlack.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

namespace play {

TrophyBackgroundBlackRef TrophyBackgroundBlack::background()
{
    auto bg = std::make_shared<TrophyBackgroundBlack>();
    std::string file = PDHelper::convertImageFilenameForCurrentDevice("trophies_background_black.png");
    if (!bg->initWithFile(file)) PDLog("no picture %s", file.c_str());
    bg->setPictureName(file);
    engine::Size win = engine::Director::shared().getWinSize();
    bg->setPosition(win.width / 2, win.height / 2);
    engine::Size own = bg->getContentSize();
    // A picture that failed to load may have no size, and dividing by it would give an infinite
    // scale. A picture 100 wide in a 480 window gets 9.6 and so covers 960.
    if (own.width > 0 && own.height > 0) {
        bg->setScaleX(2 * win.width / own.width);
        bg->setScaleY(2 * win.height / own.height);
    }
    bg->setOpacity(0);
    return bg;
}

void TrophyBackgroundBlack::show(float delay)
{
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(kFadeTime, kShownOpacity)}));
}

void TrophyBackgroundBlack::hide(float delay)
{
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(kFadeTime, 0)}));
}

void TrophyBackgroundBlack::dumpState(nlohmann::json& state) const
{
    // The sprite's own state goes in first, then the flag is added to it.
    engine::Sprite::dumpState(state);
    state["modal"] = true;
}

} // namespace play
