// Actions done in one step: calls, showing and hiding, placing, removing.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <functional>

namespace engine {

// Calls a function (with the node, for CallFuncN).
class CallFunc final : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void update(float t) override;
    // The reverse is the same call again, which lets a Sequence containing it be reversed.
    FiniteTimeActionRef reverse() const override { return create(m_fn); }

private:
    std::function<void()> m_fn;
};

// Unlike CallFunc it has no reverse, so a Sequence holding one reverses to null.
class CallFuncN final : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void update(float t) override;

private:
    std::function<void(Node*)> m_fn;
};

// Show and Hide reverse into each other without remembering the earlier state: hiding a node that
// was already hidden and then running the reverse leaves it shown.
class Show final : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;
};

class Hide final : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void update(float t) override;
    FiniteTimeActionRef reverse() const override;
};

// Works on the state found at the moment it runs, so running it twice restores the node.
class ToggleVisibility final : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    void update(float t) override;
};

// Sets the position outright without recording the old one, so it offers no reverse.
class Place final : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position) { return std::make_shared<Place>(position); }
    explicit Place(Vec2 position) : m_position(position) {}
    void update(float t) override;

private:
    Vec2 m_position;
};

// Takes the node out of its parent (with cleanup by default).
class RemoveSelf final : public ActionInstant {
public:
    // Belongs at the end of a Sequence: if the removal stops the node's actions, the ones after it
    // do not run.
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    void update(float t) override;

private:
    bool m_cleanup;
};

} // namespace engine
