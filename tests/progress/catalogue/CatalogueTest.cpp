/*
 * Exercises the level pack catalogue from both sides: packs read from a property list, and packs
 * filled from the level files in the documents folder. The fixture builds on the shared one, and
 * additionally restores the bundle folder and localisation, which some tests replace. Tests on
 * level files create them through makeFile, which spaces them in time, because the expected order
 * is that of creation. Other tests cover lookup by position, missing folders, level names and the
 * language listener.
 */
#include "ProgressTestSupport.h"

#include "progress/catalogue/SpecialComparing.h"

#include "frame/text/LocalizationHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace progress;
namespace fs = std::filesystem;

namespace {

// The build supplies PLANDREL_SOURCE_DIR, so the fixture data is found whatever folder the tests
// are started from.
const fs::path kFixtureFolder = fs::path(PLANDREL_SOURCE_DIR) / "tests" / "progress" / "data";

class Catalogue : public progresstest::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        // The bundle folder is process-wide and some tests replace it. The old value is kept here
        // so that TearDown can put it back.
        m_bundle = platform::Files::bundleFolder();
    }
    void TearDown() override
    {
        // Localisation and bundle folder are restored before the base class deletes the documents
        // folder, since a test may have pointed either of them into it.
        LocalizationHelper::reset();
        platform::Files::setBundleFolder(m_bundle);
        ProgressTest::TearDown();
    }
    // A file whose creation date is later than that of any file made before.
    fs::path makeFile(const std::string& folder, const std::string& name)
    {
        fs::create_directories(documents / folder);
        // Keeps two files made in a row from getting the same creation time, which would leave
        // their order to the tie-break by path.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto path = documents / folder / name;
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the path is returned.
        std::ofstream(path) << "level";
        return path;
    }

    fs::path m_bundle;
};

TEST_F(Catalogue, FieldsAreReadAsStored)
{
    const auto packs = GameData::readLevelPacks(kFixtureFolder / "LevelsPacks.plist");
    ASSERT_EQ(packs.size(), 5u);
    const auto& first = *packs[0];
    EXPECT_EQ(first.levelPackID(), 1u);
    EXPECT_EQ(first.count(), 3);
    EXPECT_EQ(first.levels(), (std::vector<std::string>{"tutorial_01", "tutorial_02", "tutorial_03"}));
    EXPECT_EQ(first.title(), "levelpack_title_tutorial");
    EXPECT_EQ(first.background(), "background_desk_architect");
    EXPECT_EQ(first.cardBackground(), "card_background_tutorial");
    EXPECT_EQ(first.thumbnail(), "thumbnail_tutorial.png");
    EXPECT_EQ(first.card(), "card_tutorial.png");
    EXPECT_EQ(first.icon(), "icon_tutorial.png");
    EXPECT_EQ(first.music(), "none");
    EXPECT_EQ(first.leaderboard(), "Plandrel_Leaderboard_Tutorial");
    EXPECT_TRUE(first.useColor());
    EXPECT_FALSE(first.useNegativeLines());
    EXPECT_EQ(first.plandrelColor(), (engine::Color3B{255, 128, 0}));
    EXPECT_EQ(first.groupColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(first.closeButtonOffset().x, 12.5f);
    EXPECT_FLOAT_EQ(first.closeButtonOffset().y, -4.0f);
    EXPECT_FALSE(first.isCustom());
    // The last two of the five fixture packs are the custom ones, which is why a game state made
    // from this catalogue has three packs.
    EXPECT_TRUE(packs[3]->isCustom());
    EXPECT_TRUE(packs[4]->isCustom());
}

TEST_F(Catalogue, MissingKeysLeaveFieldsEmptyAndChannelsKeepTheirLowBits)
{
    const auto packs = GameData::readLevelPacks(kFixtureFolder / "LevelsPacks.plist");
    ASSERT_EQ(packs.size(), 5u);
    const auto& second = *packs[1];
    EXPECT_EQ(second.title(), "");
    EXPECT_EQ(second.leaderboard(), "");
    EXPECT_FALSE(second.useColor());
    // Channels are cut to eight bits, not clamped: 300 & 0xFF is 44, where clamping would give
    // 255.
    EXPECT_EQ(second.plandrelColor(), (engine::Color3B{300 & 0xFF, 0xFF, 0}));
    EXPECT_EQ(second.groupColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_FLOAT_EQ(second.closeButtonOffset().x, 0.0f);
    const auto& third = *packs[2];
    // A pack without a level list holds an empty optional, which is not the same as an empty list,
    // but count() gives 0 for it.
    EXPECT_FALSE(third.levels().has_value());
    EXPECT_EQ(third.count(), 0);
    EXPECT_TRUE(third.useNegativeLines());

    // An entry that is not a dictionary still takes its place.
    platform::PlistValue odd(platform::PlistValue::Dictionary{
        {"packs", platform::PlistValue::Array{platform::PlistValue("junk"),
                                              platform::PlistValue(platform::PlistValue::Dictionary{{"id", 2}})}}});
    // The string entry becomes a pack at index 0, so the dictionary after it stays at index 1.
    // Skipping bad entries would shift the position of each pack behind them.
    const auto oddPacks = GameData::levelPacksFromPlist(odd);
    ASSERT_EQ(oddPacks.size(), 2u);
    EXPECT_EQ(oddPacks[1]->levelPackID(), 2u);
}

TEST_F(Catalogue, StartUpReadsTheBundlesCatalogue)
{
    platform::Files::setBundleFolder(kFixtureFolder);
    GameData::initLevelPacks();
    EXPECT_EQ(GameData::getLevelPacks().size(), 5u);
    // Five packs are read but the state gets three: the two custom packs have no place in the
    // saved pack list.
    EXPECT_EQ(GameState::defaultGameState()->levelPacks().size(), 3u);

    // A bundle folder that does not exist gives an empty catalogue instead of keeping the five
    // packs loaded above.
    platform::Files::setBundleFolder(documents / "no-bundle");
    GameData::initLevelPacks();
    EXPECT_TRUE(GameData::getLevelPacks().empty());
    EXPECT_EQ(GameData::getLevelsPacksByID(1), nullptr);
    EXPECT_TRUE(GameState::defaultGameState()->levelPacks().empty());
}

TEST_F(Catalogue, PackNumbersArePositionsNotIds)
{
    auto packs = progresstest::catalogue({2, 2});
    // Id 7 on the first pack makes id and position disagree, so a lookup by id would fail the next
    // check.
    packs[0]->setLevelPackID(7);
    GameData::setLevelPacks(packs);
    EXPECT_EQ(GameData::getLevelsPacksByID(1), packs[0]);
    // Two normal and two special packs make four, so positions 1 to 4 are valid. 0, 5 and -1 fall
    // outside and give nullptr.
    EXPECT_EQ(GameData::getLevelsPacksByID(4), packs[3]);
    EXPECT_EQ(GameData::getLevelsPacksByID(0), nullptr);
    EXPECT_EQ(GameData::getLevelsPacksByID(5), nullptr);
    EXPECT_EQ(GameData::getLevelsPacksByID(-1), nullptr);
}

TEST_F(Catalogue, OnlyLowerCaseLevelFilesCount)
{
    makeFile("CustomLevels", "one.pdlevel");
    makeFile("CustomLevels", "two.txt");
    // The extension is compared with case, so only one.pdlevel counts. In the next file the name
    // ends in .tmp, and the .pdlevel inside it does not help.
    makeFile("CustomLevels", "three.PDLEVEL");
    makeFile("DownloadedLevels", "x.pdlevel.tmp");
    EXPECT_EQ(GameData::getNumberOfSavedLevels(), 1);
    EXPECT_EQ(GameData::getNumberOfDownloadedLevels(), 0);
    // This call returns bare file names, while getSavedLevelsFilenames below returns full paths.
    EXPECT_EQ(GameData::getLevelsInFolder("CustomLevels"), std::vector<std::string>{"one.pdlevel"});
    EXPECT_EQ(GameData::getSavedLevelsFilenames(),
              std::vector<std::string>{(documents / "CustomLevels" / "one.pdlevel").string()});
}

TEST_F(Catalogue, LevelFilesAreListedOldestFirst)
{
    // The names are picked so that alphabetical order (alpha, mid, zeta) differs from creation
    // order, and a sort by name would fail.
    const auto older = makeFile("CustomLevels", "zeta.pdlevel");
    const auto newer = makeFile("CustomLevels", "alpha.pdlevel");
    const auto newest = makeFile("CustomLevels", "mid.pdlevel");
    EXPECT_EQ(GameData::getSavedLevelsFilenames(),
              (std::vector<std::string>{older.string(), newer.string(), newest.string()}));
}

TEST_F(Catalogue, MissingFoldersGiveNoLevels)
{
    // A missing folder gives no list at all, while the number functions turn the same case into 0.
    EXPECT_FALSE(GameData::getSavedLevelsFilenames().has_value());
    EXPECT_FALSE(GameData::getLevelsInFolder("DownloadedLevels").has_value());
    EXPECT_EQ(GameData::getNumberOfSavedLevels(), 0);
    EXPECT_EQ(GameData::getNumberOfDownloadedLevels(), 0);
    // Updating with both folders missing must leave the special packs empty. It is called again
    // below, once files exist.
    GameData::updateSpecialLevelPacksState();
    const auto& packs = GameData::getLevelPacks();
    EXPECT_EQ(packs[8]->count(), 0);
    EXPECT_EQ(packs[9]->count(), 0);

    // b.pdlevel is made before a.pdlevel, so the expected list also shows that the special packs
    // keep creation order.
    const auto a = makeFile("DownloadedLevels", "b.pdlevel");
    const auto b = makeFile("DownloadedLevels", "a.pdlevel");
    const auto c = makeFile("CustomLevels", "c.pdlevel");
    GameData::updateSpecialLevelPacksState();
    EXPECT_EQ(packs[8]->levelPackID(), LevelPack::DownloadedLevelsPackID);
    EXPECT_EQ(packs[8]->levels(), (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_EQ(packs[9]->levels(), std::vector<std::string>{c.string()});
    EXPECT_EQ(packs[0]->count(), 4); // normal packs keep their levels
}

TEST_F(Catalogue, CreationDateOrderIsStrictEvenForUnreadableFiles)
{
    // The older file has the later name, so these results can come only from the dates.
    const auto older = makeFile("CustomLevels", "b.pdlevel").string();
    const auto newer = makeFile("CustomLevels", "a.pdlevel").string();
    // These two paths are never created, so no creation date can be read for them.
    const std::string goneA = (documents / "gone-a.pdlevel").string();
    const std::string goneB = (documents / "gone-b.pdlevel").string();
    using SC = SpecialComparing;
    EXPECT_EQ(SC::compareByCreationDate(older, newer), std::strong_ordering::less);
    EXPECT_EQ(SC::compareByCreationDate(newer, older), std::strong_ordering::greater);
    EXPECT_EQ(SC::compareByCreationDate(older, older), std::strong_ordering::equal);
    // Unreadable files go after readable ones and are ordered by path among themselves. Without
    // one fixed answer for them, std::sort would lack the strict ordering it requires.
    EXPECT_EQ(SC::compareByCreationDate(goneA, older), std::strong_ordering::greater); // unreadable last
    EXPECT_EQ(SC::compareByCreationDate(newer, goneA), std::strong_ordering::less);
    EXPECT_EQ(SC::compareByCreationDate(goneA, goneB), std::strong_ordering::less); // then by path
    EXPECT_EQ(SC::compareByCreationDate(goneB, goneA), std::strong_ordering::greater);
    EXPECT_EQ(SC::compareByCreationDate(goneA, goneA), std::strong_ordering::equal);

    // Starts out of order with both kinds mixed. The sorted list has the two dated files first,
    // then gone-a and gone-b by path.
    std::vector<std::string> paths{goneB, newer, goneA, older};
    SC::sortByCreationDate(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{older, newer, goneA, goneB}));
}

TEST_F(Catalogue, LevelNamesAndLanguageGoThroughLocalisation)
{
    const auto bundle = documents / "bundle";
    fs::create_directories(bundle / "en.lproj");
    std::ofstream(bundle / "en.lproj" / "LevelNames.strings") << "\"pack1_1\" = \"First Steps\";\n";
    // The language file has to be written first, as it is looked up under this bundle path.
    LocalizationHelper::setBundlePath(bundle.string());
    EXPECT_EQ(GameData::getLevelNameForLevel("pack1_1"), "First Steps");
    // A name without a translation comes back unchanged.
    EXPECT_EQ(GameData::getLevelNameForLevel("pack1_2"), "pack1_2");

    // The listener carries the new language into the live game state. Without it the change below
    // would not reach currentLang.
    const int listener = GameData::observeLanguageChanges();
    LocalizationHelper::changeLanguageTo("de", false);
    EXPECT_EQ(state().currentLang(), "de");
    // Takes the listener off again so that a language change in a later test does not reach it.
    LocalizationHelper::removeLanguageListener(listener);
}

} // namespace
