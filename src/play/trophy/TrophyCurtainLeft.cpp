#include "play/trophy/TrophyCurtainLeft.h"

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"

namespace play {

TrophyCurtainLeftRef TrophyCurtainLeft::curtain()
{
    auto c = std::make_shared<TrophyCurtainLeft>();
    // Anchored at its right edge, so at x = 0 it lies wholly left of the screen.
    c->initCurtain("trophies_curtain_left.png", {1, 0});
    c->setPosition(c->restingPosition());
    return c;
}

TrophyCurtainLeftRef TrophyCurtainLeft::curtainClosed()
{
    auto c = curtain();
    c->setPosition(c->closedPosition());
    return c;
}

engine::Vec2 TrophyCurtainLeft::restingPosition() const { return {0, 0}; }

engine::Vec2 TrophyCurtainLeft::openPosition() const
{
    return {engine::Director::shared().getWinSize().width * kOpenShare, 0};
}

engine::Vec2 TrophyCurtainLeft::closedPosition() const
{
    // The 4-inch phone's curtains are narrower than half its width: each
    // covers its own width from its edge instead of meeting in the middle.
    if (PDHelper::currentDeviceIsiPhone5()) return {getContentSize().width, 0};
    return {engine::Director::shared().getWinSize().width / 2, 0};
}

} // namespace play
