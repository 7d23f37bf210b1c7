// The five cloud dictionaries: what we write, and how another device's are
// merged in, remote values of the wrong kind or missing included.
#include "fakes/InMemoryCloudState.h"
#include "progress/cloud/PDCloudAchievementsHandler.h"
#include "progress/cloud/PDCloudGameModesHandler.h"
#include "progress/cloud/PDCloudGameSettingsHandler.h"
#include "progress/cloud/PDCloudLevelsProgressHandler.h"
#include "progress/cloud/PDCloudTrophiesHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::PlistValue;
using progress::CloudLevelRecord;
using progress::PDCloudLevelsProgressHandler;

namespace {

// Builds a dictionary from literal pairs, so a table row can show a remote in one line. Each value
// keeps the kind it was written with, and the merge rules depend on that: 20 is an integer, 20.0 a
// real and "20" a string.
PlistValue dict(std::initializer_list<std::pair<const char*, PlistValue>> entries)
{
    PlistValue d = PlistValue::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

// An open level with id 1. The Advanced and Pro flags and the counter keep their defaults, and
// rows that need them changed go through with().
CloudLevelRecord record(bool completed, float time, std::uint32_t score, bool cheated = false)
{
    CloudLevelRecord r;
    r.levelID = 1;
    r.blocked = false;
    r.completed = completed;
    r.completeTime = time;
    r.score = score;
    r.cheated = cheated;
    return r;
}

// One row of the merge table: the other device's entry, our record before the merge, and our
// record after it.
struct LevelCase {
    const char* name;
    PlistValue remote;
    CloudLevelRecord local;
    CloudLevelRecord expected;
};

// Takes the record by value, so the change touches a copy. The same base record can serve as input
// and, altered, as the expected result.
CloudLevelRecord with(CloudLevelRecord r, auto change)
{
    change(r);
    return r;
}

} // namespace

TEST(CloudLevelsProgress, LevelMergeTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A level as it is before anyone has played it. The rows use it to see what a remote may
    // switch on by itself.
    const CloudLevelRecord fresh = [] {
        CloudLevelRecord r;
        r.levelID = 1;
        return r;  // blocked, not completed, 300 s, score 0
    }();
    // Starts out cheated, so that the first row can show a clean completion elsewhere clearing the
    // flag.
    const CloudLevelRecord done35 = record(true, 35, 1000, true);
    // Each field is merged on its own. Completion flags only switch on, blocked only switches off,
    // and the counter only grows. A time wins if it is lower and a score if it is higher. The
    // cheated flag goes both ways: a clean remote completion clears it, and a hinted one sets it
    // only where we had no completion. In the fourth row the time is missing, so ours stays at 35
    // while the score still rises from 800 to 900.
    const std::vector<LevelCase> cases = {
        {"better local time and score stay; a clean remote completion clears cheated",
         dict({{"completed", true}, {"completeTime", 40.0}, {"score", 900}, {"cheated", false}, {"blocked", false}}),
         done35, record(true, 35, 1000, false)},
        {"a Pro completion elsewhere sets the flag but keeps our better time and score",
         dict({{"completed", true}, {"completedInPro", true}, {"completeTime", 80.0}, {"score", 500}, {"blocked", false}}),
         record(true, 30, 1200), with(record(true, 30, 1200), [](auto& r) { r.completedInProMode = true; })},
        {"an Advanced completion elsewhere with better results takes them",
         dict({{"completed", true}, {"completedAdvanced", true}, {"completeTime", 12.5}, {"score", 4000}}),
         record(true, 30, 1200), with(record(true, 12.5f, 4000), [](auto& r) { r.completedInAdvancedMode = true; })},
        {"a missing completeTime leaves our time (never 0)",
         dict({{"completed", true}, {"score", 900}}), record(true, 35, 800), record(true, 35, 900)},
        {"a completeTime of the wrong kind leaves our time",
         dict({{"completed", true}, {"completeTime", "12"}}), record(true, 35, 800), record(true, 35, 800)},
        {"NaN and negative times are no times",
         dict({{"completeTime", nan}}), record(true, 35, 800), record(true, 35, 800)},
        {"a negative time is refused", dict({{"completeTime", -5.0}}), record(true, 35, 800), record(true, 35, 800)},
        {"an integer time counts", dict({{"completeTime", 20}}), record(true, 35, 800), record(true, 20, 800)},
        {"a completion with a hint on a level we never finished marks it cheated",
         dict({{"completed", true}, {"cheated", true}, {"completeTime", 180.0}, {"score", 900}, {"blocked", false}}),
         fresh, with(record(true, 180, 900, true), [](auto& r) { r.blocked = false; })},
        {"a completion with a hint does not taint our clean completion",
         dict({{"completed", true}, {"cheated", true}}), record(true, 35, 800), record(true, 35, 800)},
        {"an open level elsewhere opens ours", dict({{"blocked", false}}), fresh,
         with(fresh, [](auto& r) { r.blocked = false; })},
        {"a blocked level elsewhere never blocks ours", dict({{"blocked", true}}), record(true, 35, 800),
         record(true, 35, 800)},
        {"a missing blocked flag opens nothing", dict({{"completed", false}}), fresh, fresh},
        {"a remote that is not completed never clears our completion",
         dict({{"completed", false}, {"completedAdvanced", false}, {"completedInPro", false}}),
         with(record(true, 35, 800), [](auto& r) { r.completedInProMode = true; }),
         with(record(true, 35, 800), [](auto& r) { r.completedInProMode = true; })},
        {"completed as a string is no completion", dict({{"completed", "yes"}}), fresh, fresh},
        {"completed as the number 1 is a completion", dict({{"completed", 1}}), fresh,
         with(fresh, [](auto& r) { r.completed = true; })},
        {"a larger counter is taken", dict({{"completedCounter", 7}}),
         with(record(true, 35, 800), [](auto& r) { r.completedCounter = 3; }),
         with(record(true, 35, 800), [](auto& r) { r.completedCounter = 7; })},
        {"a smaller counter never lowers ours", dict({{"completedCounter", 1}}),
         with(record(true, 35, 800), [](auto& r) { r.completedCounter = 3; }),
         with(record(true, 35, 800), [](auto& r) { r.completedCounter = 3; })},
        {"a negative score is not better", dict({{"score", -5}}), record(true, 35, 800), record(true, 35, 800)},
        {"a score as a string is ignored", dict({{"score", "99999"}}), record(true, 35, 800), record(true, 35, 800)},
        {"a score beyond 32 bits is held at the largest", dict({{"score", std::int64_t{1} << 40}}),
         record(true, 35, 800), record(true, 35, std::numeric_limits<std::uint32_t>::max())},
        {"a remote that is no dictionary changes nothing", PlistValue("garbage"), record(true, 35, 800),
         record(true, 35, 800)},
    };
    for (const auto& c : cases) {
        // The merge changes the record it is given, so it works on a copy and leaves the table as
        // it was.
        CloudLevelRecord local = c.local;
        PDCloudLevelsProgressHandler::compareRemoteLevelProgress(c.remote, local);
        // Compares whole records, so a field that the remote did not mention must also be
        // unchanged.
        EXPECT_EQ(local, c.expected) << c.name;
    }
}

TEST(CloudLevelsProgress, ComparisonsTellRemoteSmallerLargerOrEqual)
{
    struct Case { double remote, local; int expected; };
    // The result describes the remote: 1 if it is smaller, -1 if it is larger, 0 if equal. So 10
    // against 20 gives 1, which is the better side for a time and the worse one for a score.
    for (auto c : std::vector<Case>{{10, 20, 1}, {30, 20, -1}, {20, 20, 0}}) {
        EXPECT_EQ(PDCloudLevelsProgressHandler::compareRemoteCompletionTime(float(c.remote), float(c.local)), c.expected);
        EXPECT_EQ(PDCloudLevelsProgressHandler::compareRemoteScore(std::int64_t(c.remote), std::int64_t(c.local)), c.expected);
    }
    // Read as unsigned, -1 would become a huge number and the answer would be -1 instead.
    EXPECT_EQ(PDCloudLevelsProgressHandler::compareRemoteScore(-1, 0), 1);  // signed
}

TEST(CloudLevelsProgress, BuildWritesEveryKeyWithItsKind)
{
    // Two packs of three levels. Only one level is changed, so the rest show what an untouched
    // level looks like when written.
    auto state = fakes::InMemoryCloudState::withPacks(2, 3);
    // Addressed by index, so this is the third level of the second pack. Its id has to be set to
    // 3, because record() gives every level id 1.
    state.level(1, 2) = with(record(true, 42.5f, 3100, true), [](auto& r) {
        r.levelID = 3;
        r.completedInAdvancedMode = true;
        r.completedCounter = 4;
    });
    PlistValue built = PDCloudLevelsProgressHandler::sharedHandler().getLevelsProgressFromLocal(state);
    const auto& packs = built.getArray("levelPacks");
    ASSERT_EQ(packs.size(), 2u);
    // The number is the position from 0 and the id counts from 1, so the second pack is written
    // with number 1 and id 2.
    EXPECT_EQ(packs[1].get("levelPackNumber").asInt(), 1);
    EXPECT_EQ(packs[1].get("levelPackId").asInt(), 2);
    const PlistValue& level = packs[1].getArray("levels").at(2);
    // Kinds are checked apart from values. The merge also accepts a number as a flag, so reading
    // the value back would not show that a real boolean was written.
    EXPECT_TRUE(level.get("completed").isBoolean());
    EXPECT_TRUE(level.getBool("completed"));
    EXPECT_TRUE(level.getBool("completedAdvanced"));
    EXPECT_FALSE(level.getBool("completedInPro"));
    EXPECT_TRUE(level.getBool("cheated"));
    EXPECT_FALSE(level.getBool("blocked"));
    EXPECT_TRUE(level.get("score").isInteger());
    EXPECT_EQ(level.getInt("score"), 3100);
    // The time is written as a real and the score above as an integer, so that each keeps its kind
    // in the store.
    EXPECT_TRUE(level.get("completeTime").isReal());
    EXPECT_FLOAT_EQ(level.getFloat("completeTime"), 42.5f);
    EXPECT_EQ(level.getInt("levelID"), 3);
    EXPECT_EQ(level.getInt("levelNumber"), 2);
    EXPECT_EQ(level.getInt("completedCounter"), 4);
    // A level nobody touched is still written, with blocked set to true, so the dictionary covers
    // all levels and not only the played ones.
    EXPECT_TRUE(packs[0].getArray("levels").at(1).getBool("blocked"));
}

TEST(CloudLevelsProgress, MergeFindsPacksAndLevelsByIdAndSkipsTheUnknown)
{
    // Stands for the other device. Its level is finished and turned into a remote dictionary by
    // the same code that builds our own.
    auto other = fakes::InMemoryCloudState::withPacks(2, 3);
    other.level(1, 1) = with(record(true, 20, 2000), [](auto& r) { r.levelID = 2; });
    PlistValue remote = PDCloudLevelsProgressHandler::buildLevelsProgress(other.packs);
    // A pack we do not have, a level beyond our list, a pack id of the wrong kind.
    PlistValue::Array packs = remote.getArray("levelPacks");
    // Pack 99 matches nothing in the local state. It has to be passed over without adding a pack.
    packs.push_back(dict({{"levelPackId", 99}, {"levels", PlistValue(PlistValue::Array{dict({{"levelID", 1}, {"completed", true}})})}}));
    // The id is the string "1". If it were converted to a number, the first level of pack 1 would
    // be completed, which a check below rules out.
    packs.push_back(dict({{"levelPackId", "1"}, {"levels", PlistValue(PlistValue::Array{dict({{"levelID", 1}, {"completed", true}})})}}));
    PlistValue::Array beyond{dict({{"levelID", 40}, {"completed", true}})};
    // A second entry for pack id 1, which exists, but with a level id beyond its three levels.
    packs.push_back(dict({{"levelPackId", 1}, {"levels", PlistValue(beyond)}}));
    // The array was copied out of the dictionary, so the additions count only once it is set
    // again.
    remote.set("levelPacks", PlistValue(packs));

    auto local = fakes::InMemoryCloudState::withPacks(2, 3);
    PDCloudLevelsProgressHandler::sharedHandler().setLevelsProgressFromRemote(remote, local);
    EXPECT_TRUE(local.level(1, 1).completed);
    EXPECT_FLOAT_EQ(local.level(1, 1).completeTime, 20.0f);
    EXPECT_EQ(local.level(1, 1).score, 2000u);
    EXPECT_FALSE(local.level(0, 0).completed);  // the string id found nothing
    // The unknown pack and level must not enlarge the local lists either.
    EXPECT_EQ(local.packs.size(), 2u);
    EXPECT_EQ(local.packs[0].levels.size(), 3u);

    // A remote without a pack list is no change.
    auto before = local.packs;
    // Here the pack list is a string. The whole local state has to stay equal to the copy taken
    // just before.
    PDCloudLevelsProgressHandler::sharedHandler().setLevelsProgressFromRemote(dict({{"levelPacks", "none"}}), local);
    EXPECT_EQ(local.packs, before);
}

TEST(CloudGameModes, FlagsOnlySwitchOnAndTheModeGoesThroughTheGameModeRule)
{
    // modesHanded lists the mode numbers the state should be given, in order. An empty list means
    // that currentMode was missing or of the wrong kind.
    struct Case {
        const char* name;
        PlistValue remote;
        std::vector<std::uint32_t> modesHanded;
        bool adv, pro, proHint, modesHint;
    };
    const std::vector<Case> cases = {
        {"all on", dict({{"advModeUnlocked", true}, {"proModeUnlocked", true}, {"proHintDisplayed", true}, {"modesHintDisplayed", true}, {"currentMode", 3}}),
         {3}, true, true, true, true},
        {"false values change nothing", dict({{"advModeUnlocked", false}, {"proModeUnlocked", false}, {"currentMode", 1}}),
         {1}, true, false, false, false},
        {"wrong kinds are ignored", dict({{"proModeUnlocked", "true"}, {"currentMode", "2"}}), {}, true, false, false, false},
        {"missing keys are ignored", PlistValue::dictionary(), {}, true, false, false, false},
    };
    for (const auto& c : cases) {
        fakes::InMemoryCloudState local;
        // Advanced is already open before each merge. That is how the second row can show that a
        // remote false does not close it.
        local.modes.advancedModeUnlocked = true;
        progress::PDCloudGameModesHandler::sharedHandler().setGameModesFromRemote(c.remote, local);
        // The mode is handed to the state through a call, which the fake records, so the rule for
        // choosing a mode stays with the state. The string "2" is not handed over at all.
        EXPECT_EQ(local.modesFromCloud, c.modesHanded) << c.name;
        EXPECT_EQ(local.modes.advancedModeUnlocked, c.adv) << c.name;
        EXPECT_EQ(local.modes.proModeUnlocked, c.pro) << c.name;
        EXPECT_EQ(local.modes.proModeTutorialCompleted, c.proHint) << c.name;
        EXPECT_EQ(local.modes.modesHintDisplayed, c.modesHint) << c.name;
    }
}

TEST(CloudGameModes, BuildUsesTheCloudNames)
{
    fakes::InMemoryCloudState local;
    // In order: Advanced open, Pro closed, Pro tutorial done, modes hint not shown, mode 2. The
    // alternating flags reveal two keys that were swapped.
    local.modes = {true, false, true, false, 2};
    PlistValue built = progress::PDCloudGameModesHandler::sharedHandler().getGameModesFromLocal(local);
    EXPECT_TRUE(built.getBool("advModeUnlocked"));
    EXPECT_FALSE(built.getBool("proModeUnlocked"));
    EXPECT_TRUE(built.getBool("proHintDisplayed"));
    // The fallback is true, so a key that was never written would fail here; only a stored false
    // passes.
    EXPECT_FALSE(built.getBool("modesHintDisplayed", true));
    EXPECT_EQ(built.getInt("currentMode"), 2);
}

TEST(CloudTrophies, KeysMapToTrophyNumbersAndOnlyTrueSwitchesOn)
{
    // Trophy numbers start at 1 while the flags start at index 0, so "facebook" is trophy 1 at
    // index 0.
    const std::vector<std::pair<const char*, int>> table = {
        {"facebook", 1}, {"tutorial", 2}, {"architecture", 3}, {"hitech", 4}, {"medieval", 5},
        {"military", 6}, {"space", 7}, {"tech", 8}, {"transport", 9}, {"allpacks", 10},
        {"xmas", 11}, {"animals", 12}, {"recommendation", 13}, {"music", 14}, {"halloween", 15},
    };
    for (const auto& [key, id] : table) {
        fakes::InMemoryCloudState local;
        progress::PDCloudTrophiesHandler::sharedHandler().setTrophiesFromRemote(dict({{key, true}}), local);
        // Looks at all fifteen flags, so a key that switches on a second trophy fails as well.
        for (int t = 1; t <= 15; ++t) EXPECT_EQ(local.trophyFlags[t - 1], t == id) << key << " trophy " << t;

        // Clears the flags before testing the other direction, so that the result does not lean on
        // the merge above.
        local.trophyFlags = {};
        local.trophyFlags[id - 1] = true;
        PlistValue built = progress::PDCloudTrophiesHandler::sharedHandler().getTrophiesFromLocal(local);
        // All fifteen keys are written even though one trophy is on; the others are stored as
        // well.
        EXPECT_EQ(built.size(), 15u);
        EXPECT_TRUE(built.get(key).isBoolean());
        EXPECT_TRUE(built.getBool(key)) << key;
    }

    fakes::InMemoryCloudState local;
    // Index 2 is trophy 3, "architecture". It is on before the merge and has to survive the
    // remote's false.
    local.trophyFlags[2] = true;
    PlistValue allFalse = PlistValue::dictionary();
    for (const auto& [key, id] : table) allFalse.set(key, false);
    // Replaces the false for trophy 7 with the string "true", which must not switch it on.
    allFalse.set("space", "true");  // wrong kind
    progress::PDCloudTrophiesHandler::sharedHandler().setTrophiesFromRemote(allFalse, local);
    // The braces set all flags to false, so the comparison demands that architecture alone is on.
    progress::CloudTrophies expected{};
    expected[2] = true;
    EXPECT_EQ(local.trophyFlags, expected);
}

TEST(CloudAchievements, UploadKeepsEveryDevicesFlags)
{
    auto& handler = progress::PDCloudAchievementsHandler::sharedHandler();
    const PlistValue remote = dict({{"Creator", true}, {"PlayTwice", false}});
    // The field loaded says whether our own achievements are known yet. Until they are, local
    // names must stay out of the upload, as the first two rows show with PlayTwice.
    struct Case {
        const char* name;
        bool loaded;
        std::set<std::string> local;
        PlistValue remote;
        bool expectDictionary;
        std::set<std::string> expectedTrue;
    };
    const std::vector<Case> cases = {
        {"not loaded and nothing in the store: nothing written", false, {"PlayTwice"}, {}, false, {}},
        {"not loaded: the store's flags are written back unchanged", false, {"PlayTwice"}, remote, true, {"Creator"}},
        {"loaded: ours and the store's together", true, {"PlayTwice", "GoPro"}, remote, true, {"Creator", "PlayTwice", "GoPro"}},
        {"loaded, empty store: ours", true, {"FirstSteps"}, {}, true, {"FirstSteps"}},
    };
    for (const auto& c : cases) {
        fakes::InMemoryCloudState local;
        local.loaded = c.loaded;
        local.unlocked = c.local;
        // The store's present flags are passed in because the result replaces them. With ours and
        // the store's joined, Creator from another device survives our upload.
        auto built = handler.getAchievementsFromLocal(local, c.remote);
        // A fatal failure ends the whole test, so the rows after it are not run.
        ASSERT_EQ(built.has_value(), c.expectDictionary) << c.name;
        if (!built) continue;
        // All 52 names are written whenever there is a dictionary, locked ones included.
        EXPECT_EQ(built->size(), 52u) << c.name;
        for (auto name : progress::kAchievementNames) {
            std::string key(name);
            // Checks every known name against the expected set, so a flag that is true by mistake
            // fails just like a missing one.
            EXPECT_EQ(built->getBool(key), c.expectedTrue.contains(key)) << c.name << ": " << key;
        }
    }
}

TEST(CloudAchievements, MergeUnlocksTrueNamesOnly)
{
    fakes::InMemoryCloudState local;
    // GoPro is unlocked here already, so a remote true for it must not lead to another report.
    local.unlocked = {"GoPro"};
    PlistValue remote = dict({{"Creator", true}, {"GoPro", true}, {"PlayTwice", false}, {"Lightning", "true"},
                              {"NotOurs", true}});
    progress::PDCloudAchievementsHandler::sharedHandler().setAchievementsFromRemote(remote, local);
    // Of the five remote names only Creator is left: GoPro is known, PlayTwice is false, Lightning
    // is a string, and NotOurs is no achievement of this game.
    EXPECT_EQ(local.achievementReports, std::vector<std::string>{"Creator"});
}

TEST(CloudGameSettings, SoundMusicAndSpeedFollowTheRemoteButTheDeviceFactorStays)
{
    struct Case {
        const char* name;
        PlistValue remote;
        progress::CloudGameSettings expected;
    };
    // In order: music mute, sound mute, rotation factor, rotation speed, language. The factor
    // 0.036 and "de" differ from the tablet's 0.02 and "fr", so taking over either would show.
    const progress::CloudGameSettings local{false, 1.0f, 0.036f, 1.0f, "de"};
    // Speeds above zero are held between 0.5 and 1.5: 4.0 becomes 1.5 and 0.1 becomes 0.5. Zero is
    // refused and our 1.0 stays. Rotation factor and language never change, even when the remote
    // has them.
    const std::vector<Case> cases = {
        {"everything from a tablet", dict({{"musicMute", true}, {"soundMute", 0.0}, {"rotationKoeff", 0.02}, {"rotationSpeed", 1.5}, {"currentLang", "fr"}}),
         {true, 0.0f, 0.036f, 1.5f, "de"}},
        {"missing keys leave ours", PlistValue::dictionary(), local},
        {"wrong kinds leave ours", dict({{"musicMute", "yes"}, {"soundMute", "0"}, {"rotationSpeed", "2"}}), local},
        {"a speed of 0 or below is refused", dict({{"rotationSpeed", 0.0}}), local},
        {"a speed above the slider's end is taken as its end", dict({{"rotationSpeed", 4.0}}), {false, 1.0f, 0.036f, 1.5f, "de"}},
        {"a crawl is taken as the slowest speed", dict({{"rotationSpeed", 0.1}}), {false, 1.0f, 0.036f, 0.5f, "de"}},
        {"integers and booleans count as numbers", dict({{"musicMute", 1}, {"soundMute", false}}), {true, 0.0f, 0.036f, 1.0f, "de"}},
    };
    for (const auto& c : cases) {
        // A new state for each row, so the restore count checked below belongs to this one merge.
        fakes::InMemoryCloudState state;
        state.settings = local;
        progress::PDCloudGameSettingsHandler::sharedHandler().setGameSettingsFromRemote(c.remote, state);
        EXPECT_EQ(state.settings, c.expected) << c.name;
        // The restore happens once per merge even when nothing changed, as in the row with an
        // empty remote.
        EXPECT_EQ(state.soundRestores, 1) << c.name << ": the switches are applied to the audio at once";
    }
}

TEST(CloudGameSettings, BuildWritesTheFiveKeys)
{
    fakes::InMemoryCloudState state;
    state.settings = {true, 0.0f, 0.02f, 1.25f, "it"};
    PlistValue built = progress::PDCloudGameSettingsHandler::sharedHandler().getGameSettingsFromLocal(state);
    EXPECT_TRUE(built.get("musicMute").isBoolean());
    EXPECT_TRUE(built.getBool("musicMute"));
    // Sound mute is stored as a real although music mute is a boolean, because the setting itself
    // is a float.
    EXPECT_TRUE(built.get("soundMute").isReal());
    // The fallback of 1 would fail the check, so 0 must really be stored under the key.
    EXPECT_FLOAT_EQ(built.getFloat("soundMute", 1.0f), 0.0f);
    // The rotation factor and the language are uploaded even though a merge on this side ignores
    // both.
    EXPECT_FLOAT_EQ(built.getFloat("rotationKoeff"), 0.02f);
    EXPECT_FLOAT_EQ(built.getFloat("rotationSpeed"), 1.25f);
    EXPECT_EQ(built.getString("currentLang"), "it");
}
