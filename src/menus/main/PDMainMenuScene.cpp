#include "menus/main/PDMainMenuScene.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/startup/AppDelegate.h"
#include "frame/ui/Background.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/LocalizedFormat.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "frame/router/TargetScene.h"
#include "menus/main/AdditionalMenuButton.h"
#include "menus/main/FacebookButton.h"
#include "menus/main/GameLogo.h"
#include "menus/main/PDEditorButton.h"
#include "menus/common/MenuArt.h"
#include "menus/main/PDiCloudMenuButton.h"
#include "menus/main/PlayButton.h"
#include "platform/media/AudioEngine.h"
#include "play/game/Game.h"
#include "play/hud/HintButton.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/Settings.h"
#include "platform/net/UrlOpener.h"
#include "progress/catalogue/GameData.h"
#include "progress/services/GameKitHelper.h"
#include "progress/cloud/PDCloudHelper.h"

namespace {

// Used when the settings hold no page of their own under kPublisherPageSetting.
constexpr const char* kDefaultPublisherPage = "https://www.facebook.com/plandrel3d";
constexpr const char* kCopyright = "label_menu_copyrights.png";
constexpr const char* kAlertShown = "UIAlertViewShown";
constexpr const char* kAlertHidden = "UIAlertViewHidden";
constexpr float kTabletAlertFont = 15, kPhoneAlertFont = 14;
constexpr float kMoveSeconds = 0.3f;

// Positions: tablet with and without the game service, phone with and without.
struct Places {
    engine::Vec2 tabletOn, tabletOff, phoneOn, phoneOff;
};
// x values of phone positions go through the 568-point shift; NaN-free marker for "centred".
constexpr float kCentre = -1;
// Only y matters in rows with kCentre, because place() replaces that x with half the window width.
constexpr Places kPlay{{kCentre, 420}, {kCentre, 420}, {kCentre, 178}, {kCentre, 178}};
constexpr Places kEditor{{kCentre, 310}, {kCentre, 310}, {kCentre, 123}, {kCentre, 123}};
constexpr Places kTrophies{{288, 220}, {438, 220}, {128, 79}, {203, 64}};
// The zero pairs here and for the leaderboards are never read, since init() creates these two
// buttons only when the service is available.
constexpr Places kAchievements{{438, 190}, {0, 0}, {203, 64}, {0, 0}};
constexpr Places kLeaderboards{{588, 190}, {0, 0}, {278, 64}, {0, 0}};
constexpr Places kOptions{{734, 220}, {588, 220}, {353, 79}, {278, 64}};
constexpr Places kSocial{{926, 120}, {926, 120}, {435, 55}, {435, 55}};
// The x values equal the service-less columns of kTrophies and kOptions, so the two buttons close
// the gap left by the hidden ones. A change to those columns has to be made here too.
constexpr engine::Vec2 kTabletTrophiesMoved{438, 240}, kPhoneTrophiesMoved{203, 98.5f};
constexpr engine::Vec2 kTabletOptionsMoved{588, 240}, kPhoneOptionsMoved{278, 98.5f};
constexpr float kTabletLogoY = 616, kPhoneLogoY = 235, kPhoneLogoYWithService = 250;
constexpr engine::Vec2 kTabletCopyright{797, 36}, kPhoneCopyright{343, 14.5f};

// Picks one of the four positions and turns it into window coordinates. On a tablet with the
// service, kTrophies gives {288, 220} unchanged; on a 1024-point-wide window kPlay gives {512,
// 420}.
engine::Vec2 place(const Places& p, bool serviceOn)
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    engine::Vec2 v = tablet ? (serviceOn ? p.tabletOn : p.tabletOff) : (serviceOn ? p.phoneOn : p.phoneOff);
    float w = engine::Director::shared().getWinSize().width;
    // The exact comparison works because the marker is copied from the table without arithmetic.
    // Returning here also keeps the phone shift away from an x that already comes from the real
    // window width.
    if (v.x == kCentre) return {w / 2, v.y};
    if (!tablet) v.x = PDHelper::getWidthForiPhoneWithShift(v.x);
    return v;
}

// For phone positions that are stored alone and so don't pass through place().
engine::Vec2 phoneShifted(engine::Vec2 v) { return {PDHelper::getWidthForiPhoneWithShift(v.x), v.y}; }

std::string L(const std::string& key) { return LocalizationHelper::localizeString(key); }

} // namespace

engine::SceneRef PDMainMenuScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(layer());
    return scene;
}

// init() is a separate step because it needs a shared pointer to the scene, and no such owner
// exists yet while the constructor runs.
std::shared_ptr<PDMainMenuScene> PDMainMenuScene::layer()
{
    auto menu = std::make_shared<PDMainMenuScene>();
    menu->init();
    return menu;
}

// Runs once for each scene, from layer(). It adds children without looking for earlier ones, so a
// second call would double them.
void PDMainMenuScene::init()
{
    auto me = std::static_pointer_cast<PDMainMenuScene>(self());
    auto& gameKit = progress::GameKitHelper::sharedGameKitHelper();
    // The delegate is set before authentication starts, so that an answer from the service can
    // reach this scene.
    gameKit.setDelegate(me);
    gameKit.authenticateLocalPlayerConsideringCancellation(true);
    // Read once and kept, so that the logo, the button positions and the set of buttons all follow
    // the same answer.
    m_gameServiceAvailable = gameKit.isGameCenterAvailable();

    loadTextureAtlases({"hud_global", "hud_game", "menubutton_animation"});
    addChild(Background::backgroundWithImage("background_desk_architect"));
    addChild(Background::backgroundWithImage("background_architect"));

    engine::Size w = engine::Director::shared().getWinSize();
    bool tablet = PDHelper::currentDeviceIsiPad();
    auto logo = GameLogo::logo();
    logo->setPosition(w.width / 2, tablet ? kTabletLogoY : (m_gameServiceAvailable ? kPhoneLogoYWithService : kPhoneLogoY));
    addChild(logo, 0, kLogoTag);

    // The scene owns the menu, the menu its buttons and the buttons their callbacks. A shared
    // pointer in a callback would close that circle and keep the scene alive for good. Locking
    // gives a temporary owner, so the scene outlives its own handler even when the click replaces
    // it.
    std::weak_ptr<PDMainMenuScene> weak = me;
    auto call = [weak](void (PDMainMenuScene::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    };
    bool on = m_gameServiceAvailable;
    auto play = PlayButton::buttonWithTarget(call(&PDMainMenuScene::playButtonWasClicked));
    play->setPosition(place(kPlay, on));
    auto editor = PDEditorButton::buttonWithTarget(call(&PDMainMenuScene::editorButtonWasClicked));
    editor->setPosition(place(kEditor, on));
    auto trophies = TrophiesMenuButton::buttonWithTarget(call(&PDMainMenuScene::showTrophies));
    trophies->setPosition(place(kTrophies, on));
    auto options = OptionsMenuButton::buttonWithTarget(call(&PDMainMenuScene::optionsButtonWasClicked));
    options->setPosition(place(kOptions, on));
    auto social = FacebookButton::buttonWithTarget(call(&PDMainMenuScene::facebookButtonClick));
    social->setPosition(place(kSocial, on));
    auto hints = play::HintButton::buttonWithTarget(call(&PDMainMenuScene::buyMoreHints));
    hints->setText(L("buy_more_autocompletions_inmenu"));
    hints->setAnchorPoint({0, 0});
    hints->setPosition(0, 0);
    // Starts hidden; onEnterTransitionDidFinish() finds the button by its tag and shows it after a
    // delay.
    hints->hideQuick();
    hints->setTag(kHintsTag);

    std::vector<engine::MenuItemRef> items{play, editor, trophies};
    // Without the service these two buttons don't exist at all, so a lookup by their tags has to
    // allow for null.
    if (on) {
        auto achievements = AchievementsMenuButton::buttonWithTarget(call(&PDMainMenuScene::showAchievements));
        achievements->setPosition(place(kAchievements, on));
        auto leaderboards = LeaderboardButton::buttonWithTarget(call(&PDMainMenuScene::showLeaderboards));
        leaderboards->setPosition(place(kLeaderboards, on));
        achievements->setTag(kAchievementsTag);
        leaderboards->setTag(kLeaderboardsTag);
        items.insert(items.end(), {achievements, options, leaderboards, social, hints});
    } else {
        items.insert(items.end(), {options, social, hints});
    }
    play->setTag(kPlayTag);
    editor->setTag(kEditorTag);
    trophies->setTag(kTrophiesTag);
    options->setTag(kOptionsTag);
    social->setTag(kSocialTag);
    if (progress::PDCloudHelper::isiCloudAvailable()) {
        auto cloud = PDiCloudMenuButton::buttonWithTarget(call(&PDMainMenuScene::cloudButtonClick));
        // With the anchor in the top-right corner, the final position is simply the window's own
        // corner. setFinalPosition() parks the button to the right of it until show() is called.
        cloud->setAnchorPoint({1, 1});
        cloud->setFinalPosition({w.width, w.height});
        cloud->setTag(kCloudTag);
        items.push_back(cloud);
    }
    auto menu = engine::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);

    auto copyright = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kCopyright));
    copyright->setAnchorPoint({0, 0});
    // The texture may be absent, hence the test. Alias parameters sample the nearest texel instead
    // of blending, which keeps the small print crisp.
    if (copyright->getTexture()) copyright->getTexture()->setAliasTexParameters();
    copyright->setPosition(tablet ? kTabletCopyright : phoneShifted(kPhoneCopyright));
    addChild(copyright, 0, kCopyrightTag);

    play::Game::checkAndUnlockLevelPacks();
}

// All callers share one event and differ only in the parameter, so changing a label text also
// changes how its clicks are grouped in the statistics.
void PDMainMenuScene::logButton(const std::string& button)
{
    LogAPIHelper::logEvent(analytics::kMainMenuClickButton, {{"button", button}});
}

// Takes a TargetScene value. Whatever the next scene needs has to be put on the router before
// replaceRunningScene(), as is done with pack 1 for the level-pack selection.
void PDMainMenuScene::goTo(int target)
{
    auto router = LoadingScene::sceneWithTargetScene(target, kBackground);
    if (target == TargetScene::kLevelPackSelection) router->setLevelPackID(1);
    router->replaceRunningScene();
}

void PDMainMenuScene::playButtonWasClicked()
{
    logButton("Play button");
    goTo(TargetScene::kLevelPackSelection);
}

void PDMainMenuScene::editorButtonWasClicked() { goTo(TargetScene::kEditor); }

void PDMainMenuScene::showTrophies()
{
    logButton("Trophies button");
    goTo(TargetScene::kTrophyRoom);
}

void PDMainMenuScene::optionsButtonWasClicked()
{
    logButton("Options button");
    goTo(TargetScene::kOptions);
}

void PDMainMenuScene::cloudButtonClick()
{
    logButton("iCloud button");
    goTo(TargetScene::kCloudSettings);
}

void PDMainMenuScene::showAchievements()
{
    logButton("Achievements button");
    progress::GameKitHelper::sharedGameKitHelper().showAchievements();
}

void PDMainMenuScene::showLeaderboards()
{
    logButton("Leader boards button");
    progress::GameKitHelper::sharedGameKitHelper().showLeaderboard();
}

void PDMainMenuScene::facebookButtonClick()
{
    logButton("Facebook button");
    openFacebookPage();
}

// Static, so it can be called without a main menu. The trophy is unlocked before the page is tried
// and therefore doesn't depend on the page opening; a failed opening is only logged.
void PDMainMenuScene::openFacebookPage()
{
    progress::GameData::getGameState()->unlockTrophy(kRecommendedTrophy);
    std::string page = platform::Settings::shared().getString(kPublisherPageSetting, kDefaultPublisherPage);
    if (!platform::UrlOpener::shared().openURL(page)) PDLog("the publisher's page could not be opened");
}

// Shows the current number of hints in the alert's title and offers two packs. The order of the
// pack buttons is tied to didDismissWithButtonIndex(), which takes index 2 for the medium pack, so
// both have to change together.
void PDMainMenuScene::buyMoreHints()
{
    LogAPIHelper::logEvent(analytics::kIapClickBuySolutionsMenuScreen);
    auto hints = static_cast<long long>(progress::GameData::getGameState()->hintsLeft());
    std::string title = L("iap_popup_title") + "\n" + LocalizationHelper::localizeFormat("iap_current_hints", {hints});
    platform::AlertView::create(title, "", L("iap_button_cancel"),
                                {L("iap_button_buy_smallpack"), L("iap_button_buy_mediumpack")},
                                std::static_pointer_cast<PDMainMenuScene>(self()))
        ->show();
}

// Posts the shown notification, which didDismissWithButtonIndex() answers with the hidden one.
void PDMainMenuScene::willPresentAlertView(platform::AlertView&, platform::AlertPresentation& presentation)
{
    LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Open buy solutions popup (menu screen)"}});
    platform::NotificationCenter::shared().postNotification(kAlertShown);
    float base = PDHelper::currentDeviceIsiPad() ? kTabletAlertFont : kPhoneAlertFont;
    // The scale is a factor and not a point size, so the base is divided out again: 15 points with
    // a modifier of 0.8 give 15 * 0.8 / 15 = 0.8.
    presentation.fontScale =
        base * PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(kBuyHintsAlertID) / base;
}

// The hidden notification goes out before the choice is looked at, so listeners hear of a cancel
// as well as of a purchase.
void PDMainMenuScene::didDismissWithButtonIndex(platform::AlertView& alert, int index)
{
    platform::NotificationCenter::shared().postNotification(kAlertHidden);
    bool tablet = PDHelper::currentDeviceIsiPad();
    if (index == alert.cancelButtonIndex()) {
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Cancel (menu screen)"}});
        return;
    }
    std::string product;
    // Cancel has already returned, so index 2 means the medium pack and whatever index remains
    // counts as the small one. Tablet and phone use separate product identifiers.
    if (index == 2) {
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Buy 15 solutions (menu screen)"}});
        product = tablet ? "Plandrel3DHD_Hint_MediumPack" : "Plandrel3D_Hint_MediumPack";
    } else {
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Buy 5 solutions (menu screen)"}});
        product = tablet ? "Plandrel3DHD_Hint_SmallPack" : "Plandrel3D_Hint_SmallPack";
    }
    // The application object can be null; then nothing is bought and the product is only logged.
    if (auto* app = AppDelegate::shared()) app->buyHintsPack(product);
    else PDLog("no application to buy %s from", product.c_str());
}

// The callback carries no state, so the helper is asked whether the player is signed in before
// friends are requested.
void PDMainMenuScene::onLocalPlayerAuthenticationChanged()
{
    auto& gameKit = progress::GameKitHelper::sharedGameKitHelper();
    if (gameKit.isAuthenticated()) gameKit.getLocalPlayerFriends();
}

// Turns the menu into its layout without the service: the two service buttons hide, while trophies
// and options slide into the freed columns. Before init() has added the menu there is nothing to
// rearrange, and the function leaves at once.
void PDMainMenuScene::onLocalPlayerAuthenticationError()
{
    auto menu = getChildByTag(kMenuTag);
    if (!menu) return;
    for (int tag : {kAchievementsTag, kLeaderboardsTag})
        if (auto b = menu->getChildByTag<AdditionalMenuButton>(tag)) b->hide();
    bool tablet = PDHelper::currentDeviceIsiPad();
    if (auto t = menu->getChildByTag(kTrophiesTag))
        t->runAction(engine::MoveTo::create(kMoveSeconds, tablet ? kTabletTrophiesMoved : phoneShifted(kPhoneTrophiesMoved)));
    if (auto o = menu->getChildByTag(kOptionsTag))
        o->runAction(engine::MoveTo::create(kMoveSeconds, tablet ? kTabletOptionsMoved : phoneShifted(kPhoneOptionsMoved)));
    progress::GameKitHelper::sharedGameKitHelper().setIsGameCenterSupported(false);
}

void PDMainMenuScene::onEnter()
{
    LogAPIHelper::logEvent(analytics::kMainMenuOpenScreen);
    auto state = progress::GameData::getGameState();
    const auto& music = state->currentMusic();
    // The test for a missing value must come first, as the second half dereferences it. Both a
    // missing track and the word "none" start the menu music; with another track set, the scene
    // leaves the music alone.
    if (!music || *music == "none") {
        state->setCurrentMusic(std::string(kMenuMusic));
        platform::AudioEngine::shared().playBackgroundMusic(kMenuMusic, true);
        platform::AudioEngine::shared().setBackgroundMusicVolume(kMenuMusicVolume);
    }
    PDScene::onEnter();
}

// The late buttons start here and not in onEnter(), so their delays count from the end of the
// transition.
void PDMainMenuScene::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    if (auto menu = getChildByTag(kMenuTag)) {
        if (auto hints = menu->getChildByTag<play::HintButton>(kHintsTag)) {
            std::weak_ptr<play::HintButton> weak = hints;
            // The weak pointer lets the button go away during the delay; the task then does
            // nothing.
            scheduleOnce("showHints", [weak](float) { if (auto h = weak.lock()) h->show(); }, kHintsButtonDelay);
        }
        if (auto cloud = menu->getChildByTag<PDiCloudMenuButton>(kCloudTag)) cloud->show();
    }
    // Frames go first because a cached frame holds its texture, and a texture still held would not
    // count as unused. Doing this after the transition gives the previous scene time to release
    // its pictures.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

// Removes everything init() built, so a scene that has left the screen can't simply be entered
// again; a new one has to come from layer(). Clearing the delegate stops the shared helper from
// reporting to this scene.
void PDMainMenuScene::onExit()
{
    removeAllChildrenWithCleanup(true);
    progress::GameKitHelper::sharedGameKitHelper().setDelegate({});
    PDScene::onExit();
}
