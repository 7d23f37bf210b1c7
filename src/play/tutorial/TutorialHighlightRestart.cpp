/*
 * Lays out a one-text spotlight in the corner where x = W and y = H meet. Unlike its siblings it
 * anchors the spot by its upper edge, so the dark column lies below the spot instead of above it.
 */
#include "play/tutorial/TutorialHighlightRestart.h"

#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 4.4f;
constexpr float kHideAfter = 4.4f;
constexpr unsigned kNumber = 4;
} // namespace

TutorialHighlightRestartRef TutorialHighlightRestart::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    // Without a retina screen a hair-thin gap would show beside the spot.
    const float widen = (!HUDArt::tablet() && !HUDArt::doubleDensity()) ? 0.1f * darkSquareSize() : 0.0f;
    Layout l;
    // The spot ends at the window edge: W - 47 + 47 = W on a phone, 930 + 94 = 1024 on a tablet.
    const float x = dv(930, W - 47), w = dv(94, 47);
    const float underY = dv(1, 0), underTop = dv(675, 273);
    l.spotFrame = "tutorial_highlight_04.png";
    l.spotAnchor = {0, 1};
    l.spotPosition = {x, H};
    // The column's height is a difference, 675 - 1 = 674 on a tablet and 273 on a phone. The last
    // rectangle has no width because nothing remains beside the spot.
    l.darkRects = {{0, 0, x + widen, H}, {x, underY, w, underTop - underY}, {x + w, 0, 0, H}};
    l.arrowFrame = "tutorial_arrow_top.png";
    l.arrowPosition = {W - dv(130, 65), H - dv(136, 68)};
    l.firstTextKey = "tutorial_hint_step6";
    l.firstTextPosition = {W - dv(180, 90), H - dv(220, 110)};
    l.wrapWidth = dv(550, 275);
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightRestart>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightRestart::getDurationTime() const { return kDuration; }

} // namespace play
