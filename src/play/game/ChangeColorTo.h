// Tweens a node's colour from a given colour to another, channel by channel,
// in whole steps.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace play {

class ChangeColorTo final : public engine::ActionInterval {
public:
    static std::shared_ptr<ChangeColorTo> actionWithDuration(float seconds, engine::Color3B fromColor,
                                                             engine::Color3B toColor);

    ChangeColorTo(float seconds, engine::Color3B fromColor, engine::Color3B toColor);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    // The same time, from the target colour back to the start colour.
    engine::FiniteTimeActionRef reverse() const override;

    engine::Color3B colorFrom() const { return m_colorFrom; }
    engine::Color3B colorTo() const { return m_colorTo; }
    engine::Color3B currentColor() const { return m_currentColor; }

private:
    engine::Color3B m_colorFrom;
    engine::Color3B m_colorTo;
    engine::Color3B m_currentColor;
    int m_redDelta = 0, m_greenDelta = 0, m_blueDelta = 0;
};

} // namespace play
