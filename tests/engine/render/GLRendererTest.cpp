// The GL renderer on its own: quads straight through drawQuads.
#include "RenderFixture.h"

#include "engine/render/Texture.h"

using namespace engine;
using rendertest::pixelFromBottom;
using rendertest::view;

namespace {

// Draws one quad straight through the renderer and compares every read-back pixel with a coverage
// rule worked out in the test. The projection shows the plane z = 0 at one point per pixel, so the
// quad's corner coordinates double as pixel positions.
Quad flatQuad(float x0, float y0, float x1, float y1, Color4B c, float z = 0)
{
    Quad q;
    q.bl = {Vec3(x0, y0, z), c, Vec2(0, 1)};
    q.br = {Vec3(x1, y0, z), c, Vec2(1, 1)};
    q.tl = {Vec3(x0, y1, z), c, Vec2(0, 0)};
    q.tr = {Vec3(x1, y1, z), c, Vec2(1, 0)};
    return q;
}

Image frame(const std::function<void(GLRenderer&)>& draw, Color4F clear = {0, 0, 0, 1})
{
    GLRenderer& r = view().renderer();
    r.setProjection(rendertest::cameraProjection(rendertest::kWidth, rendertest::kHeight));
    // The draw has to sit between beginFrame and endFrame, and the pixels are read only after the
    // frame has ended.
    r.beginFrame(clear);
    draw(r);
    r.endFrame();
    return view().readPixels();
}

} // namespace

TEST(GLRenderer, FlatQuadAtDepthZeroCoversExactlyItsPixels)
{
    const Quad q = flatQuad(10, 20, 50, 30, Color4B{255, 0, 0, 255});
    Image img = frame([&](GLRenderer& r) { r.drawQuads(Mat4::identity(), nullptr, &q, 1, kBlendPremultiplied); });
    ASSERT_EQ(img.width(), rendertest::kWidth);
    int covered = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The ranges are half-open: from 10 to 50 the pixel centres 10.5 to 49.5 lie inside,
            // which gives 40 columns.
            const bool inside = x >= 10 && x < 50 && y >= 20 && y < 30;
            const Color4B c = pixelFromBottom(img, x, y);
            if (inside) ++covered;
            ASSERT_EQ(c.r, inside ? 255 : 0) << x << "," << y;
        }
    EXPECT_EQ(covered, 40 * 10);
}
