// Writes a node tree as JSON for tests and outside tools: class, tag, z,
// position, size, anchor, world transform, visibility, opacity, and what the
// node's class adds (text, frame, state).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Node;

class SceneDump final {
public:
    // "world" is node space to window points (origin bottom-left), 16 numbers in column order.
    static nlohmann::json node(const Node& node);
};

} // namespace engine
