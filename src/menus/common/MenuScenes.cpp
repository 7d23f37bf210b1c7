#include "menus/common/MenuScenes.h"

#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "menus/levels/LevelSelection.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "menus/main/PDMainMenuScene.h"
#include "menus/modes/GameModeSelection.h"
#include "menus/trophies/TrophyRoom.h"

void MenuScenes::registerTargetScenes()
{
    LoadingScene::registerTargetScene(TargetScene::kMainMenu,
                                      [](const LoadingScene::Parameters&) { return PDMainMenuScene::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kLevelPackSelection, [](const LoadingScene::Parameters& p) {
        return PDLevelpackSelectionScene::sceneWithLevelPack(p.levelPackID);
    });
    LoadingScene::registerTargetScene(TargetScene::kLevelSelection, [](const LoadingScene::Parameters& p) {
        return LevelSelection::sceneWithLevelsPack(static_cast<unsigned>(p.levelPackID));
    });
    LoadingScene::registerTargetScene(TargetScene::kTrophyRoom, [](const LoadingScene::Parameters&) { return TrophyRoom::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kGameModeSelection, [](const LoadingScene::Parameters& p) {
        return GameModeSelection::sceneWithLevelPackID(static_cast<std::uint32_t>(p.levelPackID), p.previousScene);
    });
}
