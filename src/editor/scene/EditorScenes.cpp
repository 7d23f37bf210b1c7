/*
 * Registers one factory for each of five router targets, each building its scene from the
 * parameters of the request. Nothing is built here: the factories run when the router calls them,
 * so registration has to come before the first request for these targets.
 */
#include "editor/scene/EditorScenes.h"

#include "editor/browsers/PDEditorLevelSelection.h"
#include "editor/browsers/PDLoadLevel.h"
#include "editor/game/PDEditorGame.h"
#include "editor/scene/PDEditor.h"
#include "editor/viewer/PDLevelsViewer.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "progress/catalogue/GameData.h"

void EditorScenes::registerTargetScenes()
{
    LoadingScene::registerTargetScene(TargetScene::kEditor, [](const LoadingScene::Parameters& p) {
        return p.levelPath ? PDEditor::sceneWithLevel(*p.levelPath) : PDEditor::scene();
    });
    LoadingScene::registerTargetScene(TargetScene::kLoadLevelBrowser,
                                      [](const LoadingScene::Parameters&) { return PDLoadLevel::scene(); });
    LoadingScene::registerTargetScene(TargetScene::kCustomLevelBrowser, [](const LoadingScene::Parameters& p) {
        // Without a pack the screen comes back to the one it showed last, or the player's own levels.
        int position = p.levelPackID ? p.levelPackID : PDEditorLevelSelection::levelsPackPosition();
        const auto& packs = progress::GameData::getLevelPacks();
        // Positions count from 1, so a saved-levels pack at index 2 gives 3. Null entries are
        // skipped, and with no match the position stays 0.
        for (std::size_t i = 0; !position && i < packs.size(); ++i)
            if (packs[i] && packs[i]->levelPackID() == progress::LevelPack::SavedLevelsPackID) position = static_cast<int>(i) + 1;
        return PDEditorLevelSelection::sceneWithLevelsPack(position);
    });
    LoadingScene::registerTargetScene(TargetScene::kCustomLevelGame, [](const LoadingScene::Parameters& p) {
        return PDEditorGame::gameWithLevelPack(p.levelPackID, p.levelID);
    });
    LoadingScene::registerTargetScene(TargetScene::kSharedLevelViewer, [](const LoadingScene::Parameters& p) {
        auto scene = PDLevelsViewer::scene();
        // The address goes to the viewer inside the finished scene. Without one, the scene is
        // returned as it was made.
        if (auto viewer = PDLevelsViewer::viewerOf(scene); viewer && p.levelURL) viewer->setLevelURL(*p.levelURL);
        return scene;
    });
}
