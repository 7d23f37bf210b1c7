#include "menus/MenuScenes.h"

#include "frame/LoadingScene.h"
#include "frame/TargetScene.h"
#include "menus/LevelSelection.h"
#include "menus/PDLevelpackSelectionScene.h"
#include "menus/PDMainMenuScene.h"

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
}
