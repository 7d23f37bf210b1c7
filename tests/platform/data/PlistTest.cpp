/*
 * Checks how property-list values convert and fall back, whether they survive writing and reading
 * back, and how the reader refuses bad input. The round trips build a sample value, write it as
 * binary or XML bytes, read those back and compare; one of them also exchanges files with Python's
 * plistlib. The bad-input tests cut valid output short or assemble small broken lists by hand,
 * then look for a telling word in the error text. That makes words such as "deeper" or "trailer"
 * in the reader's messages part of what is tested.
 */
#include "PlistSamples.h"
#include "PythonPeer.h"
#include "TempFolder.h"

#include "platform/data/Files.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using platform::Files;
using platform::PlistReader;
using platform::PlistValue;
using platform::PlistWriter;

namespace {

// The iterator pair copies by length, so NUL bytes inside the text are kept; the malformed XML
// cases depend on that.
std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Copies the float's representation into an integer, so a comparison shows a change in the last
// bit and tells 0.0 from -0.0, which == does not.
std::uint32_t floatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Each row gives one number or boolean seen as integer, double and boolean. Out-of-range doubles
// stop at the integer limit, so 1e300 becomes the largest 64-bit value instead of an undefined
// cast. NaN is 0 as an integer and yet true as a boolean, so asBool cannot be written as asInt()
// != 0.
TEST(PlistValue, NumbersConvertLikeFoundationNumbers)
{
    struct Case {
        PlistValue value;
        std::int64_t asInt;
        double asDouble;
        bool asBool;
    };
    const Case cases[] = {
        {PlistValue(7), 7, 7.0, true},
        {PlistValue(0), 0, 0.0, false},
        {PlistValue(-2.9), -2, -2.9, true},  // truncates toward zero
        {PlistValue(2.9), 2, 2.9, true},
        {PlistValue(1e300), std::numeric_limits<std::int64_t>::max(), 1e300, true},
        {PlistValue(std::nan("")), 0, std::nan(""), true},
        {PlistValue(true), 1, 1.0, true},
        {PlistValue(false), 0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(plistTypeName(c.value.type()));
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN compares unequal even to itself, so that row needs isnan where the others use
        // equality.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        else
            EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
    // The narrower getter clamps too: 5000000000 does not fit 32 bits and gives 2147483647, not
    // the low 32 bits, 705032704.
    EXPECT_EQ(PlistValue(std::int64_t{5000000000}).asInt32(), std::numeric_limits<std::int32_t>::max());
}

// A getter treats a missing key and a value of another kind alike: it returns the caller's
// fallback, or zero, false or empty when none was given. Callers can therefore read an unverified
// list without testing for keys first, but cannot tell the two situations apart from the result.
TEST(PlistValue, MissingKeysAndOtherKindsGiveNeutralValuesOrTheFallback)
{
    PlistValue dict = PlistValue::dictionary();
    dict.set("name", "Tower");
    dict.set("count", 3);
    dict.set("list", PlistValue::array());

    EXPECT_EQ(dict.getInt("absent"), 0);
    EXPECT_EQ(dict.getInt("absent", -1), -1);
    EXPECT_EQ(dict.getInt("name", -1), -1);  // a string is not a number
    EXPECT_EQ(dict.getFloat("absent", 1.5f), 1.5f);
    EXPECT_FALSE(dict.getBool("name"));
    EXPECT_EQ(dict.getString("count"), "");
    EXPECT_EQ(dict.getString("absent", "none"), "none");
    EXPECT_TRUE(dict.getData("name").empty());
    EXPECT_FALSE(dict.getDate("name").has_value());
    EXPECT_TRUE(dict.getArray("count").empty());
    EXPECT_TRUE(dict.getDictionary("list").empty());
    // Indexing a none value gives none again, by key and by position alike, so a chain of lookups
    // can run past the first missing step.
    EXPECT_TRUE(dict["absent"]["deeper"][3].isNone());
    EXPECT_EQ(dict.getInt("count"), 3);
    EXPECT_EQ(dict.getString("name"), "Tower");

    PlistValue text("x");
    // Both mutators report the wrong kind through their return value, so a caller that ignores it
    // loses the value silently.
    EXPECT_FALSE(text.set("k", 1));  // a string does not become a dictionary
    EXPECT_FALSE(text.append(1));
}

TEST(PlistRoundTrip, OurOwnWriterAndReaderAgreeInBothFormats)
{
    const PlistValue sample = samplePlist();
    for (auto format : {PlistWriter::Format::Binary, PlistWriter::Format::Xml}) {
        auto bytes = PlistWriter::write(sample, format);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        // Guards the format argument: without this check, a writer that produced one format for
        // both would still pass the comparison below.
        EXPECT_EQ(PlistReader::looksBinary(bytes.value()), format == PlistWriter::Format::Binary);
        auto back = PlistReader::read(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), sample);
        // Checks the float by its bits, because a value that was rounded on its way through
        // decimal text could still look like 0.1 when printed.
        EXPECT_EQ(floatBits(back->getFloat("float")), floatBits(0.1f));
    }
}

TEST(PlistRoundTrip, PythonPlistlibReadsOursAndWeReadItsInBothFormats)
{
    TempFolder folder;
    for (const std::string format : {"binary", "xml"}) {
        SCOPED_TRACE(format);
        const auto ours = folder / ("ours." + format);
        const auto theirs = folder / ("theirs." + format);
        // Our file must exist before the peer runs, since its path is handed to the peer as input.
        // The extension follows the format name, so the two passes use separate files.
        ASSERT_TRUE(PlistWriter::writeFile(ours, samplePlist(),
                                           format == "xml" ? PlistWriter::Format::Xml : PlistWriter::Format::Binary));
        // The peer's exit status must be 0 before its output is opened; otherwise a failure in
        // Python would show up as a confusing read error.
        ASSERT_EQ(runPlistPeer("plain", ours, theirs, format), 0);
        auto back = PlistReader::readFile(theirs);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), samplePlist());
    }
}

// A none value has no stored form, so one inside a container makes the whole write fail. The
// alternative of skipping it would shift the later elements of an array.
TEST(PlistRoundTrip, WritingANoneValueFailsClearly)
{
    PlistValue root = PlistValue::array();
    root.append(PlistValue());
    auto bytes = PlistWriter::write(root);
    ASSERT_FALSE(bytes.ok());
    EXPECT_NE(bytes.error().find("none"), std::string::npos);
}

TEST(PlistRoundTrip, DatesBeyondWhatXmlHoldsAreHeldAtItsEdgeAndOneThatIsNotANumberFails)
{
    // XML dates are whole 32-bit seconds; the binary form keeps any double.
    auto xmlDate = [](double seconds) {
        PlistValue root = PlistValue::dictionary();
        root.set("date", PlistValue(platform::Date::fromSecondsSince2001(seconds)));
        return PlistWriter::write(root, PlistWriter::Format::Xml);
    };
    // Pairs of what is written and what comes back. 1e12 seconds exceeds 2147483647 and is held
    // there, -1e12 is held at -2147483648, and the two infinities end at the same edges. NaN has
    // no nearest edge, which is why it is tested apart as a failure.
    const struct {
        double written, read;
    } held[] = {{1e12, 2147483647.0}, {-1e12, -2147483648.0}, {HUGE_VAL, 2147483647.0}, {-HUGE_VAL, -2147483648.0}};
    for (const auto& c : held) {
        auto bytes = xmlDate(c.written);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto back = PlistReader::read(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ((*back)["date"].asDate()->secondsSince2001(), c.read) << c.written;
    }
    auto nan = xmlDate(std::nan(""));
    ASSERT_FALSE(nan.ok());
    EXPECT_NE(nan.error().find("not a number"), std::string::npos) << nan.error();
}

// Cuts a valid list at many lengths and expects an error each time. The binary form keeps its
// trailer in the last 32 bytes, so each proper prefix, the empty one included, puts other bytes
// where the trailer should be.
TEST(PlistReaderBadInput, EveryTruncationOfAValidListIsAnErrorNotACrash)
{
    auto full = PlistWriter::write(samplePlist());
    ASSERT_TRUE(full.ok());
    const auto& bytes = full.value();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // The span ends exactly at the cut while the full buffer lies behind it, so the reader has
        // to respect the given length and not what follows in memory.
        auto result = PlistReader::read(std::span(bytes.data(), length));
        EXPECT_FALSE(result.ok()) << "prefix of " << length << " bytes was accepted";
        EXPECT_FALSE(result.error().empty());
    }
    auto xml = PlistWriter::write(samplePlist(), PlistWriter::Format::Xml);
    ASSERT_TRUE(xml.ok());
    // Steps by 7 to limit the work and leaves off at least 11 bytes, enough to break the closing
    // "</plist>" tag even if a newline follows it. Adding 10 on the left avoids subtracting from
    // an unsigned size.
    for (std::size_t length = 0; length + 10 < xml->size(); length += 7)
        EXPECT_FALSE(PlistReader::read(std::span(xml->data(), length)).ok()) << length;
}

// Builds one small binary list for each way of being malformed. Objects are numbered in the order
// they are added, references use those numbers, and build(0) makes object 0 the root.
TEST(PlistReaderBadInput, MalformedBinaryListsAreRejectedWithAReason)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        BinaryPlistBuilder b;
        // In 0xA1 the high half marks an array and the low half is its count, so one reference
        // must follow.
        BinaryPlistBuilder::Bytes array = {0xA1};
        BinaryPlistBuilder::ref(array, 0);  // contains itself
        b.add(array);
        cases.push_back({"array containing itself", b.build(0), "contains itself"});
    }
    {
        BinaryPlistBuilder b;
        BinaryPlistBuilder::Bytes outer = {0xA1}, inner = {0xA1};
        BinaryPlistBuilder::ref(outer, 1);
        BinaryPlistBuilder::ref(inner, 0);  // a two-step cycle
        b.add(outer);
        b.add(inner);
        cases.push_back({"two arrays containing each other", b.build(0), "contains itself"});
    }
    {
        BinaryPlistBuilder b;
        BinaryPlistBuilder::Bytes array = {0xA1};
        BinaryPlistBuilder::ref(array, 9);
        b.add(array);
        cases.push_back({"reference out of range", b.build(0), "out of range"});
    }
    {
        BinaryPlistBuilder b;
        // 0x5F is a string whose count follows as an integer object, here 0x10 0xFF for 255, but a
        // single character comes after it. The reader must compare the count with the bytes left
        // before copying.
        b.add({0x5F, 0x10, 0xFF, 'a'});  // claims 255 characters
        cases.push_back({"string longer than the file", b.build(0), "past the end"});
    }
    {
        BinaryPlistBuilder b;
        // 0xD1 is a dictionary with one pair, stored as a key reference and then a value
        // reference. Both point at object 1, the integer 1, so the key has the wrong kind.
        BinaryPlistBuilder::Bytes dict = {0xD1};
        BinaryPlistBuilder::ref(dict, 1);
        BinaryPlistBuilder::ref(dict, 1);
        b.add(dict);
        b.add({0x10, 0x01});
        cases.push_back({"integer dictionary key", b.build(0), "not a string"});
    }
    {
        BinaryPlistBuilder b;
        // Array i refers to object i + 1 and the last object is the boolean true, giving a chain
        // ten levels longer than the limit. There is no cycle, so depth alone must stop the
        // reader.
        constexpr std::size_t kLevels = PlistReader::kMaxDepth + 10;
        for (std::size_t i = 0; i < kLevels; ++i) {
            BinaryPlistBuilder::Bytes array = {0xA1};
            BinaryPlistBuilder::ref(array, i + 1);
            b.add(array);
        }
        b.add({0x09});
        cases.push_back({"nesting past the limit", b.build(0), "deeper"});
    }
    {
        // Each array holds the next one twice: 2^40 leaves from 41 objects.
        BinaryPlistBuilder b;
        // Neither the depth limit nor cycle detection catches this one: 40 levels are few and
        // nothing refers back. The reader needs a bound on how many values the list expands to.
        for (std::size_t i = 0; i < 40; ++i) {
            BinaryPlistBuilder::Bytes array = {0xA2};
            BinaryPlistBuilder::ref(array, i + 1);
            BinaryPlistBuilder::ref(array, i + 1);
            b.add(array);
        }
        b.add({0x51, 'x'});
        cases.push_back({"exponential sharing", b.build(0), "expands"});
    }
    {
        BinaryPlistBuilder b;
        b.add({0x09});
        auto bytes = b.build(0);
        // The trailer is the last 32 bytes, and its byte 6 holds the width of one offset. Width 0
        // would make the table entries empty.
        bytes[bytes.size() - 32 + 6] = 0;  // offset size 0
        cases.push_back({"bad trailer", bytes, "trailer"});
    }
    {
        BinaryPlistBuilder b;
        b.add({0x09});
        auto bytes = b.build(0);
        // The trailer ends with the table's position as a big-endian 64-bit number, so changing
        // the last byte to 0xF0 moves the table to 240, past the end of this tiny file.
        bytes[bytes.size() - 1] = 0xF0;  // offset table beyond the file
        cases.push_back({"offset table outside", bytes, "outside"});
    }
    for (double seconds : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // A date is 0x33 and eight big-endian bytes of a double.
        BinaryPlistBuilder b;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &seconds, sizeof bits);
        BinaryPlistBuilder::Bytes date = {0x33};
        // Shifts from 56 down to 0 so that the most significant byte comes first; the cast keeps
        // the low eight bits of each shifted value.
        for (int shift = 56; shift >= 0; shift -= 8) date.push_back(static_cast<std::uint8_t>(bits >> shift));
        b.add(date);
        cases.push_back({"date that is no number", b.build(0), "not a finite"});
    }
    // The magic is right and the 53 bytes are enough for a header and a trailer, so the length
    // alone cannot reject it; the contents must.
    cases.push_back({"garbage after the magic", bytesOf("bplist00 this is not a property list at all, honestly"), "binary"});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = PlistReader::read(c.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

TEST(PlistReaderBadInput, MalformedXmlIsRejectedWithAReason)
{
    std::string deep = "<plist version=\"1.0\">";
    // The arrays are left open, so this text is also unclosed. The expected reason is still the
    // depth, which means the limit has to act before the missing end tags are noticed.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    const struct {
        const char* name;
        // A std::string and not a pointer, because one row contains a NUL. Its explicit length of
        // 49 counts the whole text: 21 for the opening tag, 8 for <string>, 3 for the content, 9
        // and 8 for the closing tags.
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"plain text", "hello, world", "not a property list"},
        {"unclosed", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>abc", "malformed"},
        {"nested far too deep", deep, "deeper"},
        // XML has no NUL character; the parser underneath would cut the string there.
        {"a NUL inside a string", std::string("<plist version=\"1.0\"><string>a\0b</string></plist>", 49), "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = PlistReader::read(bytesOf(c.text));
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

TEST(PlistReaderBadInput, AMissingFileNamesThePath)
{
    TempFolder folder;
    auto result = PlistReader::readFile(folder / "absent.plist");
    ASSERT_FALSE(result.ok());
    // A caller that shows the message to a user relies on it to say which file was meant.
    EXPECT_NE(result.error().find("absent.plist"), std::string::npos);
}
