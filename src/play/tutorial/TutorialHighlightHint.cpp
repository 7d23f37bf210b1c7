/*
 * Lays out a two-text spotlight for the current window and passes it to the shared build step. The
 * first text gives way to a second stage while spot, arrow and dark frame keep the same layout.
 */
#include "play/tutorial/TutorialHighlightHint.h"

#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 8.7f;
// The second text is due at 4.0 and hiding at 8.7, which leaves it 4.7 seconds.
constexpr float kSecondTextAfter = 4.0f;
constexpr float kHideAfter = 8.7f;
constexpr unsigned kNumber = 1;
} // namespace

TutorialHighlightHintRef TutorialHighlightHint::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    Layout l;
    const float x = dv(170, 85), w = dv(280, 140), top = dv(72, 36);
    l.spotFrame = "tutorial_highlight_01.png";
    l.spotPosition = {x, 0};
    l.spotWidth = w;
    // Rectangles are x, y, width, height. On a phone 480 by 320 they are 85 wide, then 140 by 284
    // starting at y = 36, then 255 wide.
    l.darkRects = {{0, 0, x, H}, {x, top, w, H - top}, {x + w, 0, W - x - w, H}};
    l.arrowFrame = "tutorial_arrow.png";
    l.arrowRotation = 90;
    l.arrowPosition = {dv(303, 151), dv(133, 66)};
    l.firstTextKey = "tutorial_hint_step1";
    l.firstTextPosition = {dv(302, 151), dv(228, 114)};
    l.secondTextKey = "tutorial_hint_step2";
    l.secondTextPosition = {dv(302, 151), dv(238, 119)};
    l.wrapWidth = dv(850, 425);
    l.secondTextAfter = kSecondTextAfter;
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightHint>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightHint::getDurationTime() const { return kDuration; }

} // namespace play
