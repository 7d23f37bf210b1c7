// Shared offscreen view for the render tests, and the camera maths the tests
// use to predict pixels (written out here, apart from the engine's own).
#pragma once

#include "engine/render/HeadlessView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace rendertest {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr double kFovYDegrees = 60.0;
constexpr double kNear = 0.5;
constexpr double kFar = 2500.0;

// One view for the whole test program: the GL renderer allows one at a time.
inline engine::HeadlessView& view()
{
    static std::unique_ptr<engine::HeadlessView> v = [] {
        auto made = engine::HeadlessView::create(engine::Size(kWidth, kHeight), 1.0f);
        if (!made) {
            ADD_FAILURE() << made.error();
            std::abort();
        }
        return std::move(*made);
    }();
    return *v;
}

// Eye distance at which the plane z = 0 shows one point per pixel.
inline double eyeDistance(double height) { return height / 2 / std::tan(kFovYDegrees * M_PI / 360.0); }

// The perspective camera looking at the window centre, as column-order floats.
inline engine::Mat4 cameraProjection(double w, double h, double farPlane = kFar)
{
    const double f = 1 / std::tan(kFovYDegrees * M_PI / 360.0);
    const double aspect = w / h;
    const double n = kNear, fa = farPlane;
    double p[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
    // Eye at (w/2, h/2, d) looking down -z: a translation by (-w/2, -h/2, -d).
    const double tx = -w / 2, ty = -h / 2, tz = -eyeDistance(h);
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r[c * 4 + row] = p[c * 4 + row];
    for (int row = 0; row < 4; ++row)
        r[12 + row] = p[0 + row] * tx + p[4 + row] * ty + p[8 + row] * tz + p[12 + row];
    engine::Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = float(r[i]);
    return m;
}

// Where a world point (points) lands in the window, in pixels from the
// bottom-left, through the same camera computed in double precision.
struct WindowPoint {
    double x, y;
    bool visible;
};
inline WindowPoint project(double x, double y, double z, double w, double h, double farPlane = kFar)
{
    const double d = eyeDistance(h);
    const double ex = x - w / 2, ey = y - h / 2, ez = z - d;   // eye space
    const double f = 1 / std::tan(kFovYDegrees * M_PI / 360.0);
    const double clipW = -ez;
    const double clipZ = ((farPlane + kNear) / (kNear - farPlane)) * ez + 2 * farPlane * kNear / (kNear - farPlane);
    const double ndcX = (f / (w / h)) * ex / clipW, ndcY = f * ey / clipW, ndcZ = clipZ / clipW;
    return {(ndcX + 1) / 2 * w, (ndcY + 1) / 2 * h, clipW > 0 && ndcZ >= -1 && ndcZ <= 1};
}

// Pixel (x, y) counted from the bottom-left of a read-back (top row first) image.
inline engine::Color4B pixelFromBottom(const engine::Image& image, int x, int y)
{
    return image.pixelAt(x, image.height() - 1 - y);
}

} // namespace rendertest
