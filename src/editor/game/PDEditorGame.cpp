/*
 * Plays levels from custom level files inside the ordinary game. gameWithLevelPack relists the
 * folders, builds the game and turns back with an alert if no level came of it.
 * createLevelWithData reads the file and prepares a background; processBackground starts loading
 * it under a popup, and backgroundFinishedAsyncLoading hides the popup, swaps the background and
 * brings the level on. m_loadingBackground ties these steps together, being set from the level's
 * creation until its load ends. Results are stored under the file's path, not its place in the
 * list.
 */
#include "editor/game/PDEditorGame.h"

#include "editor/level/PDEditorLevel.h"
#include "editor/level/PDEditorLevelData.h"
#include "editor/level/PDEditorLevelPreview.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace {

using progress::GameData;

constexpr const char* kUnreadableFileTextKey = "custom_level_unreadable_text";

bool isLevelFile(const std::string& entry)
{
    // extension() includes the leading dot, so the constant must have it too. The comparison is
    // exact, upper and lower case included.
    return std::filesystem::path(entry).extension().string() == PDEditorGame::kLevelFileExtension;
}

// The catalogue pack a level file's theme names (the reader keeps themes
// inside the catalogue; anything else plays in the fallback theme).
progress::LevelPackRef themePack(std::int64_t theme)
{
    const auto& packs = GameData::getLevelPacks();
    // With 10 packs, theme 9 gives packs[9], while 10, -1 or an empty entry goes to the fallback.
    // The sign is tested before the cast, which would turn -1 into a huge index. The result can
    // still be null, so the caller checks it.
    if (theme >= 0 && theme < static_cast<std::int64_t>(packs.size()) && packs[static_cast<std::size_t>(theme)])
        return packs[static_cast<std::size_t>(theme)];
    return packs.size() > PDEditorGame::kFallbackThemeIndex ? packs[PDEditorGame::kFallbackThemeIndex] : nullptr;
}

std::string fullLevelName(const PDEditorLevelData& record)
{
    // Level "Cave" by author "Sol" gives "Cave (Author: Sol)" if the label reads "Author". The
    // caller skips records without a level name, which would otherwise begin with the bracket.
    if (record.authorName.empty()) return record.levelName;
    return record.levelName + " (" + LocalizationHelper::localizeString("editor_author_label") + ": " +
           record.authorName + ")";
}

std::string playTime(float seconds)
{
    char b[32];
    // 7.5 becomes "7.50". A number too long for the buffer is cut off, not written past its end.
    std::snprintf(b, sizeof b, "%.2f", seconds);
    return b;
}

} // namespace

// ---------------------------------------------------------------- making

engine::SceneRef PDEditorGame::gameWithLevelPack(int pack, int andLevel)
{
    // The folders as they are now: a level saved or downloaded since the
    // packs were last listed is there, in the browsers' order.
    GameData::updateSpecialLevelPacksState();
    // Must follow the relisting, since andLevel is a place in the list as it now stands.
    auto game = create(pack, andLevel);
    const LoadingScene::Parameters back = wayBackFromUnreadableFile(pack);
    if (!game->getCurrentLevel()) {
        // Gone from the folder (the list no longer reaches it) or unreadable.
        alertLevelUnavailable(kUnreadableFileTextKey);
        // If no scene can be built for the way back, the game goes on to sceneWithGame, which gets
        // the same way back and text.
        if (auto scene = LoadingScene::buildTargetScene(back)) return scene;
    }
    return sceneWithGame(game, back, kUnreadableFileTextKey);
}

PDEditorGameRef PDEditorGame::create(int pack, int andLevel)
{
    // Owned by a shared pointer before init runs, because making the first level already calls
    // self() to set the background's delegate.
    auto game = std::make_shared<PDEditorGame>();
    game->initWithLevelPack(pack, andLevel);
    return game;
}

LoadingScene::Parameters PDEditorGame::wayBackFromUnreadableFile(int pack)
{
    LoadingScene::Parameters back;
    back.previousScene = TargetScene::kCustomLevelGame;
    // The browser lists the folder anew, without the file that went.
    if (LoadingScene::hasTargetScene(TargetScene::kCustomLevelBrowser)) {
        back.targetScene = TargetScene::kCustomLevelBrowser;
        back.levelPackID = pack;
    } else {
        back.targetScene = TargetScene::kLevelPackSelection;
        back.levelPackID = kCustomLevelsPageID;
    }
    return back;
}

void PDEditorGame::initWithLevelPack(int pack, int andLevel)
{
    Game::initWithLevelPack(pack, andLevel);
    auto popup = PDEditorProcessingPopup::processingPopup();
    popup->placeInWindowCentre();
    popup->hideInstantly();
    addChild(popup, kProcessingPopupZ, kProcessingPopupTag);
    if (auto hud = getHUD()) hud->disableCompletionAnimation();
    // The first level's background began loading before the popup was here.
    if (m_loadingBackground) showProcessingPopup();
}

void PDEditorGame::showProcessingPopup()
{
    // Does nothing before initWithLevelPack has added the popup, which happens while the first
    // level is being made.
    if (auto popup = processingPopup()) {
        popup->setLabelTextTo(LocalizationHelper::localizeString(PDEditorProcessingPopup::kDefaultTextKey));
        popup->show();
    }
}

void PDEditorGame::prepareTextureAtlases()
{
    loadTextureAtlases({"hud_global", "hud_game", "ingame_menu", "hud_editor"});
}

// Custom levels count no session: the clock shows the level's own time.
void PDEditorGame::setSessionTime() {}

play::GameLevelRef PDEditorGame::createLevelWithData(const std::string& levelName, int numberOfGroups,
                                                     engine::Color3B color, bool useColor, engine::Color3B groupsColor,
                                                     bool isTutorial, unsigned tutorialStep,
                                                     const play::SavedLevelProgress* savedProgress)
{
    // Entries that are not level files take the ordinary path. For a file, the colours, groups,
    // tutorial step and saved progress passed in are not used: the picture comes from the record
    // and the colour from its theme.
    if (!isLevelFile(levelName))
        return Game::createLevelWithData(levelName, numberOfGroups, color, useColor, groupsColor, isTutorial,
                                         tutorialStep, savedProgress);
    auto record = PDEditorLevelData::getSavelLevelData(levelName);
    // A null level is how failure is reported: gameWithLevelPack tests for it and turns back. A
    // theme without any usable pack ends the same way.
    if (!record || !record->filteredImage) {
        // Deleted or damaged since the list was made.
        PDLog("custom level %s cannot be read", levelName.c_str());
        return nullptr;
    }
    auto pack = themePack(record->theme);
    if (!pack) return nullptr;
    auto level = PDEditorLevelPreview::levelWithImage(*record->filteredImage, pack->plandrelColor(), true);
    // levelCompleted later uses this path as the key for statistics and score.
    level->setLevelFilename(levelName);
    if (!record->levelName.empty()) level->setFullLevelName(fullLevelName(*record));
    level->markAsUsingCustomBackground();
    // Off screen until its background is in.
    level->prepareForShowing();

    // Made hidden and not yet loading; processBackground starts it. The delegate is set here,
    // ahead of the start, so the end of the load cannot be missed.
    m_loadingBackground = Background::asyncLoadingBackgroundWithImage(pack->background());
    m_loadingBackground->hideInstantly();
    m_loadingBackground->setDelegate(std::static_pointer_cast<PDEditorGame>(self()));
    return level;
}

void PDEditorGame::processBackground()
{
    if (!m_loadingBackground) return;
    // Shown before the load starts, so that a load ending at once still finds the popup up and
    // hides it.
    showProcessingPopup();
    m_loadingBackground->startAsyncLoading();
}

void PDEditorGame::backgroundFinishedAsyncLoading(Background* loaded)
{
    if (!loaded) return;
    // Detached first, so this background reports no more to the game.
    loaded->setDelegate({});
    // Takes a shared hold before the reset below, which may drop the last other owner while the
    // background is still needed.
    auto background = std::static_pointer_cast<Background>(loaded->self());
    // Cleared only if it is the one awaited; a newer background set by a later level stays.
    if (background == m_loadingBackground) m_loadingBackground.reset();
    if (auto popup = processingPopup()) popup->hide();
    changeBackgroundTo(background);
}

void PDEditorGame::changeBackgroundTo(const BackgroundRef& background)
{
    auto holder = getBackgroundsHolder();
    if (!background || !holder) return;
    // The old background gives up its mark before the new one takes it, and is removed only after
    // the new one shows, so the screen is not left bare in between.
    markCurrentBackgroundAsOld();
    holder->addChild(background);
    markBackgroundAsCurrent(background);
    background->showInstantly();
    removeOldBackground();
    // Ends the wait begun by prepareForShowing in createLevelWithData.
    if (auto level = getCurrentLevel()) level->show();
}

void PDEditorGame::initalHUDSetup(play::HUDLayer& hud, play::GameLevel& level, unsigned)
{
    // The group switch appears in pro mode alone. The mode goes through effectiveGameMode as it
    // does in levelCompleted, so the HUD and the stored result go by the same mode.
    if (progress::effectiveGameMode(GameData::getGameState()->gameMode()) == progress::kGameModePro)
        hud.showPlandrelGroupSwitchWithGroups(static_cast<int>(level.plandrelGroups().size()), 0);
    if (level.useHintButton()) hud.showHintButton();
    else hud.hideHintButton();
}

// Gives the same alert and way back as gameWithLevelPack, but for a game already on screen: a
// router scene replaces the running one. Without a HUD the default background is used.
void PDEditorGame::levelUnavailable()
{
    alertLevelUnavailable(kUnreadableFileTextKey);
    const LoadingScene::Parameters back = wayBackFromUnreadableFile(currentLevelPackID());
    auto hud = getHUD();
    auto router = LoadingScene::sceneWithTargetScene(back.targetScene, TargetScene::kCustomLevelGame,
                                                     hud ? hud->backgroundFile() : LoadingScene::kDefaultBackground);
    router->setLevelPackID(back.levelPackID);
    router->replaceRunningScene();
}

// ---------------------------------------------------------------- completion

void PDEditorGame::levelCompleted()
{
    auto level = std::dynamic_pointer_cast<PDEditorLevel>(getCurrentLevel());
    auto hud = getHUD();
    // Without a custom level, HUD or pack nothing is stored, shown or logged.
    if (!level || !hud || !levelsPack()) return;
    auto state = GameData::getGameState();
    // The path stays the same when files come or go, whereas the level's index shifts with each
    // relisting.
    const std::string& path = level->levelFilename();
    const progress::GameMode mode = progress::effectiveGameMode(state->gameMode());
    const auto score = static_cast<unsigned>(level->getScores());
    const float time = level->getPlayTime();

    state->addLevelToCustomStatsWithFilename(path);
    const bool before = state->markAsCompletedLevelWithFilename(path, mode == progress::kGameModeAdvanced,
                                                                mode == progress::kGameModePro, level->cheatUsed());
    const bool improved = state->setScore(score, time, path);

    showResult(*hud, improved, before);

    platform::AnalyticsParameters details{
        {"levelpack_name", LocalizationHelper::localizeString(levelsPack()->title(), "en")},
        {"levelpack_id", std::to_string(currentLevelPackID())},
        {"level_id", std::to_string(currentLevelIndex())},
        {"game_mode", GameData::getGameModeName(mode)},
        {"improved", improved ? "yes" : "no"},
        {"score", std::to_string(score)},
        {"stars", std::to_string(level->getStarsCount())},
        {"time", playTime(time)}};
    // A level without a name sends no name rather than an empty one.
    if (!level->fullLevelName().empty()) details.insert(details.begin() + 2, {"level_name", level->fullLevelName()});
    LogAPIHelper::logEvent(analytics::kGameCompleteLevel, details);

    // Indexes start at 0: in a pack of 5, index 4 gives 5 >= 5 and is the last, so the player is
    // offered the menu instead of a next level.
    const bool last = currentLevelIndex() + 1 >= levelsPack()->count();
    hud->showLevelCompletePopupWithTotalScore(score, static_cast<unsigned>(level->getTimeScores()),
                                              static_cast<unsigned>(level->getStarsScores()),
                                              static_cast<unsigned>(level->getStarsCount()), time, !last);
    if (last) hud->showBackToMenuButtonWithDelay(kPopupButtonDelay);
    else hud->showNextLevelButtonWithDelay(kPopupButtonDelay);
    if (!level->fullLevelName().empty()) hud->showLevelNamePopupWithName(level->fullLevelName(), 0);
    // Posted after completion and score are in the game state, so a save made in answer includes
    // them.
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
}

void PDEditorGame::continueButtonClicked()
{
    auto hud = getHUD();
    if (!hud) return;
    // Custom levels add up to no pack score: the popup shows none.
    if (showPackPopupInsteadOfLevels(*hud, 0)) return;
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelPackSelection, hud->backgroundFile());
    router->setLevelPackID(kCustomLevelsPageID);
    router->replaceRunningScene();
}

void PDEditorGame::goBackToLevelSelectionScreen(int packID, const std::string& backgroundFile)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kCustomLevelBrowser, backgroundFile);
    router->setLevelPackID(packID);
    router->replaceRunningScene();
}

// ---------------------------------------------------------------- engine

std::shared_ptr<PDEditorProcessingPopup> PDEditorGame::processingPopup() const
{
    // Looked up by tag on each call and null until the popup is added, so callers test the result.
    return getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag);
}

void PDEditorGame::dumpState(nlohmann::json& state) const
{
    Game::dumpState(state);
    // True from the level's creation until its background has arrived, including the time before
    // loading starts.
    state["loadingBackground"] = m_loadingBackground != nullptr;
}
