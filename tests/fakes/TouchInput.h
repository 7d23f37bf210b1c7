// Touches as the host hands them to the engine: a window point with the
// origin at the bottom-left (engine points) becomes a view point with the
// origin at the top-left, as a touch screen reports it. Taps and swipes run
// the host's frames between their touches.
#pragma once

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"
#include "platform/host/MainQueue.h"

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

// Frames as the host runs them: the main queue drained, then the director's step.
inline void hostFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        platform::MainQueue::shared().drain();
        engine::Director::shared().step(engine::kFrameStep);
    }
}

// A finger down and up at a window point, a frame after each.
inline void tap(engine::Vec2 point)
{
    sendTouch(engine::TouchPhase::Began, point);
    hostFrames(1);
    sendTouch(engine::TouchPhase::Ended, point);
    hostFrames(1);
}

// A finger dragged from `start` by dx in four steps, a frame after each,
// then lifted (or cancelled).
inline void swipe(engine::Vec2 start, float dx, bool cancel = false)
{
    constexpr int kSteps = 4;
    sendTouch(engine::TouchPhase::Began, start);
    hostFrames(1);
    for (int i = 1; i <= kSteps; ++i) {
        sendTouch(engine::TouchPhase::Moved, {start.x + dx * static_cast<float>(i) / kSteps, start.y});
        hostFrames(1);
    }
    sendTouch(cancel ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, {start.x + dx, start.y});
    hostFrames(1);
}

} // namespace fakes
