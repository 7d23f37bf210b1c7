/*
 * Builds a screen that shows whether cloud syncing is on and lets the player choose yes, no or
 * back. init lays out the shared settings frame, the menu, the notes and the state label; the
 * button handlers log the click, switch syncing where asked, and go to the options screen. The
 * setting itself lives in PDCloudHelper, and this screen keeps no copy of it.
 */
#include "menus/cloud/CloudSettings.h"

#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/common/SettingsFrame.h"
#include "menus/options/OptionsBodyButton.h"
#include "progress/cloud/PDCloudHelper.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kTitleKey = "icloud_settings_title";
constexpr const char* kNotesKey = "icloud_settings_notes";
constexpr const char* kNotesFont = "myriadpro_white_24.fnt";
constexpr const char* kStateFont = "myriadpro_bold_semitransp_60.fnt";
// Yes and no from the window's centre, as on the options screen's reset panel.
constexpr engine::Vec2 kTabletYes{-297, -132}, kPhoneYes{-148.5f, -66};
constexpr engine::Vec2 kTabletNo{54, -132}, kPhoneNo{27, -66};
// The two widths are fractions of the card's width, while the heights are fractions of the
// window's height.
constexpr float kNotesWidthOfCard = 0.7f;
constexpr float kNotesHeight = 0.56f;
constexpr float kTabletStateHeight = 0.68f, kPhoneStateHeight = 0.72f;
// The state label never runs past the card's inner width.
constexpr float kStateWidthOfCard = 0.8f;

std::string L(const std::string& key) { return LocalizationHelper::localizeString(key); }

} // namespace

engine::SceneRef CloudSettings::scene() { return PDScene::sceneWithLayer(layer()); }

CloudSettingsRef CloudSettings::layer()
{
    auto screen = std::make_shared<CloudSettings>();
    // init obtains a shared pointer to the screen through self(), so it runs once make_shared has
    // given the object an owner, not from the constructor.
    screen->init();
    return screen;
}

void CloudSettings::init()
{
    // The sheets come first so that their frames are in the cache before the buttons and labels
    // below are built.
    loadTextureAtlases({"hud_global", "options_elements"});
    auto title = SettingsFrame::addTo(*this, kTitleKey);
    engine::Size w = engine::Director::shared().getWinSize();
    bool tablet = PDHelper::currentDeviceIsiPad();

    // The menu belongs to this screen and its items hold these callbacks; a shared pointer in them
    // would form a cycle and keep the screen alive.
    std::weak_ptr<CloudSettings> weak = std::static_pointer_cast<CloudSettings>(self());
    // Turns a handler method into a menu callback: the sender is dropped, and a click after the
    // screen is gone does nothing.
    auto call = [weak](void (CloudSettings::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    };
    auto back = SettingsFrame::backButton(call(&CloudSettings::backButtonClicked));
    SettingsFrame::keepTitleClearOf(*title, *back);
    auto yes = OptionsYesButton::buttonWithTarget(call(&CloudSettings::yesButtonClicked));
    auto no = OptionsNoButton::buttonWithTarget(call(&CloudSettings::noButtonClicked));
    // The offsets place the buttons' lower left corners. In a 1024 by 768 window the tablet's yes
    // button goes to (512 - 297, 384 - 132) = (215, 252) and no to (566, 252).
    engine::Vec2 yesAt = tablet ? kTabletYes : kPhoneYes, noAt = tablet ? kTabletNo : kPhoneNo;
    yes->setAnchorPoint({0, 0});
    yes->setPosition(w.width / 2 + yesAt.x, w.height / 2 + yesAt.y);
    yes->setTag(kYesTag);
    no->setAnchorPoint({0, 0});
    no->setPosition(w.width / 2 + noAt.x, w.height / 2 + noAt.y);
    no->setTag(kNoTag);
    auto menu = engine::Menu::create({back, yes, no});
    // With the menu at the origin, the item positions above can be given in window coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);

    auto card = getChildByTag(SettingsFrame::kCardTag);
    // Without a card the window's width stands in. For a card 500 wide, the notes wrap at 350 and
    // the state label is held to 400.
    float cardWidth = card ? card->getContentSize().width : w.width;
    auto notes = BitmapLabelHelper::createMultilineLabelWithFont(kNotesFont, engine::TextAlignment::Center,
                                                                 kNotesWidthOfCard * cardWidth, L(kNotesKey));
    if (notes) {
        BitmapLabelHelper::balanceLines(*notes);
        notes->setPosition(w.width / 2, kNotesHeight * w.height);
        addChild(notes, 0, kNotesTag);
    }
    // Read once while building. The label needs no refresh after a click, because both yes and no
    // leave the screen.
    bool on = progress::PDCloudHelper::isiCloudEnabled();
    auto state = MenuArt::label(kStateFont, L(OptionsCloudButton::keyFor(on)));
    BitmapLabelHelper::resizeLabel(*state, kStateWidthOfCard * cardWidth);
    state->setPosition(w.width / 2, (tablet ? kTabletStateHeight : kPhoneStateHeight) * w.height);
    addChild(state, 0, kStateTag);
}

void CloudSettings::logButton(const std::string& button)
{
    LogAPIHelper::logEvent(analytics::kICloudSettingsClickButton, {{"button", button}});
}

void CloudSettings::yesButtonClicked()
{
    logButton("Yes button");
    progress::PDCloudHelper::sharedCloudHelper().enableCloud();
    goBackToOptionsScreen();
}

void CloudSettings::noButtonClicked()
{
    logButton("No button");
    progress::PDCloudHelper::sharedCloudHelper().disableCloud();
    goBackToOptionsScreen();
}

void CloudSettings::backButtonClicked()
{
    logButton("Back button");
    goBackToOptionsScreen();
}

void CloudSettings::goBackToOptionsScreen() { SettingsFrame::goTo(TargetScene::kOptions); }

void CloudSettings::onEnter()
{
    LogAPIHelper::logEvent(analytics::kICloudSettingsOpenScreen);
    PDScene::onEnter();
}

void CloudSettings::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Done after the transition, when the outgoing scene no longer has to be drawn and its
    // pictures can go. Frames are dropped before textures, as a cached frame may be what still
    // keeps a texture in use.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void CloudSettings::onExit()
{
    // The children go first, so that none still shows a frame when the base class unloads the
    // sheets. They are built only in init, so a later return to this screen needs a new layer.
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

void CloudSettings::dumpState(nlohmann::json& state) const
{
    state["useCloudSync"] = progress::PDCloudHelper::isiCloudEnabled();
}
