// Runs per-frame updates and timed callbacks of nodes from the director's frame step.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler final {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // update(dt) of the target every frame; lower priorities run first,
    // equal priorities in the order they were scheduled.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // A callback under a key. interval 0 means every frame; repeat is how many
    // times it runs after the first (kRepeatForever for ever); delay postpones
    // the first call. Scheduling an existing key replaces it.
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;

    void unscheduleAllForTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Functions that run every frame before any node (the action manager).
    void addSystemUpdate(std::function<void(float)> fn) { m_system.push_back(std::move(fn)); }

    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        bool paused;
        bool dead;
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed;
        unsigned timesRun;
        bool paused;
        bool dead;
    };
    void purge();

    std::vector<std::function<void(float)>> m_system;
    std::vector<UpdateEntry> m_updates;
    std::vector<TimerEntry> m_timers;
    bool m_updating = false;
    bool m_needsPurge = false;
};

} // namespace engine
