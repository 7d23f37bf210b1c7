/*
 * Lays out a two-text spotlight whose spot floats away from the window edges, so it needs dark
 * areas on four sides. Positions come from the window and device at the time of the call.
 */
#include "play/tutorial/TutorialHighlightPro.h"

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {
constexpr float kDuration = 8.7f;
constexpr float kSecondTextAfter = 4.0f;
constexpr float kHideAfter = 8.7f;
constexpr unsigned kNumber = 5;
constexpr float kWidePhoneX = 156;
} // namespace

TutorialHighlightProRef TutorialHighlightPro::highlight()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float W = win.width, H = win.height;
    auto dv = [](float tabletValue, float phoneValue) { return HUDArt::dv(tabletValue, phoneValue); };
    Layout l;
    // Each value centres the spot on its usual width: 256 + 512 + 256 = 1024, 156 + 256 + 156 =
    // 568, 112 + 256 + 112 = 480.
    const float x = HUDArt::tablet() ? 256 : (PDHelper::currentDeviceIsiPhone5() ? kWidePhoneX : 112);
    const float y = dv(60, 30), w = dv(512, 256), overY = dv(136, 68);
    l.spotFrame = "tutorial_highlight_05.png";
    l.spotPosition = {x, y};
    l.spotWidth = w;
    // The fourth rectangle fills the strip between y = 0 and the spot, 30 high on a phone; without
    // it that strip would stay bright.
    l.darkRects = {{0, 0, x, H}, {x, overY, w, H - overY}, {x + w, 0, W - x - w, H}, {x, 0, w, y}};
    l.arrowFrame = "tutorial_arrow.png";
    l.arrowRotation = 90;
    l.arrowPosition = {W / 2, dv(180, 90)};
    l.firstTextKey = "tutorial_pro_step1";
    l.firstTextPosition = {W / 2, dv(268, 134)};
    l.secondTextKey = "tutorial_pro_step2";
    l.secondTextPosition = l.firstTextPosition;
    l.wrapWidth = dv(850, 425);
    l.secondTextAfter = kSecondTextAfter;
    l.hideAfter = kHideAfter;
    l.number = kNumber;
    auto h = std::make_shared<TutorialHighlightPro>();
    h->build(std::move(l));
    return h;
}

float TutorialHighlightPro::getDurationTime() const { return kDuration; }

} // namespace play
