// Touches as the host hands them to the engine: a window point with the
// origin at the bottom-left (engine points) becomes a view point with the
// origin at the top-left, as a touch screen reports it.
#pragma once

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace fakes {

inline void sendTouch(engine::TouchPhase phase, engine::Vec2 point, int id = 0)
{
    auto& d = engine::Director::shared().getTouchDispatcher();
    const engine::Vec2 view{point.x, d.getViewHeight() - point.y};
    switch (phase) {
    case engine::TouchPhase::Began: d.touchesBegan({{id, view}}); break;
    case engine::TouchPhase::Moved: d.touchesMoved({{id, view}}); break;
    case engine::TouchPhase::Ended: d.touchesEnded({{id, view}}); break;
    case engine::TouchPhase::Cancelled: d.touchesCancelled({id}); break;
    }
}

// The centre of a node on the window, in engine points.
inline engine::Vec2 centreOf(const engine::Node& node)
{
    const engine::Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

} // namespace fakes
