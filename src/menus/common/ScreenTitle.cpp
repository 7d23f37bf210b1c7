#include "menus/common/ScreenTitle.h"

#include "frame/text/BitmapLabelHelper.h"

#include <algorithm>
#include <cmath>

namespace {

bool overlap(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

engine::Rect unite(const engine::Rect& a, const engine::Rect& b)
{
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

} // namespace

void ScreenTitle::place(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back,
                        const std::vector<engine::Rect>& below, engine::Size window, float gap)
{
    const float largest = title.getScale();
    title.setPosition(spot);
    // The letters and whatever hangs on the label (a plate under them).
    engine::Rect box = BitmapLabelHelper::lettersBox(title);
    for (const auto& child : title.getChildren())
        if (child->isVisible()) box = unite(box, child->boundingBox());
    if (box.size.width <= 0 || box.size.height <= 0 || largest <= 0) return;
    const engine::Size size = title.getContentSize();
    const engine::Vec2 anchor = title.getAnchorPoint();
    // Offsets from the anchor at scale 1: the shown box's left, bottom and top,
    // and the top of the label's whole line, which must stay in the window.
    const float left = box.minX() - anchor.x * size.width;
    const float bottom = box.minY() - anchor.y * size.height;
    const float top = box.maxY() - anchor.y * size.height;
    const float lineTop = (1 - anchor.y) * size.height;

    const float x0 = largest * left, x1 = largest * (left + box.size.width);
    struct Fit {
        float x, y, scale;
    };
    // The largest scale, up to the layout's, with the letters above what lies
    // below, below the back button when under it, and the line inside the
    // window; at the spot's height where that fits, else the nearest that does.
    auto fitAt = [&](float x) {
        const bool belowBack = overlap(x + x0, x + x1, back.minX(), back.maxX());
        float floorTop = 0;
        for (const auto& b : below)
            if (overlap(x + x0, x + x1, b.minX(), b.maxX())) floorTop = std::max(floorTop, b.maxY());
        const float floor = floorTop + gap;
        const float letterCeiling = belowBack ? back.minY() - gap : window.height;
        float s = largest;
        if (top - bottom > 0) s = std::min(s, (letterCeiling - floor) / (top - bottom));
        if (lineTop - bottom > 0) s = std::min(s, (window.height - floor) / (lineTop - bottom));
        s = std::max(s, 0.0f);
        const float lowest = floor - s * bottom;
        const float highest = std::min(letterCeiling - s * top, window.height - s * lineTop);
        return Fit{x, std::clamp(spot.y, lowest, std::max(lowest, highest)), s};
    };
    Fit fit = fitAt(spot.x);
    // Beside the back button instead when the spot puts the letters under
    // it, or when there they may stay larger.
    const bool underBack = overlap(spot.x + x0, spot.x + x1, back.minX(), back.maxX()) &&
                           overlap(spot.y + largest * bottom, spot.y + largest * top, back.minY(), back.maxY());
    const float beside = back.maxX() + gap - x0;
    if (beside > spot.x && beside + x1 <= window.width - gap) {
        constexpr float kSame = 1e-4f;
        const Fit other = fitAt(beside);
        if (underBack || other.scale > fit.scale + kSame) fit = other;
    }
    title.setScale(fit.scale);
    title.setPosition(fit.x, fit.y);
}
