/*
 * Fills LoadingScene's table of targets with a factory for each menu screen. Registering builds no
 * screen: a factory makes its scene when it is called, from the parameters passed to it. Screens
 * without settings ignore those parameters, while the pack, level and game mode screens take the
 * level pack from them.
 */
#include "menus/common/MenuScenes.h"

#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "menus/levels/LevelSelection.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "menus/cloud/CloudSettings.h"
#include "menus/credits/Credits.h"
#include "menus/main/PDMainMenuScene.h"
#include "menus/modes/GameModeSelection.h"
#include "menus/trophies/TrophyRoom.h"
#include "menus/moregames/MoreGames.h"
#include "menus/options/LanguageChange.h"
#include "menus/options/OptionsScreen.h"

// Has to run before one of these targets is asked for. The factories capture nothing, so they stay
// valid for as long as the table holds them.
void MenuScenes::registerTargetScenes()
{
    LoadingScene::registerTargetScene(TargetScene::kMainMenu,
                                      [](const LoadingScene::Parameters&) { return PDMainMenuScene::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kLevelPackSelection, [](const LoadingScene::Parameters& p) {
        return PDLevelpackSelectionScene::sceneWithLevelPack(p.levelPackID);
    });
    // The pack number becomes unsigned here, so a negative one would arrive as a huge value: -1
    // turns into 4294967295 where unsigned has 32 bits.
    LoadingScene::registerTargetScene(TargetScene::kLevelSelection, [](const LoadingScene::Parameters& p) {
        return LevelSelection::sceneWithLevelsPack(static_cast<unsigned>(p.levelPackID));
    });
    LoadingScene::registerTargetScene(TargetScene::kTrophyRoom, [](const LoadingScene::Parameters&) { return TrophyRoom::scene(); });
    // The one factory here that also passes on the previous scene.
    LoadingScene::registerTargetScene(TargetScene::kGameModeSelection, [](const LoadingScene::Parameters& p) {
        return GameModeSelection::sceneWithLevelPackID(static_cast<std::uint32_t>(p.levelPackID), p.previousScene);
    });
    LoadingScene::registerTargetScene(TargetScene::kOptions,
                                      [](const LoadingScene::Parameters&) { return OptionsScreen::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kLanguageSelection,
                                      [](const LoadingScene::Parameters&) { return LanguageChange::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kCredits,
                                      [](const LoadingScene::Parameters&) { return Credits::scene(); });
    // Each call builds a new screen, so its state label shows the cloud setting of that moment.
    LoadingScene::registerTargetScene(TargetScene::kCloudSettings,
                                      [](const LoadingScene::Parameters&) { return CloudSettings::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kMoreGames,
                                      [](const LoadingScene::Parameters&) { return MoreGames::scene(); });
}
