#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Float steps of 1/60 s do not add up to round durations exactly; a frame that
// lands within this of the end counts as the end.
constexpr float kEndTolerance = 1e-5f;
} // namespace

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt)
{
    m_elapsed += dt;
    if (m_elapsed + kEndTolerance >= m_duration) m_elapsed = std::max(m_elapsed, m_duration);
    float t = m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    update(t);
}

} // namespace engine
