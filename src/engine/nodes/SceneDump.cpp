/*
 * Walks a node tree depth first and returns one nested JSON object per node. The recursion follows
 * dumpChildren, not getChildren, so a node decides what appears below it, and that list must not
 * lead back to an ancestor.
 */
#include "engine/nodes/SceneDump.h"

#include "engine/nodes/Node.h"

namespace engine {

nlohmann::json SceneDump::node(const Node& n)
{
    nlohmann::json j;
    j["class"] = n.className();
    j["tag"] = n.getTag();
    j["z"] = n.getZOrder();
    j["position"] = {n.getPositionX(), n.getPositionY()};
    j["size"] = {n.getContentSize().width, n.getContentSize().height};
    j["anchor"] = {n.getAnchorPoint().x, n.getAnchorPoint().y};
    Mat4 world = n.nodeToWorldTransform();
    j["world"] = world.m;
    j["visible"] = n.isVisible();
    j["opacity"] = n.getOpacity();
    // Text, frame and state appear only when the node supplies them; children is written even when
    // empty.
    if (auto text = n.dumpText()) j["text"] = *text;
    if (auto frame = n.dumpFrame()) j["frame"] = *frame;
    nlohmann::json state = nlohmann::json::object();
    n.dumpState(state);
    if (!state.empty()) j["state"] = state;
    nlohmann::json children = nlohmann::json::array();
    for (const Node* c : n.dumpChildren())
        if (c) children.push_back(node(*c));
    j["children"] = children;
    return j;
}

} // namespace engine
