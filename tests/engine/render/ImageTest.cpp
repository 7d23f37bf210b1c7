// Decoding, premultiplying and writing pictures.
#include "TestData.h"

#include "engine/render/Image.h"

using namespace engine;
using rendertest::ScratchDir;

// Builds small pictures in memory, passes them through the encoder, decoder or premultiplier, and
// compares single pixels with values worked out by hand. Decoding answers either a picture or an
// error text, and the failure tests check both sides of that. For the size limits a PNG is
// assembled byte by byte with correct checksums, so that a refusal can be blamed on the claimed
// size and not on a damaged header.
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
        // Only the alpha of 77 is lost: the colours come back as 1, 2, 3, not scaled by it. A file
        // without an alpha channel decodes as 255.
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
    // With alpha 0 each colour is multiplied by zero, so the red of 255 disappears too.
    EXPECT_EQ(img.pixelAt(2, 0), (Color4B{0, 0, 0, 0}));
    img.premultiplyAlpha();   // a second call changes nothing
    // Scaling again would give 128 * 128 / 255, about 64, so the image has to remember that it is
    // already premultiplied.
    EXPECT_EQ(img.pixelAt(0, 0), (Color4B{128, 128, 128, 128}));
}

TEST(Image, BadDataGivesErrors)
{
    // Strings holding zero bytes need an explicit length, since construction from a plain literal
    // stops at the first zero.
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
    // JPEG is lossy, so blue may fall anywhere from 188 to 212.
    EXPECT_NEAR(img->pixelAt(12, 4).b, 200, 12);
}

namespace {

// Computes the CRC-32 that PNG puts after each chunk, one bit at a time and without a table. The
// register starts as all ones and is inverted at the end, as the format requires.
uint32_t crc32Of(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of nothing but its header: what a picture of that size claims to be.
std::vector<uint8_t> pngHeaderClaiming(uint32_t width, uint32_t height)
{
    // The type letters come first because the checksum covers type and data but not the length.
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    // PNG stores numbers high byte first: 64 becomes 0, 0, 0, 64.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(v >> shift));
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    const uint32_t crc = crc32Of(chunk);
    // The closing 13 is the header's data length: two sizes of four bytes plus five single bytes,
    // without the type letters.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    png.insert(png.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(crc >> shift));
    // Empty IDAT and IEND: the header is read up to the first data chunk.
    for (const char* kind : {"IDAT", "IEND"}) {
        // Stopping at kind + 4 leaves out the literal's terminating zero.
        const std::vector<uint8_t> empty(kind, kind + 4);
        const uint32_t c = crc32Of(empty);
        png.insert(png.end(), {0, 0, 0, 0});
        png.insert(png.end(), empty.begin(), empty.end());
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(c >> shift));
    }
    return png;
}

} // namespace

TEST(Image, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding)
{
    const struct {
        uint32_t width, height;
    } cases[] = {
        {Image::kMaxSide, Image::kMaxPixels / Image::kMaxSide + 1},  // each side fits, the area does not
        {Image::kMaxSide + 1, 1},
        {15648, 8452},                                               // what a 361-byte JPEG once claimed
    };
    for (const auto& c : cases) {
        const auto png = pngHeaderClaiming(c.width, c.height);
        auto image = Image::decode(png.data(), png.size());
        ASSERT_FALSE(image) << c.width << "x" << c.height;
        // These files hold no pixel data and would fail anyway, so only the message shows that the
        // size was the reason.
        EXPECT_NE(image.error().find("too large"), std::string::npos) << image.error();
    }
    // Within the limits the header passes and the missing pixel data is the error.
    const auto small = pngHeaderClaiming(64, 64);
    auto truncated = Image::decode(small.data(), small.size());
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.error().find("too large"), std::string::npos) << truncated.error();
}
