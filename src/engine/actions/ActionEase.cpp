/*
 * Computes the easing curves and drives a wrapped interval action through them. The wrapper runs
 * the clock: its inherited step turns elapsed time into t, update bends t with the curve, and the
 * inner action gets the result through its own update. The inner action is started and stopped
 * along with the wrapper but is not stepped, so its own elapsed time stays at 0. Reversing builds
 * a new easing around the reversed inner action.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// The classic back-ease overshoot (about 10 %).
constexpr float kBackOvershoot = 1.70158f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
} // namespace

namespace ease {
float in(float t, float rate) { return std::pow(t, rate); }

float out(float t, float rate) { return std::pow(t, 1 / rate); }

float inOut(float t, float rate)
{
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

// The formula alone ends at about 0.999, so t = 1 is answered exactly to let the inner action
// reach its end.
float exponentialOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float backOut(float t)
{
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float elasticOut(float t, float period)
{
    if (t == 0 || t == 1) return t;
    // Shifting by a quarter period makes the sine start at -1, so the curve leaves from 0.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}
} // namespace ease

// The base is initialised before m_inner, so the duration is read before inner is moved from;
// inner must not be null.
ActionEase::ActionEase(ActionIntervalRef inner) : ActionInterval(inner->getDuration()), m_inner(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

namespace {
template <class E, class... Args>
FiniteTimeActionRef reversed(const ActionIntervalRef& inner, Args... args)
{
    // Null when the inner action has no reverse, as with MoveTo; the easing then has none either.
    auto r = std::dynamic_pointer_cast<ActionInterval>(inner->reverse());
    if (!r) return nullptr;
    return std::make_shared<E>(r, args...);
}
} // namespace

std::shared_ptr<EaseIn> EaseIn::create(ActionIntervalRef inner, float rate) { return std::make_shared<EaseIn>(std::move(inner), rate); }
FiniteTimeActionRef EaseIn::reverse() const { return reversed<EaseOut>(m_inner, m_rate); }

std::shared_ptr<EaseOut> EaseOut::create(ActionIntervalRef inner, float rate) { return std::make_shared<EaseOut>(std::move(inner), rate); }
FiniteTimeActionRef EaseOut::reverse() const { return reversed<EaseIn>(m_inner, m_rate); }

std::shared_ptr<EaseInOut> EaseInOut::create(ActionIntervalRef inner, float rate)
{
    return std::make_shared<EaseInOut>(std::move(inner), rate);
}
FiniteTimeActionRef EaseInOut::reverse() const { return reversed<EaseInOut>(m_inner, m_rate); }

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(ActionIntervalRef inner)
{
    return std::make_shared<EaseExponentialOut>(std::move(inner));
}

std::shared_ptr<EaseBackIn> EaseBackIn::create(ActionIntervalRef inner) { return std::make_shared<EaseBackIn>(std::move(inner)); }
FiniteTimeActionRef EaseBackIn::reverse() const { return reversed<EaseBackOut>(m_inner); }

std::shared_ptr<EaseBackOut> EaseBackOut::create(ActionIntervalRef inner) { return std::make_shared<EaseBackOut>(std::move(inner)); }
FiniteTimeActionRef EaseBackOut::reverse() const { return reversed<EaseBackIn>(m_inner); }

std::shared_ptr<EaseElasticOut> EaseElasticOut::create(ActionIntervalRef inner, float period)
{
    return std::make_shared<EaseElasticOut>(std::move(inner), period);
}

} // namespace engine
