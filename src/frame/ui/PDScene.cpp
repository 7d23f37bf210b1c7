/*
 * Wraps a layer in a scene node and ties sprite sheets to that layer's time on stage. Loading
 * records the base names, and unloading turns the same names into plist names again, so both must
 * use the same device conversion. onExit drops the sheets before the base layer's exit runs.
 */
#include "frame/ui/PDScene.h"

#include "engine/render/SpriteFrameCache.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

engine::SceneRef PDScene::scene() { return sceneWithLayer(std::make_shared<PDScene>()); }

engine::SceneRef PDScene::sceneWithLayer(const engine::NodeRef& layer)
{
    auto scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

void PDScene::loadTextureAtlases(const std::vector<std::string>& baseNames)
{
    // Kept before loading starts: a sheet that fails is logged, the others still load, and
    // unloading covers the whole list.
    m_textureAtlasesList = baseNames;
    for (const auto& name : baseNames) {
        auto plist = PDHelper::convertImageFilenameForCurrentDevice(name + ".plist");
        auto texture = PDHelper::convertImageFilenameForCurrentDevice(name + ".png");
        auto added = engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist, texture);
        if (!added) PDLog("sprite sheet %s: %s", plist.c_str(), added.error().c_str());
    }
}

void PDScene::unloadTextureAtlases()
{
    for (const auto& name : m_textureAtlasesList)
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(
            PDHelper::convertImageFilenameForCurrentDevice(name + ".plist"));
}

void PDScene::onExit()
{
    unloadTextureAtlases();
    Layer::onExit();
}
