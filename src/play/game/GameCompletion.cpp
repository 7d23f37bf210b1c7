// The game scene's side of a won level: records, rewards, trophies, the
// completion popups and where the player goes next.
#include "play/game/Game.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/NotificationCenter.h"
#include "play/game/GameRewards.h"
#include "progress/catalogue/GameData.h"

#include <algorithm>
#include <cstdio>

namespace play {

namespace {

using progress::GameData;

// The format must hold exactly one conversion for a double; "%.2f" turns 83.456 into "83.46". Text
// beyond 63 characters is cut off.
std::string fmt(const char* f, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// Analytics gets the English title whatever language the player uses, so one pack is reported
// under one name.
std::string englishPackTitle(const progress::LevelPack& pack) { return LocalizationHelper::localizeString(pack.title(), "en"); }

std::string englishLevelName(const std::string& name)
{
    return LocalizationHelper::localizeString(name, "en", LocalizationHelper::kLevelNamesTable);
}

} // namespace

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

    // The result tells whether the level had been won before this time, which showResult needs for
    // the repeat achievement.
    bool completedBefore = state->markAsCompletedLevelWithID(index, p, mode == progress::kGameModeAdvanced,
                                                             mode == progress::kGameModePro, level->cheatUsed());
    bool improved = state->setScore(score, level->getPlayTime(), index, p);
    // Opens the following level: winning index 4, shown as level 5, opens index 5.
    state->unblockLevelWithID(index + 1, p);
    showResult(*hud, improved, completedBefore);
    const int total = m_levelsPack->count();
    // Read after the level was marked, so this win is included: the last missing level of 20 gives
    // 20 here, not 19.
    const int done = state->getCompletedLevelsInLevelPackID(p);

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
    // Both conditions are needed. In a pack of 20, winning index 19 with all 20 done closes the
    // pack, while winning index 7 as the twentieth still offers the next level.
    if (done == total && index + 1 == total) {
        int trophy = GameRewards::trophyForLevelPack(m_currentLevelPackID);
        // With the trophy already owned, the level's popup comes at once. Otherwise the award is
        // shown first and trophyAwardClosed brings up the popup when it closes.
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
    // Clears the stored session time only. m_sessionTime keeps its value, so the clock on screen
    // does not jump while the popup is up.
    if (done == total) state->resetSessionPlaytimeForLevelPackID(p);
    checkForAchievements();
    checkAndUnlockLevelPacks();
    // More than one mode can open with a single win, and each of the two gets its own popup.
    for (int m : checkIfNewGameModesUnlocked()) {
        if (m == progress::kGameModeAdvanced) hud->showAdvancedModeUnlockedPopup();
        if (m == progress::kGameModePro) hud->showProModeUnlockedPopup();
    }
    state->submitScores();
    state->submitScoresForLevelPackWithID(p);
    // Posted last, so a save started by it finds the score, trophies and unlocks of this win
    // already recorded.
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
}

void Game::showResult(HUDLayer& hud, bool improved, bool completedBefore)
{
    auto state = GameData::getGameState();
    hud.hidePlandrelGroupSwitch();
    if (improved) {
        hud.showResultImprovedPopup();
        state->unlockAchievementWithID("ResultImproved");
    }
    if (completedBefore) state->unlockAchievementWithID("PlayTwice");
}

bool Game::showPackPopupInsteadOfLevels(HUDLayer& hud, unsigned packScore)
{
    if (!hud.isLevelCompletePopupVisible()) return false;
    hud.hideLevelCompletePopup();
    // The button may still be waiting out its one-second delay, so it is withdrawn and shown again
    // with none.
    hud.hideBackToMenuButton();
    hud.showBackToMenuButtonWithDelay(0);
    hud.showLevelPackCompletePopupWithScore(packScore);
    return true;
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
    // levelCompleted marks the level before calling this, so the count includes the level just
    // won.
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
    // One mode must have all packs completed; packs finished in different modes do not add up.
    bool allDone = state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModeNormal)
                   || state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModeAdvanced)
                   || state->areAllCurrentLevelPacksCompletedInMode(progress::kGameModePro);
    constexpr int kAllPacksTrophy = static_cast<int>(progress::TrophyID::AllPacks);
    // Unlocking before showing keeps this from looping: when the second award closes, this method
    // runs again, finds the trophy unlocked and goes on to the level's popup.
    if (allDone && !state->isTrophyUnlocked(kAllPacksTrophy)) {
        state->unlockTrophy(kAllPacksTrophy);
        hud->showTrophyAwardForAwardWithID(kAllPacksTrophy, std::static_pointer_cast<Game>(self()));
        return;
    }
    // The figures are read from the level again, so it must stay the current child while an award
    // is on screen.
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
    const auto packScore = static_cast<unsigned>(GameData::getGameState()->getTotalScoreInLevelPackID(packIndex()));
    // Continue works in two stages. The first press swaps the level's popup for the pack's and
    // stops here; the next finds no level popup and leaves the scene.
    if (showPackPopupInsteadOfLevels(*hud, packScore)) return;
    // The page of the next pack, but never past the last normal pack.
    int lastNormal = 0;
    for (const auto& pack : GameData::getLevelPacks())
        if (pack && !pack->isCustom()) ++lastNormal;
    // With five normal packs, pack 3 leads to page 4 and pack 5 stays at 5. The inner max keeps
    // the page at 1 when no normal pack is listed.
    int page = std::min(m_currentLevelPackID + 1, std::max(lastNormal, 1));
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kLevelPackSelection, hud->backgroundFile());
    router->setLevelPackID(page);
    router->replaceRunningScene();
}

} // namespace play
