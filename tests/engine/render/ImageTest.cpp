// Decoding, premultiplying and writing pictures.
#include "TestData.h"

#include "engine/render/Image.h"

using namespace engine;
using rendertest::ScratchDir;

TEST(Image, PngRoundTripKeepsPixels)
{
    ScratchDir dir;
    Image img(3, 2);
    img.setPixelAt(0, 0, Color4B{10, 20, 30, 40});
    img.setPixelAt(2, 1, Color4B{250, 0, 5, 255});
    ASSERT_TRUE(img.writePng(dir.file("a.png")));
    auto back = Image::load(dir.file("a.png"));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->pixelAt(0, 0), (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(back->pixelAt(2, 1), (Color4B{250, 0, 5, 255}));
}

TEST(Image, ScreenshotAlphaIsForcedOpaqueOrDropped)
{
    Image img(1, 1);
    img.setPixelAt(0, 0, Color4B{1, 2, 3, 77});
    for (PngAlpha mode : {PngAlpha::ForceOpaque, PngAlpha::DropToRgb}) {
        auto bytes = img.encodePng(mode);
        auto back = Image::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixelAt(0, 0), (Color4B{1, 2, 3, 255}));
    }
}

TEST(Image, PremultiplyRoundsAndLeavesOpaquePixels)
{
    Image img(3, 1);
    img.setPixelAt(0, 0, Color4B{255, 255, 255, 128});
    img.setPixelAt(1, 0, Color4B{200, 100, 0, 255});
    img.setPixelAt(2, 0, Color4B{255, 10, 0, 0});
    img.premultiplyAlpha();
    EXPECT_EQ(img.pixelAt(0, 0), (Color4B{128, 128, 128, 128}));
    EXPECT_EQ(img.pixelAt(1, 0), (Color4B{200, 100, 0, 255}));
    EXPECT_EQ(img.pixelAt(2, 0), (Color4B{0, 0, 0, 0}));
    img.premultiplyAlpha();   // a second call changes nothing
    EXPECT_EQ(img.pixelAt(0, 0), (Color4B{128, 128, 128, 128}));
}

TEST(Image, WhiteAtAnyAlphaSurvivesTheTripThroughStraightAlpha)
{
    // Line art is white at the opacity of its edge: every alpha must come back.
    Image img(256, 1);
    for (int a = 0; a < 256; ++a) img.setPixelAt(a, 0, Color4B{255, 255, 255, static_cast<uint8_t>(a)});
    img.premultiplyAlpha();
    Image premultiplied = img;
    img.unpremultiplyAlpha();
    EXPECT_FALSE(img.premultiplied());
    EXPECT_EQ(img.pixelAt(200, 0), (Color4B{255, 255, 255, 200}));
    EXPECT_EQ(img.pixelAt(0, 0), (Color4B{0, 0, 0, 0})) << "nothing is left of a fully clear pixel";
    img.unpremultiplyAlpha();  // a second call changes nothing
    img.premultiplyAlpha();
    for (int a = 0; a < 256; ++a) EXPECT_EQ(img.pixelAt(a, 0), premultiplied.pixelAt(a, 0)) << a;
}

TEST(Image, BadDataGivesErrors)
{
    const std::string cases[] = {
        "",
        "GIF89a",
        std::string("\x89PNG\r\n\x1a\n", 8),
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff\xff\xff\xff\xff\xff\xff\x08\x06\0\0\0", 29),
        std::string("\xff\xd8\xff\xe0garbage", 11),
    };
    for (const auto& c : cases) {
        auto r = Image::decode(reinterpret_cast<const uint8_t*>(c.data()), c.size());
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error().empty());
    }
    EXPECT_FALSE(Image::load("/nonexistent/file.png"));
}

TEST(Image, JpegDecodesOpaque)
{
    auto img = Image::load(rendertest::dataDir() + "/photo.jpg");
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width(), 16);
    EXPECT_EQ(img->height(), 8);
    EXPECT_TRUE(img->opaque());
    EXPECT_NEAR(img->pixelAt(12, 4).b, 200, 12);
}
