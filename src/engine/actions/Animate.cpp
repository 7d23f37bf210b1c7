/*
 * Turns the progress t of a timed action into a frame index and sets that frame on the target
 * sprite when the index changes. startWithTarget forgets the last index and notes the frame to
 * restore, update picks the frames, and stop puts the noted one back.
 */
#include "engine/actions/Animate.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace engine {

namespace {
// Elapsed time summed in float steps lands a hair short of a frame boundary
// (0.05 + 0.05 < 0.1); the frame due at the boundary shows there.
constexpr float kBoundarySlack = 1e-4f;
} // namespace

std::shared_ptr<Animate> Animate::create(AnimationRef animation, bool restoreOriginalFrame)
{
    return std::make_shared<Animate>(std::move(animation), restoreOriginalFrame);
}

// The base class is initialized before m_animation, so the duration is read before the pointer is
// moved away.
Animate::Animate(AnimationRef animation, bool restoreOriginalFrame)
    : ActionInterval(animation ? animation->duration() : 0), m_animation(std::move(animation)),
      m_restore(restoreOriginalFrame)
{
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = sprite && m_restore ? sprite->displayFrame() : nullptr;
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite || !m_animation || m_animation->frames().empty()) return;
    const auto& frames = m_animation->frames();
    const int n = int(frames.size());
    // With 4 frames, t = 0.5 gives index 2, and t = 1 gives 4, which the clamp brings back to the
    // last frame, 3.
    const int index = std::clamp(int(t * float(n) + kBoundarySlack), 0, n - 1);
    if (index == m_shown) return;
    m_shown = index;
    sprite->setDisplayFrame(frames[std::size_t(index)]);
}

void Animate::stop()
{
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()); sprite && m_originalFrame)
        sprite->setDisplayFrame(m_originalFrame);
    ActionInterval::stop();
}

FiniteTimeActionRef Animate::reverse() const
{
    if (!m_animation) return nullptr;
    std::vector<SpriteFrameRef> frames(m_animation->frames().rbegin(), m_animation->frames().rend());
    return create(Animation::create(std::move(frames), m_animation->delayPerFrame()), m_restore);
}

} // namespace engine
