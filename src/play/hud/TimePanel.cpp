/*
 * Builds the clock from a label, three dimmed empty stars and three gauges, then updates the label
 * and gauges by looking them up by tag. Gauge tags run on from kFirstStarTag, so status entry 2
 * reaches tag 303; the empty stars stay as built and need no tag.
 */
#include "play/hud/TimePanel.h"

#include "play/hud/HUDArt.h"
#include "play/hud/TimePanelStar.h"

#include <cmath>

namespace play {

namespace {

constexpr float kEmptyStarOpacity = 150;

std::string twoDigits(int v) { return v > 9 ? std::to_string(v) : "0" + std::to_string(v); }

} // namespace

TimePanelRef TimePanel::timePanel()
{
    auto p = std::make_shared<TimePanel>();
    p->initWithHUDFrame("hud_panel_time.png");
    auto label = HUDArt::label("00:00", HUDArt::kWhite24, {0, 0});
    label->setPosition(HUDArt::dv(174, 87), HUDArt::dv(12, 6));
    p->addChild(label, 0, kLabelTag);
    const float emptyX[3] = {HUDArt::dv(34, 17), HUDArt::dv(65, 32.5f), HUDArt::dv(96, 48)};
    for (float x : emptyX) {
        auto s = HUDArt::frame("hud_panel_time_star_empty.png");
        s->setAnchorPoint({0, 0});
        s->setOpacity(kEmptyStarOpacity);
        s->setPosition(x, HUDArt::dv(16, 8));
        p->addChild(s);
    }
    // On tablets each gauge stands one unit lower in x and y than its empty star; on phones the
    // two share a position.
    const float starX[3] = {HUDArt::dv(33, 17), HUDArt::dv(64, 32.5f), HUDArt::dv(95, 48)};
    for (int i = 0; i < 3; ++i) {
        auto star = TimePanelStar::star();
        star->setPosition(starX[i], HUDArt::dv(15, 8));
        p->addChild(star, 0, kFirstStarTag + i);
    }
    return p;
}

std::string TimePanel::convertAndFormatTime(float seconds)
{
    // Minutes are not carried into hours: 3725.9 gives m = 62 and s = 5, shown as "62:05".
    int m = static_cast<int>(std::floor(seconds / 60.0f));
    int s = static_cast<int>(seconds - 60.0f * static_cast<float>(m));
    return twoDigits(m) + ":" + twoDigits(s);
}

void TimePanel::setTime(float seconds)
{
    if (auto label = getChildByTag<engine::LabelBMFont>(kLabelTag)) label->setString(convertAndFormatTime(seconds));
}

void TimePanel::setStarsStatus(const std::array<float, 3>& status)
{
    for (int i = 0; i < 3; ++i)
        if (auto star = getChildByTag<TimePanelStar>(kFirstStarTag + i)) star->setPercent(status[i]);
}

} // namespace play
