/*
 * Lays out a one-text spotlight at the right window edge, with the dark column starting where the
 * spot's opening ends. Its reported duration and its hide time are equal, so change both together.
 */
#include "play/tutorial/TutorialHighlightTimer.h"

#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 3.7f;
constexpr float kHideAfter = 3.7f;
constexpr unsigned kNumber = 3;
} // namespace

TutorialHighlightTimerRef TutorialHighlightTimer::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    // Without a retina screen a hair-thin gap would show beside the spot.
    const float widen = (!HUDArt::tablet() && !HUDArt::doubleDensity()) ? 0.1f * darkSquareSize() : 0.0f;
    Layout l;
    // On a phone x follows the window width, and on a tablet 912 + 112 = 1024. The spot thus
    // reaches the right edge, and the third rectangle below gets zero width.
    const float x = dv(912, W - 56), w = dv(112, 56);
    const float overY = dv(71, 36), overH = HUDArt::tablet() ? 696 : H - overY;
    l.spotFrame = "tutorial_highlight_03.png";
    l.spotPosition = {x, 0};
    // The left rectangle alone is widened, overlapping the spot slightly to close the seam.
    l.darkRects = {{0, 0, x + widen, H}, {x, overY, w, overH}, {x + w, 0, 0, H}};
    l.arrowFrame = "tutorial_arrow_bottom.png";
    l.arrowPosition = {W - dv(120, 60), dv(136, 68)};
    l.firstTextKey = "tutorial_hint_step5";
    l.firstTextPosition = {W - dv(244, 122), dv(230, 115)};
    l.wrapWidth = dv(550, 275);
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightTimer>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightTimer::getDurationTime() const { return kDuration; }

} // namespace play
