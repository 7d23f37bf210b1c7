/*
 * Shows a promotion picture with a wobbling store button and a back button. init builds the page
 * and takes the picture name from the settings, with a built-in default; the store link is looked
 * up the same way, but at the moment of the tap. Going back passes through the loading router to
 * the level packs, and the page drops its children as it exits.
 */
#include "menus/moregames/MoreGames.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/SettingsFrame.h"
#include "menus/moregames/AppStoreButton.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"
#include "platform/net/UrlOpener.h"

namespace {

constexpr const char* kDefaultTabletLink = "https://store.example/plandrel-hd";
constexpr const char* kDefaultPhoneLink = "https://store.example/plandrel";
constexpr engine::Vec2 kTabletStoreButton{834, 94}, kPhoneStoreButton{396, 38};
// The 480-point picture stands centred on the 568-point phone.
constexpr float kWidePhonePictureX = 44;
// The store button's wobble.
constexpr float kWobblePause = 1.5f, kWobbleTurnSeconds = 0.01f, kWobbleAngle = -10;
constexpr float kWobbleBackSeconds = 3, kWobblePeriod = 0.1f, kWobbleRest = 0.3f;

} // namespace

engine::SceneRef MoreGames::scene() { return PDScene::sceneWithLayer(layer()); }

// init takes a weak pointer from self(), so the page must already be held by a shared_ptr when it
// runs.
MoreGamesRef MoreGames::layer()
{
    auto page = std::make_shared<MoreGames>();
    page->init();
    return page;
}

void MoreGames::init()
{
    loadTextureAtlases({"hud_global"});
    bool tablet = PDHelper::currentDeviceIsiPad();
    addChild(Background::backgroundWithImage(kBackground));
    std::string picture = platform::Settings::shared().getString(kPictureSetting, kDefaultPicture);
    auto promotion = Background::backgroundWithImage(picture, false);
    // The shift is half the spare width: (568 - 480) / 2 = 44.
    promotion->setPosition(PDHelper::currentDeviceIsiPhone5() ? kWidePhonePictureX : 0, 0);
    addChild(promotion, 0, kPromotionTag);

    std::weak_ptr<MoreGames> weak = std::static_pointer_cast<MoreGames>(self());
    auto back = SettingsFrame::backButton([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backButtonClicked();
    });
    auto store = AppStoreButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->appStoreButtonTapped();
    });
    store->setAnchorPoint({0.5f, 0.5f});
    store->setPosition(tablet ? kTabletStoreButton
                              : engine::Vec2{PDHelper::getWidthForiPhoneWithShift(kPhoneStoreButton.x), kPhoneStoreButton.y});
    store->setTag(kStoreButtonTag);
    // One round waits 1.5 seconds, snaps to -10 degrees, springs back to 0 over 3 seconds and
    // rests 0.3, about 4.8 seconds in all. It ends at the angle it began with, so the repeat shows
    // no jump.
    store->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kWobblePause), engine::RotateTo::create(kWobbleTurnSeconds, kWobbleAngle),
         engine::EaseElasticOut::create(engine::RotateTo::create(kWobbleBackSeconds, 0), kWobblePeriod),
         engine::DelayTime::create(kWobbleRest)})));
    auto menu = engine::Menu::create({back, store});
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);
}

void MoreGames::backButtonClicked()
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelPackSelection, SettingsFrame::kBackground);
    router->setLevelPackID(kMoreGamesPageID);
    router->replaceRunningScene();
}

std::string MoreGames::storeLink()
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    return platform::Settings::shared().getString(tablet ? kTabletLinkSetting : kPhoneLinkSetting,
                                                 tablet ? kDefaultTabletLink : kDefaultPhoneLink);
}

// A failed opening is only logged; the page stays as it is and the button can be pressed again.
void MoreGames::appStoreButtonTapped()
{
    if (!platform::UrlOpener::shared().openURL(storeLink())) PDLog("the store page could not be opened");
}

// Runs once the transition is over, because the outgoing scene uses its pictures until then.
// Sprite frames go first: a cached frame holds its texture, which would otherwise still count as
// used.
void MoreGames::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void MoreGames::onExit()
{
    // Cleanup also stops the children's actions, among them the endless wobble. The page is empty
    // afterwards, so showing it again takes a new one.
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}
