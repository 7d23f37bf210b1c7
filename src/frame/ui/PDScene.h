// Base of every full-screen scene layer: loads the sprite sheets its scene
// needs and unloads them when the scene leaves the stage.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

#include <string>
#include <vector>

class PDScene;
using PDSceneRef = std::shared_ptr<PDScene>;

class PDScene : public engine::Layer {
public:
    // A scene node holding one plain PDScene layer. Subclasses give their own
    // factory of this shape for their own layer.
    static engine::SceneRef scene();
    // A scene node holding the given layer (what a subclass's factory returns).
    static engine::SceneRef sceneWithLayer(const engine::NodeRef& layer);
    PDScene() = default;

    // For each base name in order: the frames of "<name>.plist" drawn from
    // "<name>.png" (the engine's retina lookup applies). Keeps the list.
    void loadTextureAtlases(const std::vector<std::string>& baseNames);
    // Removes the frames of every kept sheet.
    void unloadTextureAtlases();

    const std::vector<std::string>& textureAtlasesList() const { return m_textureAtlasesList; }
    void setTextureAtlasesList(std::vector<std::string> list) { m_textureAtlasesList = std::move(list); }

    // Unloads the sheets, then the layer's ordinary exit. Overrides call this.
    void onExit() override;
    std::string className() const override { return "PDScene"; }

private:
    std::vector<std::string> m_textureAtlasesList;
};
