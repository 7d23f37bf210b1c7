/*
 * Builds the game scene and drives its levels from the first one to teardown. Levels, HUD,
 * tutorial and backgrounds are found by child tag instead of being held in members, so a tag
 * decides which level counts as current. On a change, the outgoing level is retagged and told to
 * hide, showNextLevel adds its successor under the current tag, and levelHidden later drops the
 * old one. Buttons and the menu reach the scene as notifications, registered in observe and
 * removed on exit. Time played in finished levels is kept in m_sessionTime, to which update adds
 * the running level's own time.
 */
#include "play/game/Game.h"

#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/startup/AppDelegate.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/ui/Background.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "frame/router/TargetScene.h"
#include "platform/media/AudioEngine.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "play/game/GameProgressBridge.h"
#include "play/game/GameRewards.h"
#include "play/hud/HUDHintTop.h"
#include "play/snow/SnowEffect.h"
#include "play/tutorial/TutorialOverlay.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace play {

namespace {

using progress::GameData;

// Follows the steps 1 to 4 that the first pack's opening levels use, so the overlay can tell the
// pro tutorial from them.
constexpr unsigned kProTutorialStep = 5;
constexpr unsigned kStepFour = 4;
constexpr int kTutorialPackNumber = 1;
constexpr int kTutorialSteps = 4;

// Preloaded in initWithLevelPack and unloaded in onExit from this one list, so an effect added
// here gets both.
const char* const kEffects[] = {"camera_shutter_click.mp3", "swoosh_short_high.mp3", "swoosh_short.mp3",
                                "swoosh_short5.mp3"};

} // namespace

// ---------------------------------------------------------------- making

engine::SceneRef Game::gameWithLevelPack(int pack, int andLevel)
{
    LoadingScene::Parameters menu;
    menu.targetScene = TargetScene::kMainMenu;
    menu.previousScene = TargetScene::kGame;
    // No plane layout reads: a level without pieces cannot be played.
    return sceneWithGame(create(pack, andLevel), menu, "level_unreadable_text");
}

// Only an unreadable level leads to the fallback. An unknown pack or a level number out of range
// leaves the flag unset, and the game scene comes up without a level.
engine::SceneRef Game::sceneWithGame(const GameRef& game, const LoadingScene::Parameters& fallback, const char* textKey)
{
    if (game->m_levelUnreadable) {
        alertLevelUnavailable(textKey);
        // If the router cannot build the fallback either, control falls through and the game scene
        // without a level is returned.
        if (auto scene = LoadingScene::buildTargetScene(fallback)) return scene;
    }
    auto scene = engine::Scene::create();
    scene->addChild(game);
    return scene;
}

void Game::alertLevelUnavailable(const char* textKey)
{
    using L = LocalizationHelper;
    platform::AlertView::create(L::localizeString("level_unreadable_title"), L::localizeString(textKey),
                                L::localizeString("level_unreadable_button_ok"))
        ->show();
}

// Set-up is kept out of the constructor because it calls virtual hooks that a derived game
// replaces, and because self() needs an owning shared pointer to exist already.
GameRef Game::create(int pack, int andLevel)
{
    auto game = std::make_shared<Game>();
    game->initWithLevelPack(pack, andLevel);
    return game;
}

void Game::registerWithRouter()
{
    installPlayServices();
    // The router's parameters carry a pack number and a level number that both count from 1.
    LoadingScene::registerTargetScene(TargetScene::kGame, [](const LoadingScene::Parameters& p) {
        return gameWithLevelPack(p.levelPackID, p.levelID);
    });
    // Start-up opens what the stars already allow.
    AppDelegateHooks::shared().checkUnlocks = [] {
        checkAndUnlockLevelPacks();
        checkIfNewGameModesUnlocked();
    };
}

void Game::installPlayServices()
{
    GameProgressBridge::install();
    // Normal levels show the turn marker with its pictures.
    GameLevel::setTurnMarkerFactory([] { return HUDHintTop::hint(); });
}

// The observers capture a raw this, so none may outlive the game. onExit removes them too; this
// covers a game destroyed without ever having been shown.
Game::~Game() { platform::NotificationCenter::shared().removeObserver(this); }

void Game::initWithLevelPack(int pack, int andLevel)
{
    m_menuIsVisible = false;
    auto& audio = platform::AudioEngine::shared();
    for (const char* e : kEffects) audio.preloadEffect(e);
    prepareTextureAtlases();

    // Set before anything else that concerns the pack, since packIndex() derives the zero-based
    // index from it and makeLevel and setSessionTime rely on that.
    m_currentLevelPackID = pack;
    m_levelsPack = GameData::getLevelsPacksByID(pack);
    auto state = GameData::getGameState();
    // A missing pack is only logged. The steps below test m_levelsPack themselves, so the scene
    // still gets a HUD but no background or level.
    if (!m_levelsPack) PDLog("no level pack %d", pack);
    // Loads the track ahead when it differs from the one playing; onEnter makes the actual switch.
    // A pack whose music is "none" leaves the current track alone.
    if (m_levelsPack && m_levelsPack->music() != "none" && state->currentMusic() != m_levelsPack->music())
        audio.preloadBackgroundMusic(m_levelsPack->music());

    // Backgrounds live under their own holder at the bottom, so the current and the old one can be
    // swapped by tag without touching the scene's other children.
    auto holder = engine::Node::create();
    addChild(holder, 0, kBackgroundsHolderTag);
    if (m_levelsPack) holder->addChild(Background::backgroundWithImage(m_levelsPack->background()), 0, kCurrentBackgroundTag);

    // Level numbers start at 1 and indexes at 0: level 1 becomes index 0. A level number of 0
    // becomes -1, which validIndex rejects.
    m_currentLevelIndex = andLevel - 1;
    TutorialChoice tutorialChoice = tutorialStepForLevel(pack, m_currentLevelIndex);
    GameLevelRef level = makeLevel(m_currentLevelIndex, tutorialChoice);
    if (level) {
        // The first level appears with the scene and does not go through show() as later ones do.
        // It is marked as shown here because restartLevel refuses a level that is not fully shown.
        markLevelAsFullyShown(*level);
        addChild(level, 0, kCurrentLevelTag);
        processBackground();
    } else {
        PDLog("pack %d has no level %d", pack, andLevel);
    }

    // At z 19 the snow falls in front of the level but just behind the HUD at 20.
    if (m_levelsPack && SnowEffect::fallsOnBackground(m_levelsPack->background()))
        if (auto snow = SnowEffect::make()) addChild(snow, kSnowZ);

    auto hud = HUDLayer::hudForLevelPack(pack);
    hud->setDelegate(std::static_pointer_cast<Game>(self()));
    if (m_levelsPack) hud->setBackgroundFile(m_levelsPack->cardBackground());
    hud->setCurrentLevelID(m_currentLevelIndex + 1, m_levelsPack ? m_levelsPack->count() : 0);
    addChild(hud, kHUDZ, kHUDTag);
    if (level) initalHUDSetup(*hud, *level, tutorialChoice.step);

    // Added after the HUD and at z 100, so the overlay lies above the HUD's normal 20.
    if (level && tutorialChoice.tutorialLevel) replaceTutorial(tutorialChoice);

    // After the HUD's: on "pauseGame" the menu is open before the level is saved.
    observe();
    setSessionTime();
    scheduleUpdate();
}

// Ties notification names to the methods that handle them. The lambdas keep a raw this, which is
// why both onExit and the destructor unregister.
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

// Guards the element access in makeLevel: the pack and its list must exist and the index must lie
// from 0 to count - 1.
bool Game::validIndex(int index) const
{
    return m_levelsPack && m_levelsPack->levels() && index >= 0 && index < m_levelsPack->count();
}

// Returns null in two cases that callers can tell apart: an index out of range leaves
// m_levelUnreadable alone, while a level that will not open sets it, and sceneWithGame then shows
// the alert.
GameLevelRef Game::makeLevel(int index, const TutorialChoice& tutorial)
{
    if (!validIndex(index)) return nullptr;
    const auto& pack = *m_levelsPack;
    const std::string& name = (*pack.levels())[static_cast<std::size_t>(index)];
    auto saved = GameProgressBridge::savedProgress(index, packIndex());
    // The group count depends on the place in the pack: with 20 levels, indexes 0 to 10 get two
    // groups and 11 to 19 get three. The progress pointer refers to the local above, so it is
    // valid only during this call and an override must not keep it.
    auto level = createLevelWithData(name, getPlandrelGroupsSplitBasedOnLevelNumber(index, pack.count()),
                                     pack.plandrelColor(), pack.useColor(), pack.groupColor(), tutorial.tutorialLevel,
                                     tutorial.step, saved ? &*saved : nullptr);
    if (!level) {
        PDLog("level %s of pack %d cannot be opened", name.c_str(), m_currentLevelPackID);
        m_levelUnreadable = true;
        return nullptr;
    }
    level->setLevelPackID(static_cast<unsigned>(m_currentLevelPackID));
    level->setTag(kCurrentLevelTag);
    // From here on the level reports to this scene, so the delegate has to be cleared before the
    // level is dropped; levelHidden and onExit do that.
    level->setDelegate(std::static_pointer_cast<Game>(self()));
    level->setLevelID(static_cast<unsigned>(index));
    return level;
}

void Game::initalHUDSetup(HUDLayer& hud, GameLevel& level, unsigned step)
{
    auto state = GameData::getGameState();
    // Pro mode adds the group switch, set to the group chosen when the level was saved, or to
    // group 0 without saved progress.
    if (progress::effectiveGameMode(state->gameMode()) == progress::kGameModePro) {
        auto saved = state->getSavedProgressForLevelWithID(m_currentLevelIndex, packIndex());
        hud.showPlandrelGroupSwitchWithGroups(static_cast<int>(level.plandrelGroups().size()),
                                              saved ? saved->selectedGroupID() : 0);
    }
    if (level.useHintButton()) hud.showHintButton();
    else hud.hideHintButton();
    // Must follow the choice above, which it overrides: a level already completed loses its hint
    // button, except in tutorial step 4.
    if (state->isLevelWIthIDcompleted(m_currentLevelIndex, packIndex()) != 0 && step != kStepFour) hud.hideHintButton();
}

// ---------------------------------------------------------------- rules

int Game::getPlandrelGroupsSplitBasedOnLevelNumber(int index, int totalLevels) { return index > totalLevels / 2 ? 3 : 2; }

// In pack 1, indexes 0 to 3 give steps 1 to 4 and later ones give step 0, still flagged as
// tutorial. That pack is tested first, so pro mode's step 5 appears only in other packs, and only
// until the pro tutorial is completed.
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

// Call this before markBackgroundAsCurrent. Otherwise two children share the current tag and a
// lookup by tag cannot tell them apart.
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
    // The cast lets another kind of node serve as background; such a node is simply removed. The
    // cache is cleared while the background is still attached.
    if (auto b = std::dynamic_pointer_cast<Background>(old)) b->clearTexturesCache();
    h->removeChildByTag(kOldBackgroundTag, true);
}

std::shared_ptr<TutorialOverlay> Game::tutorial() const { return getChildByTag<TutorialOverlay>(kTutorialTag); }

// ---------------------------------------------------------------- level flow

void Game::replaceTutorial(const TutorialChoice& choice)
{
    // The old overlay goes first, so a level without a tutorial ends up with none and the tag is
    // not shared by two overlays.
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
    // Retagged before showNextLevel adds the new level, so getCurrentLevel finds the new one while
    // this one is still sliding out. levelHidden looks for this tag to remove it.
    level->setTag(kLevelSlidingOutTag);
    level->hide();
    auto state = GameData::getGameState();
    // The finished level's time moves into the session before its successor starts from its own
    // time, so the HUD clock does not drop back. With 100 s in the session and 25 s in the level,
    // the new base is 125 s.
    state->addSessionPlaytime(level->getPlayTime(), packIndex());
    m_sessionTime = state->getSessionPlaytimeForLevelPackID(packIndex());
    showNextLevel(false);
}

// With restart the index stays as it is and the same level is built again; otherwise the next
// index is chosen first.
void Game::showNextLevel(bool restart)
{
    auto state = GameData::getGameState();
    if (!restart) {
        int i = m_currentLevelIndex + 1;
        int total = state->getTotalLevelsInLevelPackID(packIndex());
        // Past the end of an unfinished pack, play returns to the first gap: in a pack of 20 with
        // 18 completed, index 19 leads to the first uncompleted level instead of 20. Before the
        // end the next level is taken even if it was completed earlier.
        if (state->getCompletedLevelsInLevelPackID(packIndex()) < total && i >= total)
            m_currentLevelIndex = state->getFirstUncompletedLevelInLevelPackID(packIndex());
        else
            m_currentLevelIndex = i;
    }
    // When the whole pack is complete, the index after the last level ends here and nothing is
    // added.
    if (!validIndex(m_currentLevelIndex)) return;
    TutorialChoice choice = tutorialStepForLevel(m_currentLevelPackID, m_currentLevelIndex);
    replaceTutorial(choice);
    auto level = makeLevel(m_currentLevelIndex, choice);
    if (!level) {
        levelUnavailable();
        return;
    }
    addChild(level, 1, kCurrentLevelTag);
    if (level->isUsingCustomBackground()) level->prepareForShowing();
    else level->show();
    // The new level already carries the current tag, so an override can reach it through
    // getCurrentLevel.
    processBackground();
    if (auto hud = getHUD()) {
        hud->setCurrentLevelID(m_currentLevelIndex + 1, m_levelsPack->count());
        initalHUDSetup(*hud, *level, choice.step);
    }
}

void Game::levelHidden()
{
    if (auto old = getChildByTag<GameLevel>(kLevelSlidingOutTag)) {
        // Cleared first, so the level cannot call back into the scene while it is being removed.
        old->setDelegate({});
        removeChild(old.get(), true);
    }
}

void Game::restartLevel()
{
    auto level = getCurrentLevel();
    // A restart is ignored while the level is still appearing, during a hint or while the rulers
    // are animating.
    if (!level || !level->isFullyShown() || level->isInHintMode() || level->isRulersAnimationActive()) return;
    // Must precede showNextLevel, because makeLevel reads the saved progress again and would
    // restore the attempt being thrown away.
    GameData::getGameState()->resetCurrentGameModeProgressForLevelWithID(m_currentLevelIndex, packIndex());
    level->setTag(kLevelSlidingOutTag);
    level->cancelLevel();
    level->hide();
    if (auto hud = getHUD()) {
        hud->hideNextLevelButton();
        hud->hideLevelNamePopup();
        hud->hideLevelPackCompletePopup();
        hud->hideBackToMenuButton();
        // initalHUDSetup brings the switch back for the rebuilt level in pro mode.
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
    // Saving at every pause keeps the progress even if the app does not come back from it.
    saveUnfinishedLevel();
    if (auto level = getCurrentLevel()) level->pause();
}

void Game::resumeGame()
{
    // With the menu open the level stays paused, for instance when the app returns to the
    // foreground. hideMenu resumes it instead.
    if (m_menuIsVisible) return;
    if (auto level = getCurrentLevel()) level->resume();
}

void Game::showMenu()
{
    m_menuIsVisible = true;
    if (auto t = tutorial()) t->disableTappingForStepFour();
    // The menu belongs to the HUD, so the HUD rises from 20 to 120 to cover the tutorial overlay
    // at 100.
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
        // The tutorial can start while the menu is already open, after showMenu made its own call,
        // so tapping is disabled again here.
        if (m_menuIsVisible) t->disableTappingForStepFour();
    }
}

void Game::completeTutorial()
{
    if (auto t = tutorial()) t->completeTutorial();
    // The clock starts on this notification even when no overlay is present.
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

// ---------------------------------------------------------------- engine

void Game::onEnter()
{
    PDScene::onEnter();
    LogAPIHelper::logEvent(analytics::kGameOpenScreen);
    auto state = GameData::getGameState();
    // Music already playing carries on without a restart when the pack uses the same track.
    if (m_levelsPack && m_levelsPack->music() != "none" && state->currentMusic() != m_levelsPack->music()) {
        state->setCurrentMusic(m_levelsPack->music());
        platform::AudioEngine::shared().playBackgroundMusic(m_levelsPack->music(), true);
    }
}

void Game::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Done once the transition is over, when the previous scene no longer needs its images. Frames
    // go first, so a texture held by nothing but an unused frame can go in the same pass.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void Game::update(float dt)
{
    auto level = getCurrentLevel();
    auto hud = getHUD();
    // During set-up failures or teardown there may be no level or HUD, and the frame is skipped.
    if (!level || !hud) return;
    hud->setCurrentTime(m_sessionTime + level->getPlayTime());
    hud->setCurrentLevelStarsStatus(level->getStarsStatus());
}

void Game::onExit()
{
    // Saving needs the current level, so it comes before the removals below. Afterwards the
    // children and observers are gone, so the scene cannot be entered again in a usable state.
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
    // Runs after the levels are removed, so textures that only they used can be released.
    engine::TextureCache::shared().removeUnusedTextures();
    removeAllChildrenWithCleanup(true);
    for (const char* e : kEffects) platform::AudioEngine::shared().unloadEffect(e);
    platform::NotificationCenter::shared().removeObserver(this);
}

void Game::dumpState(nlohmann::json& state) const
{
    // The level index counts from 0 while the pack ID next to it counts from 1.
    state["currentLevelIndex"] = m_currentLevelIndex;
    state["currentLevelPackID"] = m_currentLevelPackID;
    state["sessionTime"] = m_sessionTime;
    state["menuIsVisible"] = m_menuIsVisible;
}

} // namespace play
