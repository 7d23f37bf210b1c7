/*
 * Builds the level grid of one pack and sends the player on to the scene a click asks for.
 * initWithLevelsPack looks up the pack, which decides the background and whether levels are known
 * by filename or by index; createSampleLevelButtons then makes the buttons and applyState fills
 * each from the game state. A finished sync runs applyState again on the same buttons. Scene
 * changes go through goTo, and onExit takes down the observer, the delegates and the children, so
 * a screen that has exited is empty.
 */
#include "menus/levels/LevelSelection.h"

#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/Background.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/ui/PDHelper.h"
#include "frame/router/TargetScene.h"
#include "menus/common/ScreenTitle.h"
#include "menus/levels/LevelStatsToggleButton.h"
#include "menus/common/MenuArt.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDGameModeSwitchButtonLabels.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kSyncFinished = "iCloudSyncFinished";
constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
constexpr const char* kTitleKey = "level_selection_title";
constexpr const char* kHalloween = "halloween";
constexpr const char* kHalloweenEyes = "halloween_eyes.png";
constexpr float kEyesY = 0.15f;
constexpr engine::Vec2 kTabletTitle{127, 645};
// The phone's x also goes through getWidthForiPhoneWithShift, while the tablet's title spot is
// fixed.
constexpr float kPhoneTitleX = 59, kPhoneTitleShift = -12, kPhoneTitleY = 294;
constexpr float kTabletStep = 100, kPhoneStep = 50;
// Height of the first row's position above the middle of the window.
constexpr float kTabletTop = 186, kPhoneTop = 100;
// Used when the pack is unknown and for the way to the mode selection.
constexpr const char* kModeBackground = "background_desk_architect";

} // namespace

engine::SceneRef LevelSelection::sceneWithLevelsPack(unsigned p)
{
    auto scene = engine::Scene::create();
    scene->addChild(levelSelectionScreenWithLevelsPack(p));
    return scene;
}

// Initialising is a separate step because initWithLevelsPack asks self() for a shared pointer, so
// the screen must already be owned by one.
LevelSelectionRef LevelSelection::levelSelectionScreenWithLevelsPack(unsigned p)
{
    auto screen = std::make_shared<LevelSelection>();
    screen->initWithLevelsPack(p);
    return screen;
}

engine::MenuItemRef LevelSelection::makeModeSwitch()
{
    // The callback holds the screen weakly: the screen owns its menu and the menu its items, so a
    // strong pointer here would close a cycle and keep the screen alive.
    std::weak_ptr<LevelSelection> weak = std::static_pointer_cast<LevelSelection>(self());
    auto mode = PDGameModeSwitchButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->toggleGameMode();
    });
    mode->setAnchorPoint({0, 0});
    mode->setPosition(0, 0);
    // updateStatsOnSync removes the switch by this tag before it adds a new one.
    mode->setTag(kModeSwitchTag);
    return mode;
}

void LevelSelection::initWithLevelsPack(unsigned p)
{
    m_levelsPackID = p;
    m_playingCustomLevels = false;
    // Loaded before the buttons are built, as LevelStatsToggleButton asks for its pictures by
    // sheet frame name.
    loadTextureAtlases({"hud_global", "levelselect_statsswitch", "levelselect_modeswitch"});
    m_pack = progress::GameData::getLevelsPacksByID(static_cast<int>(p));
    if (!m_pack) {
        // No such pack: an empty grid rather than a crash; back still works.
        m_pack = progress::LevelPack::create();
        m_pack->setCardBackground(kModeBackground);
    }
    // From here on m_pack is not null, which applyState and levelButtonClicked rely on.
    m_playingCustomLevels = m_pack->isCustom();
    engine::Size w = engine::Director::shared().getWinSize();
    bool tablet = PDHelper::currentDeviceIsiPad();

    m_backgroundFilename = m_pack->cardBackground();
    addChild(Background::backgroundWithImage(m_backgroundFilename));
    // Matches anywhere in the filename, so each background with this word in its name gets the
    // eyes.
    if (m_backgroundFilename.find(kHalloween) != std::string::npos) {
        auto eyes = MenuArt::fileSprite(kHalloweenEyes);
        eyes->setPosition(w.width / 2, kEyesY * w.height);
        addChild(eyes);
    }

    std::weak_ptr<LevelSelection> weak = std::static_pointer_cast<LevelSelection>(self());
    auto back = BackButton::backButtonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backButtonClicked();
    });
    // Anchored at its top left corner, so the window's height as y puts it flush in the corner.
    back->setAnchorPoint({0, 1});
    back->setPosition(0, w.height);

    auto title = MenuArt::label(kTitleFont, LocalizationHelper::localizeString(kTitleKey), {0, 0.5f});
    const engine::Vec2 spot = tablet ? kTabletTitle
                                     : engine::Vec2{PDHelper::getWidthForiPhoneWithShift(kPhoneTitleX, kPhoneTitleShift),
                                                    kPhoneTitleY};
    title->setPosition(spot);
    addChild(title);

    auto toggle = LevelStatsToggleButton::buttonWithTarget([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->toggleStats();
    });
    toggle->setAnchorPoint({1, 0});
    toggle->setPosition(w.width, 0);
    auto labels = PDGameModeSwitchButtonLabels::create();
    auto menu = engine::Menu::create({back, toggle, makeModeSwitch()});
    // With the menu at the origin, the items' positions and the back button's box are in the
    // scene's own points, as placeTitle needs.
    menu->setPosition(0, 0);

    // The grid must exist before placeTitle, which finds it by tag and measures its first button.
    createSampleLevelButtons(*m_pack);
    placeTitle(*title, spot, back->boundingBox());
    addChild(menu, 0, kButtonMenuTag);
    addChild(labels);
    // Registered under this, the same key onExit uses to remove it. The callback itself holds the
    // screen only weakly.
    platform::NotificationCenter::shared().addObserver(this, kSyncFinished, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->updateStatsOnSync();
    });
}

void LevelSelection::placeTitle(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back)
{
    // The layout's spot puts the letters of a big font on the first row's
    // marks (and on a 480-point phone under the back button): keep them clear.
    const bool tablet = PDHelper::currentDeviceIsiPad();
    const engine::Size w = engine::Director::shared().getWinSize();
    // Starting value for a grid without buttons: the height at which the first row would stand.
    float rowTop = w.height / 2 + (tablet ? kTabletTop : kPhoneTop);
    if (auto grid = getChildByTag(kGridTag))
        for (const auto& child : grid->getChildren())
            if (auto button = std::dynamic_pointer_cast<LevelButton>(child)) {
                // The position is that of the anchor, so the part of the button below it is taken
                // off. A button 40 high, anchored at 0.5 and placed at 0, has its bottom at -20.
                const float bottom = button->getPositionY() - button->getAnchorPoint().y * button->getContentSize().height;
                rowTop = grid->getPositionY() + bottom + button->marksTop();
                // Buttons are added row by row from the top, so the first one found stands for the
                // whole first row.
                break;
            }
    // The area from the window's bottom up to rowTop, over the full width, is passed as one box to
    // keep clear of.
    ScreenTitle::place(title, spot, back, {engine::Rect{0, 0, w.width, rowTop}}, w,
                               tablet ? ScreenTitle::kTabletGap : ScreenTitle::kPhoneGap);
}

void LevelSelection::createSampleLevelButtons(const progress::LevelPack& pack)
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    float s = tablet ? kTabletStep : kPhoneStep;
    float t = tablet ? kTabletTop : kPhoneTop;
    engine::Size w = engine::Director::shared().getWinSize();
    auto grid = engine::Menu::create();
    // Columns 0 to 7 have their middle at 3.5 steps, so this centres the grid. On a phone 480
    // points wide the first column is at 240 - 175 = 65 and the last at 415, which leaves 65 on
    // either side.
    grid->setPosition(w.width / 2 - 3.5f * s, w.height / 2 + t);
    addChild(grid, 0, kGridTag);
    // The empty grid is already added by now, so later lookups by kGridTag still find a node.
    if (!pack.levels()) return;

    auto delegate = std::static_pointer_cast<LevelSelection>(self());
    int column = 0, row = 0;
    for (int e = 0; e < static_cast<int>(pack.levels()->size()); ++e) {
        // Button IDs count from 1, while e, used for the game state, counts from 0.
        auto button = LevelButton::buttonWithID(e + 1);
        // Rows grow downwards, hence the minus. On a phone, e = 10 is column 2 of row 1, at (100,
        // -50) within the grid.
        button->setPosition(s * static_cast<float>(column), -s * static_cast<float>(row));
        grid->addChild(button);
        applyState(*button, e);
        button->setDelegate(delegate);
        if (++column >= kColumns) {
            column = 0;
            ++row;
        }
    }
}

// Only adds to what the button shows: it unlocks and marks but takes nothing back, so a button
// that is used again needs clearMarks first.
void LevelSelection::applyState(LevelButton& button, int e)
{
    auto state = progress::GameData::getGameState();
    // Pack IDs count from 1 and the game state's pack index from 0. Custom levels don't use it;
    // they are looked up by filename, and they are open from the start.
    int p = static_cast<int>(m_levelsPackID) - 1;
    if (m_playingCustomLevels || state->isLevelWithIDunblocked(e, p)) button.markAsUnlocked();

    int completed = 0;
    bool cheated = false, inProgress = false;
    std::string path;
    if (m_playingCustomLevels) {
        const auto& levels = m_pack->levels();
        // An index past the end gives an empty path rather than a read outside the list.
        path = levels && e < static_cast<int>(levels->size()) ? (*levels)[static_cast<std::size_t>(e)] : std::string();
        completed = state->isLevelWIthFilenameCompleted(path);
        cheated = state->isLevelWithFilenameCheated(path);
    } else {
        // An int, not a flag: 0 means not completed, and other values are handed on as the mode
        // that picks the mark.
        completed = state->isLevelWIthIDcompleted(e, p);
        cheated = state->isLevelWithIDCheated(e, p);
        inProgress = state->isLevelInProgress(e, p);
    }
    // A cheated level gets the cheated mark alone, even when it also counts as completed.
    if (completed && !cheated) button.markAsCompletedInMode(completed);
    if (cheated) button.markAsCheated();
    if (inProgress) button.markAsInProgress();

    if (m_playingCustomLevels) {
        button.showStars(state->getTotalStarsForLevelWithFilename(path));
        button.setLevelTime(state->getPlayTimeForLevelWithFilename(path));
        button.setScore(state->getScoreForLevelWithFilename(path));
    } else {
        // Pack levels get stars only when completed and unblocked; custom levels above get them
        // without that test.
        if (completed && state->isLevelWithIDunblocked(e, p)) button.showStars(state->getTotalStarsForLevel(e, p));
        button.setLevelTime(state->getPlayTimeForLevelWithID(e, p));
        button.setScore(state->getScoreForLevelWithID(e, p));
    }
}

// A levelID of 0 means that no level is meant, and the router is then not given one. Level IDs
// start at 1, so no real level is lost.
void LevelSelection::goTo(int target, const std::string& background, int levelID, int previousScene)
{
    auto router = LoadingScene::sceneWithTargetScene(target, previousScene, background);
    router->setLevelPackID(static_cast<int>(m_levelsPackID));
    if (levelID) router->setLevelID(levelID);
    router->replaceRunningScene();
}

void LevelSelection::levelButtonClicked(int n)
{
    LogAPIHelper::logEvent(analytics::kLevelsClickLevel,
                           {{"levelpack_name", LocalizationHelper::localizeString(m_pack->title(), "en")},
                            {"levelpack_id", std::to_string(m_levelsPackID)},
                            {"level_id", std::to_string(n)}});
    goTo(m_playingCustomLevels ? TargetScene::kCustomLevelGame : TargetScene::kGame, m_backgroundFilename, n);
}

void LevelSelection::backButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kLevelsClickButton, {{"button", "Back button"}});
    goTo(TargetScene::kLevelPackSelection, m_backgroundFilename);
}

void LevelSelection::toggleGameMode()
{
    LogAPIHelper::logEvent(analytics::kLevelsClickButton, {{"button", "Mode button"}});
    // Names this screen as the previous scene, which the other calls leave at 0.
    goTo(TargetScene::kGameModeSelection, kModeBackground, 0, TargetScene::kLevelSelection);
}

// Steps each button on its own, with no shared record of the chosen statistic. They stay in step
// only because each is toggled on each click.
void LevelSelection::toggleStats()
{
    LogAPIHelper::logEvent(analytics::kLevelsClickButton, {{"button", "Stats button"}});
    if (auto grid = getChildByTag(kGridTag))
        for (const auto& child : grid->getChildren())
            if (auto button = std::dynamic_pointer_cast<LevelButton>(child)) button->toggleStats();
}

void LevelSelection::updateStatsOnSync()
{
    if (auto menu = getChildByTag(kButtonMenuTag)) {
        // The old switch goes before the new one comes, so the tag is held by one item at a time.
        menu->removeChildByTag(kModeSwitchTag, true);
        menu->addChild(makeModeSwitch(), 0, kModeSwitchTag);
    }
    // Marks from before the sync are cleared first, so a level whose saved
    // progress or result went away shows it no more.
    if (auto grid = getChildByTag(kGridTag))
        for (const auto& child : grid->getChildren())
            if (auto button = std::dynamic_pointer_cast<LevelButton>(child)) {
                button->clearMarks();
                // Turns the button's ID, counted from 1, back into the index applyState expects.
                applyState(*button, button->getLevelID() - 1);
            }
}

void LevelSelection::onEnter()
{
    LogAPIHelper::logEvent(analytics::kLevelsOpenScreen);
    PDScene::onEnter();
}

// The delegates are cleared while the grid can still be found by tag, so this has to come before
// the children are removed.
void LevelSelection::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this, kSyncFinished);
    if (auto grid = getChildByTag(kGridTag))
        for (const auto& child : grid->getChildren())
            if (auto button = std::dynamic_pointer_cast<LevelButton>(child)) button->setDelegate({});
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

// Reads only plain fields, so it also works after onExit has emptied the screen.
void LevelSelection::dumpState(nlohmann::json& state) const
{
    state["levelsPackID"] = m_levelsPackID;
    state["playingCustomLevels"] = m_playingCustomLevels;
    state["backgroundFilename"] = m_backgroundFilename;
}
