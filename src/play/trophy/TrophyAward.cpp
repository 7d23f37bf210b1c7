#include "play/trophy/TrophyAward.h"

#include "play/trophy/TrophyAwardStandIn.h"

namespace play {

namespace {

TrophyAward::Maker& makerStorage()
{
    static TrophyAward::Maker maker;
    return maker;
}

} // namespace

void TrophyAward::setMaker(Maker maker) { makerStorage() = std::move(maker); }

TrophyAward::Overlay TrophyAward::awardTrophyWithID(int trophyID)
{
    if (auto& m = makerStorage()) return m(trophyID);
    auto overlay = TrophyAwardStandIn::awardTrophyWithID(trophyID);
    // Weak, so the callbacks don't keep the overlay alive; after it is gone, both do nothing.
    std::weak_ptr<TrophyAwardStandIn> weak = overlay;
    return {overlay,
            [weak](std::weak_ptr<HUDTrophyAnimationDelegate> d) {
                if (auto o = weak.lock()) o->setDelegate(std::move(d));
            },
            [weak](float s) {
                if (auto o = weak.lock()) o->showWithDelay(s);
            }};
}

} // namespace play
