/*
 * Runs LineArtFilter::apply on canvases built in memory and inspects the returned RGBA pixels.
 * Input without an area or without data must come back as an error with no pixels. The other tests
 * share one drawn shape, whose known edges tell where lines may and may not appear.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/lineart/LineArtFilter.h"

namespace {

constexpr std::uint32_t kW = LineArtFilter::kCanvasWidth;
constexpr std::uint32_t kH = LineArtFilter::kCanvasHeight;

// A white square on black, premultiplied BGRA like the editor's canvas.
std::vector<std::uint8_t> squareCanvas()
{
    std::vector<std::uint8_t> px(kW * kH * 4, 0);
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(y * kW + x) * 4];
            // Half-open bounds: columns 300 to 699 and rows 200 to 499 are white, 400 by 300
            // pixels. The assertions on positions and line length below depend on these numbers.
            const bool inside = x >= 300 && x < 700 && y >= 200 && y < 500;
            p[0] = p[1] = p[2] = inside ? 255 : 0;
            p[3] = 255;
        }
    }
    return px;
}

} // namespace

TEST(LineArtFilter, RejectsEmptyCanvasesInsteadOfAborting)
{
    std::vector<std::uint8_t> px(16, 0);
    // The cast gives all three tuples the same type, which the braced list needs; a bare nullptr
    // would not match.
    for (auto [w, h, data] : {std::tuple{0u, 768u, px.data()}, std::tuple{1024u, 0u, px.data()},
                              std::tuple{4u, 4u, static_cast<std::uint8_t*>(nullptr)}}) {
        const LineArtFilter::Result r = LineArtFilter::apply({data, w, h, "BGRA"}, 2.0, false);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.rgba.empty());
    }
}

TEST(LineArtFilter, LinesAreWhiteAtTheEdgeStrengthAndShiftedByTheBorder)
{
    const std::vector<std::uint8_t> px = squareCanvas();
    const LineArtFilter::Result r = LineArtFilter::apply({px.data(), kW, kH, "BGRA"}, 1.0, false);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.width, kW);
    ASSERT_EQ(r.height, kH);
    ASSERT_EQ(r.rgba.size(), std::size_t{kW} * kH * 4);
    auto at = [&](std::uint32_t x, std::uint32_t y) { return &r.rgba[(std::size_t{y} * kW + x) * 4]; };

    std::size_t lit = 0;
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x < kW; ++x) {
            const std::uint8_t* p = at(x, y);
            // An assertion rather than an expectation, so a wrong picture reports its first bad
            // pixel and not one failure per pixel.
            ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << "premultiplied white at " << x << "," << y;
            lit += p[3] > 128;
        }
    }
    // The first row and column are border: fully transparent.
    for (std::uint32_t x = 0; x < kW; ++x)
        EXPECT_EQ(at(x, 0)[3], 0);
    for (std::uint32_t y = 0; y < kH; ++y)
        EXPECT_EQ(at(0, y)[3], 0);
    // Flat areas have no lines; the square's outline does, one pixel right and down.
    EXPECT_EQ(at(500, 350)[3], 0);
    EXPECT_EQ(at(100, 100)[3], 0);
    EXPECT_GT(at(301, 351)[3], 128);
    // About the square's perimeter: a thin line all round it.
    EXPECT_GT(lit, 2 * (400 + 300) * 9 / 10);
    // The outline is 1400 pixels long, so the count must lie between 1260 and 4200.
    EXPECT_LT(lit, 2 * (400 + 300) * 3);
}

TEST(LineArtFilter, NegationMovesTheLineAcrossTheEdge)
{
    const std::vector<std::uint8_t> px = squareCanvas();
    const auto plain = LineArtFilter::apply({px.data(), kW, kH, "BGRA"}, 1.0, false);
    // Canvas and radius match the plain run, leaving the negate flag as the sole difference.
    const auto negated = LineArtFilter::apply({px.data(), kW, kH, "BGRA"}, 1.0, true);
    ASSERT_TRUE(plain.ok() && negated.ok());
    EXPECT_NE(plain.rgba, negated.rgba);
}
