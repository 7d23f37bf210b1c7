// Readers of outside files given mangled copies of good ones: each answers a
// value or an error with a reason, and none crashes (run under a sanitizer
// to see memory faults).
#include "TestData.h"

#include "engine/nodes/BMFontConfiguration.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteSheet.h"

#include <fstream>
#include <iterator>
#include <random>

using namespace engine;

namespace {

constexpr int kMangledCopies = 300;

std::vector<uint8_t> readData(const std::string& name)
{
    std::ifstream in(rendertest::dataDir() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Flips, overwrites, cuts or duplicates a few bytes.
std::vector<uint8_t> mangle(std::vector<uint8_t> bytes, std::mt19937& random)
{
    std::uniform_int_distribution<int> what(0, 3), byte(0, 255);
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (what(random)) {
        case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
        case 1: bytes[at] = uint8_t(byte(random)); break;
        case 2: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + long(at), bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 16))); break;
        }
    }
    return bytes;
}

template <class Parse>
void survivesMangling(const std::string& file, Parse parse)
{
    const auto good = readData(file);
    ASSERT_FALSE(good.empty()) << file;
    std::mt19937 random(12345);
    int failures = 0;
    for (int i = 0; i < kMangledCopies; ++i) {
        const auto bad = mangle(good, random);
        const auto result = parse(bad);
        if (!result) {
            ++failures;
            EXPECT_FALSE(result.error().empty()) << file << " copy " << i;
        }
    }
    // Most mangled copies are refused; a few harmless edits still read.
    EXPECT_GT(failures, 0) << file;
}

} // namespace

TEST(MangledInput, SpriteSheetsXmlAndBinary)
{
    for (const char* file : {"testsheet.plist", "testsheet_binary.plist"})
        survivesMangling(file, [](const std::vector<uint8_t>& b) { return SpriteSheet::parse(b.data(), b.size()); });
}

TEST(MangledInput, BitmapFonts)
{
    survivesMangling("testfont.fnt", [](const std::vector<uint8_t>& b) {
        return BMFontConfiguration::parse(std::string(b.begin(), b.end()));
    });
}

TEST(MangledInput, PngAndJpegPictures)
{
    for (const char* file : {"quadrants.png", "photo.jpg"})
        survivesMangling(file, [](const std::vector<uint8_t>& b) { return Image::decode(b.data(), b.size()); });
}
