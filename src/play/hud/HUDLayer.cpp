/*
 * Builds the whole HUD of a level once, then lets the level drive it through small show, hide and
 * set calls that find each piece by tag. Buttons sit one level deeper, inside a single menu, and
 * are reached through button(). Input leaves the layer in three ways: as posted notifications, as
 * calls on a weakly held delegate, or as a scene change through the loading scene. Notifications
 * also come in, so the observers have to be removed before the layer goes away. A call whose piece
 * is missing skips that piece.
 */
#include "play/hud/HUDLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/router/LoadingScene.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"
#include "play/hud/BackToMenuButton.h"
#include "play/hud/HUDGroupSelectorThree.h"
#include "play/hud/HUDGroupSelectorTwo.h"
#include "play/hud/HUDLevelCompletePopup.h"
#include "play/hud/HUDLevelNamePopup.h"
#include "play/hud/HUDLevelPackCompletePopup.h"
#include "play/hud/HUDResultImprovedStamp.h"
#include "play/trophy/HUDTrophyButtonContinue.h"
#include "play/hud/HUDArt.h"
#include "play/hud/HintButton.h"
#include "play/pause/IngameMenu.h"
#include "play/game/LevelCompleteAnimation.h"
#include "play/hud/LevelNumberPanel.h"
#include "play/hud/LevelSelectButton.h"
#include "play/hud/RestartButton.h"
#include "play/hud/TimePanel.h"
#include "play/trophy/TrophyAward.h"
#include "play/game/WhiteSplash.h"

#include <nlohmann/json.hpp>

namespace play {

namespace {

constexpr const char* kTrophiesAtlas = "trophies_hud_atlas.plist";
constexpr const char* kTrophiesAtlasTexture = "trophies_hud_atlas.png";
constexpr float kBodyButtonMargin = 10;

// Wraps a member function as a menu callback that does nothing once the layer is gone. It needs a
// layer already owned by a shared_ptr: inside a constructor weak_from_this would be empty and the
// callback would never fire.
template <class T>
engine::MenuItem::Callback call(HUDLayer* hud, T method)
{
    std::weak_ptr<engine::Node> weak = hud->weak_from_this();
    return [weak, method](engine::MenuItem*) {
        if (auto self = std::static_pointer_cast<HUDLayer>(weak.lock())) (self.get()->*method)();
    };
}

void logGameButton(const char* value) { LogAPIHelper::logEvent(analytics::kGameClickButton, {{"button", value}}); }
void logMenuButton(const char* value) { LogAPIHelper::logEvent(analytics::kIngameMenuClickButton, {{"button", value}}); }

} // namespace

// Building is a separate step after make_shared because the callbacks and the auto-hide take weak
// references to the layer, which exist only once it has an owner.
HUDLayerRef HUDLayer::hudForLevelPack(int packID)
{
    auto hud = std::make_shared<HUDLayer>();
    hud->initForLevelPack(packID);
    return hud;
}

void HUDLayer::initForLevelPack(int packID)
{
    setPackID(packID);
    auto& frames = engine::SpriteFrameCache::shared();
    // The atlas is loaded before any child is made and dropped at the end of this method, so
    // pieces that take frames from it must be created in between.
    frames.addSpriteFramesWithFile(kTrophiesAtlas, kTrophiesAtlasTexture);
    engine::Size win = engine::Director::shared().getWinSize();

    // The children share z-order 0, so they draw in the order they are added: the in-game menu
    // comes last and covers the panels, popups and buttons.
    addChild(LevelCompleteAnimation::animationForLevelPack(packID), 0, kCompleteAnimationTag);
    addChild(WhiteSplash::splash(win), 0, kWhiteSplashTag);
    auto time = TimePanel::timePanel();
    engine::Size ts = time->getContentSize();
    time->setPosition(win.width - ts.width / 2, ts.height / 2);
    addChild(time, 0, kTimePanelTag);
    auto level = LevelNumberPanel::panel();
    engine::Size ls = level->getContentSize();
    level->setPosition(ls.width / 2, ls.height / 2);
    addChild(level, 0, kLevelNumberPanelTag);
    addChild(HUDLevelNamePopup::popup(), 0, kLevelNamePopupTag);
    addChild(HUDLevelCompletePopup::popup(), 0, kLevelCompletePopupTag);
    addChild(HUDLevelPackCompletePopup::popup(), 0, kLevelPackCompletePopupTag);
    auto note = HUDNotificationPopup::popup();
    // When a notification popup has gone, notificationPopupHidden lets the next waiting one
    // appear.
    note->setDelegate(this);
    addChild(note, 0, kNotificationPopupTag);
    addChild(HUDResultImprovedStamp::stamp(), 0, kResultImprovedStampTag);
    buildButtons();
    // The callbacks are matched by position: continue, level selection, pack selection, main menu.
    // Swapping two would compile and send the player to the wrong screen.
    addChild(IngameMenu::menuTarget(
                 [this] {
                     logMenuButton("Continue button");
                     hideIngameMenu();
                 },
                 [this] {
                     logMenuButton("Level select button");
                     if (auto d = m_delegate.lock()) d->goBackToLevelSelectionScreen(m_packID, m_backgroundFile);
                 },
                 [this] {
                     logMenuButton("Level pack select button");
                     toLevelPackSelection();
                 },
                 [this] {
                     logMenuButton("Main menu button");
                     toMainMenu();
                 }),
             0, kIngameMenuTag);
    observe();
    frames.removeSpriteFramesFromFile(kTrophiesAtlas);
}

void HUDLayer::buildButtons()
{
    engine::Size win = engine::Director::shared().getWinSize();
    auto restart = RestartButton::buttonWithTarget([this](engine::MenuItem*) {
        logGameButton("Restart button");
        platform::NotificationCenter::shared().postNotification("restartLevel");
    });
    // The anchor is the button's top right corner, so the window's corner is its exact place at
    // any button size. The initial position has to match the one set on the line before.
    restart->setAnchorPoint({1, 1});
    restart->setPosition(win.width, win.height);
    restart->setInitialPosition({win.width, win.height});
    restart->setTag(kRestartButtonTag);

    auto menuButton = BackToMenuButton::backToMenuButtonWithTarget([this](engine::MenuItem*) {
        logGameButton("Menu button");
        showIngameMenu();
    });
    menuButton->setAnchorPoint({0, 1});
    menuButton->setPosition(0, win.height);
    menuButton->setInitialPosition({0, win.height});

    auto cont = HUDTrophyButtonContinue::buttonWithTarget([](engine::MenuItem*) {
        logGameButton("Continue button");
        platform::NotificationCenter::shared().postNotification("continueLevelButtonClickedEvent");
    });
    cont->setTag(kContinueButtonTag);

    auto next = NextLevelButton::nextLevelButtonWithTarget([](engine::MenuItem*) {
        logGameButton("Next level button");
        platform::NotificationCenter::shared().postNotification("nextLevelButtonClickedEvent");
    });
    engine::Size ns = next->getContentSize();
    // Starts below the bottom edge and stays there until one of the show methods brings it in.
    next->setPosition(win.width - ns.width / 2 - kBodyButtonMargin, -ns.height);
    next->setTag(kNextLevelButtonTag);

    auto select = LevelSelectButton::buttonWithTarget(call(this, &HUDLayer::levelSelectClicked));
    engine::Size ss = select->getContentSize();
    select->setPosition(ss.width / 2 + kBodyButtonMargin, -ss.height);
    select->setTag(kLevelSelectButtonTag);

    // Both selectors are built up front and share one callback; togglePlandrelGroup tells them
    // apart by which one is enabled.
    auto two = HUDGroupSelectorTwo::buttonWithTarget(call(this, &HUDLayer::togglePlandrelGroup));
    auto three = HUDGroupSelectorThree::buttonWithTarget(call(this, &HUDLayer::togglePlandrelGroup));
    for (auto* s : std::initializer_list<HUDGroupSelector*>{two.get(), three.get()}) {
        s->setAnchorPoint({0.5f, 0.5f});
        // With the anchor in the middle, a strip 100 high has its centre at -100 and its top edge
        // at -50, fully below the window.
        s->setPosition(win.width / 2, -s->getContentSize().height);
    }
    two->setTag(kGroupSelectorTwoTag);
    three->setTag(kGroupSelectorThreeTag);

    auto hint = HintButton::buttonWithTarget([](engine::MenuItem*) {
        platform::NotificationCenter::shared().postNotification("showLevelHint");
    });
    hint->setAnchorPoint({0, 0});
    hint->setPosition(HUDArt::dv(160, 80), 0);
    hint->setHintsNumber(progress::GameData::getGameState()->hintsLeft());
    hint->setTag(kHintButtonTag);

    auto menu = engine::Menu::create({restart, menuButton, cont, next, select, two, three, hint});
    // With the menu at the origin, the positions given to the items above are also positions in
    // the layer.
    menu->setPosition(0, 0);
    addChild(menu, 0, kButtonMenuTag);
}

// The handlers are registered under this layer's address and use it directly, so they must not
// outlive it. One removeObserver(this) call drops them together, and both onExit and the
// destructor make it.
void HUDLayer::observe()
{
    auto& centre = platform::NotificationCenter::shared();
    centre.addObserver(this, "eventShowSplashScreen", [this](const platform::Notification&) {
        if (auto s = getChildByTag<WhiteSplash>(kWhiteSplashTag)) s->blink();
    });
    centre.addObserver(this, "eventLevelCompleteAnimation", [this](const platform::Notification&) {
        // The hint button and group strip leave at level completion even when the animation itself
        // is disabled.
        hideHintButton();
        hidePlandrelGroupSwitch();
        if (!m_completionAnimationDisabled)
            if (auto a = getChildByTag<LevelCompleteAnimation>(kCompleteAnimationTag)) a->play();
    });
    centre.addObserver(this, "pauseGame", [this](const platform::Notification&) { showIngameMenuInstantly(); });
    // The pause menu stays open when the application returns.
    centre.addObserver(this, "resumeGame", [this](const platform::Notification&) { hideIngameMenuInstantly(); });
}

// Covers a layer that is destroyed without onExit having run.
HUDLayer::~HUDLayer() { platform::NotificationCenter::shared().removeObserver(this); }

// Looks inside the button menu, since a tag search on the layer itself covers only direct
// children. Callers must expect null.
engine::NodeRef HUDLayer::button(int tag) const
{
    auto menu = getChildByTag(kButtonMenuTag);
    return menu ? menu->getChildByTag(tag) : nullptr;
}

std::shared_ptr<IngameMenu> HUDLayer::ingameMenu() const { return getChildByTag<IngameMenu>(kIngameMenuTag); }
// The cast also gives null when the tagged item is of another type, so callers need just one
// check.
std::shared_ptr<HintButton> HUDLayer::hintButton() const { return std::dynamic_pointer_cast<HintButton>(button(kHintButtonTag)); }
std::shared_ptr<HUDGroupSelector> HUDLayer::groupSelector(int tag) const
{
    return std::dynamic_pointer_cast<HUDGroupSelector>(button(tag));
}

void HUDLayer::setCurrentLevelID(int level, int totalLevels)
{
    if (auto p = getChildByTag<LevelNumberPanel>(kLevelNumberPanelTag)) p->setCurrentLevelID(level, totalLevels);
}

void HUDLayer::setCurrentTime(float seconds)
{
    if (auto p = getChildByTag<TimePanel>(kTimePanelTag)) p->setTime(seconds);
}

void HUDLayer::setCurrentLevelStarsStatus(const std::array<float, 3>& status)
{
    if (auto p = getChildByTag<TimePanel>(kTimePanelTag)) p->setStarsStatus(status);
}

// Reads the count from the game state again, so the state must be updated before this is called.
void HUDLayer::updateHintsCount()
{
    if (auto h = hintButton()) h->setHintsNumber(progress::GameData::getGameState()->hintsLeft());
}

void HUDLayer::showHintButton()
{
    if (auto h = hintButton()) h->show();
}

void HUDLayer::hideHintButton()
{
    if (auto h = hintButton()) h->hide();
}

// Brings in the strip that fits the group count and makes it the only enabled one, which is how
// togglePlandrelGroup later knows where to read the choice. Counts other than 2 and 3 change
// nothing. For example, groups = 3 with currentSelection = -1 shows the longer strip with index 3,
// all groups, selected.
void HUDLayer::showPlandrelGroupSwitchWithGroups(int groups, int currentSelection)
{
    auto two = groupSelector(kGroupSelectorTwoTag);
    auto three = groupSelector(kGroupSelectorThreeTag);
    if (!two || !three) return;
    if (groups != 2 && groups != 3) return;
    auto shown = groups == 2 ? two : three;
    shown->showWithDelay(0);
    // Must follow showWithDelay, which resets the selection to the first group.
    shown->selectGroupWithID(currentSelection);
    two->setEnabled(groups == 2);
    three->setEnabled(groups == 3);
}

void HUDLayer::hidePlandrelGroupSwitch()
{
    // Sends both strips down, so the caller needn't know which is up. The enabled flags are left
    // as they are.
    for (int tag : {kGroupSelectorTwoTag, kGroupSelectorThreeTag})
        if (auto s = groupSelector(tag)) s->hide();
}

void HUDLayer::showLevelNamePopupWithName(const std::string& name, float andDelay)
{
    if (auto p = getChildByTag<HUDLevelNamePopup>(kLevelNamePopupTag)) {
        p->setName(name);
        p->showWithDelay(andDelay);
    }
}

void HUDLayer::hideLevelNamePopup()
{
    if (auto p = getChildByTag<HUDLevelNamePopup>(kLevelNamePopupTag)) p->hide();
}

void HUDLayer::showLevelCompletePopupWithTotalScore(unsigned score, unsigned timeScore, unsigned starsScore,
                                                    unsigned starsCount, float andPlayTime, bool andAutoHide)
{
    auto p = getChildByTag<HUDLevelCompletePopup>(kLevelCompletePopupTag);
    if (!p) return;
    // The values are filled in before show, so the popup has the new result from the moment it
    // starts to appear.
    p->setScore(score);
    p->setTimeScore(timeScore);
    p->setStarsScore(starsScore);
    p->setStars(starsCount);
    p->setTime(andPlayTime);
    p->show();
    if (andAutoHide) {
        std::weak_ptr<engine::Node> weak = weak_from_this();
        // The wait covers the popup's own animation plus kAutoHideExtra. The weak reference
        // matters because the action belongs to a child of the layer and must not keep the layer
        // alive.
        p->runAction(engine::Sequence::create(
            {engine::DelayTime::create(HUDLevelCompletePopup::getAnimationDurection() + kAutoHideExtra),
             engine::CallFunc::create([weak] {
                 if (auto self = std::static_pointer_cast<HUDLayer>(weak.lock())) self->hideLevelCompletePopup();
             })}));
    }
}

void HUDLayer::hideLevelCompletePopup()
{
    if (auto p = getChildByTag<HUDLevelCompletePopup>(kLevelCompletePopupTag)) p->hide();
}

// A missing popup counts as not visible.
bool HUDLayer::isLevelCompletePopupVisible() const
{
    auto p = getChildByTag<HUDLevelCompletePopup>(kLevelCompletePopupTag);
    return p && !p->isHidden();
}

void HUDLayer::showLevelPackCompletePopupWithScore(unsigned score)
{
    if (auto p = getChildByTag<HUDLevelPackCompletePopup>(kLevelPackCompletePopupTag)) {
        p->setScore(score);
        p->show();
    }
    // Runs even when the popup is missing, so the hint button goes in either case.
    hideHintButton();
}

void HUDLayer::hideLevelPackCompletePopup()
{
    if (auto p = getChildByTag<HUDLevelPackCompletePopup>(kLevelPackCompletePopupTag)) p->hide();
}

void HUDLayer::showResultImprovedPopup()
{
    if (auto s = getChildByTag<HUDResultImprovedStamp>(kResultImprovedStampTag)) s->showWithDelay(kStampDelay);
}

void HUDLayer::showNextLevelButtonWithDelay(float seconds)
{
    // Mode 1 makes the shared level select button return to the level list; levelSelectClicked
    // reads it at the time of the click.
    m_levelPackSelectButtonMode = 1;
    // Relies on the level select button being a NextLevelButton too; with another type the cast
    // gives null and the button stays off screen.
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kLevelSelectButtonTag))) b->showWithDelay(seconds);
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kNextLevelButtonTag))) b->showWithDelay(seconds);
}

void HUDLayer::hideNextLevelButton()
{
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kNextLevelButtonTag))) b->hide();
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kLevelSelectButtonTag))) b->hide();
    // The stamp and the result popup leave together with the buttons, so callers need no separate
    // calls for them.
    if (auto s = getChildByTag<HUDResultImprovedStamp>(kResultImprovedStampTag)) s->hide();
    hideLevelCompletePopup();
}

void HUDLayer::showBackToMenuButtonWithDelay(float seconds)
{
    // Mode 2 makes the same button lead to pack selection, and the continue button takes the place
    // of the next level button.
    m_levelPackSelectButtonMode = 2;
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kLevelSelectButtonTag))) b->showWithDelay(seconds);
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kContinueButtonTag))) b->showWithDelay(seconds);
}

void HUDLayer::hideBackToMenuButton()
{
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kContinueButtonTag))) b->hide();
    if (auto b = std::dynamic_pointer_cast<NextLevelButton>(button(kLevelSelectButtonTag))) b->hide();
}

void HUDLayer::showAdvancedModeUnlockedPopup()
{
    // Queued rather than shown directly, because one popup node serves all three kinds of message
    // and may still be busy with another.
    m_notificationsQueue.push_back(HUDNotificationPopup::kAdvancedModeUnlocked);
    checkNotificationsQueue();
}

void HUDLayer::showProModeUnlockedPopup()
{
    m_notificationsQueue.push_back(HUDNotificationPopup::kProModeUnlocked);
    checkNotificationsQueue();
}

void HUDLayer::showLevelPackUnlockedPopup()
{
    m_notificationsQueue.push_back(HUDNotificationPopup::kLevelPackUnlocked);
    checkNotificationsQueue();
}

// Shows one waiting message if the popup is free. It runs after each push and again whenever the
// popup has hidden, which drains the list one by one. The popup must already report itself hidden
// when it calls back, or the rest would wait for the next push.
void HUDLayer::checkNotificationsQueue()
{
    auto popup = getChildByTag<HUDNotificationPopup>(kNotificationPopupTag);
    if (m_notificationsQueue.empty() || !popup || !popup->isHidden()) return;
    // Takes the latest entry first: if A is on screen while B and then C are added, C follows A
    // and B comes last.
    int content = m_notificationsQueue.back();
    m_notificationsQueue.pop_back();
    popup->showWithDelay(kNotificationDelay, content);
}

void HUDLayer::notificationPopupHidden() { checkNotificationsQueue(); }

void HUDLayer::showTrophyAwardForAwardWithID(int trophyID, std::weak_ptr<HUDTrophyAnimationDelegate> withDelegate)
{
    TrophyAward::Overlay overlay = TrophyAward::awardTrophyWithID(trophyID);
    // Without a node there is nothing to show, and the delegate passed in is then never attached.
    if (!overlay.node) return;
    addChild(overlay.node, 0, kTrophyAwardTag);
    // The delegate is attached before the overlay starts, so it is in place for the whole
    // animation. Both functions are optional and checked before the call.
    if (overlay.setDelegate) overlay.setDelegate(std::move(withDelegate));
    if (overlay.showWithDelay) overlay.showWithDelay(kTrophyAwardDelay);
}

void HUDLayer::showIngameMenu()
{
    LogAPIHelper::logEvent(analytics::kIngameMenuOpen);
    if (auto m = ingameMenu()) m->show();
    // Posted even when the menu node is missing, so listeners react to the request and not to the
    // menu itself.
    platform::NotificationCenter::shared().postNotification("showMenu");
}

void HUDLayer::hideIngameMenu()
{
    if (auto m = ingameMenu()) m->hide();
}

// Used for the pauseGame notification. Unlike showIngameMenu it logs no menu event, but it posts
// the same showMenu message.
void HUDLayer::showIngameMenuInstantly()
{
    if (auto m = ingameMenu()) m->showInstantly();
    platform::NotificationCenter::shared().postNotification("showMenu");
}

// Passes on the index of the enabled strip. The strip's activate sets that index before its
// callback runs, so the value is the segment just touched. All groups arrives as the group count
// itself: 2 from the shorter strip, 3 from the longer.
void HUDLayer::togglePlandrelGroup()
{
    std::shared_ptr<HUDGroupSelector> active;
    for (int tag : {kGroupSelectorTwoTag, kGroupSelectorThreeTag}) {
        auto s = groupSelector(tag);
        if (s && s->isEnabled()) {
            active = s;
            break;
        }
    }
    if (!active) return;
    if (auto d = m_delegate.lock()) d->toggleGroupWithID(active->getSelectedIndex());
}

void HUDLayer::levelSelectClicked()
{
    logGameButton("Level select button");
    // Any mode other than 1, including whatever value is set before the first show call, leads to
    // pack selection.
    if (m_levelPackSelectButtonMode == 1) {
        if (auto d = m_delegate.lock()) d->goBackToLevelSelectionScreen(m_packID, m_backgroundFile);
    } else {
        toLevelPackSelection();
    }
}

void HUDLayer::toLevelPackSelection()
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelPackSelection, m_backgroundFile);
    // The pack ID goes in before the scene is replaced, so the loading scene has it when it
    // starts.
    router->setLevelPackID(m_packID);
    router->replaceRunningScene();
}

void HUDLayer::toMainMenu()
{
    LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, m_backgroundFile)->replaceRunningScene();
}

// Takes the layer apart for good: observers first, so no notification reaches a half-emptied HUD,
// then the children with their actions and callbacks. Only initForLevelPack builds them, so a
// layer that has left the stage can't be put back and used again.
void HUDLayer::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this);
    removeAllChildrenWithCleanup(true);
    engine::Layer::onExit();
}

void HUDLayer::dumpState(nlohmann::json& state) const
{
    state["packID"] = m_packID;
    state["levelPackSelectButtonMode"] = m_levelPackSelectButtonMode;
    state["notificationsQueue"] = m_notificationsQueue;
    auto m = ingameMenu();
    // A missing menu is reported as closed.
    state["menuOpen"] = m && m->isOpen();
}

} // namespace play
