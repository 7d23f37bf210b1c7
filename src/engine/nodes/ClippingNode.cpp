/*
 * Limits drawing to a rectangle by mapping its corners to the window and setting the box around
 * them as the renderer's scissor for the length of the node's visit. The box is worked out anew on
 * each visit and each dump, so it follows moves of the node and its parents.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(Rect clipRect)
{
    auto n = std::make_shared<ClippingNode>();
    n->setClippingRegion(clipRect);
    return n;
}

Rect ClippingNode::clippingRegionInWindow() const
{
    const Mat4 world = nodeToWorldTransform();
    const Director* director = Director::current();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // All four corners are needed once the node is turned: a 100 x 100 region at 45 degrees gives
    // a box about 141 wide.
    for (Vec2 corner : {Vec2(m_clipRect.minX(), m_clipRect.minY()), Vec2(m_clipRect.maxX(), m_clipRect.minY()),
                        Vec2(m_clipRect.minX(), m_clipRect.maxY()), Vec2(m_clipRect.maxX(), m_clipRect.maxY())}) {
        const Vec3 w = world.transformPoint(Vec3(corner.x, corner.y, 0));
        const Vec2 p = director ? director->worldToWindow(w) : Vec2(w.x, w.y);
        if (first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            first = false;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ClippingNode::dumpState(nlohmann::json& state) const
{
    const Rect r = clippingRegionInWindow();
    state["clip"] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform)
{
    if (!isVisible()) return;
    // Must be matched by the pop below; hidden nodes return before the push, so the two stay
    // balanced.
    renderer.pushScissor(clippingRegionInWindow());
    Node::visit(renderer, parentTransform);
    renderer.popScissor();
}

} // namespace engine
