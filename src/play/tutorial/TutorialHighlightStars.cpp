/*
 * Lays out a two-text spotlight placed from the right window edge on phones and at fixed
 * coordinates on tablets. Both texts share one position, so moving the first moves the second as
 * well.
 */
#include "play/tutorial/TutorialHighlightStars.h"

#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 8.7f;
constexpr float kSecondTextAfter = 4.0f;
constexpr float kHideAfter = 8.7f;
constexpr unsigned kNumber = 2;
} // namespace

TutorialHighlightStarsRef TutorialHighlightStars::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    // Without a retina screen a hair-thin gap would show beside the spot.
    const float widen = (!HUDArt::tablet() && !HUDArt::doubleDensity()) ? 0.1f * darkSquareSize() : 0.0f;
    Layout l;
    // The spot must end where the right rectangle begins, so change these together: 789 + 142 =
    // 931 on a tablet, W - 118 + 71 = W - 47 on a phone.
    const float x = dv(789, W - 118), w = dv(142, 71), right = dv(931, W - 47);
    // On a phone the column runs to H whatever the window height; on a tablet it is a fixed 696
    // and ends at 71 + 696 = 767.
    const float overY = dv(71, 36), overH = HUDArt::tablet() ? 696 : H - overY;
    l.spotFrame = "tutorial_highlight_02.png";
    l.spotPosition = {x, 0};
    l.darkRects = {{0, 0, x + widen, H}, {x, overY, w, overH}, {right, 0, W - right, H}};
    l.arrowFrame = "tutorial_arrow_bottom.png";
    l.arrowPosition = {W - dv(252, 126), dv(136, 68)};
    l.firstTextKey = "tutorial_hint_step3";
    l.firstTextPosition = {W - dv(380, 190), dv(230, 115)};
    l.secondTextKey = "tutorial_hint_step4";
    l.secondTextPosition = l.firstTextPosition;
    l.wrapWidth = dv(550, 275);
    l.secondTextAfter = kSecondTextAfter;
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightStars>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightStars::getDurationTime() const { return kDuration; }

} // namespace play
