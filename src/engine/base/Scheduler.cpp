/*
 * Keeps two lists, per-frame updates ordered by priority and keyed timers, and walks both once per
 * update() call after the system functions. Targets are raw pointers, so a node has to be
 * unscheduled before it dies. While a walk is running, removal only marks entries dead and
 * additions go to the end, which keeps the indices valid; purge() then erases and sorts once the
 * outermost update() finishes.
 */
#include "engine/base/Scheduler.h"

#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Frame steps of 1/60 s do not sum to round intervals exactly.
constexpr float kIntervalTolerance = 1e-5f;
} // namespace

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused)
{
    // A target has at most one live update entry. A second call changes nothing, not even the
    // priority or the paused flag.
    for (auto& e : m_updates)
        if (e.target == target && !e.dead) return;
    UpdateEntry entry{target, priority, paused, false};
    // Finds the first entry with a greater priority, so a new one lands behind its equals: adding
    // 0 to 0, 0, 5 puts it at index 2.
    auto pos = std::find_if(m_updates.begin(), m_updates.end(), [&](const UpdateEntry& e) { return e.priority > priority; });
    if (m_updating) {
        // Inserting would shift the entries being walked; append and sort after the frame.
        m_updates.push_back(entry);
        m_needsPurge = true;
    } else {
        m_updates.insert(pos, entry);
    }
}

void Scheduler::unscheduleUpdate(Node* target)
{
    for (auto& e : m_updates)
        if (e.target == target) e.dead = true;
    m_needsPurge = true;
    if (!m_updating) purge();
}

bool Scheduler::isUpdateScheduled(const Node* target) const
{
    return std::any_of(m_updates.begin(), m_updates.end(), [&](const UpdateEntry& e) { return e.target == target && !e.dead; });
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                         unsigned repeat, float delay, bool paused)
{
    // Removes any timer with the same target and key, so the new one starts with no elapsed time
    // and no runs counted. Negative intervals and delays become 0.
    unschedule(target, key);
    m_timers.push_back(TimerEntry{target, key, std::move(callback), std::max(0.0f, interval), repeat, std::max(0.0f, delay),
                                  0, 0, paused, false});
}

void Scheduler::unschedule(Node* target, const std::string& key)
{
    for (auto& t : m_timers)
        if (t.target == target && t.key == key) t.dead = true;
    m_needsPurge = true;
    // During a walk the entry stays in place, marked dead; erasing it would shift the ones still
    // to be visited.
    if (!m_updating) purge();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const TimerEntry& t) { return t.target == target && t.key == key && !t.dead; });
}

void Scheduler::unscheduleAllForTarget(Node* target)
{
    for (auto& e : m_updates)
        if (e.target == target) e.dead = true;
    for (auto& t : m_timers)
        if (t.target == target) t.dead = true;
    m_needsPurge = true;
    if (!m_updating) purge();
}

// Affects only entries that exist now; later ones take the paused flag they are scheduled with. A
// paused timer keeps the time it has gathered.
void Scheduler::pauseTarget(Node* target)
{
    for (auto& e : m_updates)
        if (e.target == target) e.paused = true;
    for (auto& t : m_timers)
        if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(Node* target)
{
    for (auto& e : m_updates)
        if (e.target == target) e.paused = false;
    for (auto& t : m_timers)
        if (t.target == target) t.paused = false;
}

// The update entry decides if there is one, otherwise the first live timer does. A target with
// nothing scheduled counts as not paused.
bool Scheduler::isTargetPaused(const Node* target) const
{
    for (const auto& e : m_updates)
        if (e.target == target && !e.dead) return e.paused;
    for (const auto& t : m_timers)
        if (t.target == target && !t.dead) return t.paused;
    return false;
}

void Scheduler::purge()
{
    if (!m_needsPurge) return;
    m_needsPurge = false;
    std::erase_if(m_updates, [](const UpdateEntry& e) { return e.dead; });
    // Puts entries appended during the walk into priority order. The sort must be stable so that
    // equal priorities stay in the order they were scheduled.
    std::stable_sort(m_updates.begin(), m_updates.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    std::erase_if(m_timers, [](const TimerEntry& t) { return t.dead; });
}

void Scheduler::update(float dt)
{
    // A callback may call update() again. The inner call then leaves the flag and the purge to the
    // outer one, whose loops are still running.
    bool nested = m_updating;
    m_updating = true;

    // Runs before the entries are counted, so an update scheduled by one of these functions is
    // already walked in this frame.
    for (auto& fn : m_system) fn(dt);

    // Entries added during this frame start with the next one.
    const std::size_t updateCount = m_updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // Checked before the target is touched, since the node of a dead entry may be gone.
        if (m_updates[i].dead || m_updates[i].paused) continue;
        Node* target = m_updates[i].target;
        // Keeps the node alive if its update removes it from the tree.
        NodeRef keep = target->weak_from_this().lock();
        target->update(dt);
    }

    // Counted after the node updates, so a timer scheduled by one of them already receives this
    // frame's dt.
    const std::size_t timerCount = m_timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        TimerEntry& t = m_timers[i];
        if (t.dead || t.paused) continue;
        t.elapsed += dt;
        // The delay replaces the first interval and is not added to it: delay 2 with interval 0.5
        // fires at 2 s, then every 0.5 s.
        float due = (t.timesRun == 0 && t.delay > 0) ? t.delay : t.interval;
        if (t.elapsed + kIntervalTolerance < due) continue;
        float elapsed = t.elapsed;
        // Any overshoot is dropped, and a long frame gives one call. With interval 0.5 and steps
        // of 0.3 the callback gets 0.6 and counting restarts at 0.
        t.elapsed = 0;
        ++t.timesRun;
        // The first run is not a repeat, so repeat 2 ends after the third call. The entry is
        // marked dead before the callback runs, which lets the callback schedule the same key
        // again.
        bool last = t.repeat != kRepeatForever && t.timesRun > t.repeat;
        if (last) {
            t.dead = true;
            m_needsPurge = true;
        }
        NodeRef keep = t.target->weak_from_this().lock();
        // A copy: the callback may reschedule its own key, which touches the vector.
        auto callback = t.callback;
        callback(elapsed);
    }

    if (!nested) {
        m_updating = false;
        purge();
    }
}

} // namespace engine
