// Easings: wrap a timed action and bend its time curve.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// The curves themselves, t in [0, 1].
namespace ease {
// Power curve: a rate above 1 starts slowly, and rate 1 is linear. in(0.5, 2) is 0.25.
float in(float t, float rate);
// Inverse function of in for the same rate: out(0.25, 2) is 0.5. The rate is a divisor here and
// must not be 0.
float out(float t, float rate);
float inOut(float t, float rate);
float exponentialOut(float t);
// Dips to about -0.1 near t = 0.42 before rising, so the inner action first moves away from its
// goal.
float backIn(float t);
// Mirror of backIn, equal to 1 - backIn(1 - t): it passes 1 and comes back, with about 1.088 at t
// = 0.5.
float backOut(float t);
// Swings around 1 with shrinking height. With period 0.3 it peaks at about 1.35 at t = 0.15 and
// falls to 0.875 at t = 0.3.
float elasticOut(float t, float period);
} // namespace ease

// A share of the duration, not seconds: on a 2 s action one swing takes 0.6 s.
constexpr float kEaseElasticDefaultPeriod = 0.3f;

class ActionEase : public ActionInterval {
public:
    explicit ActionEase(ActionIntervalRef inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    // The back and elastic curves leave the range 0 to 1, so an inner update must cope with such
    // values; the fades and tints clamp their channels.
    void update(float t) override { m_inner->update(curve(t)); }
    const ActionIntervalRef& getInnerAction() const { return m_inner; }

protected:
    virtual float curve(float t) const = 0;
    ActionIntervalRef m_inner;
};

class EaseIn final : public ActionEase {
public:
    static std::shared_ptr<EaseIn> create(ActionIntervalRef inner, float rate);
    EaseIn(ActionIntervalRef inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    FiniteTimeActionRef reverse() const override;

protected:
    float curve(float t) const override { return ease::in(t, m_rate); }

private:
    float m_rate;
};

class EaseOut final : public ActionEase {
public:
    static std::shared_ptr<EaseOut> create(ActionIntervalRef inner, float rate);
    EaseOut(ActionIntervalRef inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    FiniteTimeActionRef reverse() const override;

protected:
    float curve(float t) const override { return ease::out(t, m_rate); }

private:
    float m_rate;
};

// The curve is symmetric, inOut(t) = 1 - inOut(1 - t), so the reverse is the same easing over the
// reversed inner action.
class EaseInOut final : public ActionEase {
public:
    static std::shared_ptr<EaseInOut> create(ActionIntervalRef inner, float rate);
    EaseInOut(ActionIntervalRef inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    FiniteTimeActionRef reverse() const override;

protected:
    float curve(float t) const override { return ease::inOut(t, m_rate); }

private:
    float m_rate;
};

// Has no reverse, so reversing a Sequence or Spawn that holds it gives null as well.
class EaseExponentialOut final : public ActionEase {
public:
    static std::shared_ptr<EaseExponentialOut> create(ActionIntervalRef inner);
    using ActionEase::ActionEase;

protected:
    float curve(float t) const override { return ease::exponentialOut(t); }
};

class EaseBackIn final : public ActionEase {
public:
    static std::shared_ptr<EaseBackIn> create(ActionIntervalRef inner);
    using ActionEase::ActionEase;
    FiniteTimeActionRef reverse() const override;

protected:
    float curve(float t) const override { return ease::backIn(t); }
};

class EaseBackOut final : public ActionEase {
public:
    static std::shared_ptr<EaseBackOut> create(ActionIntervalRef inner);
    using ActionEase::ActionEase;
    FiniteTimeActionRef reverse() const override;

protected:
    float curve(float t) const override { return ease::backOut(t); }
};

class EaseElasticOut final : public ActionEase {
public:
    static std::shared_ptr<EaseElasticOut> create(ActionIntervalRef inner, float period = kEaseElasticDefaultPeriod);
    EaseElasticOut(ActionIntervalRef inner, float period) : ActionEase(std::move(inner)), m_period(period) {}

protected:
    float curve(float t) const override { return ease::elasticOut(t, m_period); }

private:
    float m_period;
};

} // namespace engine
