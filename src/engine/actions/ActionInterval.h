// The timed actions: moves, turns, scales, fades, tints, delays, property
// tweens, and the compound ones (sequence, spawn, repeat, repeat for ever).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

// ---- position, rotation, scale ----

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), m_delta(delta) {}
    void startWithTarget(Node* target) override;
    // Writes the position outright, so two moves on one node do not add up: the one updated last
    // wins.
    void update(float t) override;
    // Starts from wherever the node is then, so it leads back to the old place only if nothing
    // else has moved the node.
    FiniteTimeActionRef reverse() const override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

// Turns the end position into a delta at each start and leaves the motion to MoveBy; started again
// on arrival, it has a delta of 0.
class MoveTo final : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), m_end(position) {}
    void startWithTarget(Node* target) override;
    // Replaces MoveBy::reverse, because the way back depends on a start position that is unknown
    // until the action runs.
    FiniteTimeActionRef reverse() const override { return nullptr; }

private:
    Vec2 m_end;
};

// Degrees, clockwise positive, like Node::setRotation.
class RotateBy final : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float deltaDegrees);
    // The delta is not wrapped: 720 makes two full turns.
    RotateBy(float duration, float delta) : ActionInterval(duration), m_delta(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;

private:
    float m_delta;
    float m_start = 0;
};

// Turns the short way round to the angle.
class RotateTo final : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end;
    // Set at each start; m_delta is the signed turn after the short-way correction.
    float m_start = 0, m_delta = 0;
};

// Takes each axis separately from the scale found at start to its end scale. The start is not
// known beforehand, so there is no reverse.
class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // End scales in ScaleTo, but factors in ScaleBy.
    float m_endX, m_endY;
    float m_startX = 1, m_startY = 1, m_deltaX = 0, m_deltaY = 0;
};

// Multiplies the scale it finds by the factors.
class ScaleBy final : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float scale);
    static std::shared_ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy) {}
    void startWithTarget(Node* target) override;
    FiniteTimeActionRef reverse() const override;
};

// ---- opacity and colour ----

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_to(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Replaced at start by the node's own opacity.
    uint8_t m_from = 255;
    uint8_t m_to;
};

// From whatever opacity the node has to 255 (FadeIn) or to 0 (FadeOut).
class FadeIn final : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    FiniteTimeActionRef reverse() const override;
};

// The reverse is a FadeIn to 255, even if the node began this fade at 100.
class FadeOut final : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    FiniteTimeActionRef reverse() const override;
};

// Moves the three channels separately from the colour found at start: 100 to 200 gives 150 at half
// time.
class TintTo final : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo(float duration, Color3B to) : ActionInterval(duration), m_to(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_from, m_to;
};

// Adds signed amounts to each channel.
class TintBy final : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(float duration, int deltaR, int deltaG, int deltaB);
    TintBy(float duration, int dr, int dg, int db) : ActionInterval(duration), m_dr(dr), m_dg(dg), m_db(db) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;

private:
    // Signed, as a change may darken a channel; the sum is limited to 0 to 255 only when it is
    // written.
    int m_dr, m_dg, m_db;
    Color3B m_from;
};

// Leaves update to the base, which does nothing, so it only takes up time inside a compound.
class DelayTime final : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    FiniteTimeActionRef reverse() const override;
};

// A tween of any property: the function gets from + (to - from) * t each step.
class ActionFloat final : public ActionInterval {
public:
    using Setter = std::function<void(float value)>;
    static std::shared_ptr<ActionFloat> create(float duration, float from, float to, Setter setter);
    // The start value is given and not read from the property, so the first update makes it jump
    // if it stood elsewhere.
    ActionFloat(float duration, float from, float to, Setter setter)
        : ActionInterval(duration), m_from(from), m_to(to), m_setter(std::move(setter))
    {
    }
    void update(float t) override;
    // Swaps the two ends and keeps the setter; both are known without a start, so this reverse
    // works on an action that never ran.
    FiniteTimeActionRef reverse() const override;

private:
    float m_from, m_to;
    Setter m_setter;
};

// ---- compound ----

// One action after the other; its duration is the sum.
class Sequence final : public ActionInterval {
public:
    // Null entries are left out, so a caller may pass optional actions; longer lists become nested
    // pairs.
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteTimeActionRef> actions);
    static std::shared_ptr<Sequence> create(const std::vector<FiniteTimeActionRef>& actions);
    // Neither action may be null, as their durations are read unchecked; create filters nulls out
    // beforehand.
    Sequence(FiniteTimeActionRef first, FiniteTimeActionRef second);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;

private:
    // An action object holds the state of one run, such as its target and start values, so the
    // same object must not sit in two compounds running at once.
    FiniteTimeActionRef m_actions[2];
    // Share of the whole duration that belongs to the first action.
    float m_split = 0;
    // Index of the child started last, or -1 while none has been.
    int m_last = -1;
};

// All at once; its duration is the longest.
class Spawn final : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteTimeActionRef> actions);
    static std::shared_ptr<Spawn> create(const std::vector<FiniteTimeActionRef>& actions);
    Spawn(FiniteTimeActionRef first, FiniteTimeActionRef second);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Updates m_one before m_two, so where both write the same property the value from m_two
    // stays.
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;

private:
    // Equal in duration once constructed; the shorter one may be held inside a Sequence with a
    // delay.
    FiniteTimeActionRef m_one, m_two;
};

// The inner action `times` times in a row.
class Repeat final : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionRef action, unsigned times);
    // The action must not be null. The duration is the inner one times the count, so a count of 0
    // gives an action that ends at once and does nothing.
    Repeat(FiniteTimeActionRef action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Started afresh for each round, so relative actions add up: a MoveBy of (10, 0) run 3 times
    // moves the node by 30.
    FiniteTimeActionRef m_inner;
    unsigned m_times;
    // Rounds brought to their end; while this is below m_times, the inner action is a started one.
    unsigned m_completed = 0;
};

// The inner action again and again, never done (stop it or its node).
class RepeatForever final : public Action {
public:
    // The result has no duration and is no FiniteTimeAction, so it cannot be put into a Sequence,
    // Spawn or Repeat.
    static std::shared_ptr<RepeatForever> create(ActionIntervalRef action);
    explicit RepeatForever(ActionIntervalRef action) : m_inner(std::move(action)) {}
    void startWithTarget(Node* target) override;
    // Restarts the inner action at most once per call. With a 0.1 s action and a 0.25 s step, the
    // 0.15 s left over goes into its elapsed time and counts at the next step.
    void step(float dt) override;
    bool isDone() const override { return false; }
    const ActionIntervalRef& getInnerAction() const { return m_inner; }

private:
    ActionIntervalRef m_inner;
};

} // namespace engine
