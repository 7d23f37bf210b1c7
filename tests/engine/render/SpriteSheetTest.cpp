// Sprite-sheet property lists and the sprite-frame cache.
#include "TestData.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheet.h"

#include <fstream>
#include <iterator>

using namespace engine;
using rendertest::ScratchDir;

namespace {

// Tests sprite sheets at two levels. The SpriteSheet tests hand bytes straight to the parser,
// either fixture files loaded by readData or lists built in memory by plistWith and passed on by
// parseText. The SpriteFrameCacheFiles tests go through real files in a scratch folder and follow
// frames from loading through lookup to removal. A refused list comes back as a false Result with
// an error text, a failed cache load as false, and an unknown frame name as null.
std::vector<uint8_t> readData(const std::string& name)
{
    std::ifstream in(rendertest::dataDir() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Passes the string's own length, so bytes after an embedded NUL still reach the parser. The NUL
// test depends on this.
Result<SpriteSheet> parseText(const std::string& s)
{
    return SpriteSheet::parse(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Wraps the given frame entries in an otherwise complete list, so a test varies only the frames or
// the format number.
std::string plistWith(const std::string& framesBody, const std::string& format = "2")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" + framesBody + "</dict>"
           "<key>metadata</key><dict><key>format</key><integer>" + format + "</integer>"
           "<key>textureFileName</key><string>t.png</string><key>size</key><string>{64,32}</string></dict>"
           "</dict></plist>";
}

// The result points into the sheet's own frames: it lasts only as long as they do, and is null
// when no name matches.
const SpriteSheet::Frame* find(const SpriteSheet& s, const std::string& name)
{
    for (const auto& f : s.frames)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace

TEST(SpriteSheet, XmlAndBinaryFormsReadTheSame)
{
    for (const char* file : {"testsheet.plist", "testsheet_binary.plist"}) {
        auto bytes = readData(file);
        auto sheet = SpriteSheet::parse(bytes.data(), bytes.size());
        ASSERT_TRUE(sheet) << file << ": " << sheet.error();
        EXPECT_EQ(sheet->format, 2);
        EXPECT_EQ(sheet->textureFileName, "testsheet.png");
        EXPECT_EQ(sheet->size, Size(32, 32));
        ASSERT_EQ(sheet->frames.size(), 3u);
        const auto* turned = find(*sheet, "turned.png");
        ASSERT_TRUE(turned);
        EXPECT_TRUE(turned->rotated);
        // The size is that of the picture as shown, 8 wide and 4 high, even though the frame is
        // marked as rotated in the sheet.
        EXPECT_EQ(turned->frame, Rect(8, 0, 8, 4));
        const auto* trimmed = find(*sheet, "trimmed.png");
        ASSERT_TRUE(trimmed);
        EXPECT_FALSE(trimmed->rotated);
        // The offset runs from the centre of the source picture to the centre of the trimmed part,
        // y up. The part spans x 5..9 and y 3..7 from the top, so its centre is (7, 5) against (5,
        // 4) for the 10x8 picture: 2 to the right and 1 down.
        EXPECT_EQ(trimmed->offset, Vec2(2, -1));
        EXPECT_EQ(trimmed->sourceSize, Size(10, 8));
        EXPECT_EQ(trimmed->sourceColorRect, Rect(5, 3, 4, 4));
    }
}

TEST(SpriteSheet, BadInputGivesAnErrorNotACrash)
{
    const std::string goodFrame = "<key>a</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                  "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    // The control case: this frame parses, so the variations below are refused for what they
    // change and not for a mistake in the shared text.
    ASSERT_TRUE(parseText(plistWith(goodFrame)));
    // The cases move from the outer structure inwards: the list itself, its metadata and format,
    // then single frame entries. A size of -4 or nan can be read as a number, so refusing those
    // takes a check on the value as well as on the syntax. The last case gives its length, 8
    // header bytes and 3 more.
    const std::string cases[] = {
        "",
        "not a plist at all",
        "<?xml version=\"1.0\"?><plist><array/></plist>",
        "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict/></dict></plist>",   // no metadata
        plistWith(goodFrame, "7"),                                                         // unknown format
        plistWith("<key>a</key><string>not a dict</string>"),
        plistWith("<key>a</key><dict><key>frame</key><string>{{0,0},{4}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>"),
        plistWith("<key>a</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"),   // no offset
        plistWith("<key>a</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>"),
        plistWith("<key>a</key><dict><key>frame</key><string>{{0,0},{4,nan}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>"),
        std::string("bplist00\xff\xff\xff", 11),
    };
    for (const auto& c : cases) {
        auto r = parseText(c);
        EXPECT_FALSE(r) << c;
        EXPECT_FALSE(r.error().empty());
    }
    // A truncated binary sheet.
    auto bytes = readData("testsheet_binary.plist");
    // The buffer stays whole and only the stated size shrinks, so the parser has to go by the
    // size. Eight bytes is just the header; a binary list ends in a fixed-size trailer, so even
    // one byte less spoils it.
    for (std::size_t cut : {std::size_t(8), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(SpriteSheet::parse(bytes.data(), cut)) << cut;
}

TEST(SpriteSheet, RectAndPointStrings)
{
    EXPECT_EQ(SpriteSheet::parseRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(SpriteSheet::parseRect("{{1.5, -2}, {3, 4}}"), Rect(1.5f, -2, 3, 4));
    EXPECT_EQ(SpriteSheet::parsePoint("{7,-8}"), Vec2(7, -8));
    // The count of numbers must match exactly: a rect with three or five is refused, not padded or
    // cut short.
    EXPECT_EQ(SpriteSheet::parseRect("{{1,2},{3}}"), std::nullopt);
    EXPECT_EQ(SpriteSheet::parseRect("{{1,2},{3,4,5}}"), std::nullopt);
    EXPECT_EQ(SpriteSheet::parsePoint("{a,b}"), std::nullopt);
}

// Gives each test its own file lookup, texture cache and frame cache, so nothing loaded here
// reaches the shared ones.
class SpriteFrameCacheFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"testsheet.plist", "testsheet_binary.plist", "testsheet.png"}) m_dir.copyFromData(f);
        m_dir.write("garbage.plist", "garbage");
        m_files.setBundleRoot(m_dir.path());
    }
    ScratchDir m_dir;
    FileUtils m_files;
    // Members are built in the order declared and destroyed in reverse. Each cache takes objects
    // declared above it, so this order must stay.
    TextureCache m_textures{m_files};
    SpriteFrameCache m_frames{m_textures, m_files};
};

TEST_F(SpriteFrameCacheFiles, LoadsFramesInPixelsAndPoints)
{
    ASSERT_TRUE(m_frames.addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    auto trimmed = m_frames.spriteFrameByName("trimmed.png");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->rectInPixels(), Rect(16, 0, 4, 4));
    EXPECT_EQ(trimmed->offset(), Vec2(2, -1));
    EXPECT_EQ(trimmed->originalSize(), Size(10, 8));
    // Compares the references themselves: the frame uses the very texture cached under the file's
    // name, not a second load of it.
    EXPECT_EQ(trimmed->texture(), m_textures.textureForKey("testsheet.png"));
    EXPECT_EQ(m_frames.spriteFrameByName("nope.png"), nullptr);
}

TEST_F(SpriteFrameCacheFiles, FailedLoadsAddNothing)
{
    EXPECT_FALSE(m_frames.addSpriteFramesWithFile("missing.plist", "testsheet.png"));
    EXPECT_FALSE(m_frames.addSpriteFramesWithFile("garbage.plist", "testsheet.png"));
    // Here the list itself is good and only the picture is missing, yet none of its three frames
    // may stay behind.
    EXPECT_FALSE(m_frames.addSpriteFramesWithFile("testsheet.plist", "missing.png"));
    EXPECT_EQ(m_frames.count(), 0u);
}

TEST_F(SpriteFrameCacheFiles, UnloadingASheetRemovesOnlyItsOwnFrames)
{
    ASSERT_TRUE(m_frames.addSpriteFramesWithFile("testsheet.plist"));   // texture from the metadata
    auto extra = SpriteFrame::create(m_textures.addImage("testsheet.png"), Rect(0, 0, 1, 1));
    m_frames.addSpriteFrame(extra, "extra.png");
    EXPECT_EQ(m_frames.count(), 4u);
    // The binary twin sets the same names; unloading the first keeps them.
    ASSERT_TRUE(m_frames.addSpriteFramesWithFile("testsheet_binary.plist", "testsheet.png"));
    // After the second load the shared names belong to the binary sheet, so unloading the first
    // finds nothing of its own left under red.png.
    m_frames.removeSpriteFramesFromFile("testsheet.plist");
    EXPECT_TRUE(m_frames.spriteFrameByName("red.png"));
    m_frames.removeSpriteFramesFromFile("testsheet_binary.plist");
    EXPECT_EQ(m_frames.spriteFrameByName("red.png"), nullptr);
    // This frame was added by hand and belongs to no sheet, so neither unload touches it.
    EXPECT_EQ(m_frames.spriteFrameByName("extra.png"), extra);
}

TEST_F(SpriteFrameCacheFiles, RemoveUnusedKeepsHeldFramesAndTheirTexture)
{
    ASSERT_TRUE(m_frames.addSpriteFramesWithFile("testsheet.plist", "testsheet.png"));
    SpriteFrameRef held = m_frames.spriteFrameByName("red.png");
    m_frames.removeUnusedSpriteFrames();
    EXPECT_EQ(m_frames.count(), 1u);
    m_textures.removeUnusedTextures();
    EXPECT_EQ(m_textures.count(), 1u);   // the held frame still uses it
    held.reset();
    // Frames go before textures: a cached frame holds its texture, which would otherwise still
    // count as in use.
    m_frames.removeUnusedSpriteFrames();
    m_textures.removeUnusedTextures();
    EXPECT_EQ(m_frames.count(), 0u);
    EXPECT_EQ(m_textures.count(), 0u);
}

TEST(SpriteSheet, ANulByteInsideAStringIsReadNotAnAbort)
{
    const std::string frame = "<dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
                              "<key>sourceSize</key><string>{4,4}</string></dict>";
    // In XML a NUL is no character at all: the list is refused.
    const std::string xml = plistWith(std::string("<key>a\0b.png</key>", 18) + frame);
    auto fromXml = parseText(xml);
    EXPECT_FALSE(fromXml) << "read " << (fromXml ? fromXml->frames.size() : 0) << " frames";

    // A binary list stores lengths, so a NUL is just a byte of the name.
    auto bytes = readData("testsheet_binary.plist");
    const std::string text(bytes.begin(), bytes.end());
    const auto at = text.find("turned.png");
    ASSERT_NE(at, std::string::npos);
    // Index 6 of the name is its dot. Overwriting one byte with another keeps every stored length
    // and offset in the list valid.
    bytes[at + 6] = 0;
    auto fromBinary = SpriteSheet::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(fromBinary) << fromBinary.error();
    EXPECT_NE(find(*fromBinary, std::string("turned\0png", 10)), nullptr);
}
