// Where a node shows on the screen, for tests that check layout: boxes in
// window points (scale and parents included) and how two boxes meet.
#pragma once

#include "engine/base/Math.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Node.h"
#include "frame/text/BitmapLabelHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fakes {

// A rectangle in the node's space, in window points (an unturned node).
inline engine::Rect windowBox(const engine::Node& node, const engine::Rect& local)
{
    const engine::Vec2 a = node.convertToWorldSpace(local.origin);
    const engine::Vec2 b = node.convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The node's own box in window points.
inline engine::Rect windowBox(const engine::Node& node)
{
    const engine::Size s = node.getContentSize();
    return windowBox(node, engine::Rect{0, 0, s.width, s.height});
}

// The glyphs a label draws, in window points.
inline engine::Rect lettersBox(const engine::LabelBMFont& label)
{
    return windowBox(label, BitmapLabelHelper::lettersBox(label));
}

// Two boxes that share more than an edge.
inline bool meet(const engine::Rect& a, const engine::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Inside `outer`, give or take `slack` points of rounding on each side.
inline bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f)
{
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// "[x0, y0 - x1, y1]", for failure messages.
inline std::string describe(const engine::Rect& r)
{
    return "[" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + " - " + std::to_string(r.maxX()) + ", " +
           std::to_string(r.maxY()) + "]";
}

} // namespace fakes
