/*
 * Builds the screen where the player picks a game mode, and leaves it through a loading router.
 * init reads the stored mode and the star total once and lays out the parts; addCards turns each
 * row of the card table into an info node and two buttons that both end in switchTo. switchTo
 * stores the mode, calls the cloud upload and sync, then goes back. Choosing a mode, pressing back
 * and a finished sync share m_leaving, so the first of them to come replaces the scene and the
 * others do nothing. Modes from the cloud go through static functions that need no open screen.
 */
#include "menus/modes/GameModeSelection.h"

#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/main/PDTotalStarsCountPanel.h"
#include "menus/modes/GameModeCardButton.h"
#include "menus/modes/GameModeInfo.h"
#include "menus/packs/PDLevelpackCardPlayButton.h"
#include "platform/host/NotificationCenter.h"
#include "play/game/Game.h"
#include "progress/catalogue/GameData.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/state/GameState.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr const char* kCardsPicture = "gamemode_selection_cards.png";
constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
constexpr const char* kTitleKey = "gamemode_selection_title";
constexpr const char* kInstructionsFont = "myriadpro_white_24.fnt";
constexpr const char* kInstructionsKey = "game_mode_screen_instructions";
constexpr const char* kReturnBackground = "background_desk_architect";
// Out of 255, so about 70 percent.
constexpr std::uint8_t kShadowOpacity = 178;
constexpr float kPlayButtonScale = 0.65f;

// Tablet / phone; offsets are from the window centre unless named otherwise.
struct Layout {
    // Between the centres of neighbouring cards, and so also from the window centre to an outer
    // card.
    float cardDistance;
    engine::Size cardButton;
    engine::Vec2 playButton;  // from the card's centre
    engine::Vec2 starsPanel;
    engine::Vec2 instructionsShadow;
    engine::Vec2 instructions;
};
constexpr Layout kTablet{304, {256, 330}, {76, -150}, {328, 226}, {432, -248}, {434, -246}};
constexpr Layout kPhone{152, {128, 165}, {38, -75}, {164, 108}, {216, -124}, {217, -123}};
// Title positions are places on the screen itself, not offsets from the window centre.
constexpr engine::Vec2 kTabletTitle{80, 606};
constexpr float kPhoneTitleX = 25, kPhoneTitleY = 265;

const Layout& layout() { return PDHelper::currentDeviceIsiPad() ? kTablet : kPhone; }

// One row of the card table. What differs between the modes is kept here, so addCards and switchTo
// need no branch per mode.
struct ModeCard {
    progress::GameMode mode;
    const char* titleKey;
    const char* icon;
    std::vector<const char*> headlineKeys;
    unsigned stars;  // needed to open it
    const char* button;  // what analytics calls its button
    const char* usage;   // what analytics calls the mode
    int infoTag;
};

// Built at the first call and kept until the program ends, so the pointers cardFor hands out stay
// valid. The order is the order on screen, left to right.
const std::array<ModeCard, 3>& modeCards()
{
    static const std::array<ModeCard, 3> cards{{
        {progress::kGameModeNormal, "game_mode_normal", "gamemode_selection_icon_normal",
         {"game_mode_normal_headline1", "game_mode_normal_headline2"}, 0, "Normal button", "normal",
         GameModeSelection::kNormalInfoTag},
        {progress::kGameModeAdvanced, "game_mode_advanced", "gamemode_selection_icon_advanced",
         {"game_mode_advanced_headline1", "game_mode_advanced_headline2", "game_mode_advanced_headline3"},
         GameModeSelection::kAdvancedStars, "Advanced button", "advanced", GameModeSelection::kAdvancedInfoTag},
        {progress::kGameModePro, "game_mode_pro", "gamemode_selection_icon_pro",
         {"game_mode_pro_headline1", "game_mode_pro_headline2", "game_mode_pro_headline3", "game_mode_pro_headline4"},
         GameModeSelection::kProStars, "Pro button", "pro", GameModeSelection::kProInfoTag},
    }};
    return cards;
}

// Null for a mode without a card, which switchTo takes as nothing to do.
const ModeCard* cardFor(progress::GameMode mode)
{
    for (const auto& card : modeCards())
        if (card.mode == mode) return &card;
    return nullptr;
}

bool isValidReturn(int target)
{
    return target == TargetScene::kLevelPackSelection || target == TargetScene::kLevelSelection ||
           target == TargetScene::kCustomLevelBrowser;
}

// Lives outside the screen object, because a merge can come while no such screen exists. Empty
// means no mode is waiting; the value is held in memory only.
std::optional<std::uint32_t> g_rememberedCloudMode;

// The game may be the running scene itself or a layer directly inside it, so both levels are
// searched, but nothing deeper. No director or no scene counts as no game.
bool gameSceneRunning()
{
    auto* director = engine::Director::current();
    if (!director || !director->getRunningScene()) return false;
    const auto& scene = director->getRunningScene();
    if (dynamic_cast<play::Game*>(scene.get())) return true;
    for (const auto& child : scene->getChildren())
        if (dynamic_cast<play::Game*>(child.get())) return true;
    return false;
}

} // namespace

// The object must be held by a shared_ptr before init, which takes weak pointers from self(). The
// pack ID and previous scene are set after init, so init and addCards must not depend on them; the
// button callbacks read them later.
engine::SceneRef GameModeSelection::sceneWithLevelPackID(std::uint32_t levelPackID, int andPreviousScene)
{
    auto layer = std::make_shared<GameModeSelection>();
    layer->init();
    layer->setLevelPackID(levelPackID);
    layer->setPreviousScene(andPreviousScene);
    return PDScene::sceneWithLayer(layer);
}

void GameModeSelection::init()
{
    // Without a game state the screen still opens, with Normal as the current mode and no stars.
    auto state = progress::GameData::getGameState();
    // A stored mode other than the three marks Normal, as it plays as Normal.
    const progress::GameMode current = progress::effectiveGameMode(state ? state->gameMode() : progress::kGameModeNormal);
    const int totalStars = state ? state->getTotalStarsForGame() : 0;
    // A negative total would wrap to a huge unsigned number and unlock every card, so it counts as
    // 0.
    const unsigned stars = totalStars > 0 ? static_cast<unsigned>(totalStars) : 0u;

    loadTextureAtlases({"hud_global", "levelpack_elements"});
    const engine::Size w = engine::Director::shared().getWinSize();
    const engine::Vec2 centre{w.width / 2, w.height / 2};
    const Layout& l = layout();

    addChild(Background::backgroundWithImage(kBackground));
    auto cards = MenuArt::fileSprite(kCardsPicture);
    cards->setAnchorPoint({0.5f, 0.5f});
    cards->setPosition(centre);
    addChild(cards);

    auto title = MenuArt::label(kTitleFont, LocalizationHelper::localizeString(kTitleKey), {0, 0.5f});
    if (PDHelper::currentDeviceIsiPad()) title->setPosition(kTabletTitle);
    else title->setPosition(PDHelper::getWidthForiPhoneWithShift(kPhoneTitleX), kPhoneTitleY);
    addChild(title, 0, kTitleTag);

    auto panel = PDTotalStarsCountPanel::panelWithStarsCount(stars);
    panel->setPosition(centre + l.starsPanel);
    addChild(panel, 0, kStarsPanelTag);

    addCards(current, stars);

    // The shadow is the same text in black, added first so that the white text draws over it. It
    // sits 2 points left and 2 down on a tablet, 1 and 1 on a phone.
    auto shadow = MenuArt::label(kInstructionsFont, LocalizationHelper::localizeString(kInstructionsKey), {1, 0.5f});
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(kShadowOpacity);
    shadow->setPosition(centre + l.instructionsShadow);
    addChild(shadow, 0, kInstructionsShadowTag);
    auto instructions = MenuArt::label(kInstructionsFont, LocalizationHelper::localizeString(kInstructionsKey), {1, 0.5f});
    instructions->setPosition(centre + l.instructions);
    addChild(instructions, 0, kInstructionsTag);

    std::weak_ptr<GameModeSelection> weak = std::static_pointer_cast<GameModeSelection>(self());
    // The weak pointer keeps this registration from holding the screen alive. onExit removes the
    // observer with the same object and name, so the two calls must change together.
    platform::NotificationCenter::shared().addObserver(this, kSyncFinished, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->updateStatsOnSync();
    });
}

void GameModeSelection::addCards(progress::GameMode current, unsigned stars)
{
    const engine::Size w = engine::Director::shared().getWinSize();
    const Layout& l = layout();
    // The buttons become descendants of this screen, so a strong pointer in their callbacks would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<GameModeSelection> weak = std::static_pointer_cast<GameModeSelection>(self());

    auto back = BackButton::backButtonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backButtonClicked();
    });
    // Anchored by its upper left corner, so it sits flush in that corner of the window whatever
    // its picture size.
    back->setAnchorPoint({0, 1});
    back->setPosition(0, w.height);
    back->setTag(kBackButtonTag);
    std::vector<engine::MenuItemRef> cardItems{back};
    std::vector<engine::MenuItemRef> playItems;

    // Starts one card distance left of the centre: on a tablet the three cards stand at -304, 0
    // and 304.
    float offset = -l.cardDistance;
    for (const ModeCard& card : modeCards()) {
        const engine::Vec2 place{w.width / 2 + offset, w.height / 2};
        offset += l.cardDistance;
        // Reaching the number exactly opens the card: 30 stars open Advanced while Pro, at 50,
        // stays locked. Normal needs 0 and so is never locked.
        const bool locked = stars < card.stars;
        const bool isCurrent = current == card.mode;
        std::vector<std::string> headlines;
        for (const char* key : card.headlineKeys) headlines.push_back(LocalizationHelper::localizeString(key));
        auto info = GameModeInfo::infoWithTitle(LocalizationHelper::localizeString(card.titleKey), card.icon, headlines,
                                                isCurrent, locked, card.stars);
        info->setPosition(place);
        addChild(info, 0, card.infoTag);

        const progress::GameMode mode = card.mode;
        auto choose = [weak, mode](engine::MenuItem*) {
            if (auto s = weak.lock()) s->switchTo(mode);
        };
        auto button = GameModeCardButton::buttonWithTarget(choose);
        button->stretchTo(l.cardButton);
        button->setPosition(place);
        // The current mode's card stays pressable; choosing it stores the same mode again and
        // leaves the screen like any other choice.
        button->setEnabled(!locked);
        button->setTag(static_cast<int>(mode));
        cardItems.push_back(button);

        auto play = PDLevelpackCardPlayButton::playButtonWithTarget(choose);
        play->setScale(kPlayButtonScale);
        play->setPosition(place + l.playButton);
        // The play button shows only where it would change the mode: with 30 stars and Normal
        // current, only Advanced has one.
        const bool playable = !locked && !isCurrent;
        play->setEnabled(playable);
        play->setVisible(playable);
        play->setTag(static_cast<int>(mode));
        playItems.push_back(play);
    }

    // Both menus stand at the origin, so their items use the same screen coordinates as the info
    // nodes.
    auto cardMenu = engine::Menu::create(cardItems);
    cardMenu->setPosition(0, 0);
    addChild(cardMenu, 0, kCardMenuTag);
    auto playMenu = engine::Menu::create(playItems);
    playMenu->setPosition(0, 0);
    addChild(playMenu, 0, kPlayMenuTag);
}

// Callers must see to it that the mode is open: the star check lives in addCards, which disables
// the buttons of locked cards, and is not repeated here. A press after leaving has begun is
// dropped before anything is logged or stored.
void GameModeSelection::switchTo(progress::GameMode mode)
{
    const ModeCard* card = cardFor(mode);
    if (!card || m_leaving) return;
    LogAPIHelper::logEvent(analytics::kGameModeClickButton, {{"button", card->button}});
    LogAPIHelper::logEvent(analytics::kUsageChangeGameMode, {{"mode", card->usage}});
    // Stored before the cloud calls, so they run with the new choice already in place.
    if (auto state = progress::GameData::getGameState()) state->setGameMode(mode);
    auto& cloud = progress::PDCloudHelper::sharedCloudHelper();
    cloud.uploadGameModes();
    cloud.sync();
    // The choice has logged its own button, so the back button event is left out.
    goBack(false);
}

void GameModeSelection::goBack(bool logged)
{
    // One way out: a second press during the fade would stack another router.
    if (m_leaving) return;
    m_leaving = true;
    if (logged) LogAPIHelper::logEvent(analytics::kGameModeClickButton, {{"button", "Back button"}});
    // Without a known way back, the level packs are the safe place to land.
    const int target = isValidReturn(m_previousScene) ? m_previousScene : TargetScene::kLevelPackSelection;
    auto router = LoadingScene::sceneWithTargetScene(target, kReturnBackground);
    router->setLevelPackID(static_cast<int>(m_levelPackID));
    router->replaceRunningScene();
}

// init reads stars and mode once, so a finished sync is shown by replacing the whole screen with a
// new one. Pack ID and previous scene travel along, so the back button of the new screen leads to
// the same place.
void GameModeSelection::updateStatsOnSync()
{
    // A sync started by switchTo may finish while the screen is already on its way out; reloading
    // then would override the way back.
    if (m_leaving) return;
    m_leaving = true;
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kGameModeSelection, m_previousScene, kBackground);
    router->setLevelPackID(static_cast<int>(m_levelPackID));
    router->replaceRunningScene();
}

void GameModeSelection::changeGameModeFromiCloud(std::uint32_t mode)
{
    if (gameSceneRunning()) {
        // A later merge during the same level overwrites the earlier one, so the newest mode is
        // kept.
        g_rememberedCloudMode = mode;
        return;
    }
    // The remembered mode came with an earlier merge; this one is newer.
    g_rememberedCloudMode.reset();
    if (auto state = progress::GameData::getGameState()) state->setGameMode(mode);
}

// Reading does not clear the value; it stays until it is forgotten explicitly or a newer mode is
// set outside the game.
std::optional<std::uint32_t> GameModeSelection::rememberedCloudGameMode() { return g_rememberedCloudMode; }

void GameModeSelection::forgetRememberedCloudGameMode() { g_rememberedCloudMode.reset(); }

void GameModeSelection::onEnter()
{
    LogAPIHelper::logEvent(analytics::kGameModeOpenScreen);
    PDScene::onEnter();
}

void GameModeSelection::onExit()
{
    // The observer is registered under a raw pointer, so it must go before the object does.
    platform::NotificationCenter::shared().removeObserver(this, kSyncFinished);
    PDScene::onExit();
}

void GameModeSelection::dumpState(nlohmann::json& state) const
{
    state["levelPackID"] = m_levelPackID;
    state["previousScene"] = m_previousScene;
}
