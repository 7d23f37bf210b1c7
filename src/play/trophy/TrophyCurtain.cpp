/*
 * Moves a curtain between the three positions its subclass supplies. show, hide and close differ
 * only in target, duration and easing rate, and share moveTo.
 */
#include "play/trophy/TrophyCurtain.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

namespace play {

bool TrophyCurtain::initCurtain(const std::string& file, engine::Vec2 anchor)
{
    std::string device = PDHelper::convertImageFilenameForCurrentDevice(file);
    bool ok = initWithFile(device);
    if (!ok) PDLog("no picture %s", device.c_str());
    // The name is recorded even if loading failed, so the sprite still tells which picture it
    // wanted.
    setPictureName(device);
    setAnchorPoint(anchor);
    return ok;
}

void TrophyCurtain::show(float delay) { moveTo(delay, kShowTime, openPosition(), kShowRate); }

void TrophyCurtain::hide(float delay) { moveTo(delay, kHideTime, restingPosition(), kHideRate); }

void TrophyCurtain::close(float delay) { moveTo(delay, kCloseTime, closedPosition(), kCloseRate); }

void TrophyCurtain::moveTo(float delay, float time, engine::Vec2 to, float rate)
{
    // The target was worked out by the caller, before the delay began.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::MoveTo::create(time, to), rate)}));
}

} // namespace play
