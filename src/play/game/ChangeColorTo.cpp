/*
 * Tweens a colour by working back from the end colour. startWithTarget computes the signed channel
 * differences and update scales them by the time left, so it must run first: with the differences
 * still zero, update would give the end colour at once.
 */
#include "play/game/ChangeColorTo.h"

#include "engine/nodes/Node.h"

#include <algorithm>

namespace play {

std::shared_ptr<ChangeColorTo> ChangeColorTo::actionWithDuration(float seconds, engine::Color3B fromColor,
                                                                 engine::Color3B toColor)
{
    return std::make_shared<ChangeColorTo>(seconds, fromColor, toColor);
}

ChangeColorTo::ChangeColorTo(float seconds, engine::Color3B fromColor, engine::Color3B toColor)
    : engine::ActionInterval(seconds), m_colorFrom(fromColor), m_colorTo(toColor), m_currentColor(fromColor)
{
}

void ChangeColorTo::startWithTarget(engine::Node* target)
{
    engine::ActionInterval::startWithTarget(target);
    m_redDelta = int(m_colorTo.r) - int(m_colorFrom.r);
    m_greenDelta = int(m_colorTo.g) - int(m_colorFrom.g);
    m_blueDelta = int(m_colorTo.b) - int(m_colorFrom.b);
}

void ChangeColorTo::update(float t)
{
    auto channel = [t](uint8_t to, int delta) {
        // Toward zero, as an integer conversion does.
        int v = int(to) - static_cast<int>((1.0f - t) * static_cast<float>(delta));
        return static_cast<uint8_t>(std::clamp(v, 0, 255));
    };
    m_currentColor = {channel(m_colorTo.r, m_redDelta), channel(m_colorTo.g, m_greenDelta),
                      channel(m_colorTo.b, m_blueDelta)};
    if (m_target) m_target->setColor(m_currentColor);
}

engine::FiniteTimeActionRef ChangeColorTo::reverse() const
{
    return actionWithDuration(getDuration(), m_colorTo, m_colorFrom);
}

} // namespace play
