/*
 * Builds a scene around one PDScene layer and ties sprite sheets to that layer's life:
 * loadTextureAtlases records the base names, and onExit removes those sheets' frames from the
 * shared cache.
 */
#include "frame/PDScene.h"

#include "engine/SpriteFrameCache.h"
#include "frame/PDHelper.h"
#include "platform/Log.h"

engine::SceneRef PDScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(std::make_shared<PDScene>());
    return scene;
}

void PDScene::loadTextureAtlases(const std::vector<std::string>& baseNames)
{
    // Replaces the earlier list, so unloading covers the names of the latest call.
    m_textureAtlasesList = baseNames;
    for (const auto& name : baseNames) {
        auto plist = PDHelper::convertImageFilenameForCurrentDevice(name + ".plist");
        auto texture = PDHelper::convertImageFilenameForCurrentDevice(name + ".png");
        auto added = engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist, texture);
        // A failed sheet is logged and the loop goes on to the next.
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
