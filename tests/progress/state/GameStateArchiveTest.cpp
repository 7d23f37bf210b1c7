/*
 * Checks that a game state survives being archived and read back, in binary and XML, and that
 * stored values which are absent, out of range or misshapen turn into fixed defaults. Whole states
 * are filled by shared helpers and sent through GameStateFile; partial ones are built key by key
 * with RawRecord, so a test decides exactly what the file holds. A Python tool reads and rewrites
 * the same files, which pins the key names and number types independently of the C++ reader.
 * Custom level paths depend on the current documents folder, which the last test changes on
 * purpose.
 */
#include "ArchiveTestSupport.h"
#include "ProgressTestSupport.h"

#include "platform/data/KeyedArchiver.h"
#include "platform/data/KeyedUnarchiver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <set>

using namespace progress;
using progresstest::RawRecord;
using platform::KeyedArchiver;
using Format = platform::PlistWriter::Format;

namespace {

// Built from the source folder fixed at build time, so the tool is found whatever folder the tests
// run in.
const std::string kTool = std::string(PLANDREL_SOURCE_DIR) + "/tests/progress/archive_tool.py";

class StateArchive : public progresstest::ProgressTest {
protected:
    // The 6 gives seven custom levels: six inside the documents folder and a last one outside it.
    // Pass false for negativeZero when the state goes through XML.
    GameStateRef fullState(bool negativeZero = true)
    {
        auto s = GameState::defaultGameState();
        progresstest::fillState(*s, documents, 6, negativeZero);
        return s;
    }

    // Returns null on failure, after recording it with EXPECT, because ASSERT cannot be used in a
    // function that returns a value. Callers must check for null before using the result.
    GameStateRef roundTrip(const GameState& s, Format format = Format::Binary)
    {
        auto data = GameStateFile::archive(s, format);
        EXPECT_TRUE(data) << data.error();
        if (!data) return nullptr;
        auto back = GameStateFile::unarchive(data.value());
        EXPECT_TRUE(back) << back.error();
        return back ? back.value() : nullptr;
    }

    // A game state archive holding only the keys the test writes.
    GameStateRef readWith(const std::function<void(KeyedArchiver&)>& encode)
    {
        // The record bears the class name of GameState, so the reader accepts it as one, while the
        // callback alone decides which keys exist.
        RawRecord record(GameState::kClassName, encode);
        auto data = KeyedArchiver::archivedDataWithRootObject(record, GameStateFile::kRootKey);
        EXPECT_TRUE(data) << data.error();
        auto back = GameStateFile::unarchive(data.value());
        EXPECT_TRUE(back) << back.error();
        return back ? back.value() : nullptr;
    }

    // Each call overwrites dump.json, so a result must be parsed before the next dump. The quotes
    // keep paths with spaces in one piece for the shell.
    nlohmann::json pythonDump(const std::filesystem::path& file)
    {
        const auto out = documents / "dump.json";
        const std::string command = "python3 '" + kTool + "' dump '" + file.string() + "' > '" + out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out);
        // Exceptions are switched off: output that is not JSON gives a discarded value, which then
        // fails the caller's is_object check.
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Completes levels so the game has exactly this many stars.
    static void giveStars(GameState& s, int stars)
    {
        // Walks the packs in order and gives three stars a level until fewer remain. For 50 stars
        // that is sixteen levels with three and a seventeenth with two.
        for (int p = 0; p < static_cast<int>(s.levelPacks().size()) && stars > 0; ++p)
            for (int l = 0; l < s.getTotalLevelsInLevelPackID(p) && stars > 0; ++l) {
                const int here = std::min(stars, 3);
                s.markAsCompletedLevelWithID(l, p, false, false, false);
                // The time decides the stars: 5 seconds earns three, 15 earns two and 45 earns
                // one.
                s.setScore(100, here == 3 ? 5.0f : here == 2 ? 15.0f : 45.0f, l, p);
                stars -= here;
            }
        // Fails if the packs ran out of levels before all the stars were given.
        ASSERT_EQ(stars, 0);
    }
};

// Comparing whole sets catches an extra key as well as a missing one, and ignores the order in the
// file.
std::set<std::string> keysOf(const nlohmann::json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

TEST_F(StateArchive, FullStateRoundTripsExactlyInBothFormats)
{
    for (Format format : {Format::Binary, Format::Xml}) {
        SCOPED_TRACE(format == Format::Binary ? "binary" : "xml");
        // XML text from libplist loses the sign of -0.0; the game writes binary.
        auto s = fullState(format == Format::Binary);
        // The stored mode 3 and its unlock flag are only kept from 50 stars on. With fewer,
        // reading would change them and the comparison would fail for the wrong reason.
        ASSERT_GE(s->getTotalStarsForGame(), 50);
        auto back = roundTrip(*s, format);
        ASSERT_NE(back, nullptr);
        progresstest::expectSameState(*s, *back);
        EXPECT_FALSE(back->currentMusic().has_value()); // not archived
    }
}

TEST_F(StateArchive, PythonReadsTheKeysAndValues)
{
    auto s = fullState();
    for (Format format : {Format::Binary, Format::Xml}) {
        SCOPED_TRACE(format == Format::Binary ? "binary" : "xml");
        const auto file = documents / GameStateFile::kFileName;
        ASSERT_TRUE(GameStateFile::write(*s, file, format));
        const auto root = pythonDump(file);
        ASSERT_TRUE(root.is_object());

        // This list is the file format: renaming a key here without keeping the old one readable
        // would lose that value from existing saves.
        std::set<std::string> expected{"$class", "levelPacks", "customLevels", "currentLangID", "hintsLeft",
                                       "rotationSpeed", "soundMute", "musicMute", "soundVolume", "useCloudSync",
                                       "askedToUseCloud", "gameMode", "numberOfLevelsCreatedInEditor",
                                       "numberOfLevelsSharedInEditor", "numberOfLevelsDownloaded",
                                       "themesUsedInEditor", "advancedModeUnlocked", "proModeUnlocked",
                                       "modesHintDisplayed", "proModeTutorialCompleted"};
        for (auto name : kTrophyFlagNames) expected.insert(std::string(name));
        EXPECT_EQ(keysOf(root), expected);
        EXPECT_EQ(root["$class"], "GameState");
        EXPECT_EQ(root["hintsLeft"], 17);
        EXPECT_EQ(root["currentLangID"], "de");
        EXPECT_EQ(root["gameMode"], 3);
        // A float widens to double without loss, so the check can be exact. Comparing with 1.0 /
        // 3.0 would fail, as that double has more digits than the float kept.
        EXPECT_EQ(root["rotationSpeed"].get<double>(), static_cast<double>(1.0f / 3.0f));
        // Stored as a real number, unlike musicMute below it, which is a true boolean. 0.0 means
        // the sound is off.
        EXPECT_EQ(root["soundMute"].get<double>(), 0.0);
        EXPECT_EQ(root["musicMute"], true);
        EXPECT_EQ(root["trophyFacebookUnlocked"], true);
        EXPECT_EQ(root["trophyTutorialUnlocked"], false);
        EXPECT_EQ(root["themesUsedInEditor"], nlohmann::json({2, 5, 11}));

        ASSERT_EQ(root["levelPacks"].size(), 8u);
        // Ids in the file start at 1 while list positions start at 0, so position 2 holds pack 3.
        // Levels follow the same rule.
        const auto& pack = root["levelPacks"][2];
        EXPECT_EQ(keysOf(pack), (std::set<std::string>{"$class", "levelPackLevels", "levelPackID", "sessionPlayTime",
                                                       "isUnlocked", "award01unlocked", "award02unlocked",
                                                       "award03unlocked"}));
        EXPECT_EQ(pack["$class"], "LevelPackState");
        EXPECT_EQ(pack["levelPackID"], 3);
        EXPECT_EQ(pack["isUnlocked"], true);
        EXPECT_EQ(pack["sessionPlayTime"].get<double>(), static_cast<double>(1.0f / 5.0f));

        const auto& level = pack["levelPackLevels"][1];
        EXPECT_EQ(keysOf(level), (std::set<std::string>{"$class", "levelID", "levelBlocked", "levelCompleted",
                                                        "completedInAdvancedMode", "completedInProMode",
                                                        "levelCheated", "completedCounter", "levelScore",
                                                        "completeTime", "levelProgress"}));
        EXPECT_EQ(level["$class"], "LevelState");
        EXPECT_EQ(level["levelID"], 2);
        EXPECT_EQ(level["levelScore"], 5000 + 13 + 202);
        EXPECT_EQ(level["completedCounter"], 2);
        EXPECT_EQ(level["levelCheated"], true);
        // The getters take positions, level first and pack second: (1, 2) is the level with id 2
        // in the pack with id 3.
        EXPECT_EQ(level["completeTime"].get<double>(), static_cast<double>(s->getPlayTimeForLevelWithID(1, 2)));

        const auto& progress = level["levelProgress"];
        EXPECT_EQ(progress["$class"], "LevelProgress");
        EXPECT_EQ(keysOf(progress), (std::set<std::string>{"$class", "normalModeProgressTime",
                                                           "advancedModeProgressTime", "proModeProgressTime",
                                                           "selectedGroupID", "normalModeProgress",
                                                           "advancedModeProgress", "proModeProgress"}));
        EXPECT_EQ(progress["selectedGroupID"], 1);
        EXPECT_EQ(progress["proModeProgress"].size(), 3u);
        const auto& group = progress["proModeProgress"][1];
        EXPECT_EQ(group["$class"], "PlandrelState");
        EXPECT_EQ(keysOf(group), (std::set<std::string>{"$class", "rotation2D", "piecesIDs", "modelViewMatrix"}));
        EXPECT_EQ(group["piecesIDs"], nlohmann::json({10, 11, 17}));
        // The list holds optional entries for the groups, so the matrix below is reached through
        // two dereferences; it is matched number by number with no tolerance.
        const auto& saved = *s->getSavedProgressForLevelWithID(1, 2)->proModeProgress();
        ASSERT_EQ(group["modelViewMatrix"].size(), 16u);
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(group["modelViewMatrix"][i].get<double>(), static_cast<double>((*saved[1]->modelViewMatrix())[i]));

        ASSERT_EQ(root["customLevels"].size(), 7u);
        const auto& custom = root["customLevels"][1];
        EXPECT_EQ(custom["$class"], "PDCustomLevelState");
        EXPECT_EQ(keysOf(custom), (std::set<std::string>{"$class", "levelFilename", "levelCompleted",
                                                         "completedInAdvancedMode", "completedInProMode",
                                                         "levelCheated", "completedCounter", "levelScore",
                                                         "completeTime"}));
        // A path inside the documents folder is stored relative to it. The outside path two lines
        // down has no such base and stays absolute.
        EXPECT_EQ(custom["levelFilename"], "CustomLevels/level1.pdlevel");
        EXPECT_EQ(root["customLevels"][6]["levelFilename"], "/elsewhere/outside.pdlevel");
    }
}

TEST_F(StateArchive, ReadsFilesWrittenByPythonWithAnyIntegerWidth)
{
    auto s = fullState();
    const auto ours = documents / "ours.dat";
    ASSERT_TRUE(GameStateFile::write(*s, ours));
    for (const char* format : {"xml", "binary"}) {
        SCOPED_TRACE(format);
        const auto theirs = documents / (std::string("theirs.") + format);
        // The tool takes name=value to set a key and a leading minus to remove one. In a binary
        // plist 5 takes one byte, 300 two, 70000 four and 8589934592 eight, so one file covers
        // each integer width.
        const std::string command = "python3 '" + kTool + "' rewrite '" + ours.string() + "' '" + theirs.string()
            + "' " + format
            + " hintsLeft=300 numberOfLevelsCreatedInEditor=70000 numberOfLevelsSharedInEditor=5"
              " numberOfLevelsDownloaded=8589934592 rotationSpeed=2 soundVolume=0.5 -soundMute -currentLangID";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto back = GameStateFile::read(theirs);
        ASSERT_TRUE(back) << back.error();
        const auto& r = *back.value();
        EXPECT_EQ(r.hintsLeft(), 300u);
        EXPECT_EQ(r.numberOfLevelsCreatedInEditor(), 70000u);
        EXPECT_EQ(r.numberOfLevelsSharedInEditor(), 5u);
        // 8589934592 is 2 to the power 33 and does not fit in 32 bits. It must stop at the
        // maximum; cutting off the upper bits would give 0.
        EXPECT_EQ(r.numberOfLevelsDownloaded(), std::numeric_limits<std::uint32_t>::max());
        EXPECT_FLOAT_EQ(r.rotationSpeed(), 2.0f);
        EXPECT_FLOAT_EQ(r.soundVolume(), 0.5f);
        // This key and currentLangID were removed from the file, so both read as their defaults.
        EXPECT_FLOAT_EQ(r.soundMute(), 1.0f);
        EXPECT_EQ(r.currentLang(), "none");
        EXPECT_EQ(r.levelPacks().size(), 8u);
        EXPECT_EQ(r.getScoreForLevelWithID(1, 2), s->getScoreForLevelWithID(1, 2));
        // Compares the bits, since a play time must come back unchanged and not merely close.
        EXPECT_TRUE(progresstest::sameBits(r.getPlayTimeForLevelWithID(1, 2), s->getPlayTimeForLevelWithID(1, 2)));
    }
}

TEST_F(StateArchive, MissingKeysReadAsTheirDefaults)
{
    // Writes a state with no keys at all, so each value below comes from the reader.
    auto r = readWith([](KeyedArchiver&) {});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->hintsLeft(), 0u); // not the new game's 5
    EXPECT_FLOAT_EQ(r->rotationSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(r->soundMute(), 1.0f);
    EXPECT_FLOAT_EQ(r->soundVolume(), 1.0f);
    EXPECT_FALSE(r->musicMute());
    EXPECT_EQ(r->gameMode(), 1u);
    EXPECT_EQ(r->currentLang(), "none");
    EXPECT_FALSE(r->currentMusic().has_value());
    EXPECT_TRUE(r->customLevels().empty());
    EXPECT_TRUE(r->themesUsedInEditor().empty());
    EXPECT_FALSE(r->useCloudSync() || r->askedToUseCloud() || r->modesHintDisplayed() || r->proModeTutorialCompleted());
    ASSERT_EQ(r->levelPacks().size(), 8u); // fresh records for the whole catalogue
    // In a fresh pack only the start is open: the first level can be played, the second is still
    // blocked.
    EXPECT_TRUE(r->isLevelWithIDunblocked(0, 7));
    EXPECT_FALSE(r->isLevelWithIDunblocked(1, 7));
}

TEST_F(StateArchive, StoredValuesReadBackByTheRules)
{
    struct Case {
        const char* what;
        // Writes the one key under test; the other keys are absent, so check sees the effect of
        // that key alone.
        std::function<void(KeyedArchiver&)> encode;
        std::function<void(const GameState&)> check;
    };
    // Rotation speed must be above zero, otherwise it becomes 1. NaN has its own case because
    // comparisons with it are false, so a plain test for zero or less would let it through.
    // Negative hints become 0 instead of wrapping to 4294967292. Mode 0 becomes 1, yet the unknown
    // mode 7 is kept as it is.
    const Case cases[] = {
        {"rotation speed 0", [](auto& c) { c.encodeFloat("rotationSpeed", 0.0f); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.rotationSpeed(), 1.0f); }},
        {"rotation speed negative", [](auto& c) { c.encodeFloat("rotationSpeed", -2.0f); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.rotationSpeed(), 1.0f); }},
        {"rotation speed NaN", [](auto& c) { c.encodeFloat("rotationSpeed", std::numeric_limits<float>::quiet_NaN()); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.rotationSpeed(), 1.0f); }},
        {"rotation speed kept", [](auto& c) { c.encodeFloat("rotationSpeed", 0.5f); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.rotationSpeed(), 0.5f); }},
        {"hints stored", [](auto& c) { c.encodeInt("hintsLeft", 3); },
         [](const GameState& r) { EXPECT_EQ(r.hintsLeft(), 3u); }},
        {"hints negative", [](auto& c) { c.encodeInt("hintsLeft", -4); },
         [](const GameState& r) { EXPECT_EQ(r.hintsLeft(), 0u); }},
        {"sound off", [](auto& c) { c.encodeFloat("soundMute", 0.0f); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.soundMute(), 0.0f); }},
        {"music muted", [](auto& c) { c.encodeBool("musicMute", true); },
         [](const GameState& r) { EXPECT_TRUE(r.musicMute()); }},
        {"volume", [](auto& c) { c.encodeFloat("soundVolume", 0.25f); },
         [](const GameState& r) { EXPECT_FLOAT_EQ(r.soundVolume(), 0.25f); }},
        {"language", [](auto& c) { c.encodeString("currentLangID", "ru"); },
         [](const GameState& r) { EXPECT_EQ(r.currentLang(), "ru"); }},
        {"mode 0", [](auto& c) { c.encodeInt("gameMode", 0); },
         [](const GameState& r) { EXPECT_EQ(r.gameMode(), 1u); }},
        {"unknown mode kept", [](auto& c) { c.encodeInt("gameMode", 7); },
         [](const GameState& r) { EXPECT_EQ(r.gameMode(), 7u); }},
        {"trophy", [](auto& c) { c.encodeBool("trophyHalloweenUnlocked", true); },
         [](const GameState& r) { EXPECT_TRUE(r.isTrophyUnlocked(15)); EXPECT_FALSE(r.isTrophyUnlocked(14)); }},
        {"editor counters", [](auto& c) { c.encodeInt("numberOfLevelsSharedInEditor", 6); },
         [](const GameState& r) { EXPECT_EQ(r.numberOfLevelsSharedInEditor(), 6u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = readWith(c.encode);
        ASSERT_NE(r, nullptr);
        c.check(*r);
    }
}

TEST_F(StateArchive, ModesAndUnlocksAreCheckedAgainstTheStars)
{
    struct Case {
        int stars;
        // Empty means the mode key is not written at all, which must read as mode 1.
        std::optional<GameMode> stored;
        // The flags as stored in the file; advanced and pro below are what they must read as.
        bool advancedFlag, proFlag;
        GameMode mode;
        bool advanced, pro;
    };
    // An unlock flag holds only with enough stars: 30 for advanced, 50 for pro. Stars alone never
    // set a flag. Mode 2 needs the advanced flag to hold and mode 3 the pro flag, otherwise the
    // mode falls back to 1. So 29 stars with mode 2 reads as mode 1 and locked, while 30 keeps
    // both. Having pro does not help mode 2.
    const Case cases[] = {
        {40, 3, true, true, 1, true, false},
        {50, 3, true, true, 3, true, true},
        {50, 3, true, false, 1, true, false},
        {29, 2, true, false, 1, false, false},
        {30, 2, true, false, 2, true, false},
        {30, 2, false, false, 1, false, false},
        {60, 2, false, true, 1, false, true},
        {60, 0, true, true, 1, true, true},
        {60, std::nullopt, true, true, 1, true, true},
        {0, 7, true, true, 7, false, false},
    };
    for (const auto& c : cases) {
        // 99 marks a case without a stored mode in the trace.
        SCOPED_TRACE(testing::Message() << c.stars << " stars, stored mode " << c.stored.value_or(99));
        auto s = GameState::defaultGameState();
        giveStars(*s, c.stars);
        auto r = readWith([&](KeyedArchiver& coder) {
            // The stars are counted from the levels in these packs. Without them the reader would
            // create fresh packs with no stars, and no unlock could hold.
            coder.encodeObjects("levelPacks", s->levelPacks());
            if (c.stored) coder.encodeInt("gameMode", *c.stored);
            coder.encodeBool("advancedModeUnlocked", c.advancedFlag);
            coder.encodeBool("proModeUnlocked", c.proFlag);
        });
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getTotalStarsForGame(), c.stars);
        EXPECT_EQ(r->gameMode(), c.mode);
        EXPECT_EQ(r->advancedModeUnlocked(), c.advanced);
        EXPECT_EQ(r->proModeUnlocked(), c.pro);
    }
}

TEST_F(StateArchive, PacksAlwaysReadAsUnlocked)
{
    auto s = GameState::defaultGameState();
    // Stores every pack as locked, so the result can only come from the reader ignoring the stored
    // flag.
    for (const auto& pack : s->levelPacks()) pack->setUnlocked(false);
    auto r = roundTrip(*s);
    ASSERT_NE(r, nullptr);
    for (int p = 0; p < 8; ++p) EXPECT_TRUE(r->isLevelPackUnlocked(p));
}

TEST_F(StateArchive, SavedProgressThatDoesNotFitReadsAsNone)
{
    auto s = GameState::defaultGameState();
    // Two complete groups, used as the slot that must survive.
    auto good = progresstest::groups(2, 1.0f);
    auto shortMatrix = progresstest::groups(1, 2.0f);
    // One number short of the 16 that make a 4 by 4 matrix.
    shortMatrix[0]->setModelViewMatrix(std::vector<float>(15, 0.5f));
    auto nanMatrix = progresstest::groups(1, 3.0f);
    auto m = *nanMatrix[0]->modelViewMatrix();
    // A single NaN among otherwise usable numbers is enough to reject the slot.
    m[4] = std::numeric_limits<float>::quiet_NaN();
    nanMatrix[0]->setModelViewMatrix(m);
    // More groups than a saved slot may hold for this level.
    auto tooMany = progresstest::groups(4, 4.0f);

    // A bad slot and a good one go into the same level, to show that each mode's slot is judged on
    // its own.
    s->getSavedProgressForLevelWithID(0, 1)->saveProgressForGameMode(1, shortMatrix, 5.0f);
    s->getSavedProgressForLevelWithID(0, 1)->saveProgressForGameMode(3, good, 6.0f);
    s->getSavedProgressForLevelWithID(1, 1)->saveProgressForGameMode(2, nanMatrix, 7.0f);
    s->getSavedProgressForLevelWithID(2, 1)->saveProgressForGameMode(3, tooMany, 8.0f);
    s->getSavedProgressForLevelWithID(2, 1)->setSelectedGroupID(1);

    auto r = roundTrip(*s);
    ASSERT_NE(r, nullptr);
    auto p0 = r->getSavedProgressForLevelWithID(0, 1);
    EXPECT_FALSE(p0->normalModeProgress().has_value());
    // The time is dropped together with its groups; a time without pieces would describe progress
    // that no longer exists.
    EXPECT_FLOAT_EQ(p0->normalModeProgressTime(), 0.0f);
    ASSERT_TRUE(p0->proModeProgress().has_value()); // the fitting slot beside it stays
    EXPECT_EQ(p0->proModeProgress()->size(), 2u);
    EXPECT_FLOAT_EQ(p0->proModeProgressTime(), 6.0f);
    EXPECT_FALSE(r->getSavedProgressForLevelWithID(1, 1)->advancedModeProgress().has_value());
    auto p2 = r->getSavedProgressForLevelWithID(2, 1);
    EXPECT_FALSE(p2->proModeProgress().has_value());
    // The selected group belongs to the level and not to a slot, so it stays although the slot is
    // gone.
    EXPECT_EQ(p2->selectedGroupID(), 1);
    // Mode 3 is where the rejected slot was saved, so the question must be asked in that mode.
    r->setGameMode(3);
    EXPECT_FALSE(r->isLevelInProgress(2, 1));

    // A slot holding a record of another kind.
    RawRecord stranger("LevelPackState", [](KeyedArchiver& c) { c.encodeInt("levelPackID", 1); });
    // The callback refers to the record above and runs only when the archive is made, so that
    // record has to stay alive until then.
    RawRecord progress("LevelProgress", [&](KeyedArchiver& c) {
        c.encodeObjectList("normalModeProgress", {&stranger});
        c.encodeFloat("normalModeProgressTime", 5.0f);
    });
    auto data = KeyedArchiver::archivedDataWithRootObject(progress, "root");
    ASSERT_TRUE(data);
    auto decoded = platform::KeyedUnarchiver::unarchiveObject<LevelProgress>(data.value(), "root");
    // A stranger in one slot must not fail the whole record: decoding succeeds and just that slot
    // is empty.
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_FALSE(decoded.value()->normalModeProgress().has_value());
    EXPECT_FLOAT_EQ(decoded.value()->normalModeProgressTime(), 0.0f);
}

TEST_F(StateArchive, CustomLevelPathsFollowAMovedDataFolder)
{
    auto s = GameState::defaultGameState();
    const std::string inside = (documents / "CustomLevels" / "mine.pdlevel").string();
    s->addLevelToCustomStatsWithFilename(inside);
    s->markAsCompletedLevelWithFilename(inside, false, false, false);
    s->setScore(4800, 12.0f, inside);
    // Archived before the folder changes, so the stored path is relative to the old documents
    // folder.
    auto data = GameStateFile::archive(*s);
    ASSERT_TRUE(data);

    const auto moved = documents / "moved";
    // From here on relative paths are resolved against the new folder, as happens when the system
    // moves the app's data.
    platform::Files::setDocumentsFolder(moved);
    auto r = GameStateFile::unarchive(data.value());
    ASSERT_TRUE(r) << r.error();
    const std::string now = (moved / "CustomLevels" / "mine.pdlevel").string();
    // The score is found under the new path, although the state was recorded under the old one.
    EXPECT_EQ(r.value()->getScoreForLevelWithFilename(now), 4800u);
    EXPECT_EQ(r.value()->isLevelWIthFilenameCompleted(now), 1);

    // Files written before paths were stored relative hold absolute ones.
    RawRecord old("PDCustomLevelState", [&](KeyedArchiver& c) {
        c.encodeString("levelFilename", inside);
        c.encodeBool("levelCompleted", true);
        c.encodeInt("levelScore", 900);
    });
    auto stored = readWith([&](KeyedArchiver& c) { c.encodeObjectList("customLevels", {&old}); });
    ASSERT_NE(stored, nullptr);
    // The old path lies outside the current documents folder, so it is kept as written and the
    // level is still found by it.
    EXPECT_EQ(stored->getScoreForLevelWithFilename(inside), 900u);
    EXPECT_FLOAT_EQ(stored->getPlayTimeForLevelWithFilename(inside), 0.0f); // absent time reads 0
}

} // namespace
