// Which parts of a picture are fully opaque, in square cells of pixels: a
// scene dump tells from it what a sprite hides beneath it.
#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace engine {

class OpacityMap final {
public:
    static constexpr int kCellPixels = 8;

    OpacityMap() = default;
    explicit OpacityMap(const Image& image);

    // True when every pixel of the rectangle (pixels, row 0 at the top) is
    // opaque; false for an empty map.
    bool opaque(float x0, float y0, float x1, float y1) const;

private:
    int m_cols = 0, m_rows = 0;
    // Summed counts of cells holding a see-through pixel, (cols + 1) x (rows + 1).
    std::vector<uint32_t> m_sum;
};

} // namespace engine
