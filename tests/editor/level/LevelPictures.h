// Small pictures for the editor's tests: a line drawing on the canvas and a
// photo, both drawn in code.
#pragma once

#include "engine/render/Image.h"

#include <cmath>
#include <cstdlib>

namespace leveltest {

// White lines of full opacity on transparent black, 1024 x 768 unless asked.
inline engine::Image lineArt(int width = 1024, int height = 768)
{
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool line = (x % 64) < 3 || (y % 48) < 3 || std::abs(x * height / width - y) < 2;
            if (line) image.setPixelAt(x, y, {255, 255, 255, 255});
        }
    return image;
}

// An opaque colour ramp.
inline engine::Image photo(int width, int height)
{
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y, {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height), 90, 255});
    return image;
}

inline bool samePixels(const engine::Image& a, const engine::Image& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixelAt(x, y) != b.pixelAt(x, y)) return false;
    return true;
}

inline double meanAlpha(const engine::Image& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += image.pixelAt(x, y).a;
    return sum / (double(image.width()) * image.height());
}

} // namespace leveltest
