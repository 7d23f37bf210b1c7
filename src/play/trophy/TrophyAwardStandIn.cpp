/*
 * Builds a simple award screen out of tagged children and runs it from delayed actions.
 * awardTrophyWithID creates the children transparent, showWithDelay fades them in and later brings
 * up the button, and a click on that fades them out and leads to destroyMe, which tells the
 * delegate and leaves the tree. The methods find the children again by tag, so a missing child is
 * skipped.
 */
#include "play/trophy/TrophyAwardStandIn.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "play/hud/HUDArt.h"
#include "play/trophy/HUDTrophyButtonContinue.h"
#include "play/pause/IngameMenuItems.h"
#include "play/trophy/TrophyTitles.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr uint8_t kDarkness = 200;
constexpr float kFadeTime = 1.0f;
constexpr float kTitleDelay = 2.0f;

} // namespace

TrophyAwardStandInRef TrophyAwardStandIn::awardTrophyWithID(int trophyID)
{
    auto a = std::make_shared<TrophyAwardStandIn>();
    a->m_trophyID = trophyID;
    engine::Size win = engine::Director::shared().getWinSize();
    auto dark = engine::LayerColor::create({0, 0, 0, 0});
    dark->setModalDim(true);
    a->addChild(dark, 0, kDarkTag);
    auto header = HUDArt::label(LocalizationHelper::localizeString("hud_game_trophy_unlocked"), HUDArt::kHeaderFont);
    header->setPosition(win.width / 2, win.height - HUDArt::dv(64, 31));
    header->setOpacity(0);
    a->addChild(header, 0, kHeaderTag);
    auto title = HUDArt::label(TrophyTitles::getTitleForTrophyWithID(trophyID), "trophies_hud_title.fnt");
    title->setPosition(win.width / 2, win.height / 2);
    title->setOpacity(0);
    a->addChild(title, 0, kTitleTag);
    // The button is a descendant of the award, so a strong pointer in its callback would form a
    // cycle and the award would never be freed.
    std::weak_ptr<engine::Node> weak = a;
    auto cont = HUDTrophyButtonContinue::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto self = std::static_pointer_cast<TrophyAwardStandIn>(weak.lock())) self->continueButtonClicked();
    });
    cont->setTag(kContinueTag);
    auto menu = IngameMenuItems::create({cont});
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    a->addChild(menu, 0, kMenuTag);
    return a;
}

void TrophyAwardStandIn::showWithDelay(float seconds)
{
    // With seconds = 1 the dimming runs from 1 s to 2 s, and the header and title, 2 s later, from
    // 3 s to 4 s.
    if (auto dark = getChildByTag(kDarkTag))
        dark->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::FadeTo::create(kFadeTime, kDarkness)}));
    for (int tag : {kHeaderTag, kTitleTag})
        if (auto n = getChildByTag(tag))
            n->runAction(engine::Sequence::create({engine::DelayTime::create(seconds + kTitleDelay), engine::FadeTo::create(kFadeTime, 255)}));
    // The button gets its own 5.5 s delay only once `seconds` have passed, so the two add up: with
    // seconds = 1 the delay ends at 6.5 s.
    if (auto menu = getChildByTag(kMenuTag))
        if (auto cont = menu->getChildByTag<HUDTrophyButtonContinue>(kContinueTag))
            runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([cont] {
                                                    cont->showWithDelay(kContinueDelay);
                                                })}));
}

void TrophyAwardStandIn::continueButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kGameClickButton, {{"button", "Continue button"}});
    if (auto menu = getChildByTag(kMenuTag))
        if (auto cont = menu->getChildByTag<HUDTrophyButtonContinue>(kContinueTag)) cont->hide();
    // These fades take 1 s and the close waits 2 s, so the screen is clear for a second before the
    // node goes.
    for (int tag : {kDarkTag, kHeaderTag, kTitleTag})
        if (auto n = getChildByTag(tag)) n->runAction(engine::FadeTo::create(kFadeTime, 0));
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseTime), engine::CallFunc::create([weak] {
                                            if (auto self = std::static_pointer_cast<TrophyAwardStandIn>(weak.lock()))
                                                self->destroyMe();
                                        })}));
}

void TrophyAwardStandIn::destroyMe()
{
    // Holds the award until this method returns; the delegate or the removal from the parent may
    // drop the last other reference.
    auto keep = self();
    auto d = m_delegate.lock();
    // Cleared before the call, so a second destroyMe, even one made from inside the callback, does
    // not report the closing twice.
    m_delegate.reset();
    if (d) d->trophyAwardClosed();
    removeFromParentAndCleanup(true);
}

void TrophyAwardStandIn::dumpState(nlohmann::json& state) const { state["trophyID"] = m_trophyID; }

} // namespace play
