/*
 * Creates the light cone as a transparent sprite and fades it fully in or out, after a delay and
 * with the same easing both ways.
 */
#include "play/trophy/TrophySpotlight.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

namespace play {

TrophySpotlightRef TrophySpotlight::spotlight()
{
    auto s = std::make_shared<TrophySpotlight>();
    std::string file = PDHelper::convertImageFilenameForCurrentDevice("trophies_light_spot.png");
    // A missing picture is logged and the node is returned all the same, so callers need no null
    // check.
    if (!s->initWithFile(file)) PDLog("no picture %s", file.c_str());
    s->setPictureName(file);
    // Anchored at the middle of its bottom edge, so half the window width centres it and y = 0
    // stands it on the bottom.
    s->setAnchorPoint({0.5f, 0});
    s->setPosition(engine::Director::shared().getWinSize().width / 2, 0);
    s->setOpacity(0);
    return s;
}

void TrophySpotlight::show(float delay)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::FadeTo::create(kFadeTime, 255), kFadeRate)}));
}

void TrophySpotlight::hide(float delay)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::FadeTo::create(kFadeTime, 0), kFadeRate)}));
}

} // namespace play
