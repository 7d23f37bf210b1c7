/*
 * Scales the picture by one factor to fit the drawable, and undoes that same fit to turn a pointer
 * position into picture points.
 */
#include "platform/host/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

engine::Rect WindowFit::letterbox(engine::Size drawable, engine::Size picture)
{
    if (picture.width <= 0 || picture.height <= 0) return {0, 0, drawable.width, drawable.height};
    // The smaller ratio fits both sides: a 400x300 picture in 1000x600 gets min(2.5, 2) = 2, so
    // 800x600 with bars 100 wide.
    const float s = std::min(drawable.width / picture.width, drawable.height / picture.height);
    const float w = picture.width * s, h = picture.height * s;
    return {std::floor((drawable.width - w) / 2), std::floor((drawable.height - h) / 2), w, h};
}

engine::Vec2 WindowFit::toPoints(engine::Vec2 window, engine::Size windowSize, engine::Size drawable, engine::Size picture)
{
    const engine::Rect fit = letterbox(drawable, picture);
    if (fit.size.width <= 0 || fit.size.height <= 0 || windowSize.width <= 0 || windowSize.height <= 0) return window;
    const float px = window.x * drawable.width / windowSize.width;
    const float py = window.y * drawable.height / windowSize.height;
    const float s = fit.size.width / picture.width;
    // The fit is bottom-up; window coordinates run top-down.
    const float top = drawable.height - fit.maxY();
    // A pointer over a bar gives a value below zero or beyond the picture's size; it is not
    // clamped.
    return {(px - fit.origin.x) / s, (py - top) / s};
}

} // namespace platform
