#include "play/Game.h"

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "frame/AnalyticsEvents.h"
#include "frame/AppDelegate.h"
#include "frame/AppDelegateHooks.h"
#include "frame/Background.h"
#include "frame/LoadingScene.h"
#include "frame/LocalizationHelper.h"
#include "frame/LogAPIHelper.h"
#include "frame/PDGameFontsManager.h"
#include "frame/PDHelper.h"
#include "frame/TargetScene.h"
#include "platform/AudioEngine.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "play/GameProgressBridge.h"
#include "play/GameRewards.h"
#include "play/SnowEffect.h"
#include "play/TutorialOverlay.h"
#include "progress/GameData.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace play {

namespace {

using progress::GameData;

constexpr unsigned kProTutorialStep = 5;
constexpr unsigned kStepFour = 4;
constexpr int kTutorialPackNumber = 1;
constexpr int kTutorialSteps = 4;
constexpr int kGameAlertID = 2;

const char* const kEffects[] = {"camera_shutter_click.mp3", "swoosh_short_high.mp3", "swoosh_short.mp3",
                                "swoosh_short5.mp3"};


std::string fmt(const char* f, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

std::string englishPackTitle(const progress::LevelPack& pack) { return LocalizationHelper::localizeString(pack.title(), "en"); }

std::string englishLevelName(const std::string& name)
{
    return LocalizationHelper::localizeString(name, "en", LocalizationHelper::kLevelNamesTable);
}

} // namespace

// ---------------------------------------------------------------- making

engine::SceneRef Game::gameWithLevelPack(int pack, int andLevel)
{
    auto scene = engine::Scene::create();
    scene->addChild(create(pack, andLevel));
    return scene;
}

GameRef Game::create(int pack, int andLevel)
{
    auto game = std::make_shared<Game>();
    game->initWithLevelPack(pack, andLevel);
    return game;
}

void Game::registerWithRouter()
{
    installPlayServices();
    LoadingScene::registerTargetScene(TargetScene::kGame, [](const LoadingScene::Parameters& p) {
        return gameWithLevelPack(p.levelPackID, p.levelID);
    });
    // Start-up opens what the stars already allow.
    AppDelegateHooks::shared().checkUnlocks = [] {
        checkAndUnlockLevelPacks();
        checkIfNewGameModesUnlocked();
    };
}

void Game::installPlayServices() { GameProgressBridge::install(); }

Game::~Game() { platform::NotificationCenter::shared().removeObserver(this); }

void Game::initWithLevelPack(int pack, int andLevel)
{
    m_menuIsVisible = false;
    auto& audio = platform::AudioEngine::shared();
    for (const char* e : kEffects) audio.preloadEffect(e);
    prepareTextureAtlases();

    m_currentLevelPackID = pack;
    m_levelsPack = GameData::getLevelsPacksByID(pack);
    auto state = GameData::getGameState();
    if (!m_levelsPack) PDLog("no level pack %d", pack);
    if (m_levelsPack && m_levelsPack->music() != "none" && state->currentMusic() != m_levelsPack->music())
        audio.preloadBackgroundMusic(m_levelsPack->music());

    auto holder = engine::Node::create();
    addChild(holder, 0, kBackgroundsHolderTag);
    if (m_levelsPack) holder->addChild(Background::backgroundWithImage(m_levelsPack->background()), 0, kCurrentBackgroundTag);

    m_currentLevelIndex = andLevel - 1;
    TutorialChoice tutorialChoice = tutorialStepForLevel(pack, m_currentLevelIndex);
    GameLevelRef level = makeLevel(m_currentLevelIndex, tutorialChoice);
    if (level) {
        markLevelAsFullyShown(*level);
        addChild(level, 0, kCurrentLevelTag);
        processBackground();
    } else {
        PDLog("pack %d has no level %d", pack, andLevel);
    }

    if (m_levelsPack && SnowEffect::fallsOnBackground(m_levelsPack->background()))
        if (auto snow = SnowEffect::make()) addChild(snow, kSnowZ);

    auto hud = HUDLayer::hudForLevelPack(pack);
    hud->setDelegate(std::static_pointer_cast<Game>(self()));
    if (m_levelsPack) hud->setBackgroundFile(m_levelsPack->cardBackground());
    hud->setCurrentLevelID(m_currentLevelIndex + 1, m_levelsPack ? m_levelsPack->count() : 0);
    addChild(hud, kHUDZ, kHUDTag);
    if (level) initalHUDSetup(*hud, *level, tutorialChoice.step);

    if (level && tutorialChoice.tutorialLevel) replaceTutorial(tutorialChoice);

    // After the HUD's: on "pauseGame" the menu is open before the level is saved.
    observe();
    setSessionTime();
    scheduleUpdate();
}

void Game::observe()
{
    auto& centre = platform::NotificationCenter::shared();
    const std::pair<const char*, void (Game::*)()> handlers[] = {
        {"nextLevelButtonClickedEvent", &Game::nextLevelButtonClicked},
        {"continueLevelButtonClickedEvent", &Game::continueButtonClicked},
        {"pauseGame", &Game::pauseGame},
        {"resumeGame", &Game::resumeGame},
        {"restartLevel", &Game::restartLevel},
        {"showMenu", &Game::showMenu},
        {"hideMenu", &Game::hideMenu},
        {"startTutorial", &Game::startTutorial},
        {"completeTutorial", &Game::completeTutorial},
        {"showLevelHint", &Game::showHint},
        {"updateHintsCount", &Game::updateHintsCount},
    };
    // Member pointers dispatch virtually, so the editor's game gets its own restart.
    for (const auto& [name, op] : handlers)
        centre.addObserver(this, name, [this, op = op](const platform::Notification&) { (this->*op)(); });
}

void Game::prepareTextureAtlases() { loadTextureAtlases({"hud_global", "hud_game", "ingame_menu"}); }

GameLevelRef Game::createLevelWithData(const std::string& levelName, int numberOfGroups, engine::Color3B color,
                                       bool useColor, engine::Color3B groupsColor, bool isTutorial,
                                       unsigned tutorialStep, const SavedLevelProgress* savedProgress)
{
    return GameLevel::levelWithData(levelName, numberOfGroups, color, useColor, groupsColor, isTutorial, tutorialStep,
                                    savedProgress);
}

void Game::markLevelAsFullyShown(GameLevel& level) { level.markAsFullyShown(); }

void Game::setSessionTime() { m_sessionTime = GameData::getGameState()->getSessionPlaytimeForLevelPackID(packIndex()); }

bool Game::validIndex(int index) const
{
    return m_levelsPack && m_levelsPack->levels() && index >= 0 && index < m_levelsPack->count();
}

GameLevelRef Game::makeLevel(int index, const TutorialChoice& tutorial)
{
    if (!validIndex(index)) return nullptr;
    const auto& pack = *m_levelsPack;
    const std::string& name = (*pack.levels())[static_cast<std::size_t>(index)];
    auto saved = GameProgressBridge::savedProgress(index, packIndex());
    auto level = createLevelWithData(name, getPlandrelGroupsSplitBasedOnLevelNumber(index, pack.count()),
                                     pack.plandrelColor(), pack.useColor(), pack.groupColor(), tutorial.tutorialLevel,
                                     tutorial.step, saved ? &*saved : nullptr);
    if (!level) return nullptr;
    level->setLevelPackID(static_cast<unsigned>(m_currentLevelPackID));
    level->setTag(kCurrentLevelTag);
    level->setDelegate(std::static_pointer_cast<Game>(self()));
    level->setLevelID(static_cast<unsigned>(index));
    return level;
}

void Game::initalHUDSetup(HUDLayer& hud, GameLevel& level, unsigned step)
{
    auto state = GameData::getGameState();
    if (progress::effectiveGameMode(state->gameMode()) == progress::kGameModePro) {
        auto saved = state->getSavedProgressForLevelWithID(m_currentLevelIndex, packIndex());
        hud.showPlandrelGroupSwitchWithGroups(static_cast<int>(level.plandrelGroups().size()),
                                              saved ? saved->selectedGroupID() : 0);
    }
    if (level.useHintButton()) hud.showHintButton();
    else hud.hideHintButton();
    if (state->isLevelWIthIDcompleted(m_currentLevelIndex, packIndex()) != 0 && step != kStepFour) hud.hideHintButton();
}

// ---------------------------------------------------------------- rules

int Game::getPlandrelGroupsSplitBasedOnLevelNumber(int index, int totalLevels) { return index > totalLevels / 2 ? 3 : 2; }

Game::TutorialChoice Game::tutorialStepForLevel(int packNumber, int levelIndex)
{
    if (packNumber == kTutorialPackNumber) {
        if (levelIndex >= 0 && levelIndex < kTutorialSteps) return {true, static_cast<unsigned>(levelIndex + 1)};
        return {true, 0};
    }
    auto state = GameData::getGameState();
    if (progress::effectiveGameMode(state->gameMode()) == progress::kGameModePro && !state->proModeTutorialCompleted())
        return {true, kProTutorialStep};
    return {};
}

int Game::getUnlockStarsForLevelPackWithID(int n) { return GameRewards::getUnlockStarsForLevelPackWithID(n); }
bool Game::checkAndUnlockLevelPacks() { return GameRewards::checkAndUnlockLevelPacks(*GameData::getGameState()); }
std::vector<int> Game::checkIfNewGameModesUnlocked()
{
    return GameRewards::checkIfNewGameModesUnlocked(*GameData::getGameState());
}
progress::LevelPackList Game::getLevelsPacks() { return GameData::getLevelPacks(); }
progress::LevelPackRef Game::getLevelsPacksByID(int n) { return GameData::getLevelsPacksByID(n); }

// ---------------------------------------------------------------- accessors

GameLevelRef Game::getCurrentLevel() const { return getChildByTag<GameLevel>(kCurrentLevelTag); }
HUDLayerRef Game::getHUD() const { return getChildByTag<HUDLayer>(kHUDTag); }
engine::NodeRef Game::getBackgroundsHolder() const { return getChildByTag(kBackgroundsHolderTag); }

engine::NodeRef Game::getCurrentBackground() const
{
    auto h = getBackgroundsHolder();
    return h ? h->getChildByTag(kCurrentBackgroundTag) : nullptr;
}

engine::NodeRef Game::getOldBackground() const
{
    auto h = getBackgroundsHolder();
    return h ? h->getChildByTag(kOldBackgroundTag) : nullptr;
}

void Game::markCurrentBackgroundAsOld()
{
    if (auto b = getCurrentBackground()) b->setTag(kOldBackgroundTag);
}

void Game::markBackgroundAsCurrent(const engine::NodeRef& background)
{
    if (background) background->setTag(kCurrentBackgroundTag);
}

void Game::removeOldBackground()
{
    auto h = getBackgroundsHolder();
    auto old = getOldBackground();
    if (!h || !old) return;
    if (auto b = std::dynamic_pointer_cast<Background>(old)) b->clearTexturesCache();
    h->removeChildByTag(kOldBackgroundTag, true);
}

std::shared_ptr<TutorialOverlay> Game::tutorial() const { return getChildByTag<TutorialOverlay>(kTutorialTag); }

// ---------------------------------------------------------------- level flow

void Game::replaceTutorial(const TutorialChoice& choice)
{
    if (getChildByTag(kTutorialTag)) removeChildByTag(kTutorialTag, true);
    if (!choice.tutorialLevel) return;
    if (auto t = TutorialOverlay::make()) {
        t->setCurrentStep(choice.step);
        addChild(t, kTutorialZ, kTutorialTag);
    }
}

void Game::nextLevelButtonClicked()
{
    auto level = getCurrentLevel();
    if (!level) return;
    if (auto hud = getHUD()) {
        hud->hideNextLevelButton();
        hud->hideLevelNamePopup();
    }
    level->setTag(kLevelSlidingOutTag);
    level->hide();
    auto state = GameData::getGameState();
    state->addSessionPlaytime(level->getPlayTime(), packIndex());
    m_sessionTime = state->getSessionPlaytimeForLevelPackID(packIndex());
    showNextLevel(false);
}

void Game::showNextLevel(bool restart)
{
    auto state = GameData::getGameState();
    if (!restart) {
        int i = m_currentLevelIndex + 1;
        int total = state->getTotalLevelsInLevelPackID(packIndex());
        if (state->getCompletedLevelsInLevelPackID(packIndex()) < total && i >= total)
            m_currentLevelIndex = state->getFirstUncompletedLevelInLevelPackID(packIndex());
        else
            m_currentLevelIndex = i;
    }
    if (!validIndex(m_currentLevelIndex)) return;
    TutorialChoice choice = tutorialStepForLevel(m_currentLevelPackID, m_currentLevelIndex);
    replaceTutorial(choice);
    auto level = makeLevel(m_currentLevelIndex, choice);
    if (!level) return;
    addChild(level, 1, kCurrentLevelTag);
    if (level->isUsingCustomBackground()) level->prepareForShowing();
    else level->show();
    processBackground();
    if (auto hud = getHUD()) {
        hud->setCurrentLevelID(m_currentLevelIndex + 1, m_levelsPack->count());
        initalHUDSetup(*hud, *level, choice.step);
    }
}

void Game::levelHidden()
{
    if (auto old = getChildByTag<GameLevel>(kLevelSlidingOutTag)) {
        old->setDelegate({});
        removeChild(old.get(), true);
    }
}

void Game::restartLevel()
{
    auto level = getCurrentLevel();
    if (!level || !level->isFullyShown() || level->isInHintMode() || level->isRulersAnimationActive()) return;
    GameData::getGameState()->resetCurrentGameModeProgressForLevelWithID(m_currentLevelIndex, packIndex());
    level->setTag(kLevelSlidingOutTag);
    level->cancelLevel();
    level->hide();
    if (auto hud = getHUD()) {
        hud->hideNextLevelButton();
        hud->hideLevelNamePopup();
        hud->hideLevelPackCompletePopup();
        hud->hideBackToMenuButton();
        hud->hidePlandrelGroupSwitch();
    }
    showNextLevel(true);
}

void Game::saveUnfinishedLevel()
{
    auto level = getCurrentLevel();
    if (!level || level->isCompleted() || level->isTutorial()) return;
    GameProgressBridge::saveProgress(*level, m_currentLevelIndex, packIndex());
}

void Game::pauseGame()
{
    saveUnfinishedLevel();
    if (auto level = getCurrentLevel()) level->pause();
}

void Game::resumeGame()
{
    if (m_menuIsVisible) return;
    if (auto level = getCurrentLevel()) level->resume();
}

void Game::showMenu()
{
    m_menuIsVisible = true;
    if (auto t = tutorial()) t->disableTappingForStepFour();
    if (auto hud = getHUD()) reorderChild(hud.get(), kHUDMenuZ);
    if (auto level = getCurrentLevel()) level->showMenu();
}

void Game::hideMenu()
{
    m_menuIsVisible = false;
    if (auto t = tutorial()) t->enableTappingForStepFour();
    if (auto hud = getHUD()) reorderChild(hud.get(), kHUDZ);
    if (auto level = getCurrentLevel()) {
        level->hideMenu();
        level->resume();
    }
}

void Game::startTutorial()
{
    if (auto t = tutorial()) {
        t->startTutorial();
        if (m_menuIsVisible) t->disableTappingForStepFour();
    }
}

void Game::completeTutorial()
{
    if (auto t = tutorial()) t->completeTutorial();
    if (auto level = getCurrentLevel()) level->beginCountingTime();
}

void Game::goBackToLevelSelectionScreen(int packID, const std::string& backgroundFile)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelSelection, backgroundFile);
    router->setLevelPackID(packID);
    router->replaceRunningScene();
}

void Game::toggleGroupWithID(unsigned groupIndex)
{
    if (auto level = getCurrentLevel()) level->toggleGroupWithID(static_cast<int>(groupIndex));
}

// ---------------------------------------------------------------- completion

void Game::levelCompleted()
{
    auto level = getCurrentLevel();
    auto hud = getHUD();
    if (!level || !hud || !m_levelsPack) return;
    auto state = GameData::getGameState();
    const int p = packIndex();
    const int index = m_currentLevelIndex;
    const progress::GameMode mode = progress::effectiveGameMode(state->gameMode());
    const auto score = static_cast<unsigned>(level->getScores());

    bool completedBefore = state->markAsCompletedLevelWithID(index, p, mode == progress::kGameModeAdvanced,
                                                             mode == progress::kGameModePro, level->cheatUsed());
    bool improved = state->setScore(score, level->getPlayTime(), index, p);
    state->unblockLevelWithID(index + 1, p);
    hud->hidePlandrelGroupSwitch();
    const int total = m_levelsPack->count();
    const int done = state->getCompletedLevelsInLevelPackID(p);
    if (improved) {
        hud->showResultImprovedPopup();
        state->unlockAchievementWithID("ResultImproved");
    }
    if (completedBefore) state->unlockAchievementWithID("PlayTwice");

    const std::string packName = englishPackTitle(*m_levelsPack);
    const std::string packID = std::to_string(m_currentLevelPackID);
    LogAPIHelper::logEvent(analytics::kGameCompleteLevel,
                           {{"levelpack_name", packName},
                            {"levelpack_id", packID},
                            {"level_name", englishLevelName(level->getLevelName())},
                            {"level_id", std::to_string(index)},
                            {"game_mode", GameData::getGameModeName(mode)},
                            {"improved", improved ? "yes" : "no"},
                            {"score", std::to_string(score)},
                            {"stars", std::to_string(level->getStarsCount())},
                            {"time", fmt("%.2f", level->getPlayTime())}});

    const auto stars = static_cast<unsigned>(level->getStarsCount());
    if (done == total && index + 1 == total) {
        int trophy = GameRewards::trophyForLevelPack(m_currentLevelPackID);
        if (state->isTrophyUnlocked(trophy)) {
            hud->showLevelCompletePopupWithTotalScore(score, static_cast<unsigned>(level->getTimeScores()),
                                                      static_cast<unsigned>(level->getStarsScores()), stars,
                                                      level->getPlayTime(), false);
            hud->showBackToMenuButtonWithDelay(kPopupButtonDelay);
        } else {
            state->unlockTrophy(trophy);
            hud->showTrophyAwardForAwardWithID(trophy, std::static_pointer_cast<Game>(self()));
        }
        LogAPIHelper::logEvent(analytics::kGameCompleteLevelPack,
                               {{"levelpack_name", packName},
                                {"levelpack_id", packID},
                                {"score", std::to_string(state->getTotalScoreInLevelPackID(p))},
                                {"time", fmt("%.2f", state->getTotalPlayTimeForLevelPackID(p))}});
    } else {
        hud->showLevelCompletePopupWithTotalScore(score, static_cast<unsigned>(level->getTimeScores()),
                                                  static_cast<unsigned>(level->getStarsScores()), stars,
                                                  level->getPlayTime(), true);
        hud->showNextLevelButtonWithDelay(kPopupButtonDelay);
    }
    if (!level->getLevelName().empty()) {
        std::string display = GameData::getLevelNameForLevel(level->getLevelName());
        if (!display.empty()) hud->showLevelNamePopupWithName(display, 0);
    }
    if (done == total) state->resetSessionPlaytimeForLevelPackID(p);
    checkForAchievements();
    checkAndUnlockLevelPacks();
    for (int m : checkIfNewGameModesUnlocked()) {
        if (m == progress::kGameModeAdvanced) hud->showAdvancedModeUnlockedPopup();
        if (m == progress::kGameModePro) hud->showProModeUnlockedPopup();
    }
    state->submitScores();
    state->submitScoresForLevelPackWithID(p);
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
}

void Game::checkForAchievements()
{
    auto level = getCurrentLevel();
    if (!level || !m_levelsPack) return;
    auto state = GameData::getGameState();
    GameRewards::CompletedLevel c;
    c.mode = progress::effectiveGameMode(state->gameMode());
    c.groups = static_cast<int>(level->plandrelGroups().size());
    c.tutorial = level->isTutorial();
    c.playTime = level->getPlayTime();
    c.done = state->getCompletedLevelsInLevelPackID(packIndex());
    c.total = m_levelsPack->count();
    c.packNumber = m_currentLevelPackID;
    GameRewards::checkForAchievements(*state, c);
}

void Game::trophyAwardClosed()
{
    auto hud = getHUD();
    if (!hud) return;
    auto state = GameData::getGameState();
    bool allDone = state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModeNormal)
                   || state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModeAdvanced)
                   || state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModePro);
    constexpr int kAllPacksTrophy = static_cast<int>(progress::TrophyID::AllPacks);
    if (allDone && !state->isTrophyUnlocked(kAllPacksTrophy)) {
        state->unlockTrophy(kAllPacksTrophy);
        hud->showTrophyAwardForAwardWithID(kAllPacksTrophy, std::static_pointer_cast<Game>(self()));
        return;
    }
    if (auto level = getCurrentLevel())
        hud->showLevelCompletePopupWithTotalScore(static_cast<unsigned>(level->getScores()),
                                                  static_cast<unsigned>(level->getTimeScores()),
                                                  static_cast<unsigned>(level->getStarsScores()),
                                                  static_cast<unsigned>(level->getStarsCount()), level->getPlayTime(),
                                                  false);
    hud->showBackToMenuButtonWithDelay(kPopupButtonDelay);
}

void Game::continueButtonClicked()
{
    auto hud = getHUD();
    if (!hud) return;
    if (hud->isLevelCompletePopupVisible()) {
        hud->hideLevelCompletePopup();
        hud->hideBackToMenuButton();
        hud->showBackToMenuButtonWithDelay(0);
        hud->showLevelPackCompletePopupWithScore(GameData::getGameState()->getTotalScoreInLevelPackID(packIndex()));
        return;
    }
    // The page of the next pack, but never past the last normal pack.
    int lastNormal = 0;
    for (const auto& pack : GameData::getLevelPacks())
        if (pack && !pack->isCustom()) ++lastNormal;
    int page = std::min(m_currentLevelPackID + 1, std::max(lastNormal, 1));
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelPackSelection, hud->backgroundFile());
    router->setLevelPackID(page);
    router->replaceRunningScene();
}

// ---------------------------------------------------------------- hints

std::string Game::hintAlertTitle() const { return LocalizationHelper::localizeString("iap_confirm_title"); }
std::string Game::buyAlertTitle() const { return LocalizationHelper::localizeString("iap_popup_title"); }

void Game::showHint()
{
    auto level = getCurrentLevel();
    if (!level || level->isInHintMode()) return;
    auto state = GameData::getGameState();
    std::weak_ptr<platform::AlertViewDelegate> me = std::static_pointer_cast<Game>(self());
    if (state->hintsLeft() > 0) {
        LogAPIHelper::logEvent(analytics::kIapClickSolutionsGameScreen);
        LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Open popup"}});
        platform::AlertView::create(hintAlertTitle(),
                                    LocalizationHelper::localizeFormat("iap_confirm_message",
                                                                       {(long long)state->hintsLeft()}),
                                    LocalizationHelper::localizeString("iap_confirm_yes"),
                                    {LocalizationHelper::localizeString("iap_confirm_no")}, me)
            ->show();
    } else {
        LogAPIHelper::logEvent(analytics::kIapClickBuySolutionsGameScreen);
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Open buy solutions popup (game screen)"}});
        platform::AlertView::create(buyAlertTitle(), "", LocalizationHelper::localizeString("iap_button_cancel"),
                                    {LocalizationHelper::localizeString("iap_button_buy_smallpack"),
                                     LocalizationHelper::localizeString("iap_button_buy_mediumpack")},
                                    me)
            ->show();
    }
    pauseGame();
}

void Game::updateHintsCount()
{
    if (auto hud = getHUD()) hud->updateHintsCount();
}

void Game::willPresentAlertView(platform::AlertView& alert, platform::AlertPresentation& presentation)
{
    platform::NotificationCenter::shared().postNotification("UIAlertViewShown");
    if (alert.title() == buyAlertTitle())
        presentation.fontScale = PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(kGameAlertID);
}

void Game::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    platform::NotificationCenter::shared().postNotification("UIAlertViewHidden");
    const bool tablet = PDHelper::currentDeviceIsiPad();
    if (alert.title() == buyAlertTitle()) {
        if (buttonIndex != alert.cancelButtonIndex()) {
            bool medium = buttonIndex == 2;
            LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour,
                                   {{"action", medium ? "Buy 15 solutions (game screen)" : "Buy 5 solutions (game screen)"}});
            std::string product = std::string(tablet ? "Plandrel3DHD" : "Plandrel3D")
                                  + (medium ? "_Hint_MediumPack" : "_Hint_SmallPack");
            buyHintsPack(product);
            return;  // the level stays paused while the store works
        }
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Cancel (game screen)"}});
    } else if (alert.title() == hintAlertTitle()) {
        if (buttonIndex == alert.cancelButtonIndex()) {
            LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Click yes button"}});
            auto state = GameData::getGameState();
            state->useHint();
            if (auto hud = getHUD()) hud->updateHintsCount();
            if (auto level = getCurrentLevel()) level->showHint();
        } else {
            LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Click no button"}});
        }
    } else {
        return;
    }
    if (!m_menuIsVisible) resumeGame();
}

void Game::buyHintsPack(const std::string& productID)
{
    if (auto* app = AppDelegate::shared()) {
        app->buyHintsPack(productID);
        return;
    }
    if (auto& buy = AppDelegateHooks::shared().buyHintsPack) buy(productID);
}

// ---------------------------------------------------------------- engine

void Game::onEnter()
{
    PDScene::onEnter();
    LogAPIHelper::logEvent(analytics::kGameOpenScreen);
    auto state = GameData::getGameState();
    if (m_levelsPack && m_levelsPack->music() != "none" && state->currentMusic() != m_levelsPack->music()) {
        state->setCurrentMusic(m_levelsPack->music());
        platform::AudioEngine::shared().playBackgroundMusic(m_levelsPack->music(), true);
    }
}

void Game::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void Game::update(float dt)
{
    auto level = getCurrentLevel();
    auto hud = getHUD();
    if (!level || !hud) return;
    hud->setCurrentTime(m_sessionTime + level->getPlayTime());
    hud->setCurrentLevelStarsStatus(level->getStarsStatus());
}

void Game::onExit()
{
    saveUnfinishedLevel();
    PDScene::onExit();
    if (auto hud = getHUD()) hud->setDelegate({});
    if (auto old = getChildByTag<GameLevel>(kLevelSlidingOutTag)) {
        old->setDelegate({});
        removeChild(old.get(), true);
    }
    if (auto level = getCurrentLevel()) {
        level->setDelegate({});
        removeChild(level.get(), true);
    }
    engine::TextureCache::shared().removeUnusedTextures();
    removeAllChildrenWithCleanup(true);
    for (const char* e : kEffects) platform::AudioEngine::shared().unloadEffect(e);
    platform::NotificationCenter::shared().removeObserver(this);
}

void Game::dumpState(nlohmann::json& state) const
{
    state["currentLevelIndex"] = m_currentLevelIndex;
    state["currentLevelPackID"] = m_currentLevelPackID;
    state["sessionTime"] = m_sessionTime;
    state["menuIsVisible"] = m_menuIsVisible;
}

} // namespace play
