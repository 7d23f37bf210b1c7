/*
 * Carries out the one-step actions inside update. They get there from ActionInstant::step when run
 * alone, or straight from a Sequence, Spawn or Repeat that calls update itself. The node comes
 * from m_target, which is null before a start and after a stop, so the actions that change the
 * node check it first.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/nodes/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }

void CallFunc::update(float t)
{
    if (!m_fn) return;
    // A copy: the call may stop this very action and free it.
    auto fn = m_fn;
    // shared_from_this needs the action to be owned by a shared_ptr, as create arranges.
    auto keep = shared_from_this();
    fn();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) { return std::make_shared<CallFuncN>(std::move(fn)); }

void CallFuncN::update(float t)
{
    if (!m_fn) return;
    auto fn = m_fn;
    auto keep = shared_from_this();
    fn(m_target);
}

void Show::update(float t)
{
    if (m_target) m_target->setVisible(true);
}

FiniteTimeActionRef Show::reverse() const { return Hide::create(); }

void Hide::update(float t)
{
    if (m_target) m_target->setVisible(false);
}

FiniteTimeActionRef Hide::reverse() const { return Show::create(); }

void ToggleVisibility::update(float t)
{
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

void Place::update(float t)
{
    if (m_target) m_target->setPosition(m_position);
}

void RemoveSelf::update(float t)
{
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

} // namespace engine
