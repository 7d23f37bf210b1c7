/*
 * Implements the timed actions as functions of a time share t. The tweens record the node's value
 * in startWithTarget and write start plus a part of the change in update, so the result depends on
 * t and not on the number of frames before. Compound actions receive t in the same way and turn it
 * into a local share for their children, which they start and stop themselves. An action must
 * therefore be started before it is updated. A child's update may stop the whole tree, which
 * clears m_target, so the compounds test it again before going on.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamps before the cast, since an easing may push a value out of range: 0 to 255 at t = 1.1 gives
// 280.5, stored as 255. Rounds to nearest, so 127.5 becomes 128.
uint8_t toChannel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

FiniteTimeActionRef delay(float d) { return std::make_shared<DelayTime>(d); }
} // namespace

// ---- position, rotation, scale ----

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Taken at start and not at creation, so the move begins wherever the node is by then. A
    // position set from outside during the run is overwritten by the next update.
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

FiniteTimeActionRef MoveBy::reverse() const { return MoveBy::create(getDuration(), m_delta * -1); }

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) { return std::make_shared<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Needs m_start, so it follows the base call. From (10, 0) to (30, 40) it is (20, 40), which
    // MoveBy::update then plays out.
    m_delta = m_end - m_start;
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float delta) { return std::make_shared<RotateBy>(duration, delta); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

FiniteTimeActionRef RotateBy::reverse() const { return RotateBy::create(getDuration(), -m_delta); }

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) { return std::make_shared<RotateTo>(duration, degrees); }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Drops full turns the node has already piled up: 730 becomes 10.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = m_end - m_start;
    // From 350 to 10 the difference of -340 becomes 20, so the node ends at 370, the same heading
    // as 10. One correction is enough for differences up to 540 either way.
    if (m_delta > 180) m_delta -= 360;
    if (m_delta < -180) m_delta += 360;
}

void RotateTo::update(float t)
{
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) { return std::make_shared<ScaleTo>(duration, scale, scale); }

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) { return std::make_shared<ScaleTo>(duration, sx, sy); }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t)
{
    if (!m_target) return;
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) { return std::make_shared<ScaleBy>(duration, scale, scale); }

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) { return std::make_shared<ScaleBy>(duration, sx, sy); }

void ScaleBy::startWithTarget(Node* target)
{
    // Bypasses ScaleTo::startWithTarget, which would take the factors for end scales.
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // A start of 2 with factor 1.5 should end at 3, so the change is 1; ScaleTo::update applies
    // it.
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

FiniteTimeActionRef ScaleBy::reverse() const
{
    // The reciprocal undoes a factor: 4 gives 0.25. A factor of 0 has none and maps to 0; the
    // scale is 0 by then, and no factor would bring it back.
    return ScaleBy::create(getDuration(), m_endX != 0 ? 1 / m_endX : 0, m_endY != 0 ? 1 / m_endY : 0);
}

// ---- opacity and colour ----

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return std::make_shared<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (m_target) m_target->setOpacity(toChannel(m_from + (float(m_to) - float(m_from)) * t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }
FiniteTimeActionRef FadeIn::reverse() const { return FadeOut::create(getDuration()); }
std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }
FiniteTimeActionRef FadeOut::reverse() const { return FadeIn::create(getDuration()); }

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t)
{
    if (!m_target) return;
    auto lerp = [t](uint8_t a, uint8_t b) { return toChannel(a + (float(b) - float(a)) * t); };
    m_target->setColor({lerp(m_from.r, m_to.r), lerp(m_from.g, m_to.g), lerp(m_from.b, m_to.b)});
}

std::shared_ptr<TintBy> TintBy::create(float duration, int dr, int dg, int db)
{
    return std::make_shared<TintBy>(duration, dr, dg, db);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t)
{
    if (!m_target) return;
    // Adds to the recorded start and clamps only the result. A channel of 200 plus 100 ends at
    // 255, so the reverse leads to 155 and not back to 200.
    m_target->setColor({toChannel(m_from.r + m_dr * t), toChannel(m_from.g + m_dg * t), toChannel(m_from.b + m_db * t)});
}

FiniteTimeActionRef TintBy::reverse() const { return TintBy::create(getDuration(), -m_dr, -m_dg, -m_db); }

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }
// A pause backwards is the same pause; without this, a Sequence with a delay or a padded Spawn
// would have no reverse.
FiniteTimeActionRef DelayTime::reverse() const { return DelayTime::create(getDuration()); }

std::shared_ptr<ActionFloat> ActionFloat::create(float duration, float from, float to, Setter setter)
{
    return std::make_shared<ActionFloat>(duration, from, to, std::move(setter));
}

void ActionFloat::update(float t)
{
    // Does not look at m_target: the setter alone decides what changes, and whatever it refers to
    // must live as long as the action may run.
    if (m_setter) m_setter(m_from + (m_to - m_from) * t);
}

FiniteTimeActionRef ActionFloat::reverse() const { return ActionFloat::create(getDuration(), m_to, m_from, m_setter); }

// ---- Sequence ----

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<FiniteTimeActionRef> actions)
{
    return create(std::vector<FiniteTimeActionRef>(actions));
}

std::shared_ptr<Sequence> Sequence::create(const std::vector<FiniteTimeActionRef>& actions)
{
    std::vector<FiniteTimeActionRef> list;
    for (const auto& a : actions)
        if (a) list.push_back(a);
    // The constructor needs two actions, so an empty list or a single action is filled up with
    // zero-length delays.
    if (list.empty()) return std::make_shared<Sequence>(delay(0), delay(0));
    if (list.size() == 1) return std::make_shared<Sequence>(list[0], delay(0));
    auto seq = std::make_shared<Sequence>(list[0], list[1]);
    // Nests to the left: A, B, C becomes ((A, B), C).
    for (std::size_t i = 2; i < list.size(); ++i) seq = std::make_shared<Sequence>(seq, list[i]);
    return seq;
}

Sequence::Sequence(FiniteTimeActionRef first, FiniteTimeActionRef second)
    : ActionInterval(first->getDuration() + second->getDuration()), m_actions{std::move(first), std::move(second)}
{
    float total = getDuration();
    // With 1 s and then 3 s the split is 0.25. When neither takes time it is 0, and the single
    // update with t = 1 runs both.
    m_split = total > 0 ? m_actions[0]->getDuration() / total : 0;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A sequence started again, as inside a Repeat, must not take a child of the last run for a
    // running one.
    m_last = -1;
}

void Sequence::stop()
{
    // The first action is stopped when the second takes over, so only the child started last is
    // left to stop.
    if (m_last != -1) m_actions[m_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = m_target;
    if (!target) return;
    int found;
    float local;
    // With a split of 0.25, t = 0.1 puts the first action at 0.4, and t = 0.5 puts the second at
    // 0.25 / 0.75, about 0.33.
    if (t < m_split) {
        found = 0;
        local = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        // A split of 1 means the second action takes no time; it gets its end value at once, which
        // also avoids dividing by 0.
        local = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }
    if (found == 1) {
        if (m_last == -1) {
            // The first action was stepped over within one frame: run it whole.
            m_actions[0]->startWithTarget(target);
            m_actions[0]->update(1);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            // Frames seldom land on the split, so the first action is brought to its exact end
            // before it is stopped.
            m_actions[0]->update(1);
            m_actions[0]->stop();
        }
    }
    // The first action's end may have stopped everything on the node.
    if (!m_target) return;
    // A zero-length interval counts as done from its start and is not updated twice. A longer one
    // driven through update keeps an elapsed time of 0, so it goes on.
    if (found == m_last && m_actions[found]->isDone()) return;
    if (found != m_last) m_actions[found]->startWithTarget(target);
    // Set before the update, so that a stop() coming from inside the child still reaches that
    // child.
    m_last = found;
    m_actions[found]->update(local);
}

FiniteTimeActionRef Sequence::reverse() const
{
    // The order is swapped: the reverse of the second action runs first.
    auto a = m_actions[1]->reverse(), b = m_actions[0]->reverse();
    if (!a || !b) return nullptr;
    return std::make_shared<Sequence>(a, b);
}

// ---- Spawn ----

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<FiniteTimeActionRef> actions)
{
    return create(std::vector<FiniteTimeActionRef>(actions));
}

std::shared_ptr<Spawn> Spawn::create(const std::vector<FiniteTimeActionRef>& actions)
{
    std::vector<FiniteTimeActionRef> list;
    for (const auto& a : actions)
        if (a) list.push_back(a);
    if (list.empty()) return std::make_shared<Spawn>(delay(0), delay(0));
    if (list.size() == 1) return std::make_shared<Spawn>(list[0], delay(0));
    auto spawn = std::make_shared<Spawn>(list[0], list[1]);
    for (std::size_t i = 2; i < list.size(); ++i) spawn = std::make_shared<Spawn>(spawn, list[i]);
    return spawn;
}

Spawn::Spawn(FiniteTimeActionRef first, FiniteTimeActionRef second)
    : ActionInterval(std::max(first->getDuration(), second->getDuration())), m_one(std::move(first)), m_two(std::move(second))
{
    // Read from the members, as the arguments have been moved from by now. With 1 s and 3 s, m_one
    // becomes a sequence of itself and a 2 s delay.
    float d1 = m_one->getDuration(), d2 = m_two->getDuration();
    // The shorter one waits out the difference, so both see t on one clock.
    if (d1 > d2) m_two = std::make_shared<Sequence>(m_two, delay(d1 - d2));
    else if (d2 > d1) m_one = std::make_shared<Sequence>(m_one, delay(d2 - d1));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void Spawn::stop()
{
    m_one->stop();
    m_two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (!m_target) return;
    m_one->update(t);
    if (!m_target) return;
    m_two->update(t);
}

FiniteTimeActionRef Spawn::reverse() const
{
    // The padding is reversed too, so its delay comes first: an action that filled the first of 3
    // seconds then fills the last.
    auto a = m_one->reverse(), b = m_two->reverse();
    if (!a || !b) return nullptr;
    return std::make_shared<Spawn>(a, b);
}

// ---- Repeat ----

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionRef action, unsigned times)
{
    return std::make_shared<Repeat>(std::move(action), times);
}

Repeat::Repeat(FiniteTimeActionRef action, unsigned times)
    : ActionInterval(action->getDuration() * times), m_inner(std::move(action)), m_times(times)
{
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With 0 times the inner action is not started, and stop and update leave it alone as well.
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop()
{
    // After the last round update has already stopped the inner action.
    if (m_completed < m_times) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = m_target;
    if (!target || m_times == 0) return;
    float local = t * m_times;
    // With 3 times, t = 0.5 makes local 1.5: one round is closed and the next stands at 0.5.
    unsigned reached = t >= 1 ? m_times : std::min(m_times, static_cast<unsigned>(local));
    // A long frame may span several rounds. Each is run to its end, so calls and relative moves
    // inside it are not lost.
    while (m_completed < reached) {
        m_inner->update(1);
        m_inner->stop();
        ++m_completed;
        if (!m_target) return;
        if (m_completed < m_times) m_inner->startWithTarget(target);
    }
    if (m_completed < m_times) m_inner->update(local - m_completed);
}

// ---- RepeatForever ----

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalRef action)
{
    return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    // Kept in a local because the inner step may stop this action and clear m_target.
    Node* target = m_target;
    if (!target) return;
    m_inner->step(dt);
    if (m_target && m_inner->isDone()) {
        // Must be read before the restart, which sets the elapsed time back to 0. With 0.6 s
        // elapsed of a 0.5 s action, 0.1 s is carried over.
        float overshoot = std::max(0.0f, m_inner->getElapsed() - m_inner->getDuration());
        m_inner->startWithTarget(target);
        // Carries the time past the end into the next round.
        m_inner->step(overshoot);
    }
}

} // namespace engine
