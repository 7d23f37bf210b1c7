/*
 * Builds the options screen from two sibling panels, a main one with switches, buttons and the
 * speed slider, and a hidden one that asks about a reset. A changed setting goes from its control
 * through a handler into Options or the game state, and settingsChanged then reports it.
 * updateStatsOnSync goes the other way and copies stored values onto the controls. init builds the
 * tree once, later methods find its nodes by tag, and onExit takes it down.
 */
#include "menus/options/OptionsScreen.h"

#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/startup/Options.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/common/SettingsFrame.h"
#include "menus/options/OptionsBodyButton.h"
#include "menus/options/OptionsMusicMuteButton.h"
#include "menus/options/OptionsSoundMuteButton.h"
#include "platform/host/NotificationCenter.h"
#include "play/game/Game.h"
#include "progress/catalogue/GameData.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/services/GameKitHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kSyncFinished = "iCloudSyncFinished";
constexpr const char* kTitleKey = "options_title";
constexpr const char* kTrackFrame = "options_rotationspeed.png";
constexpr const char* kSmallFont = "myriadpro_bold_semitransp_24.fnt";
constexpr const char* kLargeFont = "myriadpro_bold_semitransp_36.fnt";
constexpr const char* kResetHeaderFont = "myriadpro_bold_semitransp_60.fnt";
constexpr const char* kResetTextFont = "myriadpro_36.fnt";

// A place on each device: the phone's x takes the 568-point shift.
struct Place {
    engine::Vec2 tablet, phone;
};
engine::Vec2 at(const Place& p)
{
    if (PDHelper::currentDeviceIsiPad()) return p.tablet;
    return {PDHelper::getWidthForiPhoneWithShift(p.phone.x), p.phone.y};
}

// The two button columns (the language screen uses the same slots).
constexpr Place kSound{{695, 530}, {332, 233}};
constexpr Place kMusic{{695, 438}, {332, 189}};
constexpr Place kCredits{{695, 346}, {332, 145}};
constexpr Place kReset{{695, 254}, {332, 101}};
// This column follows the language screen's grid: rows 1, 2 and 3 give tablet heights 530 - 92 =
// 438, then 346 and 254. Row 0 has no button, which leaves its space to the slider group.
constexpr Place kLanguages{{345, 254}, {157, 101}};
constexpr Place kGameService{{345, 438}, {157, 189}};
constexpr Place kCloud{{345, 346}, {157, 145}};

// The slider group: higher while the game-service button shows, lower without it.
struct SliderPlace {
    Place withService, withoutService;
};
// On the tablet the track stands at 463, above the service button's 438; without that button it
// drops to 443. The other parts of the group move down in the same way, each by its own amount.
constexpr SliderPlace kTrack{{{187, 463}, {78, 203}}, {{187, 443}, {78, 189}}};
constexpr SliderPlace kHeader{{{191, 558}, {80, 250}}, {{191, 544}, {80, 240}}};
constexpr SliderPlace kMinLabel{{{191, 498}, {80, 220}}, {{191, 464}, {80, 200}}};
constexpr SliderPlace kMaxLabel{{{491, 498}, {230, 220}}, {{491, 464}, {230, 200}}};
constexpr SliderPlace kKnobStart{{{211, 520}, {90, 232}}, {{211, 500}, {90, 218}}};
engine::Vec2 at(const SliderPlace& p, bool serviceShown) { return at(serviceShown ? p.withService : p.withoutService); }

// The reset panel, from the window's centre.
constexpr Place kResetHeader{{0, 144}, {0, 72}};
constexpr Place kResetText{{0, 36}, {0, 18}};
constexpr Place kResetYes{{-297, -132}, {-148.5f, -66}};
constexpr Place kResetNo{{54, -132}, {27, -66}};
constexpr float kTabletResetTextWidth = 800, kPhoneResetTextWidth = 400;

// The places are offsets, so the panel stays centred in windows of different sizes. In a tablet
// window of 1024 by 768, kResetYes lands at (512 - 297, 384 - 132) = (215, 252).
engine::Vec2 fromCentre(const Place& p)
{
    engine::Size w = engine::Director::shared().getWinSize();
    engine::Vec2 d = PDHelper::currentDeviceIsiPad() ? p.tablet : p.phone;
    return {w.width / 2 + d.x, w.height / 2 + d.y};
}

std::string L(const std::string& key) { return LocalizationHelper::localizeString(key); }

} // namespace

engine::SceneRef OptionsScreen::scene() { return PDScene::sceneWithLayer(layer()); }

OptionsScreenRef OptionsScreen::layer()
{
    auto screen = std::make_shared<OptionsScreen>();
    // init asks for self() to make weak pointers, so a shared_ptr must already own the screen;
    // that is why this is not done in the constructor.
    screen->init();
    return screen;
}

void OptionsScreen::init()
{
    loadTextureAtlases({"hud_global", "options_elements"});
    auto title = SettingsFrame::addTo(*this, kTitleKey);

    auto mainPanel = engine::Node::create();
    addChild(mainPanel, 0, kMainPanelTag);
    buildMainPanel(*mainPanel);
    auto resetPanel = engine::Node::create();
    // Both panels exist from the start and only their visibility changes, so opening the reset
    // question builds nothing.
    resetPanel->setVisible(false);
    addChild(resetPanel, 0, kResetPanelTag);
    buildResetPanel(*resetPanel);

    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(self());
    auto back = SettingsFrame::backButton([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backButtonClicked();
    });
    SettingsFrame::keepTitleClearOf(*title, *back);
    auto backMenu = engine::Menu::create({back});
    backMenu->setPosition(0, 0);
    addChild(backMenu, 0, kBackMenuTag);

    // Registered under this and the notification's name; onExit removes it with the same pair.
    platform::NotificationCenter::shared().addObserver(this, kSyncFinished, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->updateStatsOnSync();
    });
}

void OptionsScreen::buildMainPanel(engine::Node& panel)
{
    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(self());
    // Wraps a handler method into a menu callback that holds the screen weakly. The menu items
    // belong to the screen, so a strong pointer here would keep both alive for good.
    auto call = [weak](void (OptionsScreen::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    };
    auto sound = OptionsSoundMuteButton::button(call(&OptionsScreen::soundButtonClicked));
    auto music = OptionsMusicMuteButton::button(call(&OptionsScreen::musicButtonClicked));
    auto credits = OptionsCreditsButton::buttonWithTarget(call(&OptionsScreen::creditsButtonClicked));
    auto reset = OptionsResetButton::buttonWithTarget(call(&OptionsScreen::resetButtonClicked));
    auto languages = OptionsLanguagesButton::buttonWithTarget(call(&OptionsScreen::languagesButtonClicked));
    auto gameService = OptionsGameCenterButton::buttonWithTarget(call(&OptionsScreen::gameCenterButtonClicked));
    std::vector<std::pair<engine::MenuItemRef, std::pair<int, Place>>> items{
        {sound, {kSoundTag, kSound}},         {music, {kMusicTag, kMusic}},
        {credits, {kCreditsTag, kCredits}},   {reset, {kResetTag, kReset}},
        {languages, {kLanguagesTag, kLanguages}}, {gameService, {kGameServiceTag, kGameService}}};
    // Without cloud support the button is never made, so code looking for kCloudTag must expect
    // null.
    if (progress::PDCloudHelper::isiCloudAvailable()) {
        auto cloud = OptionsCloudButton::buttonWithTarget(call(&OptionsScreen::cloudButtonClicked));
        items.push_back({cloud, {kCloudTag, kCloud}});
    }
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (auto& [item, where] : items) {
        item->setTag(where.first);
        item->setPosition(at(where.second));
        menu->addChild(item);
    }

    auto& gameKit = progress::GameKitHelper::sharedGameKitHelper();
    // The sign-in button is offered only where the service is available and supported and the
    // player is not yet signed in. This is decided once, while the panel is built; a later sign-in
    // does not change it.
    m_gameServiceShown = gameKit.isGameCenterAvailable() && gameKit.isGameCenterSupported() && !gameKit.isAuthenticated();
    // The unused button stays in the menu, disabled and hidden, so its enabled state has to
    // survive a visit to the reset panel.
    gameService->setEnabled(m_gameServiceShown);
    gameService->setVisible(m_gameServiceShown);

    // Must come after m_gameServiceShown is set, because the slider's places and the header's font
    // depend on it.
    buildSlider(panel);
    panel.addChild(menu, 0, kMainMenuTag);
}

void OptionsScreen::buildSlider(engine::Node& panel)
{
    bool on = m_gameServiceShown;
    auto track = MenuArt::sheetSprite(kTrackFrame);
    track->setAnchorPoint({0, 0});
    track->setPosition(at(kTrack, on));
    panel.addChild(track);

    engine::Vec2 anchor = BitmapLabelHelper::kDefaultAnchor;
    auto header = MenuArt::label(on ? kSmallFont : kLargeFont, L("options_rotation_speed_header"), {0, anchor.y});
    // Translations differ in length, so the header is fitted to the track's width, which requires
    // the track to exist first.
    BitmapLabelHelper::resizeLabel(*header, track->getContentSize().width);
    header->setPosition(at(kHeader, on));
    panel.addChild(header, 0, kSpeedHeaderTag);
    auto slow = MenuArt::label(kSmallFont, L("options_rotation_speed_min"), {0, anchor.y});
    slow->setPosition(at(kMinLabel, on));
    panel.addChild(slow);
    // Anchored at its right edge, while the slow label is anchored at its left: longer words then
    // grow towards the middle, not past the ends of the track.
    auto fast = MenuArt::label(kSmallFont, L("options_rotation_speed_max"), {1, anchor.y});
    fast->setPosition(at(kMaxLabel, on));
    panel.addChild(fast);

    auto knob = OptionsScrollButton::button();
    knob->setStartPosition(at(kKnobStart, on));
    knob->setPosition(knob->startPosition());
    // The knob works in values shifted by kSpeedOffset. It is subtracted here and in
    // updateStatsOnSync, and added back in optionsScrollButtonWithTag; the three must agree.
    knob->setValue(progress::GameData::getGameState()->rotationSpeed() - kSpeedOffset);
    knob->setDelegate(std::static_pointer_cast<OptionsScreen>(self()));
    panel.addChild(knob, 0, kSpeedKnobTag);
}

void OptionsScreen::buildResetPanel(engine::Node& panel)
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    auto header = MenuArt::label(kResetHeaderFont, L("options_resetscreen_header"));
    header->setPosition(fromCentre(kResetHeader));
    panel.addChild(header);
    auto text = BitmapLabelHelper::createMultilineLabelWithFont(
        kResetTextFont, engine::TextAlignment::Center, tablet ? kTabletResetTextWidth : kPhoneResetTextWidth,
        L("options_resetscreen_text"));
    // The text can be missing; the panel then shows its header and buttons alone.
    if (text) {
        text->setPosition(fromCentre(kResetText));
        panel.addChild(text, 0, kResetTextTag);
    }

    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(self());
    auto yes = OptionsYesButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->resetYesButtonClicked();
    });
    auto no = OptionsNoButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->resetNoButtonClicked();
    });
    auto placeButton = [](MenuButton& button, int tag, const Place& where) {
        // With the anchor at the lower left corner, the offsets in kResetYes and kResetNo mean
        // that corner, not the button's middle.
        button.setAnchorPoint({0, 0});
        button.setPosition(fromCentre(where));
        button.setTag(tag);
        // Disabled for as long as the panel is hidden; resetButtonClicked enables them and
        // showMainPanel disables them again.
        button.setEnabled(false);
    };
    placeButton(*yes, kYesTag, kResetYes);
    placeButton(*no, kNoTag, kResetNo);
    auto menu = engine::Menu::create({yes, no});
    menu->setPosition(0, 0);
    panel.addChild(menu, 0, kResetMenuTag);
}

// Gives null once onExit has removed the children, as do mainMenu and resetMenu, so callers test
// the result.
OptionsScrollButtonRef OptionsScreen::speedKnob() const
{
    auto panel = getChildByTag(kMainPanelTag);
    return panel ? panel->getChildByTag<OptionsScrollButton>(kSpeedKnobTag) : nullptr;
}

engine::MenuRef OptionsScreen::mainMenu() const
{
    auto panel = getChildByTag(kMainPanelTag);
    return panel ? panel->getChildByTag<engine::Menu>(kMainMenuTag) : nullptr;
}

engine::MenuRef OptionsScreen::resetMenu() const
{
    auto panel = getChildByTag(kResetPanelTag);
    return panel ? panel->getChildByTag<engine::Menu>(kResetMenuTag) : nullptr;
}

bool OptionsScreen::isResetPanelShown() const
{
    auto panel = getChildByTag(kResetPanelTag);
    return panel && panel->isVisible();
}

void OptionsScreen::logButton(const std::string& button)
{
    LogAPIHelper::logEvent(analytics::kOptionsClickButton, {{"button", button}});
}

// Handlers call this after they have stored the new value, so that whoever is told can already
// read it.
void OptionsScreen::settingsChanged() { progress::PDCloudHelper::sharedCloudHelper().gameSettingsChanged(); }

void OptionsScreen::backButtonClicked()
{
    logButton("Back button");
    SettingsFrame::goTo(TargetScene::kMainMenu);
}

void OptionsScreen::creditsButtonClicked()
{
    logButton("Credits button");
    SettingsFrame::goTo(TargetScene::kCredits);
}

void OptionsScreen::languagesButtonClicked()
{
    logButton("Language button");
    SettingsFrame::goTo(TargetScene::kLanguageSelection);
}

void OptionsScreen::cloudButtonClicked()
{
    logButton("iCloud button");
    SettingsFrame::goTo(TargetScene::kCloudSettings);
}

void OptionsScreen::gameCenterButtonClicked()
{
    logButton("GameCenter button");
    // A sign-in the player asked for goes ahead even after an earlier cancel.
    progress::GameKitHelper::sharedGameKitHelper().authenticateLocalPlayerConsideringCancellation(false);
}

// Runs after the switch has flipped, so the selected index is the state the player wants: 1 mutes,
// 0 unmutes. The press is logged even when the switch is missing or disabled and nothing is
// changed.
void OptionsScreen::soundButtonClicked()
{
    auto menu = mainMenu();
    auto sound = menu ? menu->getChildByTag<OptionsSoundMuteButton>(kSoundTag) : nullptr;
    logButton("Sound button");
    if (!sound || !sound->isEnabled()) return;
    if (sound->getSelectedIndex() == 1) Options::muteSound();
    else Options::unmuteSound();
    settingsChanged();
}

void OptionsScreen::musicButtonClicked()
{
    auto menu = mainMenu();
    auto music = menu ? menu->getChildByTag<OptionsMusicMuteButton>(kMusicTag) : nullptr;
    logButton("Music button");
    if (!music || !music->isEnabled()) return;
    // The index has already flipped here too: going from playing to muted arrives as 1.
    if (music->getSelectedIndex() == 1) Options::muteMusic();
    else Options::unmuteMusic();
    settingsChanged();
}

void OptionsScreen::optionsScrollButtonWithTag(int tag, float value)
{
    // The knob reports with its own tag; a report under another tag is ignored.
    if (tag != kSpeedKnobTag) return;
    float speed = value + kSpeedOffset;
    char text[32];
    // Two decimals are for the event only: a speed of 0.756 is logged as "0.76" but stored
    // unrounded. snprintf also keeps the text within the buffer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(speed));
    LogAPIHelper::logEvent(analytics::kOptionsChangeRotationSpeed, {{"rotation_speed", text}});
    progress::GameData::getGameState()->setRotationSpeed(speed);
    settingsChanged();
}

// Swaps the panels and moves input along with them, since hiding a panel does not change the
// enabled flags of its items. It relies on both panels being in the tree, which holds from init
// until onExit.
void OptionsScreen::resetButtonClicked()
{
    logButton("Reset game button");
    getChildByTag(kMainPanelTag)->setVisible(false);
    getChildByTag(kResetPanelTag)->setVisible(true);
    m_enabledBeforeReset.clear();
    if (auto menu = mainMenu())
        for (const auto& child : menu->getChildren())
            if (auto item = std::dynamic_pointer_cast<engine::MenuItem>(child)) {
                // The flag is remembered, not assumed to be true: the hidden game-service button
                // is disabled already and must not come back enabled.
                m_enabledBeforeReset.push_back({item, item->isEnabled()});
                item->setEnabled(false);
            }
    // The knob hangs directly under the panel and not in the menu, so the loop above does not
    // reach it.
    if (auto knob = speedKnob()) knob->block();
    if (auto menu = resetMenu())
        for (const auto& child : menu->getChildren())
            if (auto item = std::dynamic_pointer_cast<engine::MenuItem>(child)) item->setEnabled(true);
    LogAPIHelper::logEvent(analytics::kOptionsOpenResetPopup);
}

// Undoes resetButtonClicked step by step; both answers to the reset question end here.
void OptionsScreen::showMainPanel()
{
    getChildByTag(kMainPanelTag)->setVisible(true);
    getChildByTag(kResetPanelTag)->setVisible(false);
    // Each item gets back its own earlier state. Clearing the list afterwards makes a second call
    // harmless to these flags.
    for (auto& [item, enabled] : m_enabledBeforeReset) item->setEnabled(enabled);
    m_enabledBeforeReset.clear();
    if (auto knob = speedKnob()) knob->unblock();
    if (auto menu = resetMenu())
        for (const auto& child : menu->getChildren())
            if (auto item = std::dynamic_pointer_cast<engine::MenuItem>(child)) item->setEnabled(false);
}

void OptionsScreen::resetNoButtonClicked()
{
    logButton("No button (reset game screen)");
    showMainPanel();
}

void OptionsScreen::resetYesButtonClicked()
{
    logButton("Yes button (reset game screen)");
    // The order matters: the state is reset first, then the level packs are checked against the
    // fresh state, and only then are the audio and the controls brought up to date.
    progress::GameData::resetGameState();
    play::Game::checkAndUnlockLevelPacks();
    // The reset brought the default settings back: the audio engine and the
    // screen follow them, so what the player sees is what is stored.
    Options::restoreSoundAndMusicSettings();
    showMainPanel();
    // The same refresh as after a cloud sync: the switches and the knob still show the values from
    // before the reset.
    updateStatsOnSync();
    if (auto menu = mainMenu())
        if (auto cloud = menu->getChildByTag<OptionsCloudButton>(kCloudTag))
            cloud->setText(L(OptionsCloudButton::keyFor(progress::PDCloudHelper::isiCloudEnabled())));
}

// Only reads stored values and writes them to the controls; it does not call settingsChanged, so a
// sync is not answered with a new change report.
void OptionsScreen::updateStatsOnSync()
{
    if (auto menu = mainMenu()) {
        if (auto sound = menu->getChildByTag<OptionsSoundMuteButton>(kSoundTag)) sound->updateState();
        if (auto music = menu->getChildByTag<OptionsMusicMuteButton>(kMusicTag)) music->updateState();
    }
    if (auto knob = speedKnob()) knob->setValue(progress::GameData::getGameState()->rotationSpeed() - kSpeedOffset);
}

void OptionsScreen::onEnter()
{
    LogAPIHelper::logEvent(analytics::kOptionsOpenScreen);
    PDScene::onEnter();
}

void OptionsScreen::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Waits for the end of the transition, because until then the outgoing scene may still be
    // drawing with its textures.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

// Ends the screen's life on stage: onEnter does not rebuild the panels, so showing the options
// again takes a new screen from scene() or layer().
void OptionsScreen::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this, kSyncFinished);
    // The knob is found through the tree, so its delegate must be cleared before the children are
    // removed.
    if (auto knob = speedKnob()) knob->setDelegate({});
    // These entries share ownership of menu items and would keep them alive after the tree has
    // gone.
    m_enabledBeforeReset.clear();
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

void OptionsScreen::dumpState(nlohmann::json& state) const
{
    auto game = progress::GameData::getGameState();
    state["resetPanelShown"] = isResetPanelShown();
    state["gameServiceButtonShown"] = m_gameServiceShown;
    state["soundMuted"] = Options::isSoundMuted();
    state["musicMuted"] = Options::isMusicMuted();
    // A speed of 0 stands for a missing game state here.
    state["rotationSpeed"] = game ? game->rotationSpeed() : 0.0f;
}
