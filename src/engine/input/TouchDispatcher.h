// Hands touches to handlers: targeted ones first, in ascending priority (the
// most recently registered first at equal priority), then standard ones.
#pragma once

#include "engine/input/Touch.h"

#include <map>
#include <vector>

namespace engine {

class TouchDelegate;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher final {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a handler again replaces its earlier registration. Changes
    // made during a dispatch are safe: a removed handler is not called again,
    // an added one takes part from the next dispatch on.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isTargetedDelegate(const TouchDelegate* delegate) const;
    bool isStandardDelegate(const TouchDelegate* delegate) const;
    // Priority of a registered handler, or 0.
    int priorityOf(const TouchDelegate* delegate) const;

    bool isDispatchEvents() const { return m_enabled; }
    void setDispatchEvents(bool on) { m_enabled = on; }

    // Raw input from the host: one finger id each, window points with the
    // origin at the top-left. The dispatcher keeps the Touch objects.
    struct Input {
        int id;
        Vec2 viewLocation;
    };
    void setViewHeight(float points) { m_viewHeight = points; }
    float getViewHeight() const { return m_viewHeight; }
    void touchesBegan(const std::vector<Input>& inputs);
    void touchesMoved(const std::vector<Input>& inputs);
    void touchesEnded(const std::vector<Input>& inputs);
    // Ids only; the touches end where they last were.
    void touchesCancelled(const std::vector<int>& ids);
    // Touches on the view right now, in the order they began.
    TouchSet activeTouches() const;

    // Dispatches prepared Touch objects (tests, synthetic input).
    void dispatch(TouchPhase phase, const TouchSet& touches, const TouchEvent& event);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool targeted;
        bool dead;
        TouchSet claimed;
    };
    void add(TouchDelegate* delegate, int priority, bool swallows, bool targeted);
    void insertSorted(std::vector<Handler>& list, Handler h);
    void purge();
    const Handler* findLive(const TouchDelegate* delegate) const;
    TouchSet changedTouches(const std::vector<int>& ids) const;

    std::vector<Handler> m_targeted;
    std::vector<Handler> m_standard;
    std::vector<Handler> m_pendingAdds;
    int m_dispatching = 0;
    bool m_enabled = true;

    float m_viewHeight = 768;
    std::vector<int> m_activeOrder;
    std::map<int, TouchRef> m_active;
};

} // namespace engine
