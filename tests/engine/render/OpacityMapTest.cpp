// Which rectangles of a picture count as fully opaque: a cell with one
// see-through pixel spoils every rectangle that touches it.
#include "engine/render/OpacityMap.h"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::Image;
using engine::OpacityMap;

namespace {

// Asks OpacityMap about rectangles of pictures whose see-through pixels are known. Coordinates are
// pixels with y growing downwards from the top row, and may be fractional. The answer is given by
// whole cells: a rectangle is opaque only if it has an area, stays inside the picture and touches
// no cell with a see-through pixel.
constexpr int kCell = OpacityMap::kCellPixels;

// 4 x 3 cells of opaque white, one pixel of the cell at column 2, row 1 see-through.
Image pictureWithAHole(uint8_t holeAlpha)
{
    Image image(4 * kCell, 3 * kCell);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelAt(x, y, Color4B{255, 255, 255, 255});
    // The offsets 3 and 5 keep the hole away from its cell's corner, so a rectangle over that
    // corner pixel misses the hole but still touches its cell.
    image.setPixelAt(2 * kCell + 3, kCell + 5, Color4B{255, 255, 255, holeAlpha});
    return image;
}

} // namespace

TEST(OpacityMap, ARectangleIsOpaqueWhenNoCellItTouchesHoldsASeeThroughPixel)
{
    // 254 is one step below full alpha, the smallest loss that must count.
    const OpacityMap map(pictureWithAHole(254));
    const float c = kCell;
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        bool opaque;
    };
    const Case cases[] = {
        {"the whole picture", 0, 0, 4 * c, 3 * c, false},
        {"the cells left of the hole", 0, 0, 2 * c, 3 * c, true},
        {"the top row", 0, 0, 4 * c, c, true},
        {"the bottom row", 0, 2 * c, 4 * c, 3 * c, true},
        {"the column right of the hole", 3 * c, 0, 4 * c, 3 * c, true},
        {"one pixel of the hole's cell, far from it", 2 * c, c, 2 * c + 1, c + 1, false},
        {"just short of the hole's cell", 0, 0, 2 * c - 0.5f, 3 * c, true},
        {"just into the hole's cell", 0, 0, 2 * c + 0.5f, 3 * c, false},
        {"past the right edge", 3 * c, 0, 4 * c + 1, c, false},
        {"above the top", 0, -1, c, c, false},
        {"empty", c, c, c, 2 * c, false},
    };
    // Half a pixel decides: ending at 2c - 0.5 stays in the second column of cells, while 2c + 0.5
    // reaches the third, where the hole is.
    for (const auto& k : cases) EXPECT_EQ(map.opaque(k.x0, k.y0, k.x1, k.y1), k.opaque) << k.what;
}

TEST(OpacityMap, OnlyFullAlphaIsOpaqueAndAnEmptyPictureHidesNothing)
{
    // With alpha 255 there is no hole, so the same rectangle that failed above now passes.
    EXPECT_TRUE(OpacityMap(pictureWithAHole(255)).opaque(0, 0, 4 * kCell, 3 * kCell));
    EXPECT_FALSE(OpacityMap(pictureWithAHole(0)).opaque(0, 0, 4 * kCell, 3 * kCell));
    EXPECT_FALSE(OpacityMap().opaque(0, 0, 1, 1));
    EXPECT_FALSE(OpacityMap(Image()).opaque(0, 0, 1, 1));
}

TEST(OpacityMap, APictureNotAWholeNumberOfCellsIsJudgedByItsOwnPixels)
{
    // 10 x 10: the second column and row of cells are partly outside the picture.
    Image image(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) image.setPixelAt(x, y, Color4B{0, 0, 0, 255});
    const OpacityMap map(image);
    // The parts of the edge cells beyond pixel 9 hold no pixels and must not count as see-through.
    EXPECT_TRUE(map.opaque(0, 0, 10, 10));
    image.setPixelAt(9, 9, Color4B{0, 0, 0, 128});
    const OpacityMap corner(image);
    // Pixel (9, 9) lies in the last column and row of cells, so it spoils that corner cell alone.
    EXPECT_FALSE(corner.opaque(0, 0, 10, 10));
    EXPECT_TRUE(corner.opaque(0, 0, kCell, 10)) << "the first column of cells keeps its opaque pixels";
}
