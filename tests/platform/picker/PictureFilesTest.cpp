// Pictures as the picker hands them out: upright by their EXIF orientation,
// thumbnails that keep the shape, folders from the settings, and album
// copies that never overwrite one another.
#include "../EnvironmentOverride.h"
#include "../TempFolder.h"
#include "platform/data/Files.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"
#include "platform/picker/ExifOrientation.h"
#include "platform/picker/PhotoAlbum.h"
#include "platform/picker/PictureFolders.h"
#include "platform/picker/PictureReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

using platform::ExifOrientation;
using platform::PictureReader;

namespace {

// Root of the fixture pictures; PICKER_TEST_DATA must expand to the folder that holds upright.png,
// turned6.jpg and turned8.png.
const std::filesystem::path kData = PICKER_TEST_DATA;

// A TIFF block with one IFD entry: the tag, its type and its value.
std::vector<std::uint8_t> tiff(bool little, std::uint16_t tag, std::uint16_t type, std::uint16_t value)
{
    // Writes the two bytes in the block's own order: 0x0112 becomes 12 01 in little-endian and 01
    // 12 in big-endian.
    auto u16 = [&](std::vector<std::uint8_t>& v, std::uint16_t x) {
        if (little) { v.push_back(x & 0xFF); v.push_back(x >> 8); }
        else { v.push_back(x >> 8); v.push_back(x & 0xFF); }
    };
    // Built from two u16 calls, so both the halves and the bytes inside them follow the order: 8
    // becomes 08 00 00 00 or 00 00 00 08.
    auto u32 = [&](std::vector<std::uint8_t>& v, std::uint32_t x) {
        if (little) { u16(v, x & 0xFFFF); u16(v, x >> 16); }
        else { u16(v, x >> 16); u16(v, x & 0xFFFF); }
    };
    std::vector<std::uint8_t> v = little ? std::vector<std::uint8_t>{'I', 'I'} : std::vector<std::uint8_t>{'M', 'M'};
    u16(v, 42);
    // Offset of the first IFD, counted from the start of the block. The header is 2 + 2 + 4 = 8
    // bytes long, so the directory follows it directly.
    u32(v, 8);
    u16(v, 1);
    u16(v, tag);
    u16(v, type);
    u32(v, 1);
    // A 16-bit value fills only the first half of the entry's four-byte value field, hence the
    // zero after it. In little-endian the whole field still reads as the same number, so in the
    // "wrong type" case only the type can give the entry away.
    u16(v, value);
    u16(v, 0);
    // A next-IFD offset of zero ends the chain. The finished block is 8 + 2 + 12 + 4 = 26 bytes.
    u32(v, 0);
    return v;
}

// A JPEG's first bytes with an APP1 EXIF segment around `body`.
std::vector<std::uint8_t> jpegWithExif(const std::vector<std::uint8_t>& body)
{
    // The APP0 length of 4 counts its own two bytes and two bytes of data, so a reader has to step
    // over a whole segment before it meets the EXIF one.
    std::vector<std::uint8_t> v{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};  // a small APP0 first
    // A segment's length includes its own two bytes and the six of the Exif header, but not the FF
    // E1 marker. The 26-byte block gives 34, stored as 00 22.
    const std::size_t length = 2 + 6 + body.size();
    v.insert(v.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF), 'E', 'x', 'i', 'f', 0, 0});
    v.insert(v.end(), body.begin(), body.end());
    // The start-of-scan marker ends the header segments; no image data follows, because only the
    // orientation is read from these bytes.
    v.insert(v.end(), {0xFF, 0xDA, 0x00, 0x02});
    return v;
}

// Takes a pixel by its fraction of the size: 0.25, 0.75 in a 32 x 16 picture is pixel 8, 12.
// Fractions must stay below 1, since 1 would land one past the last column or row.
engine::Color4B at(const engine::Image& image, float fx, float fy)
{
    return image.pixelAt(int(fx * image.width()), int(fy * image.height()));
}

bool near(engine::Color4B c, int r, int g, int b)
{
    const int tolerance = 40;  // JPEG blurs the quadrants' edges
    return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}

} // namespace

TEST(ExifOrientation, ReadsTheTagOrFallsBackToAsStored)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int expected;
    };
    auto truncated = jpegWithExif(tiff(true, 0x0112, 3, 6));
    // 8 bytes of SOI and APP0, 4 of marker and length and 6 of Exif header leave room for just the
    // two byte-order letters, while the segment still claims 34 bytes.
    truncated.resize(20);
    auto badOffset = tiff(false, 0x0112, 3, 3);
    // Index 7 is the low byte of the big-endian IFD offset, so the offset changes from 8 to 200 in
    // a block of 26 bytes.
    badOffset[7] = 200;  // the IFD lies past the end
    // Each damaged or foreign input expects 1, the orientation that leaves the picture as stored.
    // Most of them still carry a 6 or a 3, so a reader that skipped the check in question would
    // return that number instead; 9 is the first value above the valid range of 1 to 8.
    std::vector<Case> cases = {
        {"little-endian 6", jpegWithExif(tiff(true, 0x0112, 3, 6)), 6},
        {"big-endian 3", jpegWithExif(tiff(false, 0x0112, 3, 3)), 3},
        {"big-endian 8", jpegWithExif(tiff(false, 0x0112, 3, 8)), 8},
        {"value out of range", jpegWithExif(tiff(true, 0x0112, 3, 9)), 1},
        {"another tag only", jpegWithExif(tiff(true, 0x0110, 3, 6)), 1},
        {"wrong type", jpegWithExif(tiff(true, 0x0112, 4, 6)), 1},
        {"cut off inside the segment", truncated, 1},
        {"IFD offset past the end", jpegWithExif(badOffset), 1},
        {"not a picture", {'h', 'e', 'l', 'l', 'o'}, 1},
        {"nothing", {}, 1},
    };
    // The last case passes an empty vector, whose data() may be null, so read has to look at the
    // size before it touches a byte.
    for (const auto& c : cases) EXPECT_EQ(ExifOrientation::read(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
    EXPECT_EQ(ExifOrientation::readTiff(nullptr, 0), 1);
}

TEST(ExifOrientation, FixturesCarryTheirTagsInJpegAndPng)
{
    // Only the first entry names std::pair: it fixes the list's element type, and the bare braces
    // after it convert to that type.
    for (auto [file, expected] : {std::pair{"turned6.jpg", 6}, {"turned8.png", 8}, {"upright.png", 1}}) {
        auto bytes = platform::Files::readFile(kData / file);
        ASSERT_TRUE(bytes) << file;
        EXPECT_EQ(ExifOrientation::read(bytes.value().data(), bytes.value().size()), expected) << file;
    }
}

TEST(ExifOrientation, EveryOrientationTurnsTheStoredRowsUpright)
{
    // A 3 x 2 picture with a different red value in every pixel: r = 10 * (y * 3 + x).
    engine::Image stored(3, 2);
    // The red values run from 0 to 50 in steps of ten, so red divided by ten tells which stored
    // pixel ended up at a place.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) stored.setPixelAt(x, y, {std::uint8_t(10 * (y * 3 + x)), 0, 0, 255});
    // What the display shows: each orientation's size and its rows, as the tag's meaning says.
    struct Case {
        int orientation;
        int width, height;
        std::vector<int> shown;  // source indices, row by row
    };
    // The stored rows are 0 1 2 and 3 4 5. For orientation 6 the left column read upwards, 3 0,
    // becomes the top row, followed by 4 1 and 5 2. Orientations 5 to 8 swap width and height.
    const std::vector<Case> cases = {
        {1, 3, 2, {0, 1, 2, 3, 4, 5}},
        {2, 3, 2, {2, 1, 0, 5, 4, 3}},        // mirrored left to right
        {3, 3, 2, {5, 4, 3, 2, 1, 0}},        // half turn
        {4, 3, 2, {3, 4, 5, 0, 1, 2}},        // upside down
        {5, 2, 3, {0, 3, 1, 4, 2, 5}},        // transposed
        {6, 2, 3, {3, 0, 4, 1, 5, 2}},        // a quarter turn clockwise
        {7, 2, 3, {5, 2, 4, 1, 3, 0}},        // transversed
        {8, 2, 3, {2, 5, 1, 4, 0, 3}},        // a quarter turn counter-clockwise
    };
    for (const auto& c : cases) {
        auto shown = ExifOrientation::apply(stored, c.orientation);
        // The size has to be right before the loop below runs, as it derives its pixel coordinates
        // from the expected width.
        ASSERT_EQ(shown.width(), c.width) << c.orientation;
        ASSERT_EQ(shown.height(), c.height) << c.orientation;
        // Index i is column i % width of row i / width. For orientation 6, i = 2 is column 0 of
        // row 1, where source pixel 4 gives a red of 40.
        for (int i = 0; i < c.width * c.height; ++i)
            EXPECT_EQ(shown.pixelAt(i % c.width, i / c.width).r, 10 * c.shown[i]) << c.orientation << " pixel " << i;
    }
}

TEST(PictureReader, TurnedPhotosReadUprightFromJpegAndPng)
{
    // Orientations 6 and 8 swap the sides, so the turned files come out as 32 x 16 only when the
    // turn has been applied. The size can't tell a turn in the wrong direction from the right one;
    // the four colours below can.
    for (const char* file : {"upright.png", "turned6.jpg", "turned8.png"}) {
        auto picture = PictureReader::read(kData / file);
        ASSERT_TRUE(picture) << file << ": " << picture.error();
        ASSERT_EQ(picture->width(), 32) << file;
        ASSERT_EQ(picture->height(), 16) << file;
        // The samples sit in the middle of each quadrant, at columns 8 and 24 and rows 4 and 12,
        // away from the edges where the colours mix.
        EXPECT_TRUE(near(at(*picture, 0.25f, 0.25f), 255, 0, 0)) << file << ": red top left";
        EXPECT_TRUE(near(at(*picture, 0.75f, 0.25f), 0, 255, 0)) << file << ": green top right";
        EXPECT_TRUE(near(at(*picture, 0.25f, 0.75f), 0, 0, 255)) << file << ": blue bottom left";
        EXPECT_TRUE(near(at(*picture, 0.75f, 0.75f), 255, 255, 255)) << file << ": white bottom right";
    }
}

TEST(PictureReader, WhatIsNotAPictureReadsAsAnError)
{
    TempFolder folder;
    // These streams are temporaries that close at the end of their statement, so the contents are
    // on disk before the reader opens the files.
    std::ofstream(folder / "notes.txt") << "not a picture\n";
    std::ofstream(folder / "empty.png");
    // A PNG signature with nothing behind it.
    std::ofstream(folder / "cut.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    // missing.jpg is never created, so a path that can't be opened has to fail in the same way as
    // bad contents: no picture, and a text that says why.
    for (const char* name : {"notes.txt", "empty.png", "cut.png", "missing.jpg"}) {
        auto picture = PictureReader::read(folder / name);
        EXPECT_FALSE(picture) << name;
        EXPECT_FALSE(picture.error().empty()) << name;
    }
    EXPECT_FALSE(PictureReader::looksLikePicture(folder / "notes.txt"));
    EXPECT_TRUE(PictureReader::looksLikePicture(kData / "turned6.jpg"));
    EXPECT_TRUE(PictureReader::looksLikePicture(kData / "upright.png"));
}

TEST(PictureReader, ThumbnailsKeepTheShapeAndTheMeanColour)
{
    struct Case {
        int width, height, max, expectedWidth, expectedHeight;
    };
    // The side that exceeds its limit most sets the scale for both. 4096 x 3072 shrinks by 16 to
    // 256 x 192, and 300 x 1200 is ruled by its height and becomes 64 x 256. For 2000 x 10 the
    // height works out at 1.28 and ends as 1, so a thin picture keeps at least one row.
    for (const auto& c : std::vector<Case>{{4096, 3072, 256, 256, 192},
                                           {4000, 3000, 256, 256, 192},
                                           {300, 1200, 256, 64, 256},
                                           {100, 50, 256, 100, 50},  // never enlarged
                                           {2000, 10, 256, 256, 1}}) {
        engine::Image picture(c.width, c.height);
        // Columns alternate black and white: every thumbnail pixel is mid grey.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t v = x % 2 ? 255 : 0;
                picture.setPixelAt(x, y, {v, v, v, 255});
            }
        auto thumb = PictureReader::thumbnail(picture, c.max, c.max);
        EXPECT_EQ(thumb.width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(thumb.height(), c.expectedHeight) << c.width << "x" << c.height;
        // Where 16 columns make one pixel, half of them are white.
        if (c.width == 16 * thumb.width()) EXPECT_NEAR(thumb.pixelAt(thumb.width() / 2, 0).r, 128, 1);
    }
    EXPECT_TRUE(PictureReader::thumbnail(engine::Image(), 10, 10).empty());
}

TEST(PictureFolders, TheUserDirsLineNamesThePicturesFolder)
{
    const std::filesystem::path home = "/home/ada";
    struct Case {
        const char* line;
        const char* expected;
    };
    // Quotes and leading blanks are optional, and $HOME is replaced by the given home. An empty
    // expected path means the line names no folder: a comment, another key, a relative path, or
    // $HOME/ alone, which is how xdg-user-dirs marks a folder as switched off.
    for (const auto& c : std::vector<Case>{{"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/ada/Bilder"},
                                           {"  XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
                                           {"XDG_PICTURES_DIR=$HOME/Pics", "/home/ada/Pics"},
                                           {"XDG_PICTURES_DIR=\"$HOME/\"", ""},
                                           {"# XDG_PICTURES_DIR=\"/x\"", ""},
                                           {"XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
                                           {"XDG_PICTURES_DIR=\"relative\"", ""}})
        EXPECT_EQ(platform::PictureFolders::parseUserDirsLine(c.line, home), std::filesystem::path(c.expected)) << c.line;
}

TEST(PictureFolders, SettingsChooseTheFoldersAndTheirDefaultsFollowXdg)
{
    TempFolder root;
    EnvironmentOverride env;
    // Home and the config folder both point into the temporary folder, so the Pictures folder and
    // user-dirs file of whoever runs the tests play no part.
    env.set("HOME", root.path().string());
    env.set("XDG_CONFIG_HOME", (root / "config").string());
    // Values left over from the calling shell would decide the results, since the environment
    // outranks the settings, as the last check of this test shows.
    env.set("PLANDREL_PICKER_FOLDER", std::nullopt);
    env.set("PLANDREL_ALBUM_FOLDER", std::nullopt);
    env.set("PLANDREL_PICKER_CAMERA_IMAGE", std::nullopt);
    // Neither settings.json nor user-dirs.dirs exists yet, so the first three checks see the plain
    // defaults.
    platform::Settings settings(root / "settings.json");
    EXPECT_EQ(platform::PictureFolders::pickerFolder(settings), root.path() / "Pictures");
    EXPECT_EQ(platform::PictureFolders::albumFolder(settings), root.path() / "Pictures" / "Plandrel 3D");
    EXPECT_TRUE(platform::PictureFolders::cameraImage(settings).empty());

    // The settings object isn't touched here, so the new folder shows that user-dirs.dirs is
    // consulted again after the earlier calls rather than remembered from them.
    std::filesystem::create_directories(root / "config");
    std::ofstream(root / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(platform::PictureFolders::pickerFolder(settings), root.path() / "Fotos");
    EXPECT_EQ(platform::PictureFolders::albumFolder(settings), root.path() / "Fotos" / "Plandrel 3D");

    std::ofstream(root / "settings.json") << R"({"picker.folder": "/data/shots", "album.folder": "/data/album", "picker.cameraImage": "/data/shot.jpg"})";
    // The object was created before settings.json existed, so the new values need a reload. They
    // then win over user-dirs.dirs, which is still in place.
    settings.reload();
    EXPECT_EQ(platform::PictureFolders::pickerFolder(settings), "/data/shots");
    EXPECT_EQ(platform::PictureFolders::albumFolder(settings), "/data/album");
    EXPECT_EQ(platform::PictureFolders::cameraImage(settings), "/data/shot.jpg");
    env.set("PLANDREL_PICKER_FOLDER", "/env/shots");
    EXPECT_EQ(platform::PictureFolders::pickerFolder(settings), "/env/shots");
}

TEST(PhotoAlbum, EverySaveGetsANewNameAndNothingIsOverwritten)
{
    TempFolder root;
    const auto album = root / "Pictures" / "Plandrel 3D";
    std::filesystem::create_directories(album);
    // Occupies the second number in advance: the first save takes 0001, and the next has to step
    // over 0002 to 0003.
    std::ofstream(album / "Photo 0002.png") << "someone else's";
    engine::Image photo(6, 4);
    photo.setPixelAt(1, 2, {10, 20, 30, 255});

    auto first = platform::PhotoAlbum::saveInto(album, photo);
    auto second = platform::PhotoAlbum::saveInto(album, photo);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "Photo 0001.png");
    EXPECT_EQ(second->filename(), "Photo 0003.png");
    std::ifstream kept(album / "Photo 0002.png");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "someone else's");
    auto back = engine::Image::load(first->string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 6);
    // PNG is lossless, so the green value set before the save must come back exactly.
    EXPECT_EQ(back->pixelAt(1, 2).g, 20);

    // Savers on several threads at once never share a name.
    std::vector<std::thread> savers;
    // Sized before the threads start, so the vector never reallocates and each saver writes only
    // to its own slot without a lock. The index is captured by value because the loop goes on
    // changing it.
    std::vector<std::optional<std::filesystem::path>> saved(6);
    for (std::size_t i = 0; i < saved.size(); ++i)
        savers.emplace_back([&, i] { saved[i] = platform::PhotoAlbum::saveInto(album, photo); });
    // The slots may be read only after the joins, which make sure that each thread has finished
    // writing its own.
    for (auto& t : savers) t.join();
    // A set drops duplicates, so two savers that were given the same name would leave fewer than
    // six entries.
    std::set<std::filesystem::path> names;
    for (const auto& p : saved) {
        ASSERT_TRUE(p);
        names.insert(*p);
    }
    EXPECT_EQ(names.size(), saved.size());
    // Photos 0001 to 0003 and the six new ones make nine. The exact count also shows that no
    // temporary file stays behind in the album.
    EXPECT_EQ(platform::Files::listDirectory(album).size(), 3u + saved.size());
}

TEST(PhotoAlbum, FailuresAreOnlyLogged)
{
    TempFolder root;
    std::ofstream(root / "file") << "x";
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be taken out again before the test ends.
    platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::Image photo(2, 2);
    EXPECT_FALSE(platform::PhotoAlbum::saveInto(root / "file" / "album", photo));  // a file where the folder should be
    EXPECT_FALSE(platform::PhotoAlbum::saveInto(root / "album", engine::Image()));
    platform::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 2u);
    // Saving an empty image is refused without leaving a new album folder behind.
    EXPECT_FALSE(std::filesystem::exists(root / "album"));
}
