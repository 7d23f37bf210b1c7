// What the touch dispatcher calls. A targeted handler sees one touch at a time
// and claims it on began; a standard handler sees sets of touches.
#pragma once

#include "engine/input/Touch.h"

namespace engine {

class TouchDelegate {
public:
    TouchDelegate() = default;
    // Leaves the dispatcher, so a forgotten unregister cannot call a dead handler.
    virtual ~TouchDelegate();
    TouchDelegate(const TouchDelegate&) = delete;
    TouchDelegate& operator=(const TouchDelegate&) = delete;

    // Targeted: return true to claim the touch (its moves, end and cancel follow).
    virtual bool ccTouchBegan(Touch& touch, const TouchEvent& event) { return false; }
    virtual void ccTouchMoved(Touch& touch, const TouchEvent& event) {}
    virtual void ccTouchEnded(Touch& touch, const TouchEvent& event) {}
    virtual void ccTouchCancelled(Touch& touch, const TouchEvent& event) {}

    // Standard: the touches that changed and that no targeted handler swallowed.
    virtual void ccTouchesBegan(const TouchSet& touches, const TouchEvent& event) {}
    virtual void ccTouchesMoved(const TouchSet& touches, const TouchEvent& event) {}
    virtual void ccTouchesEnded(const TouchSet& touches, const TouchEvent& event) {}
    virtual void ccTouchesCancelled(const TouchSet& touches, const TouchEvent& event) {}
};

} // namespace engine
