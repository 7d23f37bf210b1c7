/*
 * Places the right curtain by its left edge, so the x of a position is where the curtain begins.
 * curtainClosed builds a resting curtain and then moves it at once, without an action.
 */
#include "play/trophy/TrophyCurtainRight.h"

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"

namespace play {

TrophyCurtainRightRef TrophyCurtainRight::curtain()
{
    auto c = std::make_shared<TrophyCurtainRight>();
    // Anchored at its left edge, so at x = W it lies wholly right of the screen.
    c->initCurtain("trophies_curtain_right.png", {0, 0});
    c->setPosition(c->restingPosition());
    return c;
}

TrophyCurtainRightRef TrophyCurtainRight::curtainClosed()
{
    auto c = curtain();
    c->setPosition(c->closedPosition());
    return c;
}

engine::Vec2 TrophyCurtainRight::restingPosition() const { return {engine::Director::shared().getWinSize().width, 0}; }

engine::Vec2 TrophyCurtainRight::openPosition() const
{
    float w = engine::Director::shared().getWinSize().width;
    // In a window 480 wide, 0.2 of it is 96, so the curtain's edge stops at 384.
    return {w - w * kOpenShare, 0};
}

engine::Vec2 TrophyCurtainRight::closedPosition() const
{
    float w = engine::Director::shared().getWinSize().width;
    // A curtain 200 wide in a 568 window goes to x = 368 and ends flush with the right edge.
    if (PDHelper::currentDeviceIsiPhone5()) return {w - getContentSize().width, 0};
    return {w / 2, 0};
}

} // namespace play
