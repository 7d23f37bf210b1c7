/*
 * Marks each cell that holds a pixel with alpha below 255, then builds a summed-area table of the
 * marks. A query counts the marked cells under a rectangle from four table entries, so its cost
 * does not depend on the rectangle's size.
 */
#include "engine/render/OpacityMap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint8_t kOpaque = 255;

} // namespace

OpacityMap::OpacityMap(const Image& image)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    // Rounds up so a partial cell at the edge is kept: 20 pixels give (20 + 7) / 8 = 3 columns.
    m_cols = (w + kCellPixels - 1) / kCellPixels;
    m_rows = (h + kCellPixels - 1) / kCellPixels;
    std::vector<uint8_t> clear(static_cast<std::size_t>(m_cols) * m_rows, 0);
    const uint8_t* rgba = image.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<std::size_t>(y) * w * 4;
        uint8_t* cells = &clear[static_cast<std::size_t>(y / kCellPixels) * m_cols];
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != kOpaque) cells[x / kCellPixels] = 1;
    }
    // The extra row and column of zeros let the sums below work at the edges without special
    // cases.
    const int stride = m_cols + 1;
    m_sum.assign(static_cast<std::size_t>(stride) * (m_rows + 1), 0);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            m_sum[(r + 1) * stride + c + 1] = clear[static_cast<std::size_t>(r) * m_cols + c] + m_sum[r * stride + c + 1]
                                               + m_sum[(r + 1) * stride + c] - m_sum[r * stride + c];
}

bool OpacityMap::opaque(float x0, float y0, float x1, float y1) const
{
    if (m_sum.empty() || x1 <= x0 || y1 <= y0) return false;
    const float width = static_cast<float>(m_cols * kCellPixels), height = static_cast<float>(m_rows * kCellPixels);
    if (x0 < 0 || y0 < 0 || x1 > width || y1 > height) return false;
    // Rounds outward to whole cells: x from 3 to 9 covers cells 0 and 1. A see-through pixel in a
    // touched cell gives false even when it lies outside the rectangle.
    const int c0 = static_cast<int>(std::floor(x0 / kCellPixels)), r0 = static_cast<int>(std::floor(y0 / kCellPixels));
    const int c1 = std::min(m_cols, static_cast<int>(std::ceil(x1 / kCellPixels)));
    const int r1 = std::min(m_rows, static_cast<int>(std::ceil(y1 / kCellPixels)));
    const int stride = m_cols + 1;
    const uint32_t clear = m_sum[r1 * stride + c1] - m_sum[r0 * stride + c1] - m_sum[r1 * stride + c0] + m_sum[r0 * stride + c0];
    return clear == 0;
}

} // namespace engine
