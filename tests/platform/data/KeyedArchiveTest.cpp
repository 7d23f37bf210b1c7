/*
 * Checks that records survive the way through KeyedArchiver, a property list in binary or XML, and
 * KeyedUnarchiver, and that damaged archives end in an error. TestPack and its TestLevel children
 * are the records: encodeWithCoder stores fields under string keys and the static decode reads the
 * same keys back. Decoders are found by class name, so they must be registered before anything is
 * unarchived, which the fixture does ahead of each test. samplePack builds the reference record
 * and expectSamplePack compares a decoded one with it; both must agree with the Python script.
 */
#include "PlistSamples.h"
#include "PythonPeer.h"
#include "TempFolder.h"

#include "platform/data/Files.h"
#include "platform/data/KeyedArchiver.h"
#include "platform/data/KeyedUnarchiver.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using platform::Archivable;
using platform::Date;
using platform::Files;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::PlistReader;
using platform::PlistValue;
using platform::PlistWriter;

namespace {

// The name under "$top" by which the root record is stored and found again; writer and reader must
// use the same one.
constexpr const char* kRootKey = "gameStateObject";
// Mirror PACK_DATE, INFO_DATE and MATRIX of plist_peer.py.
constexpr double kPackDate = 390000000.25;
// Both dates end in fractions that a double holds exactly (.25 and .5), so the tests can compare
// them with plain equality.
constexpr double kInfoDate = 400000000.5;

// Calculated in double and then narrowed. Values such as -0.65 for i = 1 have no exact binary
// form, so a writer that drops digits changes their bits.
float matrixEntry(int i)
{
    return static_cast<float>(0.1 * i - 0.75);
}

// Comparing the bits is stricter than comparing floats: 0.0 and -0.0 count as different. memcpy
// reads them without breaking the aliasing rules.
std::uint32_t bits(float value)
{
    std::uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// A flat record of scalars. The stored keys are not the member names (score goes under
// "levelScore"), so a key changed in encodeWithCoder must be changed in decode too.
struct TestLevel final : Archivable {
    std::int32_t levelID = 0;
    bool completed = false;
    float completeTime = 0;
    std::int64_t score = 0;

    // Must equal the name given to registerClass, because the reader picks the decoder by this
    // stored text.
    std::string archiveClassName() const override { return "TestLevel"; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeInt32("levelID", levelID);
        coder.encodeBool("levelCompleted", completed);
        coder.encodeFloat("completeTime", completeTime);
        coder.encodeInt("levelScore", score);
    }
    // Returns the base type so that decoders of different records share one signature. A missing
    // key leaves a neutral value here and does not fail the decode.
    static std::shared_ptr<Archivable> decode(KeyedUnarchiver& coder)
    {
        auto level = std::make_shared<TestLevel>();
        level->levelID = coder.decodeInt32("levelID");
        level->completed = coder.decodeBool("levelCompleted");
        level->completeTime = coder.decodeFloat("completeTime");
        level->score = coder.decodeInt("levelScore");
        return level;
    }
};

// Adds the kinds that are stored by reference: text, dates, bytes, nested lists and dictionaries,
// child records and a link to another pack.
struct TestPack final : Archivable {
    std::int32_t packID = 0;
    std::string name;
    float sessionPlayTime = 0;
    bool unlocked = false;
    std::int64_t price = 0;  // its key starts with "$"
    Date created;
    PlistValue::Data thumbnail;
    PlistValue info;
    PlistValue matrix;
    PlistValue ids;
    std::vector<std::shared_ptr<TestLevel>> levels;
    std::shared_ptr<TestPack> next;  // lets a test build a cycle
    // Not stored in the archive. decode sets it to tell an empty list of levels from one that was
    // not there.
    bool hadLevels = false;

    std::string archiveClassName() const override { return "TestPack"; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeInt32("packID", packID);
        coder.encodeString("name", name);
        coder.encodeFloat("sessionPlayTime", sessionPlayTime);
        coder.encodeBool("isUnlocked", unlocked);
        coder.encodeInt("$price", price);
        coder.encodeDate("created", created);
        coder.encodeData("thumbnail", thumbnail);
        coder.encodeValue("info", info);
        coder.encodeValue("matrix", matrix);
        coder.encodeValue("ids", ids);
        // Mutable decides the class name stored for the list, NSMutableArray, which
        // WritesFoundationsLayout looks for.
        coder.encodeObjects("levels", levels, KeyedArchiver::Container::Mutable);
        // Without a next pack the key is left out altogether, and decoding then gives a null
        // pointer.
        if (next) coder.encodeObject("next", next.get());
    }
    static std::shared_ptr<Archivable> decode(KeyedUnarchiver& coder)
    {
        auto pack = std::make_shared<TestPack>();
        pack->packID = coder.decodeInt32("packID");
        pack->name = coder.decodeString("name").value_or("");
        pack->sessionPlayTime = coder.decodeFloat("sessionPlayTime");
        pack->unlocked = coder.decodeBool("isUnlocked");
        pack->price = coder.decodeInt("$price");
        pack->created = coder.decodeDate("created").value_or(Date());
        pack->thumbnail = coder.decodeData("thumbnail").value_or(PlistValue::Data());
        pack->info = coder.decodeValue("info");
        pack->matrix = coder.decodeValue("matrix");
        pack->ids = coder.decodeValue("ids");
        // The optional is empty when the key is absent; hadLevels keeps that fact before value_or
        // turns it into an empty list.
        auto levels = coder.decodeObjects<TestLevel>("levels");
        pack->hadLevels = levels.has_value();
        pack->levels = levels.value_or(std::vector<std::shared_ptr<TestLevel>>{});
        pack->next = coder.decodeObjectOfClass<TestPack>("next");
        return pack;
    }
};

// Registration is static, so the same two names are registered again before each test that uses
// the fixture.
void registerTestClasses()
{
    KeyedUnarchiver::registerClass("TestLevel", &TestLevel::decode);
    KeyedUnarchiver::registerClass("TestPack", &TestPack::decode);
}

std::shared_ptr<TestLevel> level(std::int32_t id, bool completed, float time, std::int64_t score)
{
    auto l = std::make_shared<TestLevel>();
    l->levelID = id;
    l->completed = completed;
    l->completeTime = time;
    l->score = score;
    return l;
}

// Mirrors the archive sample of plist_peer.py.
std::shared_ptr<TestPack> samplePack()
{
    auto pack = std::make_shared<TestPack>();
    pack->packID = 7;
    pack->name = "Medieval \u00e9";
    // 12.7 has no exact float form, so a loss of precision on the way shows up in the comparison
    // of bits.
    pack->sessionPlayTime = 12.7f;
    pack->unlocked = true;
    pack->price = 3;
    pack->created = Date::fromSecondsSince2001(kPackDate);
    // Zero, 0xff and line ends are included to catch code that treats the bytes as text.
    pack->thumbnail = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0x00, 0xff};
    PlistValue tags = PlistValue::array();
    tags.append("a");
    tags.append("b");
    pack->info = PlistValue::dictionary();
    pack->info.set("levelName", "Tower");
    pack->info.set("theme", 3);
    pack->info.set("date", Date::fromSecondsSince2001(kInfoDate));
    pack->info.set("tags", tags);
    pack->matrix = PlistValue::array();
    for (int i = 0; i < 16; ++i) pack->matrix.append(matrixEntry(i));
    pack->ids = PlistValue::array();
    // The 1 occurs twice on purpose: equal values must keep their separate places in the list,
    // whether or not they share one stored object.
    for (int id : {3, 1, 4, 1, 5}) pack->ids.append(id);
    // 2^33 is 8589934592 and needs more than 32 bits; cut down to an int32 it would come back as
    // 0.
    pack->levels = {level(1, true, 8.5f, std::int64_t{1} << 33), level(2, false, 300.0f, 0)};
    return pack;
}

// A failed ASSERT leaves only this function, and the caller carries on. The sizes are asserted
// first because the lines after them index into the lists.
void expectSamplePack(const TestPack& pack)
{
    EXPECT_EQ(pack.packID, 7);
    EXPECT_EQ(pack.name, "Medieval \u00e9");
    EXPECT_EQ(bits(pack.sessionPlayTime), bits(12.7f));
    EXPECT_TRUE(pack.unlocked);
    EXPECT_EQ(pack.price, 3);
    EXPECT_EQ(pack.created.secondsSince2001(), kPackDate);
    EXPECT_EQ(pack.thumbnail, (PlistValue::Data{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0x00, 0xff}));
    EXPECT_EQ(pack.info.getString("levelName"), "Tower");
    EXPECT_EQ(pack.info.getInt("theme"), 3);
    ASSERT_TRUE(pack.info.getDate("date").has_value());
    EXPECT_EQ(pack.info.getDate("date")->secondsSince2001(), kInfoDate);
    ASSERT_EQ(pack.info.getArray("tags").size(), 2u);
    EXPECT_EQ(pack.info["tags"][1].asString(), "b");
    ASSERT_EQ(pack.matrix.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bits(pack.matrix[i].asFloat()), bits(matrixEntry(i))) << i;
    ASSERT_EQ(pack.ids.size(), 5u);
    EXPECT_EQ(pack.ids[4].asInt(), 5);
    EXPECT_EQ(pack.ids[3].asInt(), 1);
    ASSERT_EQ(pack.levels.size(), 2u);
    EXPECT_EQ(pack.levels[0]->levelID, 1);
    EXPECT_TRUE(pack.levels[0]->completed);
    EXPECT_EQ(bits(pack.levels[0]->completeTime), bits(8.5f));
    EXPECT_EQ(pack.levels[0]->score, std::int64_t{1} << 33);
    EXPECT_EQ(pack.levels[1]->levelID, 2);
    EXPECT_FALSE(pack.levels[1]->completed);
    EXPECT_EQ(bits(pack.levels[1]->completeTime), bits(300.0f));
}

class KeyedArchive : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
};

} // namespace

TEST_F(KeyedArchive, WritesFoundationsLayout)
{
    KeyedArchiver archiver;
    // The temporary pack is gone after this statement, yet archive() is called later, so
    // encodeObject must have taken everything it needs by then.
    archiver.encodeObject(kRootKey, *samplePack());
    const PlistValue archive = archiver.archive();
    EXPECT_EQ(archive.getString("$archiver"), "NSKeyedArchiver");
    EXPECT_EQ(archive.getInt("$version"), 100000);
    const auto& objects = archive.getArray("$objects");
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects[0].asString(), "$null");
    // "$top" holds a UID, which is an index into "$objects". Following a reference therefore means
    // reading the UID and looking up that entry; entry 0 is reserved for "$null".
    const auto root = archive["$top"][kRootKey].asUid();
    ASSERT_TRUE(root.has_value());
    const PlistValue& pack = objects.at(*root);
    EXPECT_EQ(pack.getInt("packID"), 7);                            // scalars inline
    EXPECT_TRUE(pack["name"].isUid());                              // objects by reference
    EXPECT_EQ(pack.getInt("$$price"), 3);                           // "$" keys escaped
    EXPECT_TRUE(pack["sessionPlayTime"].isReal());
    // The class is a reference too: the UID under "$class" leads to an entry with the class name
    // and the list of its classes.
    const PlistValue& cls = objects.at(*pack["$class"].asUid());
    EXPECT_EQ(cls.getString("$classname"), "TestPack");
    EXPECT_EQ(cls["$classes"][0].asString(), "TestPack");
    const PlistValue& levels = objects.at(*pack["levels"].asUid());
    EXPECT_EQ(objects.at(*levels["$class"].asUid()).getString("$classname"), "NSMutableArray");
    const PlistValue& created = objects.at(*pack["created"].asUid());
    EXPECT_EQ(created.getDouble("NS.time"), kPackDate);
    const PlistValue& info = objects.at(*pack["info"].asUid());
    // A dictionary is stored as two parallel lists in which key i belongs to object i, so their
    // lengths must match.
    EXPECT_EQ(info.getArray("NS.keys").size(), info.getArray("NS.objects").size());
    EXPECT_TRUE(archiver.error().empty());
}

TEST_F(KeyedArchive, RoundTripsEveryValueKindInBothFormats)
{
    for (auto format : {PlistWriter::Format::Binary, PlistWriter::Format::Xml}) {
        auto data = KeyedArchiver::archivedDataWithRootObject(*samplePack(), kRootKey, format);
        ASSERT_TRUE(data.ok()) << data.error();
        auto pack = KeyedUnarchiver::unarchiveObject<TestPack>(data.value(), kRootKey);
        ASSERT_TRUE(pack.ok()) << pack.error();
        expectSamplePack(*pack.value());
        EXPECT_TRUE(pack.value()->hadLevels);
        EXPECT_EQ(pack.value()->next, nullptr);
    }
}

TEST_F(KeyedArchive, PythonPlistlibReadsOurArchivesAndWeReadItsInBothFormats)
{
    TempFolder folder;
    for (const std::string format : {"binary", "xml"}) {
        SCOPED_TRACE(format);
        // The format is part of each file name, so the second round cannot pick up a file left by
        // the first.
        const auto ours = folder / ("ours." + format);
        const auto theirs = folder / ("theirs." + format);
        auto data = KeyedArchiver::archivedDataWithRootObject(
            *samplePack(), kRootKey, format == "xml" ? PlistWriter::Format::Xml : PlistWriter::Format::Binary);
        ASSERT_TRUE(data.ok());
        ASSERT_TRUE(Files::writeFileAtomically(ours, data.value()));
        // The script must finish before its answer is read below. The result is also nonzero when
        // python3 cannot be started.
        ASSERT_EQ(runPlistPeer("archive", ours, theirs, format), 0);
        auto bytes = Files::readFile(theirs);
        ASSERT_TRUE(bytes.ok());
        auto pack = KeyedUnarchiver::unarchiveObject<TestPack>(bytes.value(), kRootKey);
        ASSERT_TRUE(pack.ok()) << pack.error();
        expectSamplePack(*pack.value());
    }
}

TEST_F(KeyedArchive, MissingKeysDecodeAsNeutralValues)
{
    KeyedArchiver archiver;
    TestLevel empty;
    archiver.encodeObject(kRootKey, empty);
    auto data = archiver.archivedData();
    ASSERT_TRUE(data.ok());
    auto opened = KeyedUnarchiver::fromData(data.value());
    ASSERT_TRUE(opened.ok());
    auto& coder = opened.value();
    // Only kRootKey exists at the top level, so each lookup of "absent" shows the neutral result
    // of its decode call: 0, an empty optional, no value or null.
    EXPECT_FALSE(coder.containsValue("absent"));
    EXPECT_EQ(coder.decodeInt("absent"), 0);
    EXPECT_FALSE(coder.decodeString("absent").has_value());
    EXPECT_TRUE(coder.decodeValue("absent").isNone());
    EXPECT_EQ(coder.decodeObject("absent"), nullptr);
    EXPECT_FALSE(coder.decodeObjects<TestLevel>("absent").has_value());
    EXPECT_EQ(coder.classNameForKey(kRootKey), "TestLevel");
    // An absent key is no error, so the coder stays usable after all these lookups.
    EXPECT_FALSE(coder.failed());
}

TEST_F(KeyedArchive, ARecordThatContainsItselfIsStoredAsNilAndReported)
{
    auto pack = samplePack();
    pack->next = pack;  // a cycle
    KeyedArchiver archiver;
    archiver.encodeObject(kRootKey, *pack);
    // The error is recorded but encoding goes on: the inner link becomes nil and archivedData
    // still succeeds below.
    EXPECT_NE(archiver.error().find("contains itself"), std::string::npos);
    // The pack owns itself through next, so without this reset its reference count would never
    // reach zero. The archive is already encoded and does not change.
    pack->next.reset();
    auto data = archiver.archivedData();
    ASSERT_TRUE(data.ok());
    auto back = KeyedUnarchiver::unarchiveObject<TestPack>(data.value(), kRootKey);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value()->next, nullptr);
}

TEST_F(KeyedArchive, DamagedArchivesGiveClearErrors)
{
    // Start from a good archive and break one thing at a time.
    KeyedArchiver archiver;
    archiver.encodeObject(kRootKey, *samplePack());
    const PlistValue good = archiver.archive();
    // Index of the pack's own entry in "$objects", the starting point for the damage done below.
    const std::uint64_t root = *good["$top"][kRootKey].asUid();

    // Changes one field of the root entry in a copy, so good stays intact and each case carries a
    // single fault.
    auto withRootField = [&](const std::string& key, PlistValue value) {
        PlistValue archive = good;
        auto& objects = *(*archive.mutableDictionary())["$objects"].mutableArray();
        objects[root].set(key, std::move(value));
        return archive;
    };
    // For damage beyond one root field: the callback may alter any entry of the copied object
    // list.
    auto withObjects = [&](auto change) {
        PlistValue archive = good;
        change(*(*archive.mutableDictionary())["$objects"].mutableArray());
        return archive;
    };
    // Valid UIDs run from 0 to count - 1, so count + 1, count + 2 and count + 5 all point past the
    // end.
    const std::size_t count = good.getArray("$objects").size();

    // reason is a fragment that the error text must contain, which proves that the intended check
    // fired and not some other one. A bad "$class" reference is reported as "no class", not as out
    // of range.
    const struct {
        const char* name;
        PlistValue archive;
        const char* reason;
    } cases[] = {
        {"root UID out of range", [&] { PlistValue a = good; (*a.mutableDictionary())["$top"].set(kRootKey, PlistValue::uid(count + 5)); return a; }(), "out of range"},
        {"field UID out of range", withRootField("next", PlistValue::uid(count + 1)), "out of range"},
        {"record contains itself", withRootField("next", PlistValue::uid(root)), "contains itself"},
        {"class entry missing", withRootField("$class", PlistValue::uid(count + 2)), "no class"},
        {"unknown class", withObjects([&](PlistValue::Array& objects) {
             // The class entry is reached through the root's reference and renamed to a class that
             // was never registered.
             objects[*objects[root]["$class"].asUid()].set("$classname", "Nonexistent");
         }), "no decoder"},
        {"array containing itself", withObjects([&](PlistValue::Array& objects) {
             // The list's only member now refers to the list itself, so reading member 0 leads
             // back to the entry being read.
             const auto ids = *objects[root]["ids"].asUid();
             PlistValue members = PlistValue::array();
             members.append(PlistValue::uid(ids));
             objects[ids].set("NS.objects", members);
         }), "contains itself"},
        {"dictionary lists of unequal length", withObjects([&](PlistValue::Array& objects) {
             // Emptying the keys leaves the four objects (levelName, theme, date and tags) without
             // partners: 0 against 4.
             const auto info = *objects[root]["info"].asUid();
             objects[info].set("NS.keys", PlistValue::array());
         }), "unequal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage lies in the archive's structure only; it is still a valid property list, so
        // writing succeeds and the error must come from unarchiving.
        auto data = PlistWriter::write(c.archive);
        ASSERT_TRUE(data.ok());
        auto result = KeyedUnarchiver::unarchiveObject<TestPack>(data.value(), kRootKey);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

TEST_F(KeyedArchive, ListsThatAreNoArchivesAreRejected)
{
    PlistValue notArchive = PlistValue::dictionary();
    // The version is correct and only the archiver name differs, so the name alone must cause the
    // refusal.
    notArchive.set("$archiver", "SomethingElse");
    notArchive.set("$version", 100000);
    const struct {
        const char* name;
        PlistValue plist;
        const char* reason;
    } cases[] = {
        {"an array", PlistValue::array(), "not a dictionary"},
        {"another archiver", notArchive, "NSKeyedArchiver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = KeyedUnarchiver::fromPlist(c.plist);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
    const std::vector<std::uint8_t> garbage = {'n', 'o', 'p', 'e'};
    EXPECT_FALSE(KeyedUnarchiver::fromData(garbage).ok());
}

TEST_F(KeyedArchive, SharedArraysCannotBlowUpDecoding)
{
    // Each array holds the next one twice: decoding would visit 2^60 entries.
    KeyedArchiver archiver;
    // An archiver that has encoded nothing still gives a valid frame, which the lines below extend
    // by hand.
    PlistValue archive = archiver.archive();
    auto& objects = *(*archive.mutableDictionary())["$objects"].mutableArray();
    PlistValue cls = PlistValue::dictionary();
    cls.set("$classname", "NSArray");
    objects.push_back(cls);
    const std::uint64_t clsUid = objects.size() - 1;
    constexpr int kLevels = 60;
    const std::uint64_t first = objects.size();
    for (int i = 0; i < kLevels; ++i) {
        PlistValue members = PlistValue::array();
        // Array i refers to an entry that is added only in the next round. The last one, i = 59,
        // refers to first + 60, where the leaf is put after the loop.
        members.append(PlistValue::uid(first + i + 1));
        members.append(PlistValue::uid(first + i + 1));
        PlistValue array = PlistValue::dictionary();
        array.set("NS.objects", members);
        array.set("$class", PlistValue::uid(clsUid));
        objects.push_back(array);
    }
    objects.push_back(PlistValue("leaf"));
    (*archive.mutableDictionary())["$top"].set("root", PlistValue::uid(first));
    // Opening succeeds because every reference is in range and nothing forms a cycle; 60 small
    // arrays look harmless until they are expanded.
    auto opened = KeyedUnarchiver::fromPlist(archive);
    ASSERT_TRUE(opened.ok());
    // The returned value is ignored: the failure stays recorded in the coder, where failed() and
    // error() report it. The decoder has to stop by counting its work, as a check for cycles finds
    // nothing here.
    opened.value().decodeValue("root");
    ASSERT_TRUE(opened.value().failed());
    EXPECT_NE(opened.value().error().find("expands"), std::string::npos) << opened.value().error();
}
