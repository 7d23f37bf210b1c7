/*
 * Turns raw finger input into Touch objects and passes them to the registered handlers. The
 * touches...() methods update m_active and m_activeOrder, then call dispatch, which offers each
 * touch to the targeted handlers and gives what is left to the standard ones as a set. Handlers
 * may register or leave from inside a callback: while m_dispatching is above zero, removals only
 * set a flag and additions wait in m_pendingAdds, until purge applies both.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/input/TouchDelegate.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    add(delegate, priority, swallowsTouches, true);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority)
{
    add(delegate, priority, false, false);
}

void TouchDispatcher::add(TouchDelegate* delegate, int priority, bool swallows, bool targeted)
{
    if (!delegate) return;
    // Drops any earlier entry, so a delegate has at most one live registration. The new entry
    // starts with no claimed touches: a touch held under the old one no longer reaches the
    // delegate.
    removeDelegate(delegate);
    Handler h{delegate, priority, swallows, targeted, false, {}};
    if (m_dispatching > 0) {
        m_pendingAdds.push_back(std::move(h));
        return;
    }
    insertSorted(targeted ? m_targeted : m_standard, std::move(h));
}

void TouchDispatcher::insertSorted(std::vector<Handler>& list, Handler h)
{
    // Before the first handler of the same or a higher priority: at equal
    // priority the newest comes first.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Handler& o) { return o.priority >= h.priority; });
    // With priorities 0, 5, 5 in the list, a new 5 goes in at index 1.
    list.insert(pos, std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    auto kill = [&](std::vector<Handler>& list) {
        for (auto& h : list)
            if (h.delegate == delegate) {
                // Only marked, because dispatch may be walking this list by index and holding a
                // reference into it; erasing here would shift the entries under it.
                h.dead = true;
                h.claimed.clear();
            }
    };
    kill(m_targeted);
    kill(m_standard);
    std::erase_if(m_pendingAdds, [&](const Handler& h) { return h.delegate == delegate; });
    if (m_dispatching == 0) purge();
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto& h : m_targeted) h.dead = true;
    for (auto& h : m_standard) h.dead = true;
    m_pendingAdds.clear();
    if (m_dispatching == 0) purge();
}

// Runs only when no dispatch is active. Dead entries go first, then waiting ones are inserted in
// the order they were registered, so the latest still ends up first among equal priorities.
void TouchDispatcher::purge()
{
    std::erase_if(m_targeted, [](const Handler& h) { return h.dead; });
    std::erase_if(m_standard, [](const Handler& h) { return h.dead; });
    std::vector<Handler> adds;
    adds.swap(m_pendingAdds);
    for (auto& h : adds) insertSorted(h.targeted ? m_targeted : m_standard, std::move(h));
}

// Skips dead entries and looks at waiting ones too, so a delegate registered again during a
// dispatch is reported with its new settings at once.
const TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) const
{
    for (const auto* list : {&m_targeted, &m_standard, &m_pendingAdds})
        for (const auto& h : *list)
            if (h.delegate == delegate && !h.dead) return &h;
    return nullptr;
}

bool TouchDispatcher::isTargetedDelegate(const TouchDelegate* delegate) const
{
    const Handler* h = findLive(delegate);
    return h && h->targeted;
}

bool TouchDispatcher::isStandardDelegate(const TouchDelegate* delegate) const
{
    const Handler* h = findLive(delegate);
    return h && !h->targeted;
}

// A result of 0 may also be a real priority; the two queries above tell whether the delegate is
// registered.
int TouchDispatcher::priorityOf(const TouchDelegate* delegate) const
{
    const Handler* h = findLive(delegate);
    return h ? h->priority : 0;
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches, const TouchEvent& event)
{
    if (!m_enabled || touches.empty()) return;
    // A count, not a flag: a callback may dispatch again, and only the outermost call may purge.
    ++m_dispatching;
    // Loses each swallowed touch below; the standard handlers get what remains.
    TouchSet remaining = touches;

    // Handlers added during this dispatch sit in m_pendingAdds, so the
    // vectors below keep their size; removed ones are only marked dead.
    for (const TouchRef& touch : touches) {
        for (std::size_t i = 0; i < m_targeted.size(); ++i) {
            Handler& h = m_targeted[i];
            if (h.dead) continue;
            TouchDelegate* d = h.delegate;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = d->ccTouchBegan(*touch, event);
                // The callback may have removed its own handler, so the flag is read again; a dead
                // handler must not gain a claim.
                if (claimed && !m_targeted[i].dead) m_targeted[i].claimed.push_back(touch);
            } else {
                // Matches by pointer, not by finger id, so prepared touches must reuse the same
                // Touch object from began to ended or cancelled.
                auto it = std::find(h.claimed.begin(), h.claimed.end(), touch);
                if (it == h.claimed.end()) continue;
                claimed = true;
                // The claim is dropped before the callback, which could remove the handler and
                // clear the list, leaving `it` invalid.
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) h.claimed.erase(it);
                if (phase == TouchPhase::Moved) d->ccTouchMoved(*touch, event);
                else if (phase == TouchPhase::Ended) d->ccTouchEnded(*touch, event);
                else d->ccTouchCancelled(*touch, event);
            }
            // A claim without swallowing lets the touch go on to later targeted handlers and to
            // the standard ones.
            if (claimed && m_targeted[i].swallows) {
                std::erase(remaining, touch);
                break;
            }
        }
    }

    if (!remaining.empty()) {
        for (std::size_t i = 0; i < m_standard.size(); ++i) {
            if (m_standard[i].dead) continue;
            TouchDelegate* d = m_standard[i].delegate;
            switch (phase) {
            case TouchPhase::Began: d->ccTouchesBegan(remaining, event); break;
            case TouchPhase::Moved: d->ccTouchesMoved(remaining, event); break;
            case TouchPhase::Ended: d->ccTouchesEnded(remaining, event); break;
            case TouchPhase::Cancelled: d->ccTouchesCancelled(remaining, event); break;
            }
        }
    }

    if (--m_dispatching == 0) purge();
}

TouchSet TouchDispatcher::activeTouches() const
{
    TouchSet out;
    // The map is sorted by id, so the began order needs its own list. Both must hold the same ids,
    // or at() throws.
    for (int id : m_activeOrder) out.push_back(m_active.at(id));
    return out;
}

// Unknown ids are skipped, and an id listed twice gives its touch once.
TouchSet TouchDispatcher::changedTouches(const std::vector<int>& ids) const
{
    TouchSet out;
    for (int id : ids) {
        auto it = m_active.find(id);
        if (it != m_active.end() && std::find(out.begin(), out.end(), it->second) == out.end())
            out.push_back(it->second);
    }
    return out;
}

void TouchDispatcher::touchesBegan(const std::vector<Input>& inputs)
{
    std::vector<int> ids;
    for (const Input& in : inputs) {
        // Flips y to a bottom-left origin: with a view height of 768, y 100 becomes 668.
        Vec2 gl{in.viewLocation.x, m_viewHeight - in.viewLocation.y};
        // A finger that begins again without having ended starts afresh.
        if (m_active.count(in.id)) std::erase(m_activeOrder, in.id);
        m_active[in.id] = Touch::create(in.id, gl);
        m_activeOrder.push_back(in.id);
        ids.push_back(in.id);
    }
    dispatch(TouchPhase::Began, changedTouches(ids), TouchEvent{activeTouches()});
}

void TouchDispatcher::touchesMoved(const std::vector<Input>& inputs)
{
    std::vector<int> ids;
    for (const Input& in : inputs) {
        auto it = m_active.find(in.id);
        if (it == m_active.end()) continue;
        it->second->moveTo({in.viewLocation.x, m_viewHeight - in.viewLocation.y});
        ids.push_back(in.id);
    }
    dispatch(TouchPhase::Moved, changedTouches(ids), TouchEvent{activeTouches()});
}

void TouchDispatcher::touchesEnded(const std::vector<Input>& inputs)
{
    std::vector<int> ids;
    for (const Input& in : inputs) {
        auto it = m_active.find(in.id);
        if (it == m_active.end()) continue;
        Vec2 gl{in.viewLocation.x, m_viewHeight - in.viewLocation.y};
        // Lifting a finger where it already was keeps the previous location; moving to the same
        // point would overwrite it and lose the last step.
        if (!(gl == it->second->getLocation())) it->second->moveTo(gl);
        ids.push_back(in.id);
    }
    TouchSet changed = changedTouches(ids);
    // Taken before the erase, so the event still lists the ending touches, while a handler that
    // calls activeTouches() no longer finds them. The shared pointers in `changed` keep them alive
    // through the dispatch.
    TouchEvent event{activeTouches()};
    for (int id : ids) {
        m_active.erase(id);
        std::erase(m_activeOrder, id);
    }
    dispatch(TouchPhase::Ended, changed, event);
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids)
{
    // Same order as in touchesEnded: collect the touches, then forget them, then dispatch.
    TouchSet changed = changedTouches(ids);
    TouchEvent event{activeTouches()};
    for (int id : ids) {
        m_active.erase(id);
        std::erase(m_activeOrder, id);
    }
    dispatch(TouchPhase::Cancelled, changed, event);
}

} // namespace engine
