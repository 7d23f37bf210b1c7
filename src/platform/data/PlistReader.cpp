/*
 * Turns the bytes of a binary or XML property list into a PlistValue tree that shares nothing with
 * the input. read() picks the path by the leading magic. The binary path checks the trailer, then
 * decodes recursively from the top object, looking up every reference in the offset table and
 * charging a budget per object. The XML path checks size, NUL bytes and nesting before libplist
 * sees the text, then copies libplist's nodes and turns "CF$UID" dictionaries into UIDs. Failures
 * come back as a Result with a message, and the binary parser keeps the first one it met.
 */
#include "platform/data/PlistReader.h"

#include "platform/data/Files.h"
#include "platform/data/TextEncoding.h"

#include <plist/plist.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform {
namespace {

// Its length, 8, is also the lowest offset an object or the offset table may have.
constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

// A binary list may share objects, so one small file could stand for an
// enormous tree; these bound the expanded size relative to the input.
constexpr std::size_t kNodeBudgetPerByte = 2;
// The slack lets tiny lists share objects normally: a 100-byte file may expand to 100 * 2 + 1024 =
// 1224 objects.
constexpr std::size_t kNodeBudgetSlack = 1024;
constexpr std::size_t kPayloadBudgetPerByte = 4;
// For the same 100-byte file the payload limit is 100 * 4 + 1048576 = 1048976 bytes of string and
// data content.
constexpr std::size_t kPayloadBudgetSlack = 1024 * 1024;

// Binary format: header, objects, offset table, 32-byte trailer.
class BinaryParser final {
public:
    // Keeps a view and no copy, so the bytes must stay alive until parse() returns.
    explicit BinaryParser(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // Validates the trailer and fills the members that the helpers rely on before the first object
    // is decoded. The helpers assume sizes from 1 to 8 and a table that lies inside the file.
    Result<PlistValue> parse()
    {
        // At least 40 bytes are needed, 8 for the header and 32 for the trailer; this also keeps
        // the subtraction for the trailer position from wrapping.
        if (m_bytes.size() < kBinaryMagic.size() + kTrailerSize)
            return Result<PlistValue>::failure("binary property list is truncated (" + std::to_string(m_bytes.size()) + " bytes)");
        if (std::memcmp(m_bytes.data(), kBinaryMagic.data(), kBinaryMagic.size()) != 0)
            return Result<PlistValue>::failure("not a binary property list (no bplist00 header)");

        const std::size_t trailer = m_bytes.size() - kTrailerSize;
        m_offsetSize = m_bytes[trailer + 6];
        m_refSize = m_bytes[trailer + 7];
        const std::uint64_t objectCount = readUnsigned(trailer + 8, 8);
        const std::uint64_t topObject = readUnsigned(trailer + 16, 8);
        const std::uint64_t tableOffset = readUnsigned(trailer + 24, 8);

        // A zero size must be refused here, because the offset size is a divisor just below and
        // the reference size is one in readRefs(). More than 8 bytes would not fit the 64-bit
        // result of readUnsigned().
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return Result<PlistValue>::failure("binary property list has a bad trailer (offset or reference size)");
        if (objectCount == 0 || topObject >= objectCount)
            return Result<PlistValue>::failure("binary property list has a bad trailer (object count or top object)");
        // The order matters: once the table is known to start at or before the trailer, the
        // subtraction cannot wrap. Dividing avoids an overflowing product of count and size. With
        // the trailer at 100, the table at 80 and 2-byte offsets, at most 10 objects are accepted.
        if (tableOffset < kBinaryMagic.size() || tableOffset > trailer
            || objectCount > (trailer - tableOffset) / m_offsetSize)
            return Result<PlistValue>::failure("binary property list offset table lies outside the file");

        m_objectCount = objectCount;
        m_tableOffset = static_cast<std::size_t>(tableOffset);
        // Objects must end where the offset table begins, so no payload can reach into the table
        // or the trailer.
        m_objectsEnd = m_tableOffset;
        // One state byte per object. The count was bounded by the file size above, so a made-up
        // count cannot ask for a huge allocation.
        m_state.assign(static_cast<std::size_t>(objectCount), 0);
        m_nodeBudget = m_bytes.size() * kNodeBudgetPerByte + kNodeBudgetSlack;
        m_payloadBudget = m_bytes.size() * kPayloadBudgetPerByte + kPayloadBudgetSlack;

        PlistValue root;
        if (!parseObject(topObject, 0, root)) return Result<PlistValue>::failure(m_error);
        return Result<PlistValue>::success(std::move(root));
    }

private:
    // Reads big-endian, most significant byte first: 0x01 0x2C gives 1 * 256 + 44 = 300. It does
    // no bounds check, so callers check the range first, and the width must not exceed 8.
    std::uint64_t readUnsigned(std::size_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | m_bytes[at + i];
        return value;
    }

    // Keeps the first message, which is the one closest to the cause, and returns false so that
    // callers can write "return fail(...)".
    bool fail(std::string message)
    {
        if (m_error.empty()) m_error = "binary property list: " + std::move(message);
        return false;
    }

    // Bytes [at, at + length) must lie within the object area.
    bool inBounds(std::size_t at, std::uint64_t length) const
    {
        // Compares with the space left rather than with at + length, which could overflow for a
        // length taken from the file.
        return at <= m_objectsEnd && length <= m_objectsEnd - at;
    }

    // The count after a marker: the low nibble, or an integer object after it.
    bool readCount(std::size_t& at, std::uint8_t low, std::uint64_t& count)
    {
        // Example for a string: marker 0x5F has the low nibble 0xF, so a count object follows;
        // 0x10 0x14 is a one-byte integer and gives 20. Afterwards "at" stands on the first
        // payload byte.
        if (low != 0x0F) {
            count = low;
            return true;
        }
        if (!inBounds(at, 1)) return fail("object count runs past the end");
        const std::uint8_t marker = m_bytes[at++];
        // Accepts integers of 1, 2, 4 or 8 bytes; the 16-byte form would not fit the 64-bit count.
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return fail("object count is not an integer");
        const std::size_t width = std::size_t{1} << (marker & 0x0F);
        if (!inBounds(at, width)) return fail("object count runs past the end");
        count = readUnsigned(at, width);
        at += width;
        return true;
    }

    // Charges one object and its payload bytes. Shared objects are decoded again at each reference
    // and charged each time, which is what stops a small file from growing without limit. Callers
    // charge before they copy a payload.
    bool spend(std::uint64_t payload)
    {
        if (m_nodeBudget == 0 || payload > m_payloadBudget) return fail("it expands far beyond its size (shared objects)");
        --m_nodeBudget;
        m_payloadBudget -= static_cast<std::size_t>(payload);
        return true;
    }

    // Finds where an object starts. The index is checked before the table is read, and the stored
    // offset must fall between the header and the table, so the marker byte at that offset can be
    // read without another check.
    bool objectOffset(std::uint64_t index, std::size_t& offset)
    {
        if (index >= m_objectCount) return fail("object reference " + std::to_string(index) + " is out of range");
        const std::uint64_t value = readUnsigned(m_tableOffset + static_cast<std::size_t>(index) * m_offsetSize, m_offsetSize);
        if (value < kBinaryMagic.size() || value >= m_objectsEnd)
            return fail("object " + std::to_string(index) + " lies outside the object area");
        offset = static_cast<std::size_t>(value);
        return true;
    }

    bool readRefs(std::size_t at, std::uint64_t count, std::vector<std::uint64_t>& refs)
    {
        // Dividing first keeps count * m_refSize from overflowing in the second test, and ensures
        // the vector below is no larger than the file can back up.
        if (count > (m_objectsEnd - std::min(at, m_objectsEnd)) / m_refSize || !inBounds(at, count * m_refSize))
            return fail("object references run past the end");
        refs.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < refs.size(); ++i) refs[i] = readUnsigned(at + i * m_refSize, m_refSize);
        return true;
    }

    // Decodes big-endian UTF-16. The caller has already checked that 2 * units bytes are in range.
    std::string utf16ToUtf8(std::size_t at, std::size_t units) const
    {
        constexpr std::uint32_t kReplacement = 0xFFFD;
        std::string out;
        out.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            std::uint32_t unit = static_cast<std::uint32_t>(readUnsigned(at + 2 * i, 2));
            // A high surrogate counts as half of a pair when a low one follows. 0xD83D 0xDE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra ++i steps over the
            // second half.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                const std::uint32_t low = static_cast<std::uint32_t>(readUnsigned(at + 2 * (i + 1), 2));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    TextEncoding::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // A surrogate without its partner becomes U+FFFD, since UTF-8 cannot encode it. The
            // unit after it is not consumed and is decoded on its own.
            TextEncoding::appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
        }
        return out;
    }

    // Width is 4 or 8. The bits are put together as an integer first, so the result does not
    // depend on the machine's byte order; memcpy then reinterprets them without breaking aliasing
    // rules.
    double readReal(std::size_t at, std::size_t width) const
    {
        const std::uint64_t bits = readUnsigned(at, width);
        if (width == 4) {
            const std::uint32_t b32 = static_cast<std::uint32_t>(bits);
            float f;
            std::memcpy(&f, &b32, sizeof f);
            return f;
        }
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // Decodes one object and, for containers, its children by recursion. The high nibble of the
    // marker selects the type and the low nibble holds a width or a count. On false, m_error is
    // set and callers give up at once, so a half-filled "out" is not used.
    bool parseObject(std::uint64_t index, std::size_t depth, PlistValue& out)
    {
        if (depth > PlistReader::kMaxDepth) return fail("nesting is deeper than " + std::to_string(PlistReader::kMaxDepth));
        std::size_t at = 0;
        if (!objectOffset(index, at)) return false;
        // The reference stays valid through the recursion because m_state is sized once in parse()
        // and not resized afterwards.
        auto& state = m_state[static_cast<std::size_t>(index)];
        // Meeting an object that is still being decoded means a cycle, for example an array 0 that
        // lists object 0. Meeting a finished one is ordinary sharing and is allowed.
        if (state == kInProgress) return fail("object " + std::to_string(index) + " contains itself");

        const std::uint8_t marker = m_bytes[at++];
        const std::uint8_t high = marker >> 4;
        const std::uint8_t low = marker & 0x0F;
        switch (high) {
        case 0x0:
            if (low == 0x8 || low == 0x9) {
                out = PlistValue(low == 0x9);
                return spend(0);
            }
            return fail("unsupported object type 0x" + hex(marker));
        case 0x1: {
            if (low > 4) return fail("integer of unsupported width");
            // The low nibble is a power of two: 0 to 4 mean 1, 2, 4, 8 and 16 bytes.
            const std::size_t width = std::size_t{1} << low;
            if (!inBounds(at, width)) return fail("integer runs past the end");
            if (width == 16) {
                // 128-bit: accept what fits in 64 bits.
                const std::uint64_t high64 = readUnsigned(at, 8);
                const std::uint64_t low64 = readUnsigned(at + 8, 8);
                const bool negative = static_cast<std::int64_t>(low64) < 0;
                // The upper half must be the sign extension of the lower one. Upper 0 with lower
                // 0x8000000000000000 is 2^63 and is refused; upper all ones with the same lower
                // half is -2^63 and is accepted.
                if (!(high64 == 0 && !negative) && !(high64 == ~std::uint64_t{0} && negative))
                    return fail("integer does not fit in 64 bits");
                out = PlistValue(static_cast<std::int64_t>(low64));
            } else {
                const std::uint64_t value = readUnsigned(at, width);
                // Only the 8-byte form is signed.
                out = PlistValue(static_cast<std::int64_t>(value));
            }
            return spend(0);
        }
        case 0x2: {
            if (low != 2 && low != 3) return fail("real of unsupported width");
            const std::size_t width = std::size_t{1} << low;
            if (!inBounds(at, width)) return fail("real runs past the end");
            out = PlistValue(readReal(at, width));
            return spend(0);
        }
        case 0x3:
            if (low != 3) return fail("date of unsupported width");
            if (!inBounds(at, 8)) return fail("date runs past the end");
        {
            // A date of NaN or infinity is no moment at all.
            const double seconds = readReal(at, 8);
            if (!std::isfinite(seconds)) return fail("date is not a finite number of seconds");
            out = PlistValue(Date::fromSecondsSince2001(seconds));
            return spend(0);
        }
        case 0x4: {
            std::uint64_t count = 0;
            if (!readCount(at, low, count)) return false;
            // The range check comes before the charge, so an impossible length is reported as
            // running past the end and not as excessive expansion.
            if (!inBounds(at, count)) return fail("data runs past the end");
            if (!spend(count)) return false;
            out = PlistValue(PlistValue::Data(m_bytes.begin() + at, m_bytes.begin() + at + count));
            return true;
        }
        case 0x5: {
            std::uint64_t count = 0;
            if (!readCount(at, low, count)) return false;
            if (!inBounds(at, count)) return fail("string runs past the end");
            if (!spend(count)) return false;
            out = PlistValue(std::string(reinterpret_cast<const char*>(m_bytes.data() + at), static_cast<std::size_t>(count)));
            return true;
        }
        case 0x6: {
            std::uint64_t count = 0;
            if (!readCount(at, low, count)) return false;
            // Testing the count alone first keeps count * 2 from overflowing. The count is in
            // 16-bit units, not bytes.
            if (count > m_objectsEnd || !inBounds(at, count * 2)) return fail("string runs past the end");
            // Three bytes per unit is the most UTF-8 can need: a single unit takes up to 3, and a
            // surrogate pair takes 4 for its two units.
            if (!spend(count * 3)) return false;
            out = PlistValue(utf16ToUtf8(at, static_cast<std::size_t>(count)));
            return true;
        }
        case 0x8: {
            // Unlike integers, a UID stores its width minus one: 0x80 is followed by one byte,
            // 0x83 by four.
            const std::size_t width = low + 1u;
            if (width > 8) return fail("archive UID wider than 64 bits");
            if (!inBounds(at, width)) return fail("archive UID runs past the end");
            out = PlistValue::uid(readUnsigned(at, width));
            return spend(0);
        }
        case 0xA: {
            std::uint64_t count = 0;
            std::vector<std::uint64_t> refs;
            if (!readCount(at, low, count) || !readRefs(at, count, refs) || !spend(0)) return false;
            // Must be set before the children are decoded, or a cycle would go unnoticed until the
            // depth limit.
            state = kInProgress;
            // Sized up front so that each child is decoded straight into its slot and the file's
            // order is kept.
            PlistValue::Array items(refs.size());
            for (std::size_t i = 0; i < refs.size(); ++i)
                if (!parseObject(refs[i], depth + 1, items[i])) return false;
            // Without this, a second reference to the same array would be mistaken for a cycle.
            // Error returns skip it, which is harmless because the whole parse ends there.
            state = kDone;
            out = PlistValue(std::move(items));
            return true;
        }
        case 0xD: {
            std::uint64_t count = 0;
            std::vector<std::uint64_t> refs;
            if (!readCount(at, low, count)) return false;
            // Keeps count * 2 below from overflowing, as for UTF-16 strings.
            if (count > m_objectsEnd) return fail("dictionary runs past the end");
            if (!readRefs(at, count * 2, refs) || !spend(0)) return false;
            state = kInProgress;
            PlistValue::Dictionary entries;
            // All key references come first, then all value references. With 3 entries, refs 0 to
            // 2 are keys and 3 to 5 their values, so entry 1 pairs refs[1] with refs[4].
            for (std::size_t i = 0; i < count; ++i) {
                PlistValue key;
                if (!parseObject(refs[i], depth + 1, key)) return false;
                if (!key.isString()) return fail("dictionary key is a " + std::string(plistTypeName(key.type())) + ", not a string");
                PlistValue value;
                if (!parseObject(refs[count + i], depth + 1, value)) return false;
                // When a key occurs twice, the later entry wins.
                entries.insert_or_assign(key.asString(), std::move(value));
            }
            state = kDone;
            out = PlistValue(std::move(entries));
            return true;
        }
        default:
            return fail("unsupported object type 0x" + hex(marker));
        }
    }

    static std::string hex(std::uint8_t byte)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
    }

    static constexpr std::uint8_t kInProgress = 1;
    static constexpr std::uint8_t kDone = 2;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_objectCount = 0;
    std::size_t m_tableOffset = 0;
    std::size_t m_objectsEnd = 0;
    std::vector<std::uint8_t> m_state;
    std::size_t m_nodeBudget = 0;
    std::size_t m_payloadBudget = 0;
    std::string m_error;
};

// The XML parser underneath recurses once per level of nesting, so the depth
// is measured first. Comments, CDATA and processing instructions are skipped;
// anything else that opens <array> or <dict> counts.
bool xmlNestingWithin(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t at = 0;
    // Moves behind the end mark. If the mark is missing, "at" goes to the end of the text, which
    // finishes the scan.
    auto skipPast = [&](std::string_view end) {
        const std::size_t found = text.find(end, at);
        at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) { skipPast("-->"); continue; }
        if (rest.starts_with("<![CDATA[")) { skipPast("]]>"); continue; }
        if (rest.starts_with("<?")) { skipPast("?>"); continue; }
        const bool closing = rest.starts_with("</");
        const std::string_view name = rest.substr(closing ? 2 : 1);
        // Matches by prefix, so tags with attributes count too.
        const bool container = name.starts_with("array") || name.starts_with("dict");
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos) break;
        const bool selfClosing = end > at && text[end - 1] == '/';
        // A self-closing <array/> or <dict/> holds nothing and adds no level. With a limit of 2,
        // two open containers pass and the third one returns false.
        if (container && !selfClosing) {
            if (closing) {
                // A stray closing tag must not wrap the unsigned depth around.
                if (depth > 0) --depth;
            } else if (++depth > limit) {
                return false;
            }
        }
        at = end + 1;
    }
    return true;
}

// Lets unique_ptr free a whole libplist tree, since freeing the root frees its children.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

// Copies a libplist node and everything below it into a PlistValue. It recurses per level, so it
// depends on the nesting check that readXml() makes beforehand. Node types without a case become
// none.
PlistValue fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast keeps the bit pattern, so a value with all 64 bits set becomes -1.
        return PlistValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        // The pointer belongs to the node, so the text is copied and not freed here. The explicit
        // length is used instead of looking for a terminator.
        const char* text = plist_get_string_ptr(node, &length);
        return PlistValue(text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist gives whole seconds since 2001 and microseconds apart; 10 and 500000 make 10.5
        // seconds.
        return PlistValue(Date::fromSecondsSince2001(sec + usec / 1e6));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return PlistValue(bytes ? PlistValue::Data(begin, begin + length) : PlistValue::Data());
    }
    case PLIST_UID: {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return PlistValue::uid(value);
    }
    case PLIST_ARRAY: {
        PlistValue::Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) items.push_back(fromNode(plist_array_get_item(node, i)));
        return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
        PlistValue::Dictionary entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null key marks the end of the iteration.
            if (!key) break;
            entries.insert_or_assign(key, value ? fromNode(value) : PlistValue());
            // libplist allocates the key for the caller, who has to free it; the value still
            // belongs to the dictionary and must not be freed.
            std::free(key);
        }
        std::free(it);
        return PlistValue(std::move(entries));
    }
    default:
        return PlistValue();
    }
}

// An XML archive spells a UID as a dictionary with the one key "CF$UID".
PlistValue liftXmlUids(PlistValue value)
{
    if (auto* d = value.mutableDictionary()) {
        // Any second key or a non-integer value leaves an ordinary dictionary. {"CF$UID": 5}
        // becomes UID 5, the same form the binary reader produces.
        if (d->size() == 1 && d->begin()->first == "CF$UID" && d->begin()->second.isInteger())
            return PlistValue::uid(static_cast<std::uint64_t>(d->begin()->second.asInt()));
        for (auto& [key, item] : *d) item = liftXmlUids(std::move(item));
    } else if (auto* a = value.mutableArray()) {
        for (auto& item : *a) item = liftXmlUids(std::move(item));
    }
    return value;
}

} // namespace

// Tests the length before comparing, so input shorter than the magic, even empty, is simply not
// binary.
bool PlistReader::looksBinary(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kBinaryMagic.size() && std::memcmp(bytes.data(), kBinaryMagic.data(), kBinaryMagic.size()) == 0;
}

Result<PlistValue> PlistReader::read(std::span<const std::uint8_t> bytes)
{
    return looksBinary(bytes) ? readBinary(bytes) : readXml(bytes);
}

Result<PlistValue> PlistReader::readBinary(std::span<const std::uint8_t> bytes)
{
    // Repeated in both readers because each can be called directly without going through read().
    if (bytes.size() > kMaxInputBytes) return Result<PlistValue>::failure("property list is too large");
    return BinaryParser(bytes).parse();
}

Result<PlistValue> PlistReader::readXml(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return Result<PlistValue>::failure("property list is empty");
    if (bytes.size() > kMaxInputBytes) return Result<PlistValue>::failure("property list is too large");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find("<plist") == std::string_view::npos)
        return Result<PlistValue>::failure("not a property list (neither bplist00 nor XML <plist>)");
    // Not a character XML allows; the parser underneath would cut strings there.
    if (text.find('\0') != std::string_view::npos)
        return Result<PlistValue>::failure("XML property list holds a NUL byte");
    // Has to run before plist_from_xml(), whose recursion it protects, and it bounds fromNode()
    // and liftXmlUids() as well.
    if (!xmlNestingWithin(text, kMaxDepth))
        return Result<PlistValue>::failure("XML property list: nesting is deeper than " + std::to_string(kMaxDepth));
    plist_t root = nullptr;
    // The narrowing cast loses nothing, as the size limit of 268435456 bytes was checked above and
    // is below 2^32.
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
    if (!root) return Result<PlistValue>::failure("XML property list is malformed");
    // Frees the libplist tree on return; fromNode() has copied everything by then.
    std::unique_ptr<void, PlistDeleter> owner(root);
    return Result<PlistValue>::success(liftXmlUids(fromNode(root)));
}

Result<PlistValue> PlistReader::readFile(const std::filesystem::path& path)
{
    // The size limit is handed to the file reader as well as being checked again by the parsers.
    auto bytes = Files::readFile(path, kMaxInputBytes);
    if (!bytes) return Result<PlistValue>::failure(bytes.error());
    auto result = read(bytes.value());
    // Parse errors get the file name without its directories as a prefix; errors from reading the
    // file are passed on as they are.
    if (!result) return Result<PlistValue>::failure(path.filename().string() + ": " + result.error());
    return result;
}

} // namespace platform
