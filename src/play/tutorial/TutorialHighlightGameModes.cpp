/*
 * Computes a spotlight layout from the current window size and hands it to the shared build step;
 * later window changes do not move it. There is one text and no second step.
 */
#include "play/tutorial/TutorialHighlightGameModes.h"

#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 8.7f;
// Ends sooner than its reported duration.
constexpr float kHideAfter = 4.0f;
// The hint highlight uses this number too, so the number alone does not tell a delegate which of
// the two ended.
constexpr unsigned kNumber = 1;
} // namespace

TutorialHighlightGameModesRef TutorialHighlightGameModes::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    Layout l;
    const float x = dv(2, 1), w = dv(380, 190), top = dv(72, 36);
    l.spotFrame = "tutorial_highlight_01.png";
    l.spotPosition = {x, 0};
    l.spotWidth = w;
    // The three rectangles frame the spot: on a tablet 1024 wide they cover x 0 to 2, 2 to 382
    // from y = 72, and 382 to 1024.
    l.darkRects = {{0, 0, x, H}, {x, top, w, H - top}, {x + w, 0, W - x - w, H}};
    l.arrowFrame = "tutorial_arrow.png";
    l.arrowRotation = 90;
    l.arrowPosition = {dv(303, 151), dv(133, 66)};
    l.firstTextKey = "game_mode_unlock_hint";
    l.firstTextPosition = {dv(302, 151), dv(228, 114)};
    l.wrapWidth = dv(850, 425);
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightGameModes>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightGameModes::getDurationTime() const { return kDuration; }

} // namespace play
