/*
 * Builds animations from frame lists, leaving out null frames, which also shortens the duration:
 * three frames at 0.1 s with one null last 0.2 s.
 */
#include "engine/actions/Animation.h"

#include "engine/render/SpriteFrameCache.h"

namespace engine {

AnimationRef Animation::create(std::vector<SpriteFrameRef> frames, float delayPerFrame)
{
    // The constructor is private, which rules out make_shared.
    AnimationRef a(new Animation);
    for (auto& f : frames)
        if (f) a->m_frames.push_back(std::move(f));
    a->m_delay = delayPerFrame < 0 ? 0 : delayPerFrame;
    return a;
}

AnimationRef Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame)
{
    std::vector<SpriteFrameRef> frames;
    for (const auto& n : names) frames.push_back(SpriteFrameCache::shared().spriteFrameByName(n));
    return create(std::move(frames), delayPerFrame);
}

} // namespace engine
