// The binary property-list writer: every width and count form, shared values,
// text that is not UTF-8, and files that Python's plistlib and the system's
// property-list library read as we wrote them.
#include "PlistSamples.h"
#include "PythonPeer.h"
#include "TempFolder.h"

#include "platform/data/Files.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <limits>
#include <string>

using platform::PlistReader;
using platform::PlistValue;
using platform::PlistWriter;

namespace {

// The binary format's trailer: the widths of offsets and references, the count of objects.
constexpr std::size_t kTrailerSize = 32;
struct Trailer {
    int offsetSize, refSize;
    std::uint64_t objects;
};
// Takes the last 32 bytes as the trailer, so the input must be at least that long; a shorter one
// would make the subtraction wrap around. Byte 6 is the offset width, byte 7 the reference width,
// and the object count starts at byte 8.
Trailer trailerOf(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t at = bytes.size() - kTrailerSize;
    std::uint64_t count = 0;
    // Big-endian, most significant byte first: a count ending in the bytes 0x03 0xED becomes 3 *
    // 256 + 237 = 1005.
    for (int i = 0; i < 8; ++i) count = (count << 8) | bytes[at + 8 + static_cast<std::size_t>(i)];
    return {bytes[at + 6], bytes[at + 7], count};
}

// Every form the writer chooses between: integer widths (and the signed
// eight-byte one), counts in the marker and after it, ASCII and UTF-16 text
// (with a pair of surrogates), UID widths, empty containers.
PlistValue edgeValues()
{
    PlistValue root = PlistValue::dictionary();
    PlistValue integers = PlistValue::array();
    // The values sit on both sides of each width change: 255 and 256 for one and two bytes, 65535
    // and 65536 for two and four, 4294967295 and 4294967296 for four and eight. The negative ones
    // need the signed eight-byte form.
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{255}, std::int64_t{256}, std::int64_t{65535},
                           std::int64_t{65536}, std::int64_t{4294967295}, std::int64_t{4294967296}, std::int64_t{-1},
                           std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
        integers.append(v);
    root.set("integers", integers);
    PlistValue uids = PlistValue::array();
    // Foundation's UIDs are 32 bits wide.
    for (std::uint64_t v : {0ull, 255ull, 256ull, 65536ull, 4294967295ull}) uids.append(PlistValue::uid(v));
    root.set("uids", uids);
    // Counts up to 14 fit in the low half of a marker byte, and 15 there means that the count
    // follows as an integer. So 14 and 15 lie on either side of that switch, and 300 needs a count
    // of two bytes.
    for (std::size_t n : {14u, 15u, 16u, 300u}) {
        PlistValue list = PlistValue::array();
        PlistValue dict = PlistValue::dictionary();
        for (std::size_t i = 0; i < n; ++i) {
            list.append(static_cast<std::int64_t>(i));
            // Dividing by 4 gives fractions that a double holds exactly, so equality after a round
            // trip is a fair test.
            dict.set("k" + std::to_string(i), static_cast<double>(i) / 4);
        }
        root.set("list" + std::to_string(n), list);
        root.set("dict" + std::to_string(n), dict);
        root.set("ascii" + std::to_string(n), std::string(n, 'a'));
        // One letter outside ASCII turns the whole string into UTF-16. It also adds a unit, so the
        // key's 14 stands for 15 units, which already need the separate count.
        root.set("utf16-" + std::to_string(n), std::string(n, 'a') + "\u00e9");
        root.set("data" + std::to_string(n), PlistValue::Data(n, 0xA5));
    }
    // The second word is a character beyond the 16-bit range, so it takes two UTF-16 units; the
    // count in the file is of units, not characters.
    root.set("emoji", "Plandrel \xF0\x9F\xA7\xA9 3D \u2713");
    root.set("cyrillic", "\u041F\u043B\u0430\u043D\u0434\u0440\u0435\u043B\u044C");
    root.set("reals", PlistValue(PlistValue::Array{0.0, -0.0, 1e300, -2.5, 0.1f}));
    root.set("empty list", PlistValue::array());
    root.set("empty dict", PlistValue::dictionary());
    root.set("no", false);
    root.set("yes", true);
    root.set("date", utcDate(2026, 12, 24, 18, 0, 0));
    return root;
}

// The system library's tree as our value, to compare with what we wrote.
PlistValue fromSystemLibrary(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PlistValue(b != 0);
    }
    case PLIST_UINT: {
        std::uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // The cast keeps the bit pattern, so unsigned numbers above the signed maximum would come
        // out negative.
        return PlistValue(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return PlistValue(v);
    }
    case PLIST_STRING: {
        char* text = nullptr;
        // The library allocates this text and leaves it to the caller to free, as it does with the
        // data bytes below. The null test matters because a std::string cannot be built from a
        // null pointer.
        plist_get_string_val(node, &text);
        std::string s = text ? text : "";
        free(text);
        return PlistValue(s);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Copies by length, since data may contain zero bytes and has no terminator.
        PlistValue::Data data(bytes, bytes + length);
        free(bytes);
        return PlistValue(data);
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The library counts from 2001 as well, so no shift between epochs is needed; 500000
        // microseconds add 0.5.
        return PlistValue(platform::Date::fromSecondsSince2001(sec + usec / 1e6));
    }
    case PLIST_UID: {
        std::uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return PlistValue::uid(v);
    }
    case PLIST_ARRAY: {
        PlistValue list = PlistValue::array();
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i) list.append(fromSystemLibrary(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        PlistValue dict = PlistValue::dictionary();
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the iteration, so the test must come before key and
            // item are used.
            if (!item) break;
            // The key is passed on before it is freed; swapping this with the next line would read
            // released memory.
            dict.set(key, fromSystemLibrary(item));
            free(key);
        }
        free(it);
        return dict;
    }
    default: return PlistValue();
    }
}

PlistValue readBySystemLibrary(const std::vector<std::uint8_t>& bytes)
{
    plist_t root = nullptr;
    // The root stays null if the library cannot parse the bytes, and the caller then gets none,
    // which does not equal any list written here.
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) return PlistValue();
    PlistValue value = fromSystemLibrary(root);
    plist_free(root);
    return value;
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed write
// is recorded and yields an empty vector, which the reader then rejects.
std::vector<std::uint8_t> binary(const PlistValue& value)
{
    auto bytes = PlistWriter::write(value, PlistWriter::Format::Binary);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

} // namespace

TEST(BinaryPlistWriter, EveryFormReadsBackExactlyByUsPlistlibAndTheSystemLibrary)
{
    TempFolder folder;
    // Both passes reuse the same two file names, so the files are overwritten by the second value.
    for (const PlistValue& value : {samplePlist(), edgeValues()}) {
        const auto bytes = binary(value);
        ASSERT_TRUE(PlistReader::looksBinary(bytes));
        auto ours = PlistReader::read(bytes);
        ASSERT_TRUE(ours.ok()) << ours.error();
        EXPECT_EQ(ours.value(), value);

        // Python reads the file and writes what it read; we read that.
        const auto written = folder / "ours.plist";
        const auto echoed = folder / "echoed.plist";
        ASSERT_TRUE(platform::Files::writeFileAtomically(written, bytes));
        ASSERT_EQ(runPlistPeer("echo", written, echoed, "binary"), 0);
        auto theirs = PlistReader::readFile(echoed);
        ASSERT_TRUE(theirs.ok()) << theirs.error();
        EXPECT_EQ(theirs.value(), value);
    }
    // The system library has no signed integers: the edge table's negative
    // numbers read as their unsigned bit patterns there.
    EXPECT_EQ(readBySystemLibrary(binary(samplePlist())).getInt("big"), samplePlist().getInt("big"));
    PlistValue unsignedEdges = edgeValues();
    // Removes the list with the negative numbers from a separate copy, so that the rest of the
    // edge table can be compared whole.
    unsignedEdges.erase("integers");
    EXPECT_EQ(readBySystemLibrary(binary(unsignedEdges)), unsignedEdges);
}

TEST(BinaryPlistWriter, EqualValuesAreStoredOnce)
{
    PlistValue list = PlistValue::array();
    PlistValue record = PlistValue::dictionary();
    record.set("$class", PlistValue::uid(7));
    record.set("name", "a rather long name that would cost a lot to repeat");
    // The records are equal dictionaries, yet the count below expects 1000 of them: containers are
    // written each time, and the sharing applies to the keys, strings and UIDs inside.
    for (int i = 0; i < 1000; ++i) list.append(record);
    const auto bytes = binary(list);
    // The list, its 1000 records; once each: two keys, the name, the UID.
    EXPECT_EQ(trailerOf(bytes).objects, 1u + 1000u + 4u);
    auto back = PlistReader::read(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), list);
}

// The reference width follows the object count, which is the list plus its numbers. With 254
// numbers there are 255 objects and one byte is enough; with 255 there are 256 and two are
// expected, though the highest index is still 255. 70000 needs more than two bytes and gets four,
// as three is not used.
TEST(BinaryPlistWriter, ReferencesAndOffsetsTakeTheFewestBytesThatHoldThem)
{
    const struct {
        std::int64_t distinct;
        int refSize;
    } cases[] = {{10, 1}, {254, 1}, {255, 2}, {300, 2}, {65534, 2}, {70000, 4}};
    for (const auto& c : cases) {
        PlistValue list = PlistValue::array();
        // The factor makes the numbers differ, so none are shared, and spreads them over several
        // integer widths.
        for (std::int64_t i = 0; i < c.distinct; ++i) list.append(i * 1000003);
        const auto bytes = binary(list);
        const Trailer t = trailerOf(bytes);
        EXPECT_EQ(t.objects, static_cast<std::uint64_t>(c.distinct) + 1) << c.distinct;
        EXPECT_EQ(t.refSize, c.refSize) << c.distinct;
        // Works back from the end, because the offset table stands right before the trailer. With
        // 10 numbers the header, list and integers take 8 + 11 + 47 = 66 bytes, the table 11 and
        // the trailer 32, so 109 - 32 - 11 gives 66.
        const std::size_t tableOffset = bytes.size() - kTrailerSize - t.objects * static_cast<std::size_t>(t.offsetSize);
        // Objects lie before the table, so a width that holds the table's own position holds their
        // offsets as well; 66 needs one byte.
        EXPECT_EQ(t.offsetSize, tableOffset <= 0xFF ? 1 : tableOffset <= 0xFFFF ? 2 : 4) << c.distinct;
        auto back = PlistReader::read(bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), list);
        EXPECT_EQ(readBySystemLibrary(bytes).size(), list.size());
    }
}

// In these rows each byte that cannot be decoded becomes one U+FFFD of its own, so a three-byte
// surrogate gives three. Valid text, as in the last row, must pass unchanged. The literal with "b"
// is split in two because a hex escape would otherwise take the b as another digit.
TEST(BinaryPlistWriter, TextThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    const struct {
        std::string written;
        std::string read;
    } cases[] = {
        {"a\xFF" "b", "a\uFFFD" "b"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},            // an overlong "/"
        {"\xED\xA0\x80!", "\uFFFD\uFFFD\uFFFD!"},  // a lone surrogate
        {"x\xE2\x82", "x\uFFFD\uFFFD"},            // cut short
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\u20AC \U0001F600"},
    };
    for (const auto& c : cases) {
        PlistValue root = PlistValue::dictionary();
        root.set("text", c.written);
        auto back = PlistReader::read(binary(root));
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->getString("text"), c.read) << c.written;
    }
}

TEST(BinaryPlistWriter, NestingDeeperThanCanBeReadBackIsRefused)
{
    // Wraps an empty array in the given number of further arrays, so nested(0) is a bare empty
    // array and nested(n) holds n + 1 of them.
    auto nested = [](std::size_t depth) {
        PlistValue value = PlistValue::array();
        for (std::size_t i = 0; i < depth; ++i) value = PlistValue(PlistValue::Array{value});
        return value;
    };
    const PlistValue deepest = nested(PlistReader::kMaxDepth);
    auto back = PlistReader::read(binary(deepest));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), deepest);

    // Calls the writer directly, since the helper would record the expected refusal as a test
    // failure. Refusing here keeps a list that the reader would reject from ever reaching the
    // disk.
    auto refused = PlistWriter::write(nested(PlistReader::kMaxDepth + 1));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(std::to_string(PlistReader::kMaxDepth)), std::string::npos) << refused.error();
}
