// The root of what the director shows; as big as the window.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Scene;
using SceneRef = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    static SceneRef create();
    Scene();
    std::string className() const override { return "Scene"; }
};

} // namespace engine
