// Texture cache: the retina key rule, file lookup, sync, async and mutable loads.
#include "TestData.h"

#include "engine/render/TextureCache.h"

#include <thread>

using namespace engine;
using rendertest::ScratchDir;

// Tests how a file name becomes a cache key, how it becomes a path on disk, and what the texture
// cache does with both. The tables check the naming rules alone. The FileUtils tests add a scratch
// folder to show which of several candidate files wins, and the TextureCacheFiles tests load real
// pictures through a cache of their own. Synchronous loads return the texture or null at once;
// asynchronous ones hand it to a callback, which runs only when the test pumps the cache.
struct KeyCase {
    const char* name;
    bool retina;
    const char* key;
};

// The key decides which names share one texture. On a retina screen both spellings of an ordinary
// picture fold into the plain one, while a protected name keeps its suffix; without retina the
// name is its own key.
TEST(TextureCacheKey, RetinaDropsHdExceptInProtectedNames)
{
    const KeyCase cases[] = {
        {"button-hd.png", true, "button.png"},
        {"button.png", true, "button.png"},
        {"button-hd.png", false, "button-hd.png"},
        {"a-hd-b-hd.png", true, "a-b.png"},                         // every occurrence
        {"dir-hd/pic-hd.png", true, "dir-hd/pic.png"},              // only the last component
        {"background_01-hd5.jpg", true, "background_01-hd5.jpg"},   // tall-phone variant stays whole
        {"level-original-hd.png", true, "level-original-hd.png"},
        {"hud_atlas-hd.png", true, "hud_atlas-hd.png"},
        {"hud_atlas-hd.png", false, "hud_atlas-hd.png"},
        {"myriad-hd.fnt", true, "myriad.fnt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextureCache::keyForName(c.name, c.retina), c.key) << c.name << " retina=" << c.retina;
}

struct VariantCase {
    const char* name;
    const char* variant;
};

// A double extension such as .pvr.ccz counts as one, so the suffix goes before all of it. A dot in
// a folder name is no extension: dir.v2/noext gets its suffix at the very end.
TEST(FileUtils, RetinaVariantGoesBeforeTheExtension)
{
    const VariantCase cases[] = {
        {"pic.png", "pic-hd.png"},
        {"dir/pic.jpg", "dir/pic-hd.jpg"},
        {"sheet.pvr.ccz", "sheet-hd.pvr.ccz"},
        {"sheet.pvr.gz", "sheet-hd.pvr.gz"},
        {"noext", "noext-hd"},
        {"dir.v2/noext", "dir.v2/noext-hd"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::retinaVariant(c.name), c.variant) << c.name;
}

TEST(FileUtils, RetinaLookupPrefersHdFileAndFallsBackToPlain)
{
    ScratchDir dir;
    dir.write("a.png", "plain");
    dir.write("a-hd.png", "hd");
    dir.write("b.png", "plain");
    FileUtils files;
    files.setBundleRoot(dir.path());
    EXPECT_EQ(files.fullPathForFilename("a.png"), dir.file("a.png"));
    files.setContentScale(2);
    // The same object now gives another answer for the same name, so a change of content scale
    // takes effect on the next lookup.
    EXPECT_EQ(files.fullPathForFilename("a.png"), dir.file("a-hd.png"));
    EXPECT_EQ(files.fullPathForFilename("b.png"), dir.file("b.png"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), std::nullopt);
    // A name that already says "-hd" is not looked up again.
    dir.write("c-hd5.jpg", "x");
    // A decoy: this is the file that would win if the suffix were added a second time.
    dir.write("c-hd5-hd.jpg", "y");
    EXPECT_EQ(files.fullPathForFilename("c-hd5.jpg"), dir.file("c-hd5.jpg"));
}

TEST(FileUtils, EditionFolderWinsForEachVariantBeforeTheRoot)
{
    ScratchDir dir;
    dir.write("a.png", "root plain");
    dir.write("a-hd.png", "root hd");
    dir.write("phone/a.png", "phone plain");
    dir.write("phone/b-hd.png", "phone hd");
    dir.write("b.png", "root plain");
    FileUtils files;
    files.setBundleRoot(dir.path());
    files.setEditionFolders({"phone"});
    EXPECT_EQ(files.fullPathForFilename("a.png"), dir.file("phone/a.png"));
    EXPECT_EQ(files.fullPathForFilename("b.png"), dir.file("b.png")) << "what the edition lacks comes from the root";
    files.setContentScale(2);
    // The retina variant is looked for first, in the edition folder and then the root.
    EXPECT_EQ(files.fullPathForFilename("b.png"), dir.file("phone/b-hd.png"));
    // The phone folder has a.png but no a-hd.png, so the root's a-hd.png beats it: the variant
    // outranks the folder.
    EXPECT_EQ(files.fullPathForFilename("a.png"), dir.file("a-hd.png"));
    files.setEditionFolders({});
    // The scale is still 2, but b-hd.png exists only in the phone folder, so the lookup falls back
    // to the plain file.
    EXPECT_EQ(files.fullPathForFilename("b.png"), dir.file("b.png"));
}

// Supplies the files and the lookup; each test builds its own cache on them, so counts start from
// zero.
class TextureCacheFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"halfred.png", "quadrants.png", "photo.jpg", "checker.png", "checker-hd.png"})
            m_dir.copyFromData(f);
        // Opens with the real PNG signature, so it looks like a PNG and fails only when its
        // contents are decoded.
        m_dir.write("broken.png", "\x89PNG\r\n\x1a\nthis is not a picture");
        m_dir.write("fake.pvr", "PVR!");
        m_files.setBundleRoot(m_dir.path());
    }
    ScratchDir m_dir;
    FileUtils m_files;
};

TEST_F(TextureCacheFiles, SynchronousLoadIsSharedAndPremultiplied)
{
    TextureCache cache(m_files);
    TextureRef t = cache.addImage("halfred.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelsWide(), 4);
    EXPECT_EQ(t->contentSize(), Size(4, 4));
    EXPECT_EQ(cache.addImage("halfred.png"), t);
    EXPECT_EQ(cache.textureForKey("halfred.png"), t);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    // Only the good picture counts: a failed load leaves no entry behind, not even an empty one.
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheFiles, RetinaLoadsHdFileUnderThePlainKey)
{
    m_files.setContentScale(2);
    TextureCache cache(m_files);
    TextureRef plain = cache.addImage("checker.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelsWide(), 4);           // the -hd file was found
    EXPECT_EQ(plain->contentSize(), Size(2, 2)); // 4 pixels are 2 points
    // The hd name folds to the key checker.png, so it finds the texture already loaded. Removal
    // follows the same rule, which is why removing the hd name below empties the plain key.
    EXPECT_EQ(cache.addImage("checker-hd.png"), plain);
    cache.removeTextureForKey("checker-hd.png");
    EXPECT_EQ(cache.textureForKey("checker.png"), nullptr);
}

TEST_F(TextureCacheFiles, MutableLoadKeepsReadableWritablePixels)
{
    TextureCache cache(m_files);
    TextureRef photo = cache.addMutableImage("photo.jpg");
    ASSERT_TRUE(photo);
    ASSERT_TRUE(photo->isMutable());
    ASSERT_NE(photo->image(), nullptr);
    // The picture's left half is (200, 40, 40); JPEG is close, not exact.
    const Color4B left = photo->pixelAt(2, 4);
    EXPECT_NEAR(left.r, 200, 12);
    EXPECT_NEAR(left.b, 40, 12);
    EXPECT_EQ(left.a, 255);
    photo->setPixelAt(2, 4, Color4B{1, 2, 3, 255});
    // The write can be read back at once, with no call to apply; that call is what brings changed
    // pixels to the screen.
    EXPECT_EQ(photo->pixelAt(2, 4), (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(cache.addMutableImage("photo.jpg"), photo);
    EXPECT_EQ(cache.addImage("photo.jpg"), photo);   // one entry whichever loader asks
}

TEST_F(TextureCacheFiles, MutableLoadOfCachedNameReturnsTheCachedTexture)
{
    TextureCache cache(m_files);
    TextureRef first = cache.addImage("quadrants.png");
    TextureRef again = cache.addMutableImage("quadrants.png");
    EXPECT_EQ(again, first);
    // A caller of addMutableImage therefore has to check isMutable before writing, even when it
    // gets a texture.
    EXPECT_FALSE(again->isMutable());   // the first loader's kind wins
}

TEST_F(TextureCacheFiles, PvrNamesGiveNoMutableTexture)
{
    TextureCache cache(m_files);
    for (const char* name : {"fake.pvr", "x.PVR", "y.pvr.gz", "z.pvr.ccz"}) EXPECT_EQ(cache.addMutableImage(name), nullptr) << name;
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheFiles, RemoveUnusedKeepsTexturesSomeoneHolds)
{
    TextureCache cache(m_files);
    TextureRef held = cache.addImage("halfred.png");
    // The returned reference is dropped here, so only the cache holds this texture and
    // removeUnusedTextures may take it.
    cache.addImage("quadrants.png");
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.textureForKey("halfred.png"), held);
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(held->pixelsWide(), 4);   // still alive for its holder
    // The cache has forgotten the old texture, so the name is loaded afresh and two copies now
    // exist. As held keeps the old one alive, the new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(cache.addImage("halfred.png"), held);
}

TEST_F(TextureCacheFiles, AsyncLoadCompletesOnThePumpingThreadInRequestOrder)
{
    TextureCache cache(m_files);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::vector<TextureRef> results;
    // Builds a callback that records its name and result. The name is captured by value because
    // this outer call has returned by the time the callback runs; the lists outlive it and are
    // captured by reference.
    auto note = [&](const char* name) {
        return [&, name](TextureRef t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(name);
            results.push_back(t);
        };
    };
    cache.addImageAsync("quadrants.png", note("quadrants"));
    cache.addImageAsync("missing.png", note("missing"));
    cache.addImageAsync("broken.png", note("broken"));
    cache.addImageAsync("quadrants.png", note("again"));
    // Waits for the loading work only. The finished requests, failures among them, stay pending
    // until pumpAsync delivers them.
    cache.waitForLoader();
    EXPECT_TRUE(order.empty());   // nothing before the main thread pumps
    EXPECT_EQ(cache.pendingAsync(), 4u);
    EXPECT_EQ(cache.pumpAsync(), 4u);
    // An ASSERT, because the lines below index results, which has one entry for each delivered
    // callback.
    ASSERT_EQ(order, (std::vector<std::string>{"quadrants", "missing", "broken", "again"}));
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->pixelsWide(), 4);
    EXPECT_EQ(results[1], nullptr);
    EXPECT_EQ(results[2], nullptr);
    // Two requests for one name end in the same texture, though both were queued before either was
    // delivered.
    EXPECT_EQ(results[3], results[0]);
    EXPECT_EQ(cache.textureForKey("quadrants.png"), results[0]);
    EXPECT_EQ(cache.pendingAsync(), 0u);
    EXPECT_EQ(cache.pumpAsync(), 0u);
}

// The callback never runs inside addImageAsync, even when the texture is at hand, so callers can
// rely on one order of events. No waitForLoader is needed here: the first pump already delivers a
// cached name.
TEST_F(TextureCacheFiles, AsyncLoadOfCachedNameStillWaitsForThePump)
{
    TextureCache cache(m_files);
    TextureRef t = cache.addImage("halfred.png");
    TextureRef got;
    bool called = false;
    cache.addImageAsync("halfred.png", [&](TextureRef r) {
        called = true;
        got = r;
    });
    EXPECT_FALSE(called);
    cache.pumpAsync();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, t);
}
