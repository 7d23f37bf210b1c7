/*
 * Stacks all mask frames as hidden children tagged with their frame number, then shows one at a
 * time. setPercent turns a fraction into such a number, and m_currentFrameNumber remembers which
 * child to hide at the next change.
 */
#include "play/hud/TimePanelStar.h"

#include "engine/render/SpriteFrameCache.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace play {

TimePanelStarRef TimePanelStar::star()
{
    auto s = std::make_shared<TimePanelStar>();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(
        PDHelper::convertImageFilenameForCurrentDevice("hud_star_mask.plist"));
    s->m_batch = engine::Node::create();
    s->addChild(s->m_batch);
    for (int n = 1; n <= kFrames; ++n) {
        auto frame = HUDArt::frame("hud_star_mask_" + std::to_string(n) + ".png");
        frame->setAnchorPoint({0, 0});
        frame->setVisible(false);
        s->m_batch->addChild(frame, 0, n);
    }
    s->showFrameNumber(1);
    return s;
}

int TimePanelStar::frameForPercent(float fraction)
{
    // Caught here because clamp would let NaN through, and casting it to int is undefined.
    if (!(fraction == fraction)) return kFrames;  // NaN reads as empty
    // 0.75 gives frame 25; 1 gives 0, which the clamp lifts to frame 1.
    float f = std::ceil((1.0f - fraction) * kFrames);
    return static_cast<int>(std::clamp(f, 1.0f, static_cast<float>(kFrames)));
}

void TimePanelStar::setPercent(float fraction) { showFrameNumber(frameForPercent(fraction)); }

void TimePanelStar::showFrameNumber(int n)
{
    if (!m_batch) return;
    // Hiding comes before showing, so asking for the current frame again leaves it visible.
    if (m_currentFrameNumber > 0)
        if (auto old = m_batch->getChildByTag(m_currentFrameNumber)) old->setVisible(false);
    if (auto now = m_batch->getChildByTag(n)) now->setVisible(true);
    m_currentFrameNumber = n;
}

void TimePanelStar::dumpState(nlohmann::json& state) const { state["currentFrameNumber"] = m_currentFrameNumber; }

} // namespace play
