// The level file: what a save writes, what the readers give back, the
// player's folder limit and numbering, and files from outside that must not
// open.
#include "editor/level/PDEditorLevelData.h"
#include "editor/level/PDLevelFile.h"
#include "level/LevelPictures.h"
#include "platform/data/KeyedArchiver.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using platform::PlistValue;

// Takes level files through their whole life in a temporary documents folder: PDLevelFile saves,
// numbers and encodes them, PDEditorLevelData reads and deletes them. A save answers with the new
// level number or with one of two failure codes, and both the number and the limit are worked out
// from the files already present. Tests that save repeatedly therefore empty the folder first.
// Broken files are made by altering the property list of a good archive, and a Python script
// checks the format from the other side.
constexpr int kLimit = 64;  // the player's folder holds 64 level files
// The half second can be held exactly in a double, so the tests can compare dates for equality
// after a round trip.
constexpr double kSomeDate = 411998400.5;  // seconds since 2001, with a fraction

class LevelFile : public progresstest::ProgressTest {
protected:
    platform::Files::Path folder() const { return documents / "CustomLevels"; }

    // A complete request with both pictures, theme 3 and the fixed date. Tests change just the
    // field they are about.
    PDLevelFile::SaveRequest request(const std::string& name = "Harbour", const std::string& author = "Ann") const
    {
        PDLevelFile::SaveRequest r;
        r.levelName = name;
        r.authorName = author;
        r.originalImage = leveltest::photo(800, 600);
        r.canvasImage = leveltest::lineArt();
        r.theme = 3;
        r.date = platform::Date::fromSecondsSince2001(kSomeDate);
        return r;
    }

    // One byte is enough here, since the limit and the numbering go by file name. Such a file
    // could not be opened as a level.
    void touch(const std::string& name) const
    {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / name) << "x";
    }

    // Counts whatever lies in the folder, not just level files, so something left behind by a
    // refused save would show up too.
    std::size_t filesInFolder() const { return platform::Files::listDirectory(folder()).size(); }

    static PDLevelFile::Bytes archive(const PlistValue& plist)
    {
        return platform::PlistWriter::write(plist).value();
    }
};

TEST_F(LevelFile, SavedLevelOpensAgainWithNameAuthorDateThemeAndPictures)
{
    // Both names hold a letter that takes two bytes in UTF-8, so a reader or writer that treats
    // text as single bytes would change them.
    const auto r = request("Tower \xc3\xbc", "Zo\xc3\xab");
    const int n = PDLevelFile::saveLevel(folder(), r);
    ASSERT_EQ(n, 1);
    const auto path = (folder() / "level-1.pdlevel").string();

    auto record = PDEditorLevelData::getSavelLevelData(path);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelName, "Tower \xc3\xbc");
    EXPECT_EQ(record->authorName, "Zo\xc3\xab");
    EXPECT_EQ(record->date.secondsSince2001(), kSomeDate);
    EXPECT_EQ(record->theme, 3);
    EXPECT_EQ(record->fileName, path);
    ASSERT_TRUE(record->filteredImage);
    // The line art must come back pixel for pixel, as it is what the puzzle is made from. The
    // photo and thumbnail are resized, so they are checked by size.
    EXPECT_TRUE(leveltest::samePixels(*record->filteredImage, r.canvasImage));
    // The photo is fitted into the 1024 x 768 frame, width first.
    ASSERT_TRUE(record->originalImage);
    // 1024 / 800 = 1.28, and 600 x 1.28 = 768, so this photo fills the frame exactly and nothing
    // is cut off or left empty.
    EXPECT_EQ(record->originalImage->width(), 1024);
    EXPECT_EQ(record->originalImage->height(), 768);
    // The thumbnail is the canvas at a tenth: fitted into 102.4 x 76.8.
    ASSERT_TRUE(record->thumbnail);
    // 102.4 and 76.8 are not whole pixels, so rounding either way is accepted. The sizes differ
    // from the canvas, so the content is compared by its mean alpha instead of by pixels.
    EXPECT_NEAR(record->thumbnail->width(), 102.4, 1.0);
    EXPECT_NEAR(record->thumbnail->height(), 76.8, 1.0);
    EXPECT_NEAR(leveltest::meanAlpha(*record->thumbnail), leveltest::meanAlpha(r.canvasImage), 2.0);

    // The short info reads the texts and leaves all three pictures unset, and the card data below
    // adds just the thumbnail. A list of levels can thus be filled without decoding the large
    // pictures.
    auto brief = PDEditorLevelData::getSavedLevelShortInfo(path);
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->levelName, "Tower \xc3\xbc");
    EXPECT_FALSE(brief->filteredImage || brief->originalImage || brief->thumbnail);

    auto card = PDEditorLevelData::getSavedLevelThumbnailData(path);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->thumbnail);
    EXPECT_FALSE(card->filteredImage);
    EXPECT_EQ(card->theme, 3);
}

TEST_F(LevelFile, FolderLimitRefusesTheSixtyFifthAndWritesNothing)
{
    struct Case {
        int present;
        int expected;  // the new number, or the folder-full answer
    };
    // With 63 files the save becomes number 64 and fills the folder. With 64 it is refused.
    for (const Case c : {Case{kLimit - 1, kLimit}, Case{kLimit, PDLevelFile::kFolderFull}}) {
        std::filesystem::remove_all(folder());
        for (int i = 1; i <= c.present; ++i) touch("level-" + std::to_string(i) + ".pdlevel");
        EXPECT_EQ(PDLevelFile::saveLevel(folder(), request()), c.expected) << c.present << " files present";
        // Both rows end at 64 files: min(63 + 1, 64) after a save, and min(64 + 1, 64) after a
        // refusal that wrote nothing.
        EXPECT_EQ(filesInFolder(), std::size_t(std::min(c.present + 1, kLimit))) << c.present << " files present";
    }
}

TEST_F(LevelFile, OtherFilesDoNotCountTowardsTheLimitButNamesWithoutNumbersDo)
{
    // 63 level files and two others make 65 entries, yet the save goes through. Its number is 64
    // and not 71, so level-70.png is left out of the numbering too.
    for (int i = 1; i < kLimit; ++i) touch("level-" + std::to_string(i) + ".pdlevel");
    touch("notes.txt");
    touch("level-70.png");
    EXPECT_EQ(PDLevelFile::saveLevel(folder(), request()), kLimit);
    std::filesystem::remove(folder() / ("level-" + std::to_string(kLimit) + ".pdlevel"));
    // Level 64 has just been removed, and this file takes its place in the count: 63 + 1 = 64. The
    // extension decides, not whether the name carries a number.
    touch("untitled.pdlevel");
    EXPECT_EQ(PDLevelFile::saveLevel(folder(), request()), PDLevelFile::kFolderFull);
}

// The next number is the largest one present plus one, so gaps are not filled: 2 and 9 give 10.
// Names without a number, or with one too long for an int, add nothing. Adding one to 2147483647
// would overflow, so there the lowest free number is used, which is 2 when 1 is taken.
TEST_F(LevelFile, NumberingFollowsTheLargestNumberPresent)
{
    struct Case {
        std::vector<std::string> present;
        int next;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{"level-2.pdlevel", "level-9.pdlevel"}, 10},
        {{"level-1.pdlevel", "untitled.pdlevel"}, 2},
        {{"level-99999999999999999999999.pdlevel", "level-4.pdlevel"}, 5},
        {{"level-2147483647.pdlevel", "level-1.pdlevel"}, 2},  // the largest number there is: first free one
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder());
        for (const auto& name : c.present) touch(name);
        EXPECT_EQ(PDLevelFile::saveLevel(folder(), request()), c.next) << ::testing::PrintToString(c.present);
        EXPECT_TRUE(platform::Files::exists(folder() / ("level-" + std::to_string(c.next) + ".pdlevel")));
    }
}

TEST_F(LevelFile, NoFolderIsMadeWithoutItsParentAndAFailedWriteReportsFailure)
{
    // The level folder itself is made on demand, as other tests here rely on, but a missing parent
    // is a failure and must not be created on the way.
    EXPECT_EQ(PDLevelFile::saveLevel(documents / "missing" / "CustomLevels", request()), PDLevelFile::kSaveFailed);
    EXPECT_FALSE(platform::Files::exists(documents / "missing"));

    // Makes the write fail just before the file would get its final name, the point at which a
    // half-finished save could otherwise leave a level file behind.
    platform::Files::setFailBeforeRenameHookForTesting([](const auto&) { return true; });
    EXPECT_EQ(PDLevelFile::saveLevel(folder(), request()), PDLevelFile::kSaveFailed);
    // The hook is process-wide and would make every later write fail as well.
    platform::Files::setFailBeforeRenameHookForTesting(nullptr);
    EXPECT_TRUE(PDLevelFile::levelFileNames(folder()).empty());
}

// The number is the run of digits after the dash, so "3x" gives 3. Everything unusable gives 0: no
// digits, a missing dash or dot, a value too large for an int, or a second dash that would make it
// negative.
TEST_F(LevelFile, LevelNumberIsReadBetweenDashAndDotWithABound)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"/docs/CustomLevels/level-12.pdlevel", 12},
        {"level-7.pdlevel", 7},
        {"untitled.pdlevel", 0},
        {"level-.pdlevel", 0},
        {"level-abc.pdlevel", 0},
        {"level-3x.pdlevel", 3},
        {"level-99999999999999999999.pdlevel", 0},
        {"level--5.pdlevel", 0},
        {"/a-9.b/level-4.pdlevel", 4},  // the last path component only
        {"level-5", 0},
    };
    for (const auto& [path, number] : cases) EXPECT_EQ(PDLevelFile::getLevelIDFromFilename(path), number) << path;
}

// An empty text between two markers that are both there is a valid answer and differs from no
// answer. "a-.b" gives an empty string, while a missing or misplaced marker gives nullopt.
TEST_F(LevelFile, StringBetweenStringNeedsBothEnds)
{
    EXPECT_EQ(PDLevelFile::stringBetweenString("level-12.pdlevel", "-", "."), "12");
    EXPECT_EQ(PDLevelFile::stringBetweenString("a-.b", "-", "."), "");
    EXPECT_EQ(PDLevelFile::stringBetweenString("level.pdlevel", "-", "."), std::nullopt);
    EXPECT_EQ(PDLevelFile::stringBetweenString("level-12", "-", "."), std::nullopt);
    EXPECT_EQ(PDLevelFile::stringBetweenString("x.y-z", "-", "."), std::nullopt);  // the end must come after the start
}

TEST_F(LevelFile, ThemesOutsideTheCatalogueReadAsTheDefaultTheme)
{
    // Valid themes run from 0 to packs - 1, so `packs` is the first one outside. The value 1 << 40
    // would become 0 if cut to 32 bits, so the range has to be checked on the full 64-bit number.
    const auto packs = static_cast<std::int64_t>(progress::GameData::getLevelPacks().size());
    for (const std::int64_t theme : {std::int64_t(-1), packs, packs + 100, std::int64_t(1) << 40}) {
        std::filesystem::remove_all(folder());
        auto r = request();
        r.theme = theme;
        // Saving accepts the theme as it is. The correction happens on reading, which also covers
        // files that were written elsewhere.
        ASSERT_EQ(PDLevelFile::saveLevel(folder(), r), 1);
        auto record = PDEditorLevelData::getSavedLevelShortInfo((folder() / "level-1.pdlevel").string());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->theme, PDEditorLevelData::kDefaultTheme) << theme;
    }
    // The card lookups do not go through the reader and need their own bounds: white for the
    // colour, no file name for the picture.
    EXPECT_EQ(PDEditorLevelData::getCardColorFromThemeID(packs), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(PDEditorLevelData::getCardColorFromThemeID(-1), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(PDEditorLevelData::getCardImageFilenameFromThemeID(packs), std::nullopt);
    EXPECT_EQ(PDEditorLevelData::getCardImageFilenameFromThemeID(-5), std::nullopt);
}

// Files from outside: each breaks one thing a real level file has.
TEST_F(LevelFile, FilesThatAreNotWholeLevelFilesGiveNoRecord)
{
    const auto png = PDLevelFile::encodePicture(leveltest::lineArt());
    // The smallest file that still opens: line art, thumbnail and a name. It has no photo, so a
    // missing photo cannot be the reason why a case below fails.
    auto good = [&] {
        PDLevelFile::Contents c;
        c.filteredPng = png;
        c.thumbnailPng = png;
        c.levelName = "x";
        return c;
    };
    auto plistOf = [](const PDLevelFile::Contents& c) {
        return platform::PlistReader::read(PDLevelFile::encode(c).value()).value();
    };
    // Rewrites one object of a good archive.
    auto withObject = [&](const std::function<void(PlistValue::Array&, PlistValue::Dictionary&)>& change) {
        // Each case starts from a newly encoded archive, so breaks do not add up. The objects and
        // the top dictionary are changed as copies and must be set back before the archive is
        // written.
        PlistValue plist = plistOf(good());
        PlistValue::Array objects = plist.getArray("$objects");
        PlistValue::Dictionary top = plist.getDictionary("$top");
        change(objects, top);
        plist.set("$objects", objects);
        plist.set("$top", top);
        return archive(plist);
    };
    // An entry in $top is not the value itself but a reference, whose number is the index of the
    // value in $objects.
    auto uidOf = [](const PlistValue::Dictionary& top, const char* key) { return *top.at(key).asUid(); };

    struct Case {
        const char* what;
        PDLevelFile::Bytes bytes;
    };
    std::vector<Case> cases;
    {
        auto c = good();
        c.filteredPng.reset();
        cases.push_back({"no line art", PDLevelFile::encode(c).value()});
    }
    {
        auto c = good();
        c.filteredPng = PDLevelFile::Bytes{0x89, 'P', 'N', 'G', 1, 2, 3};
        cases.push_back({"line art that is not PNG", PDLevelFile::encode(c).value()});
    }
    {
        auto c = good();
        auto broken = png;
        // The beginning of the picture stays intact, so looking at its first bytes is not enough
        // to find the damage.
        broken.resize(broken.size() / 2);
        c.filteredPng = broken;
        cases.push_back({"cut-off line art", PDLevelFile::encode(c).value()});
    }
    // Only the reference goes. The level data object stays in the archive, where nothing points to
    // it any more.
    cases.push_back({"no level data", withObject([](auto&, auto& top) { top.erase("level_data.plist"); })});
    cases.push_back({"level data of the wrong kind", withObject([&](auto& objects, auto& top) {
                         objects[uidOf(top, "level_data.plist")] = PlistValue("text");
                     })});
    cases.push_back({"a name that is a number", withObject([&](auto& objects, auto&) {
                         // The name is found by its value, the "x" given in good(), because its
                         // index depends on the order in which the encoder writes objects.
                         for (auto& o : objects)
                             if (o.isString() && o.asString() == "x") o = PlistValue(5);
                     })});
    cases.push_back({"a class nobody knows", withObject([&](auto& objects, auto&) {
                         for (auto& o : objects)
                             if (o.getString("$classname") == "NSDictionary") {
                                 // The class name and the class list are changed together, so the
                                 // archive stays consistent in itself and fails only because the
                                 // class is not one the reader accepts.
                                 o.set("$classname", "NSFileWrapper");
                                 o.set("$classes", PlistValue::Array{"NSFileWrapper", "NSObject"});
                             }
                     })});
    cases.push_back({"a reference past the objects", withObject([&](auto& objects, auto& top) {
                         // Indexes end at size() - 1, so this one points past the end. The reader
                         // has to check the range before following a reference.
                         top["filtered_image.png"] = PlistValue::uid(objects.size() + 5);
                     })});
    cases.push_back({"a dictionary inside itself", withObject([&](auto& objects, auto& top) {
                         const auto outer = uidOf(top, "level_data.plist");
                         PlistValue& d = objects[outer];
                         PlistValue::Array values = d.getArray("NS.objects");
                         // The first value of the dictionary now refers to the dictionary itself.
                         // Following references without a guard would never end.
                         values[0] = PlistValue::uid(outer);
                         d.set("NS.objects", values);
                     })});
    cases.push_back({"not an archive", PDLevelFile::Bytes{'h', 'e', 'l', 'l', 'o'}});
    // This one parses as a property list but has none of the archive's own keys, unlike the case
    // before it, which does not parse at all.
    cases.push_back({"a plain property list", archive(PlistValue::Dictionary{{"levelName", PlistValue("x")}})});

    // Without this control, a reader that refused everything would pass all the cases.
    ASSERT_TRUE(PDLevelFile::decode(PDLevelFile::encode(good()).value(), PDLevelFile::kFullRead,
                                    PDLevelFile::kFiltered | PDLevelFile::kLevelData))
        << "the unbroken file reads";
    std::filesystem::create_directories(folder());
    for (const auto& c : cases) {
        const auto path = folder() / "level-1.pdlevel";
        ASSERT_TRUE(platform::Files::writeFileAtomically(path, c.bytes));
        EXPECT_FALSE(PDEditorLevelData::getSavelLevelData(path.string())) << c.what;
    }
    // A path with no file behind it gives no record, just as a damaged file does.
    EXPECT_FALSE(PDEditorLevelData::getSavelLevelData((folder() / "level-404.pdlevel").string()));
}

TEST_F(LevelFile, PicturesLargerThanTheLimitAreRefusedBeforeDecoding)
{
    // One pixel beyond the limit in width, and one pixel high so that the test needs little
    // memory. The second picture has exactly the permitted width, which shows that the limit
    // itself is still allowed.
    engine::Image wide(PDLevelFile::kMaxPictureSide + 1, 1);
    EXPECT_FALSE(PDLevelFile::decodePicture(wide.encodePng()));
    engine::Image fits(PDLevelFile::kMaxPictureSide, 1);
    EXPECT_TRUE(PDLevelFile::decodePicture(fits.encodePng()));
}

TEST_F(LevelFile, DeletingForgetsTheFileAndItsStatistics)
{
    ASSERT_EQ(PDLevelFile::saveLevel(folder(), request()), 1);
    const auto path = (folder() / "level-1.pdlevel").string();
    // Statistics are kept under the file's path, so the same string must be used to add, look up
    // and delete them.
    state().addLevelToCustomStatsWithFilename(path);
    ASSERT_NE(state().customLevelWithFilename(path), nullptr);
    EXPECT_EQ(PDEditorLevelData::getNumberOfSavedLevels(), 1);
    PDEditorLevelData::deleteSavedLevelDataFile(path);
    EXPECT_EQ(PDEditorLevelData::getNumberOfSavedLevels(), 0);
    EXPECT_EQ(state().customLevelWithFilename(path), nullptr);
    // A file that will not go still loses its statistics.
    state().addLevelToCustomStatsWithFilename(path);
    ASSERT_NE(state().customLevelWithFilename(path), nullptr);
    // The file is already gone, so there is nothing left to remove on disk. The entry added again
    // above must disappear all the same.
    PDEditorLevelData::deleteSavedLevelDataFile(path);
    EXPECT_EQ(state().customLevelWithFilename(path), nullptr);
}

// Gives back the status from system(), which is 0 when the script succeeds. The arguments go to
// the shell unchanged, so callers must quote paths and names that contain spaces.
int runPeer(const std::string& arguments)
{
    const std::string script = std::string(PLANDREL_SOURCE_DIR) + "/tests/editor/level/level_file_peer.py";
    return std::system(("python3 '" + script + "' " + arguments).c_str());
}

TEST_F(LevelFile, PythonPlistlibReadsOurFilesAndWeReadItsFiles)
{
    ASSERT_EQ(PDLevelFile::saveLevel(folder(), request("Bridge", "")), 1);
    const auto ours = folder() / "level-1.pdlevel";
    // The expected values are those of request(): theme 3 and the date in kSomeDate. The empty
    // author is passed as '' so that the script still receives it as an argument.
    EXPECT_EQ(runPeer("check '" + ours.string() + "' Bridge '' 3 411998400.5"), 0);

    const auto png = documents / "art.png";
    ASSERT_TRUE(leveltest::lineArt().writePng(png.string()));
    const auto theirs = folder() / "level-2.pdlevel";
    ASSERT_EQ(runPeer("write '" + theirs.string() + "' 'Their level' Bob 2 400000000.25 '" + png.string() + "'"), 0);
    auto record = PDEditorLevelData::getSavelLevelData(theirs.string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelName, "Their level");
    EXPECT_EQ(record->authorName, "Bob");
    EXPECT_EQ(record->theme, 2);
    // A quarter second is also exact in a double, so equality holds even though another program
    // wrote the date.
    EXPECT_EQ(record->date.secondsSince2001(), 400000000.25);
    EXPECT_FALSE(record->originalImage);  // an upload copy has no photo
    ASSERT_TRUE(record->filteredImage);
    // The script stores the PNG made from the same line art. PNG loses nothing, so the pixels must
    // match exactly.
    EXPECT_TRUE(leveltest::samePixels(*record->filteredImage, leveltest::lineArt()));
}

} // namespace
