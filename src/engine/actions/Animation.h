// A run of sprite frames shown one after another, each for the same delay.
#pragma once

#include "engine/render/SpriteFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation;
using AnimationRef = std::shared_ptr<Animation>;

class Animation final {
public:
    static AnimationRef create(std::vector<SpriteFrameRef> frames, float delayPerFrame);
    // Frames by name from the sprite-frame cache; names it lacks are skipped.
    static AnimationRef createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame);

    const std::vector<SpriteFrameRef>& frames() const { return m_frames; }
    float delayPerFrame() const { return m_delay; }
    float duration() const { return m_delay * float(m_frames.size()); }

private:
    Animation() = default;
    std::vector<SpriteFrameRef> m_frames;
    float m_delay = 0;
};

} // namespace engine
