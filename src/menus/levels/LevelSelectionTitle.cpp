#include "menus/levels/LevelSelectionTitle.h"

#include "frame/text/BitmapLabelHelper.h"

#include <algorithm>
#include <cmath>

namespace {

bool overlap(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

} // namespace

void LevelSelectionTitle::place(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back, float rowTop,
                                engine::Size window, float gap)
{
    title.setScale(1);
    title.setPosition(spot);
    const engine::Rect box = BitmapLabelHelper::lettersBox(title);
    if (box.size.width <= 0 || box.size.height <= 0) return;
    const engine::Size size = title.getContentSize();
    const engine::Vec2 anchor = title.getAnchorPoint();
    // Offsets from the anchor at scale 1: the letters' left, bottom and top,
    // and the top of the label's whole line, which must stay in the window.
    const float left = box.minX() - anchor.x * size.width;
    const float bottom = box.minY() - anchor.y * size.height;
    const float top = box.maxY() - anchor.y * size.height;
    const float lineTop = (1 - anchor.y) * size.height;

    engine::Vec2 at = spot;
    // Beside the back button when the layout puts the letters under it.
    const bool underBack = overlap(at.x + left, at.x + left + box.size.width, back.minX(), back.maxX()) &&
                           overlap(at.y + bottom, at.y + top, back.minY(), back.maxY());
    if (underBack && back.maxX() + gap + box.size.width <= window.width - gap) at.x = back.maxX() + gap - left;
    const bool belowBack = overlap(at.x + left, at.x + left + box.size.width, back.minX(), back.maxX());

    // Letters above the first row, below the back button when under it, and
    // the line inside the window: the largest scale that allows all three.
    const float floor = rowTop + gap;
    const float letterCeiling = belowBack ? back.minY() - gap : window.height;
    float s = 1;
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
