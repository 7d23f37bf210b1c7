/*
 * Turns a PlistValue tree into bytes by one of two separate paths, and can hand those bytes on to
 * be written to a file. For XML, a recursive pass builds a libplist tree, which the library then
 * prints. For binary, an encoder first walks the tree to give every distinct object a number and
 * collect the references of containers, then writes the objects in number order, followed by their
 * offsets and a trailer. The encoder keeps pointers and views into the caller's tree, so that tree
 * must stay alive and unchanged until encoding ends. Errors travel up as text, and no partial
 * output is returned.
 */
#include "platform/data/PlistWriter.h"

#include "platform/data/Files.h"
#include "platform/data/PlistReader.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace platform {
namespace {

// plist_t is a plain void pointer, so the unique_ptr holds void and needs this deleter. Freeing a
// container node also frees the children already attached to it.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistDeleter>;

// libplist keeps dates as whole seconds and microseconds; dates beyond them
// are held at the nearest one, and one that is not a number has none.
plist_t newDate(Date date, std::string& error)
{
    const double seconds = date.secondsSince2001();
    // Tested before the range check, because every comparison with NaN is false and it would slip
    // through to the integer casts.
    if (std::isnan(seconds)) {
        error = "a date that is not a number cannot be written as XML";
        return nullptr;
    }
    constexpr double kMin = -2147483648.0, kMax = 2147483647.0;
    // Infinities end here too. The upper test is against kMax + 1, so a time within the last whole
    // second keeps its fraction.
    if (seconds < kMin || seconds >= kMax + 1) return plist_new_date(seconds < 0 ? INT32_MIN : INT32_MAX, 0);
    // Rounding down, not toward zero, keeps the microseconds non-negative: -0.25 becomes whole -1
    // and 750000 microseconds.
    double whole = std::floor(seconds);
    double micros = std::round((seconds - whole) * 1e6);
    // Rounding can reach a full second: 1.9999997 gives 1000000 microseconds, which is carried to
    // become second 2 and 0 microseconds.
    if (micros >= 1e6) {
        whole += 1;
        micros -= 1e6;
    }
    // The carry above can push the last representable second one too far, and the cast to 32 bits
    // would then overflow.
    whole = std::min(whole, kMax);
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micros));
}

// Returns a new node that the caller owns, or null with the reason in error. Containers call it
// for each member, so one bad value deep in the tree fails the whole conversion.
plist_t toNode(const PlistValue& value, std::string& error)
{
    switch (value.type()) {
    case PlistValue::Type::None:
        error = "a property list cannot hold a none value";
        return nullptr;
    case PlistValue::Type::Boolean: return plist_new_bool(value.asBool() ? 1 : 0);
    case PlistValue::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.asInt()));
    case PlistValue::Type::Real: return plist_new_real(value.asDouble());
    case PlistValue::Type::String: return plist_new_string(value.asString().c_str());
    case PlistValue::Type::Date: return newDate(*value.asDate(), error);
    case PlistValue::Type::Data: {
        const auto& data = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case PlistValue::Type::Uid: return plist_new_uid(*value.asUid());
    case PlistValue::Type::Array: {
        // Held by the smart pointer while it fills, so an early return on a failed member frees
        // the array with what was already added.
        PlistNode array(plist_new_array());
        for (const auto& item : value.asArray()) {
            plist_t child = toNode(item, error);
            if (!child) return nullptr;
            // The array takes ownership of the child here, so it must not be freed separately.
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case PlistValue::Type::Dictionary: {
        PlistNode dict(plist_new_dict());
        for (const auto& [key, item] : value.asDictionary()) {
            plist_t child = toNode(item, error);
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), child);
        }
        // Ownership passes to the caller, which either attaches the node to a parent or wraps it
        // as the root.
        return dict.release();
    }
    }
    error = "unknown value type";
    return nullptr;
}

// The binary format ("bplist00"): header, objects, offset table, trailer.
// One pass numbers the objects (equal strings, numbers, dates, data and UIDs
// are stored once, as Foundation does), a second writes them; both are
// linear in the size of the tree.
class BinaryEncoder final {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Runs once per encoder: the object list, the lookup maps and the error are not cleared
    // between calls. Numbering must finish before any writing, since the reference width depends
    // on the total count.
    Result<Bytes> encode(const PlistValue& root)
    {
        m_objects.reserve(1024);
        number(root, 0);
        if (!m_error.empty()) return Result<Bytes>::failure(m_error);
        // The width comes from the count, not the highest number, so 256 objects, numbered 0 to
        // 255, already take 2-byte references.
        m_refSize = widthFor(m_objects.size());

        Bytes out(kMagic.begin(), kMagic.end());
        // Markers, references and the offset table; payloads grow it further.
        out.reserve(m_objects.size() * (kTypicalObjectBytes + 8) + m_refs.size() * m_refSize);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(m_objects.size());
        for (const Object& object : m_objects) {
            // Position in this list equals the object's number, which is how a reader turns a
            // reference into a place in the file.
            offsets.push_back(out.size());
            writeObject(out, object);
        }
        const std::uint64_t tableOffset = out.size();
        // Offsets only grow, so the last one is the largest and its width suits them all.
        const std::size_t offsetSize = widthFor(offsets.empty() ? 0 : offsets.back());
        for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetSize);
        // Trailer: five unused bytes, the sort version, the two widths, then
        // the object count, the top object and where the table starts.
        out.insert(out.end(), 6, 0);
        // The six zero bytes, these two widths and the three 8-byte numbers make 32 bytes, the
        // fixed trailer size that readers look for at the end.
        out.push_back(static_cast<std::uint8_t>(offsetSize));
        out.push_back(static_cast<std::uint8_t>(m_refSize));
        appendBigEndian(out, m_objects.size(), 8);
        // The root is the first object added, even when it is a container, so the top object is
        // number 0.
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, tableOffset, 8);
        return Result<Bytes>::success(std::move(out));
    }

private:
    static constexpr std::string_view kMagic = "bplist00";
    // Only an estimate for reserving memory; it has no effect on the bytes written.
    static constexpr std::size_t kTypicalObjectBytes = 10;
    // Archives number their objects densely from 0: their UIDs are looked up
    // in a table up to this value, and in a map beyond it.
    static constexpr std::uint64_t kDenseUids = 1u << 20;

    enum class Kind : std::uint8_t { Value, Key };
    // A value of the tree, or a dictionary key (a string with no value of
    // its own); containers name their members' numbers in m_refs.
    struct Object {
        // Tells which pointer is set: value for Value, key for Key. The other one is null.
        Kind kind;
        const PlistValue* value;
        const std::string* key;
        // An index into m_refs, not a pointer, because that vector moves as it grows. It is
        // meaningful for a container only after settle() has run.
        std::size_t firstRef;
        // Counts references, so a dictionary of n entries has 2 * n. Scalars and keys have 0.
        std::size_t refCount;
    };

    // Numbers the value and, first, everything under it; returns its number.
    std::uint64_t number(const PlistValue& value, std::size_t depth)
    {
        // After a failure the remaining siblings return at once, so the first error is the one
        // kept. The zeros returned are harmless because encode() stops before writing.
        if (!m_error.empty()) return 0;
        // The root is at depth 0 and a value at exactly kMaxDepth is still accepted. This also
        // bounds the recursion.
        if (depth > PlistReader::kMaxDepth) {
            m_error = "a property list nested deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels could not be read back";
            return 0;
        }
        switch (value.type()) {
        case PlistValue::Type::None:
            m_error = "a property list cannot hold a none value";
            return 0;
        // Values and dictionary keys use the same map, so a string that appears as both is stored
        // once.
        case PlistValue::Type::String: return shared(m_strings, std::string_view(value.asString()), value);
        case PlistValue::Type::Integer: return shared(m_integers, value.asInt(), value);
        // Compared by bit pattern: 0.0 and -0.0 stay distinct, and a NaN matches another with the
        // same bits, which comparing doubles would not allow. Integers have their own map, so 1
        // and 1.0 keep their kinds.
        case PlistValue::Type::Real: return shared(m_reals, bitsOf(value.asDouble()), value);
        case PlistValue::Type::Date: return shared(m_dates, bitsOf(value.asDate()->secondsSince2001()), value);
        case PlistValue::Type::Uid: {
            const std::uint64_t uid = *value.asUid();
            if (uid >= kDenseUids) return shared(m_uids, uid, value);
            // At least doubling the table keeps growth cheap when UIDs arrive in rising order:
            // with 4 slots, UID 4 enlarges it to 8. New slots are marked as unnumbered.
            if (uid >= m_denseUids.size()) m_denseUids.resize(std::max<std::size_t>(uid + 1, 2 * m_denseUids.size()), kUnnumbered);
            auto& slot = m_denseUids[static_cast<std::size_t>(uid)];
            if (slot == kUnnumbered) slot = add({Kind::Value, &value, nullptr, 0, 0});
            return slot;
        }
        case PlistValue::Type::Boolean: {
            std::optional<std::uint64_t>& slot = value.asBool() ? m_true : m_false;
            if (!slot) slot = add({Kind::Value, &value, nullptr, 0, 0});
            return *slot;
        }
        case PlistValue::Type::Data: {
            const auto& data = value.asData();
            // Kept apart from m_strings, because data and text with equal bytes need different
            // markers.
            return shared(m_data, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), value);
        }
        case PlistValue::Type::Array: {
            const auto& items = value.asArray();
            // The container takes its number before its members do. Equal arrays are not merged;
            // each gets its own object. The number is kept instead of a reference, since adding
            // members can move m_objects.
            const std::uint64_t self = add({Kind::Value, &value, nullptr, 0, items.size()});
            // Members are numbered on a scratch stack (their own members go
            // above them and are gone again when they return), then moved to
            // the shared list in one piece.
            const std::size_t mark = m_scratch.size();
            m_scratch.resize(mark + items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The recursive call can move m_scratch, so the number is obtained first and the
                // slot is found by index afterwards.
                const std::uint64_t member = number(items[i], depth + 1);
                m_scratch[mark + i] = member;
            }
            settle(self, mark);
            return self;
        }
        case PlistValue::Type::Dictionary: {
            const auto& entries = value.asDictionary();
            const std::size_t n = entries.size();
            const std::uint64_t self = add({Kind::Value, &value, nullptr, 0, 2 * n});
            const std::size_t mark = m_scratch.size();
            m_scratch.resize(mark + 2 * n);
            std::size_t i = 0;
            for (const auto& [key, item] : entries) {
                // Keys fill the first n slots and values the next n, in the same order, as the
                // format requires: two entries give key 0, key 1, value 0, value 1.
                m_scratch[mark + i] = keyNumber(key);
                const std::uint64_t member = number(item, depth + 1);
                m_scratch[mark + n + i] = member;
                ++i;
            }
            settle(self, mark);
            return self;
        }
        }
        m_error = "unknown value type";
        return 0;
    }

    std::uint64_t keyNumber(const std::string& key)
    {
        // The size before adding is the number the new object will get, so the map and add() agree
        // only if nothing is added in between.
        auto [it, inserted] = m_strings.try_emplace(std::string_view(key), m_objects.size());
        if (inserted) add({Kind::Key, nullptr, &key, 0, 0});
        return it->second;
    }

    // Finds or creates the one object for a scalar. Later equal values reuse the first one's
    // number, and the object written is the first one met.
    template <class Map, class K>
    std::uint64_t shared(Map& map, const K& key, const PlistValue& value)
    {
        auto [it, inserted] = map.try_emplace(key, m_objects.size());
        if (inserted) add({Kind::Value, &value, nullptr, 0, 0});
        return it->second;
    }

    std::uint64_t add(Object object)
    {
        m_objects.push_back(object);
        return m_objects.size() - 1;
    }

    // Moves the top of the scratch stack into m_refs as one unbroken run. Inner containers settle
    // before outer ones: for [1, [2]] the objects are outer 0, integer 1, inner 2 and integer 3,
    // so m_refs becomes 3, then 1, 2, and the outer array starts at index 1.
    void settle(std::uint64_t container, std::size_t mark)
    {
        Object& object = m_objects[static_cast<std::size_t>(container)];
        object.firstRef = m_refs.size();
        m_refs.insert(m_refs.end(), m_scratch.begin() + static_cast<std::ptrdiff_t>(mark), m_scratch.end());
        m_scratch.resize(mark);
    }

    void writeObject(Bytes& out, const Object& object) const
    {
        if (object.kind == Kind::Key) return writeString(out, *object.key);
        const PlistValue& value = *object.value;
        switch (value.type()) {
        case PlistValue::Type::Boolean: out.push_back(value.asBool() ? 0x09 : 0x08); break;
        case PlistValue::Type::Integer: writeInteger(out, value.asInt()); break;
        case PlistValue::Type::Real:
            // The high nibble is the kind and the low nibble the power of two of the size: 0x23 is
            // a real of 8 bytes, and 0x33 below is a date of 8.
            out.push_back(0x23);
            appendBigEndian(out, bitsOf(value.asDouble()), 8);
            break;
        case PlistValue::Type::Date:
            out.push_back(0x33);
            appendBigEndian(out, bitsOf(value.asDate()->secondsSince2001()), 8);
            break;
        case PlistValue::Type::Data: {
            const auto& data = value.asData();
            writeCount(out, 0x40, data.size());
            out.insert(out.end(), data.begin(), data.end());
            break;
        }
        case PlistValue::Type::String: writeString(out, value.asString()); break;
        case PlistValue::Type::Uid: {
            const std::uint64_t uid = *value.asUid();
            const std::size_t width = widthFor(uid);
            // UIDs store the width minus one, not its power of two as integers do: 300 is written
            // as 81 01 2C.
            out.push_back(static_cast<std::uint8_t>(0x80 | (width - 1)));
            appendBigEndian(out, uid, width);
            break;
        }
        case PlistValue::Type::Array:
            writeCount(out, 0xA0, object.refCount);
            writeRefs(out, object);
            break;
        case PlistValue::Type::Dictionary:
            // The count is of pairs, while writeRefs() still writes both halves.
            writeCount(out, 0xD0, object.refCount / 2);
            writeRefs(out, object);
            break;
        case PlistValue::Type::None: break;  // refused while numbering
        }
    }

    void writeRefs(Bytes& out, const Object& object) const
    {
        for (std::size_t i = 0; i < object.refCount; ++i) appendBigEndian(out, m_refs[object.firstRef + i], m_refSize);
    }

    // Only the 8-byte form is signed, so negative numbers take all eight.
    static void writeInteger(Bytes& out, std::int64_t value)
    {
        const std::size_t width = value < 0 ? 8 : widthFor(static_cast<std::uint64_t>(value));
        // 200 becomes 10 C8, 300 becomes 11 01 2C, and -1 becomes 13 followed by eight FF bytes.
        out.push_back(static_cast<std::uint8_t>(0x10 | log2Of(width)));
        appendBigEndian(out, static_cast<std::uint64_t>(value), width);
    }

    // The low nibble holds counts below 15; larger ones follow as an integer.
    static void writeCount(Bytes& out, std::uint8_t marker, std::size_t count)
    {
        // 15 itself is the sign that an integer follows, so a 14-character ASCII string starts
        // with 5E and a 15-character one with 5F 10 0F.
        if (count < 0x0F) {
            out.push_back(static_cast<std::uint8_t>(marker | count));
            return;
        }
        out.push_back(static_cast<std::uint8_t>(marker | 0x0F));
        writeInteger(out, static_cast<std::int64_t>(count));
    }

    // ASCII as it is; anything else as UTF-16, big-endian. Bytes that are not
    // UTF-8 become U+FFFD, so the file stays readable.
    static void writeString(Bytes& out, const std::string& text)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            writeCount(out, 0x50, text.size());
            out.insert(out.end(), text.begin(), text.end());
            return;
        }
        std::vector<std::uint16_t> units = utf16Of(text);
        // The count is in 16-bit units, not bytes or characters: a lone é is 61 00 E9, while a
        // character beyond U+FFFF counts as two.
        writeCount(out, 0x60, units.size());
        for (std::uint16_t unit : units) appendBigEndian(out, unit, 2);
    }

    static std::vector<std::uint16_t> utf16Of(const std::string& text)
    {
        constexpr std::uint32_t kReplacement = 0xFFFD;
        std::vector<std::uint16_t> units;
        // Enough for any input, since no UTF-8 sequence yields more units than it has bytes.
        units.reserve(text.size());
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n;) {
            const unsigned char lead = bytes[i];
            // The top bits of the first byte give the sequence length; 0 means it cannot start
            // one, as with a stray continuation byte.
            std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
            std::uint32_t cp = kReplacement;
            if (length == 1) {
                cp = lead;
            } else if (length > 1 && i + length <= n) {
                // Keeps just the payload bits of the first byte: 5, 4 or 3 of them for lengths 2,
                // 3 and 4.
                cp = lead & (0xFF >> (length + 1));
                for (std::size_t k = 1; k < length && length; ++k) {
                    // A zero length both ends the loop and marks the sequence as bad for the check
                    // below.
                    if ((bytes[i + k] & 0xC0) != 0x80) length = 0;
                    else cp = (cp << 6) | (bytes[i + k] & 0x3F);
                }
                // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
                static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
                if (length == 0 || cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    cp = kReplacement;
                    length = 0;
                }
            } else {
                length = 0;
            }
            // A bad sequence costs one byte, and decoding resumes at the next: C3 41 gives U+FFFD
            // and then A, so valid text after a fault is kept.
            i += length ? length : 1;
            if (cp >= 0x10000) {
                // U+1F600 leaves F600 here, which splits into the pair D83D DE00.
                cp -= 0x10000;
                units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
                units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                units.push_back(static_cast<std::uint16_t>(cp));
            }
        }
        return units;
    }

    // 1, 2, 4 or 8 bytes: the fewest that hold the value.
    static std::size_t widthFor(std::uint64_t value)
    {
        return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
    }
    // Expects only the widths widthFor() returns.
    static std::uint8_t log2Of(std::size_t width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3; }

    static std::uint64_t bitsOf(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // Writes the lowest width bytes, high byte first. Higher bytes are dropped silently, so the
    // caller must pass a width that holds the value.
    static void appendBigEndian(Bytes& out, std::uint64_t value, std::size_t width)
    {
        const std::size_t at = out.size();
        out.resize(at + width);
        std::uint8_t* p = out.data() + at;
        for (std::size_t i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }

    std::vector<Object> m_objects;
    std::vector<std::uint64_t> m_refs;
    std::vector<std::uint64_t> m_scratch;
    // The views point at text inside the caller's tree, so nothing is copied for the lookup.
    std::unordered_map<std::string_view, std::uint64_t> m_strings;
    std::unordered_map<std::string_view, std::uint64_t> m_data;
    std::unordered_map<std::int64_t, std::uint64_t> m_integers;
    std::unordered_map<std::uint64_t, std::uint64_t> m_reals;
    std::unordered_map<std::uint64_t, std::uint64_t> m_dates;
    std::unordered_map<std::uint64_t, std::uint64_t> m_uids;
    // Marks a UID with no object yet. Zero would not do, because it is a valid object number.
    static constexpr std::uint64_t kUnnumbered = ~std::uint64_t{0};
    std::vector<std::uint64_t> m_denseUids;
    std::optional<std::uint64_t> m_true;
    std::optional<std::uint64_t> m_false;
    std::size_t m_refSize = 1;
    std::string m_error;
};

} // namespace

Result<std::vector<std::uint8_t>> PlistWriter::write(const PlistValue& value, Format format)
{
    using Bytes = std::vector<std::uint8_t>;
    if (format == Format::Binary) return BinaryEncoder().encode(value);
    std::string error;
    PlistNode root(toNode(value, error));
    if (!root) return Result<Bytes>::failure(error);
    char* out = nullptr;
    std::uint32_t length = 0;
    // The result is judged by the pointer, which stays null if the library produces nothing.
    plist_to_xml(root.get(), &out, &length);
    if (!out) return Result<Bytes>::failure("property list could not be serialised");
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    // The buffer belongs to libplist and must go back through its own function, after the copy
    // above is made.
    plist_to_xml_free(out);
    return Result<Bytes>::success(std::move(bytes));
}

Status PlistWriter::writeFile(const std::filesystem::path& path, const PlistValue& value, Format format)
{
    // Encoding completes before the file is touched, so a tree that cannot be written leaves an
    // existing file as it was.
    auto bytes = write(value, format);
    if (!bytes) return Status::failure(bytes.error());
    return Files::writeFileAtomically(path, bytes.value());
}

} // namespace platform
