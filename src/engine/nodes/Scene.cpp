/*
 * Gives a scene the director's window size, read once at construction, with a centred anchor
 * point.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"

namespace engine {

SceneRef Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
}

} // namespace engine
