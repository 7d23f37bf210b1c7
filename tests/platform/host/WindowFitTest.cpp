/*
 * Two tables of cases pin down the fit that places a picture inside a window. The first checks the
 * rectangle letterbox() returns for a drawable and a picture. The second sends window positions
 * through toPoints(), which has to agree with that rectangle and also allow for a window measured
 * in other units than its drawable.
 */
#include "platform/host/WindowFit.h"

#include <gtest/gtest.h>

using platform::WindowFit;

TEST(WindowFit, ThePictureIsCentredAsLargeAsTheDrawableAllows)
{
    const struct {
        engine::Size drawable, picture;
        engine::Rect fit;
    } cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}},
        {{1920, 1080}, {1024, 768}, {240, 0, 1440, 1080}},   // bars left and right
        {{1920, 1080}, {480, 320}, {150, 0, 1620, 1080}},
        {{1280, 1024}, {1024, 768}, {0, 32, 1280, 960}},     // bars above and below
        {{2048, 1536}, {1024, 768}, {0, 0, 2048, 1536}},     // a high-density drawable
    };
    for (const auto& c : cases) {
        // The smaller of the two ratios sets the scale. For 1920x1080 and 1024x768 they are 1.875
        // and 1.40625, so the width is 1440 and (1920 - 1440) / 2 = 240 is left on each side.
        const engine::Rect fit = WindowFit::letterbox(c.drawable, c.picture);
        EXPECT_FLOAT_EQ(fit.origin.x, c.fit.origin.x) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_FLOAT_EQ(fit.origin.y, c.fit.origin.y);
        EXPECT_FLOAT_EQ(fit.size.width, c.fit.size.width);
        EXPECT_FLOAT_EQ(fit.size.height, c.fit.size.height);
    }
}

TEST(WindowFit, PointsInTheWindowMapThroughTheSameFit)
{
    const struct {
        engine::Vec2 window;
        engine::Size windowSize, drawable, picture;
        engine::Vec2 points;
    } cases[] = {
        {{512, 384}, {1024, 768}, {1024, 768}, {1024, 768}, {512, 384}},
        {{240, 0}, {1920, 1080}, {1920, 1080}, {1024, 768}, {0, 0}},          // the fit's top-left corner
        {{1680, 1080}, {1920, 1080}, {1920, 1080}, {1024, 768}, {1024, 768}},
        {{960, 540}, {1920, 1080}, {1920, 1080}, {480, 320}, {240, 160}},
        {{0, 32}, {1280, 1024}, {1280, 1024}, {1024, 768}, {0, 0}},
        // Window units at half the drawable's pixels: the same place.
        {{256, 192}, {512, 384}, {1024, 768}, {1024, 768}, {512, 384}},
        {{120, 0}, {960, 540}, {1920, 1080}, {1024, 768}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Window units become drawable pixels first: 120 of 960 is 240 of 1920, which is the fit's
        // left edge and so point 0.
        const engine::Vec2 p = WindowFit::toPoints(c.window, c.windowSize, c.drawable, c.picture);
        EXPECT_NEAR(p.x, c.points.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.y, c.points.y, 1e-3) << c.window.x << "," << c.window.y;
    }
}
