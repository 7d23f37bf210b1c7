/*
 * Builds every piece of the ceremony up front in its hidden state, then plays it by handing each
 * piece its own delay. Showing starts the opening; the continue button logs the tap and calls
 * hide, which starts the closing and a timer for destroyMe. That last step releases the sprite
 * sheet, tells the delegate and takes the overlay out of its parent. Timers and callbacks hold the
 * overlay weakly, so none of them keeps it alive.
 */
#include "play/trophy/HUDTrophyAnimation.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"
#include "play/trophy/HUDTrophyButtonContinue.h"
#include "play/trophy/HUDTrophyHeader.h"
#include "play/pause/IngameMenuItems.h"
#include "play/trophy/TrophyAward.h"
#include "play/trophy/TrophyBackgroundBlack.h"
#include "play/trophy/TrophyCurtainLeft.h"
#include "play/trophy/TrophyCurtainRight.h"
#include "play/trophy/TrophyIcon.h"
#include "play/trophy/TrophySpotlight.h"
#include "play/trophy/TrophyTitle.h"
#include "play/trophy/TrophyTitles.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr const char* kAtlas = "trophies_hud_atlas";
// The spotlight and the trophy stand higher than their resting places.
constexpr float kRaiseTablet = 54, kRaisePhone = 20;

// Loading and release both build their names here, so the sheet removed is the one that was added.
std::string atlasFile(const char* extension)
{
    return PDHelper::convertImageFilenameForCurrentDevice(std::string(kAtlas) + extension);
}

} // namespace

HUDTrophyAnimationRef HUDTrophyAnimation::awardTrophyWithID(int trophyID)
{
    // Set up after construction because weak_from_this works only once a shared pointer owns the
    // object.
    auto overlay = std::make_shared<HUDTrophyAnimation>();
    overlay->initWithTrophyWithID(trophyID);
    return overlay;
}

void HUDTrophyAnimation::install()
{
    TrophyAward::setMaker([](int trophyID) {
        auto overlay = awardTrophyWithID(trophyID);
        // The two functions travel beside the overlay's own pointer; holding it weakly, they do
        // nothing once it is gone.
        std::weak_ptr<HUDTrophyAnimation> weak = overlay;
        return TrophyAward::Overlay{overlay,
                                    [weak](std::weak_ptr<HUDTrophyAnimationDelegate> d) {
                                        if (auto o = weak.lock()) o->setDelegate(std::move(d));
                                    },
                                    [weak](float s) {
                                        if (auto o = weak.lock()) o->showWithDelay(s);
                                    }};
    });
}

void HUDTrophyAnimation::initWithTrophyWithID(int trophyID)
{
    m_trophyID = trophyID;
    auto added = engine::SpriteFrameCache::shared().addSpriteFramesWithFile(atlasFile(".plist"), atlasFile(".png"));
    // A failed load is logged and the ceremony is built all the same, so it can still be continued
    // and closed.
    if (!added) PDLog("sprite sheet %s: %s", atlasFile(".plist").c_str(), added.error().c_str());

    const float raise = HUDArt::dv(kRaiseTablet, kRaisePhone);
    // All children get z-order 0, so their stacking is left to the order of adding: the background
    // first, the menu last.
    addChild(TrophyBackgroundBlack::background(), 0, kBackgroundTag);
    auto spotlight = TrophySpotlight::spotlight();
    // The raise is added to the place the piece chose for itself, so a change to its resting place
    // carries over here.
    spotlight->setPosition(spotlight->getPosition() + engine::Vec2{0, raise});
    addChild(spotlight, 0, kSpotlightTag);
    auto icon = TrophyIcon::iconForTrophyWithID(trophyID, false);
    icon->setPosition(icon->getPosition() + engine::Vec2{0, raise});
    addChild(icon, 0, kIconTag);
    addChild(TrophyCurtainLeft::curtain(), 0, kCurtainLeftTag);
    addChild(TrophyCurtainRight::curtain(), 0, kCurtainRightTag);
    addChild(HUDTrophyHeader::header(), 0, kHeaderTag);
    auto title = TrophyTitle::title();
    title->setHeaderText(TrophyTitles::getTitleForTrophyWithID(trophyID), TrophyTitles::getCommentForTrophyWithID(trophyID));
    addChild(title, 0, kTitleTag);

    // The overlay owns the menu, which owns the button and its callback; a strong pointer here
    // would close a cycle and the overlay would never be freed.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto cont = HUDTrophyButtonContinue::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto self = std::static_pointer_cast<HUDTrophyAnimation>(weak.lock())) self->continueButtonClicked();
    });
    cont->setTag(kContinueTag);
    // Claims every touch while the overlay exists, on an item or not.
    auto menu = IngameMenuItems::create({cont});
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    addChild(menu, 0, kMenuTag);
}

std::shared_ptr<HUDTrophyButtonContinue> HUDTrophyAnimation::continueButton() const
{
    auto menu = getChildByTag(kMenuTag);
    // The button is a child of the menu, not of the overlay, so piece() with its tag would not
    // find it.
    return menu ? menu->getChildByTag<HUDTrophyButtonContinue>(kContinueTag) : nullptr;
}

void HUDTrophyAnimation::showWithDelay(float seconds)
{
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Only the start waits: with a delay of 1 s the curtains get their call at 1 s and move at 1.5
    // s.
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create([weak] {
                                            if (auto self = std::static_pointer_cast<HUDTrophyAnimation>(weak.lock()))
                                                self->show();
                                        })}));
}

void HUDTrophyAnimation::show()
{
    // Taken once and kept until destroyMe, so a repeated show does not stack a second hold.
    if (!m_bannerHold) m_bannerHold = platform::AchievementBanner::shared().hold();
    // Every delay counts from this same moment, not from the end of the piece before: the title
    // comes at 3.5 s, 1 s after the header's 2.5 s. Changing one time therefore does not shift the
    // later ones. A piece that is not found is skipped.
    if (auto p = piece<TrophyBackgroundBlack>(kBackgroundTag)) p->show(0);
    if (auto p = piece<TrophyCurtainLeft>(kCurtainLeftTag)) p->show(kCurtainsIn);
    if (auto p = piece<TrophyCurtainRight>(kCurtainRightTag)) p->show(kCurtainsIn);
    if (auto p = piece<TrophySpotlight>(kSpotlightTag)) p->show(kSpotlightOn);
    if (auto p = piece<TrophyIcon>(kIconTag)) p->show(kIconIn);
    if (auto p = piece<HUDTrophyHeader>(kHeaderTag)) p->show(kHeaderIn);
    if (auto p = piece<TrophyTitle>(kTitleTag)) p->show(kTitleIn);
    // Unblocked now, but below the window until it has risen.
    if (auto c = continueButton()) c->showWithDelay(kContinueIn);
}

void HUDTrophyAnimation::continueButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kGameClickButton, {{"button", "Continue button"}});
    hide();
}

void HUDTrophyAnimation::hide()
{
    // The header, trophy, title and button leave at once, then the light, the curtains and the
    // darkness follow at 0.3, 0.6 and 0.9 s, so the stage is not bared while the trophy is still
    // on it.
    if (auto p = piece<HUDTrophyHeader>(kHeaderTag)) p->hide(0);
    if (auto p = piece<TrophyIcon>(kIconTag)) p->hide(0);
    if (auto p = piece<TrophyTitle>(kTitleTag)) p->hide(0);
    if (auto c = continueButton()) c->hide();
    if (auto p = piece<TrophySpotlight>(kSpotlightTag)) p->hide(kSpotlightOff);
    if (auto p = piece<TrophyCurtainLeft>(kCurtainLeftTag)) p->hide(kCurtainsOut);
    if (auto p = piece<TrophyCurtainRight>(kCurtainRightTag)) p->hide(kCurtainsOut);
    if (auto p = piece<TrophyBackgroundBlack>(kBackgroundTag)) p->hide(kBackgroundOut);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Runs beside the pieces' own closing. The background starts last, at 0.9 s, which leaves it
    // 1.1 s before the overlay goes at 2 s; a longer closing needs a larger kDestroy.
    runAction(engine::Sequence::create({engine::DelayTime::create(kDestroy), engine::CallFunc::create([weak] {
                                            if (auto self = std::static_pointer_cast<HUDTrophyAnimation>(weak.lock()))
                                                self->destroyMe();
                                        })}));
}

void HUDTrophyAnimation::destroyMe()
{
    // Removal from the parent may drop the last other owner while this method still runs. Declared
    // first, this pointer is released last, after the banner hold.
    auto keep = self();
    // Released once the delegate has staged what follows, so a banner does not
    // flash up between two ceremonies.
    auto hold = std::move(m_bannerHold);
    // Before the delegate hears: it may stage the next trophy, which loads the sheet again.
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(atlasFile(".plist"));
    // Locked into a local and cleared before the call, so a second destroyMe, even from inside the
    // callback, does not tell the delegate twice. A delegate that has gone is skipped.
    auto delegate = m_delegate.lock();
    m_delegate.reset();
    if (delegate) delegate->trophyAwardClosed();
    removeFromParentAndCleanup(true);
}

// Records only the trophy's number.
void HUDTrophyAnimation::dumpState(nlohmann::json& state) const { state["trophyID"] = m_trophyID; }

} // namespace play
