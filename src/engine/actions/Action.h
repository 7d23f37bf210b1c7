// Base of everything a node can run over time: instant, interval and eased actions.
#pragma once

#include <memory>

namespace engine {

class Node;
class Action;
class FiniteTimeAction;
class ActionInterval;
using ActionRef = std::shared_ptr<Action>;
using FiniteTimeActionRef = std::shared_ptr<FiniteTimeAction>;
using ActionIntervalRef = std::shared_ptr<ActionInterval>;

constexpr int kActionTagInvalid = -1;

class Action : public std::enable_shared_from_this<Action> {
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Called by the action manager (or a compound action) before the first step.
    virtual void startWithTarget(Node* target) { m_target = target; m_originalTarget = target; }
    // Called when the action finishes by itself.
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Sets the state at time fraction t (0 start, 1 end).
    virtual void update(float t) {}

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;

private:
    int m_tag = kActionTagInvalid;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    // The action that undoes this one, or null where there is none.
    virtual FiniteTimeActionRef reverse() const { return nullptr; }

protected:
    float m_duration = 0;
};

// An action that lasts a time and maps elapsed time to update(t), t in [0, 1].
// Derive from it for custom timed actions (sprite-frame animation, colour tweens).
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration) { m_duration = duration < 0 ? 0 : duration; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_elapsed >= m_duration; }
    float getElapsed() const { return m_elapsed; }
    ActionIntervalRef reverseInterval() const
    {
        return std::dynamic_pointer_cast<ActionInterval>(reverse());
    }

private:
    float m_elapsed = 0;
};

// An action done in one step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override
    {
        Action::startWithTarget(target);
        m_done = false;
    }
    void step(float dt) override
    {
        update(1);
        m_done = true;
    }

private:
    bool m_done = false;
};

} // namespace engine
