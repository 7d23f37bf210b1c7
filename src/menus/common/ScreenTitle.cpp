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

    engine::Vec2 at = spot;
    const float x0 = largest * left, x1 = largest * (left + box.size.width);
    // Beside the back button when the layout puts the letters under it.
    const bool underBack = overlap(at.x + x0, at.x + x1, back.minX(), back.maxX()) &&
                           overlap(at.y + largest * bottom, at.y + largest * top, back.minY(), back.maxY());
    if (underBack && back.maxX() + gap + (x1 - x0) <= window.width - gap) at.x = back.maxX() + gap - x0;
    const bool belowBack = overlap(at.x + x0, at.x + x1, back.minX(), back.maxX());

    // Letters above what lies below, below the back button when under it,
    // and the line inside the window: the largest scale that allows all three.
    float floorTop = 0;
    for (const auto& b : below)
        if (overlap(at.x + x0, at.x + x1, b.minX(), b.maxX())) floorTop = std::max(floorTop, b.maxY());
    const float floor = floorTop + gap;
    const float letterCeiling = belowBack ? back.minY() - gap : window.height;
    float s = largest;
    if (top - bottom > 0) s = std::min(s, (letterCeiling - floor) / (top - bottom));
    if (lineTop - bottom > 0) s = std::min(s, (window.height - floor) / (lineTop - bottom));
    s = std::max(s, 0.0f);
    // The spot's height where it fits, else the nearest that does.
    const float lowest = floor - s * bottom;
    const float highest = std::min(letterCeiling - s * top, window.height - s * lineTop);
    at.y = std::clamp(spot.y, lowest, std::max(lowest, highest));
    title.setScale(s);
    title.setPosition(at);
}
