/*
 * Lays the trophies out as a row of window-wide slots and slides that row so that one trophy
 * stands on the stage. The index m_currentItem ties it together: it is 0 for the first trophy and
 * goes down to 1 - m_totalItems for the last, so index times window width is the row's x. Arrows
 * and swipes change the index, then refresh title and arrows, then animate the row; during a drag
 * update() places the row itself. The children are built once in init(), found again by tag, and
 * dropped in onExit().
 */
#include "menus/trophies/TrophyRoom.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/packs/PDLevelpackTransparentMenu.h"
#include "menus/trophies/TrophyBackground.h"
#include "platform/host/NotificationCenter.h"
#include "platform/media/AudioEngine.h"
#include "play/trophy/TrophyCurtainLeft.h"
#include "play/trophy/TrophyCurtainRight.h"
#include "play/trophy/TrophySpotlight.h"
#include "play/trophy/TrophyTitles.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* kTabletBackground = "trophies_background";
constexpr const char* kReturnBackground = "background_desk_architect";
constexpr float kSpotlightLiftTablet = 40, kSpotlightLiftPhone = 20;
constexpr float kTrophyYTablet = 360, kTrophyLiftPhone = 20;
constexpr engine::Vec2 kPreviousTablet{80, 370}, kNextTablet{940, 370};
// Phone arrows: x laid out for 480 points (moved for the 568-point phone).
constexpr float kPreviousPhoneX = 27.5f, kNextPhoneX = 453.5f, kArrowPhoneY = 155;

bool tablet() { return PDHelper::currentDeviceIsiPad(); }
// Both arguments are evaluated whichever device is used, so pass plain values without side
// effects.
float dv(float tabletValue, float phoneValue) { return tablet() ? tabletValue : phoneValue; }

} // namespace

engine::SceneRef TrophyRoom::scene()
{
    // init() is a separate step because it needs a shared pointer to the room through self(),
    // which a constructor could not supply yet.
    auto room = std::make_shared<TrophyRoom>();
    room->init();
    return PDScene::sceneWithLayer(room);
}

std::string TrophyRoom::getTitleForTrophyWithID(int trophyID) { return play::TrophyTitles::getTitleForTrophyWithID(trophyID); }

std::string TrophyRoom::getTitleForTrophyWithID(int trophyID, const std::string& inLanguage)
{
    return play::TrophyTitles::getTitleForTrophyWithID(trophyID, inLanguage);
}

std::string TrophyRoom::getCommentForTrophyWithID(int trophyID)
{
    return play::TrophyTitles::getCommentForTrophyWithID(trophyID);
}

void TrophyRoom::init()
{
    loadTextureAtlases({"hud_global", "levelpack_elements", "trophies_hud_atlas"});
    clearTouch();
    m_currentItem = 0;
    const engine::Size w = engine::Director::shared().getWinSize();

    if (tablet()) addChild(Background::backgroundWithImage(kTabletBackground));
    else addChild(TrophyBackground::background());

    // The callbacks hold the room weakly: the buttons hang below the room, so a strong capture
    // would let its own descendants keep it alive.
    std::weak_ptr<TrophyRoom> weak = std::static_pointer_cast<TrophyRoom>(self());
    auto previous = PDLevelpackNavigationButton::previousPageButtonWithTarget([weak](engine::MenuItem*) {
        if (auto r = weak.lock()) r->prevButtonClicked();
    });
    auto next = PDLevelpackNavigationButton::nextPageButtonWithTarget([weak](engine::MenuItem*) {
        if (auto r = weak.lock()) r->nextButtonClicked();
    });
    if (tablet()) {
        previous->setPosition(kPreviousTablet);
        next->setPosition(kNextTablet);
    } else {
        previous->setPosition(PDHelper::getWidthForiPhone(kPreviousPhoneX), kArrowPhoneY);
        next->setPosition(PDHelper::getWidthForiPhone(kNextPhoneX), kArrowPhoneY);
    }
    previous->setTag(kPreviousArrowTag);
    next->setTag(kNextArrowTag);

    auto spotlight = play::TrophySpotlight::spotlight();
    // Only the height changes, counted from wherever the spotlight placed itself.
    spotlight->setPosition(spotlight->getPositionX(), spotlight->getPositionY() + dv(kSpotlightLiftTablet, kSpotlightLiftPhone));
    auto left = play::TrophyCurtainLeft::curtainClosed();
    auto right = play::TrophyCurtainRight::curtainClosed();
    auto title = play::TrophyTitle::title();

    auto back = BackButton::backButtonWithTarget([weak](engine::MenuItem*) {
        if (auto r = weak.lock()) r->backButtonClicked();
    });
    back->setAnchorPoint({0, 1});
    back->setPosition(0, w.height);
    back->setTag(kBackButtonTag);
    auto menu = PDLevelpackTransparentMenu::create({back, next, previous});
    // With the menu at the origin, the button positions set above read as window positions.
    menu->setPosition(0, 0);

    // These children share z-order 0, so the order of the calls decides the stacking: trophies
    // behind the curtains, title and menu in front of them.
    addChild(spotlight, 0, kSpotlightTag);
    createTrophies();
    addChild(left, 0, kLeftCurtainTag);
    addChild(right, 0, kRightCurtainTag);
    addChild(title, 0, kTitleTag);
    addChild(menu, 0, kMenuTag);

    // Needs the tagged children and the total from createTrophies(). With a total of 0 the test
    // for the next arrow would be 0 > 1, and the arrow would start hidden.
    checkCurrentPosition();
    moveTrophiesToCurrentPosition(false, true);

    // Registered with this as the observer; onExit() takes it off under the same pair of pointer
    // and name.
    platform::NotificationCenter::shared().addObserver(this, kSyncFinished, [weak](const platform::Notification&) {
        if (auto r = weak.lock()) r->updateStatsOnSync();
    });
}

void TrophyRoom::createTrophies()
{
    m_totalItems = static_cast<int>(kDisplayOrder.size());
    auto container = TrophiesContainer::create();
    addChild(container, 0, kContainerTag);
    const engine::Size w = engine::Director::shared().getWinSize();
    const float y = dv(kTrophyYTablet, w.height / 2 + kTrophyLiftPhone);
    auto state = progress::GameData::getGameState();
    for (std::size_t i = 0; i < kDisplayOrder.size(); ++i) {
        const int id = kDisplayOrder[i];
        // Without a game state each trophy counts as locked.
        const bool locked = !(state && state->isTrophyUnlocked(id));
        auto icon = play::TrophyIcon::iconForTrophyWithID(id, locked);
        // Each icon stands in the middle of its own slot. With a 480-point window the first is at
        // x 240 and the second at 720; moving the row to -480 brings the second to 240.
        icon->setPosition(w.width * static_cast<float>(i) + w.width / 2, y);
        container->addTrophy(icon);
    }
}

TrophiesContainerRef TrophyRoom::container() const { return getChildByTag<TrophiesContainer>(kContainerTag); }

PDLevelpackNavigationButtonRef TrophyRoom::arrow(int tag) const
{
    auto menu = getChildByTag(kMenuTag);
    // Null once the menu is gone, so callers test the result.
    return menu ? menu->getChildByTag<PDLevelpackNavigationButton>(tag) : nullptr;
}

void TrophyRoom::checkCurrentPosition()
{
    auto trophies = container();
    // The index is zero or negative while positions count upwards, so index -3 asks for position
    // 3.
    auto icon = trophies ? trophies->getTrophyOnPosition(-m_currentItem) : nullptr;
    if (icon) {
        const int id = icon->trophyID();
        // The name is logged in English whatever language the player uses, so one trophy keeps one
        // name in the events.
        LogAPIHelper::logEvent(analytics::kTrophiesViewTrophy,
                               {{"trophy_name", getTitleForTrophyWithID(id, "en")},
                                {"is_locked", icon->isLocked() ? "locked" : "unlocked"}});
        if (auto title = getChildByTag<play::TrophyTitle>(kTitleTag))
            title->setHeaderText(icon->isLocked() ? LocalizationHelper::localizeString(kLockedKey) : getTitleForTrophyWithID(id),
                                 getCommentForTrophyWithID(id));
    }
    // Index 0 is the first trophy, with nothing before it.
    if (auto previous = arrow(kPreviousArrowTag)) {
        if (m_currentItem != 0) previous->show();
        else previous->hide();
    }
    if (auto next = arrow(kNextArrowTag)) {
        // With 15 trophies the limit is -14: at -13 the arrow still shows, at -14 it hides.
        if (m_currentItem > 1 - m_totalItems) next->show();
        else next->hide();
    }
}

void TrophyRoom::moveTrophiesToCurrentPosition(bool slow, bool instantly)
{
    auto trophies = container();
    if (!trophies) return;
    // instantly wins over slow; the time is then unused because the position is set directly
    // below.
    const float time = instantly ? 0.0f : slow ? kArrowMoveTime : kSwipeMoveTime;
    const engine::Vec2 to{engine::Director::shared().getWinSize().width * static_cast<float>(m_currentItem), 0};
    // A slide still under way would go on setting the position and fight the new one.
    trophies->stopAllActions();
    if (instantly) {
        trophies->setPosition(to);
        return;
    }
    // The back-out easing runs a little past the target and settles back.
    trophies->runAction(engine::EaseBackOut::create(engine::MoveTo::create(time, to)));
}

void TrophyRoom::playSwoosh() { platform::AudioEngine::shared().playEffect(kSwooshSound); }

void TrophyRoom::nextLevelPack()
{
    // Going forward moves the row left, so the index falls. On the last of 15 trophies max(-15,
    // -14) keeps it at -14, and the swoosh still plays.
    m_currentItem = std::max(m_currentItem - 1, 1 - m_totalItems);
    playSwoosh();
}

void TrophyRoom::prevLevelPack()
{
    // On the first trophy min(1, 0) keeps the index at 0.
    m_currentItem = std::min(m_currentItem + 1, 0);
    playSwoosh();
}

void TrophyRoom::prevButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kTrophiesClickButton, {{"button", "Previous trophy button"}});
    prevLevelPack();
    // Ends any drag first; otherwise update() would stop the slide started below on its next call.
    clearTouch();
    checkCurrentPosition();
    moveTrophiesToCurrentPosition(true, false);
}

void TrophyRoom::nextButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kTrophiesClickButton, {{"button", "Next trophy button"}});
    nextLevelPack();
    clearTouch();
    checkCurrentPosition();
    moveTrophiesToCurrentPosition(true, false);
}

void TrophyRoom::backButtonClicked()
{
    // One way out: a second press while the curtains close would route twice.
    if (m_leaving) return;
    // The flag is shared with updateStatsOnSync(), so a sync that finishes while the curtains
    // close cannot replace the way to the menu.
    m_leaving = true;
    LogAPIHelper::logEvent(analytics::kTrophiesClickButton, {{"button", "Back button"}});
    if (auto left = getChildByTag<play::TrophyCurtain>(kLeftCurtainTag)) left->close(0);
    if (auto right = getChildByTag<play::TrophyCurtain>(kRightCurtainTag)) right->close(0);
    if (auto title = getChildByTag<play::TrophyTitle>(kTitleTag)) title->hide(0);
    std::weak_ptr<TrophyRoom> weak = std::static_pointer_cast<TrophyRoom>(self());
    runAction(engine::Sequence::create({engine::DelayTime::create(kLeaveDelay), engine::CallFunc::create([weak] {
                                            if (auto r = weak.lock()) r->goBackToMenu();
                                        })}));
}

void TrophyRoom::goBackToMenu()
{
    // Does not test m_leaving, because backButtonClicked() has already set it by the time this
    // runs.
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, kReturnBackground);
    router->replaceRunningScene();
}

void TrophyRoom::updateStatsOnSync()
{
    if (m_leaving) return;
    m_leaving = true;
    // Icons read their locked state only when they are created, so the room is loaded anew to show
    // what the sync brought.
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kTrophyRoom, kReturnBackground);
    router->replaceRunningScene();
}

void TrophyRoom::clearTouch()
{
    m_touchActive = false;
    m_startTouchPosition = {0, 0};
    m_currentTouchPosition = {0, 0};
}

void TrophyRoom::ccTouchesBegan(const engine::TouchSet&, const engine::TouchEvent& event)
{
    if (event.allTouches.size() != 1 || !event.allTouches.front()) return;
    // Both points start equal, so the row does not jump before the finger moves.
    m_startTouchPosition = m_currentTouchPosition = event.allTouches.front()->getLocation();
    m_touchActive = true;
}

void TrophyRoom::ccTouchesMoved(const engine::TouchSet&, const engine::TouchEvent& event)
{
    if (event.allTouches.size() != 1 || !event.allTouches.front()) return;
    // With a second finger down the last single-finger position stands.
    m_currentTouchPosition = event.allTouches.front()->getLocation();
}

void TrophyRoom::ccTouchesEnded(const engine::TouchSet&, const engine::TouchEvent&)
{
    const float d = m_currentTouchPosition.x - m_startTouchPosition.x;
    // In a 480-point window the finger must travel more than about 96 points. A drag of 150 to the
    // right goes back one trophy, 150 to the left goes forward, and 50 either way lets the row
    // spring back.
    const float needed = kSwipeShare * engine::Director::shared().getWinSize().width;
    if (d > needed) prevLevelPack();
    else if (d < -needed) nextLevelPack();
    // Comes after the distance is taken, since it wipes both points.
    clearTouch();
    checkCurrentPosition();
    moveTrophiesToCurrentPosition(false, false);
}

void TrophyRoom::ccTouchesCancelled(const engine::TouchSet&, const engine::TouchEvent&)
{
    // A finger taken away by the system turns no trophy; the row springs back.
    if (!m_touchActive) return;
    clearTouch();
    moveTrophiesToCurrentPosition(false, false);
}

void TrophyRoom::update(float)
{
    if (!m_touchActive) return;
    auto trophies = container();
    if (!trophies) return;
    // Resting place plus finger travel: at index -2 in a 480-point window the row rests at -960,
    // and a finger moved from 300 to 250 puts it at -960 - 50 = -1010.
    const float x = engine::Director::shared().getWinSize().width * static_cast<float>(m_currentItem) -
                    (m_startTouchPosition.x - m_currentTouchPosition.x);
    // The finger takes over from a slide that has not finished yet.
    trophies->stopAllActions();
    trophies->setPosition(x, trophies->getPositionY());
}

void TrophyRoom::onEnter()
{
    LogAPIHelper::logEvent(analytics::kTrophiesOpenScreen);
    // Drives update(), which makes the row follow the finger.
    scheduleUpdate();
    engine::Director::shared().getTouchDispatcher().addStandardDelegate(this, kTouchPriority);
    PDScene::onEnter();
}

void TrophyRoom::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Started here and not in onEnter(), so the delays count from the end of the transition.
    if (auto left = getChildByTag<play::TrophyCurtain>(kLeftCurtainTag)) left->show(kCurtainsDelay);
    if (auto right = getChildByTag<play::TrophyCurtain>(kRightCurtainTag)) right->show(kCurtainsDelay);
    if (auto spotlight = getChildByTag<play::TrophySpotlight>(kSpotlightTag)) spotlight->show(kSpotlightDelay);
    if (auto trophies = container()) trophies->show(kTrophiesDelay);
    if (auto title = getChildByTag<play::TrophyTitle>(kTitleTag)) title->show(kTitleDelay);
}

void TrophyRoom::onExit()
{
    // From here on the tag lookups find nothing. Since init() alone builds the children, a new
    // visit needs a new room from scene().
    removeAllChildrenWithCleanup(true);
    if (auto* director = engine::Director::current()) director->getTouchDispatcher().removeDelegate(this);
    platform::NotificationCenter::shared().removeObserver(this, kSyncFinished);
    PDScene::onExit();
}

void TrophyRoom::dumpState(nlohmann::json& state) const
{
    // Written as stored, so the fourth trophy appears as -3.
    state["currentItem"] = m_currentItem;
    state["totalItems"] = m_totalItems;
    state["touchActive"] = m_touchActive;
    state["leaving"] = m_leaving;
}
