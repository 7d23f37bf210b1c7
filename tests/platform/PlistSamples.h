// Property lists shared by the tests: the sample graph that Python's peer
// script also knows, and a builder of hand-made binary lists.
#pragma once

#include "platform/data/PlistValue.h"

#include <cstdint>
#include <ctime>
#include <vector>

// Takes the calendar's own numbers, while tm counts years from 1900 and months from 0: May 2013 is
// stored as 113 and 4. timegm reads the fields as UTC, so the result does not depend on the
// machine's time zone.
inline platform::Date utcDate(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return platform::Date::fromUnixSeconds(static_cast<double>(::timegm(&tm)));
}

// Mirrors SAMPLE in plist_peer.py.
inline platform::PlistValue samplePlist()
{
    using platform::PlistValue;
    // Holds every byte value once, including zero and those above 127.
    PlistValue::Data bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    PlistValue deep = PlistValue::dictionary();
    deep.set("deep", "x");
    PlistValue inner = PlistValue::array();
    inner.append(true);
    inner.append(deep);
    PlistValue list = PlistValue::array();
    list.append(1);
    list.append("two");
    list.append(3.5);
    list.append(inner);
    PlistValue c = PlistValue::dictionary();
    c.set("c", PlistValue::array());
    PlistValue b = PlistValue::dictionary();
    b.set("b", c);
    PlistValue a = PlistValue::dictionary();
    a.set("a", b);

    PlistValue root = PlistValue::dictionary();
    root.set("int", 42);
    root.set("negative", -7);
    // 2^40 + 3 = 1099511627779, too large for 32 bits.
    root.set("big", (std::int64_t{1} << 40) + 3);
    root.set("pi", 3.141592653589793);
    root.set("float", 0.1f);
    root.set("yes", true);
    root.set("no", false);
    root.set("text", "Plandrel \u00fc 3D \u2713 <&>");
    root.set("empty", "");
    root.set("data", bytes);
    root.set("date", utcDate(2013, 5, 17, 8, 30, 15));
    root.set("list", list);
    root.set("dict", a);
    return root;
}

// A binary list from raw objects (one-byte markers and payloads), with
// two-byte offsets and references.
class BinaryPlistBuilder final {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Returns the object's index, which is what ref() and build() expect.
    std::size_t add(Bytes object)
    {
        m_objects.push_back(std::move(object));
        return m_objects.size() - 1;
    }
    // Writes the high byte first; index 258 becomes 1, 2. Values above 65535 would lose their
    // upper bits.
    static void ref(Bytes& into, std::size_t index)
    {
        into.push_back(static_cast<std::uint8_t>(index >> 8));
        into.push_back(static_cast<std::uint8_t>(index & 0xFF));
    }

    // Writes the header, the objects, the table of their offsets and a 32-byte trailer, where top
    // is the index of the root object.
    Bytes build(std::size_t top) const
    {
        Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::size_t> offsets;
        for (const auto& object : m_objects) {
            // Taken before the object is appended, so the first offset is 8, just past the header.
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        const std::size_t table = out.size();
        // Offsets share the two-byte form of references, so each object must start below 65536.
        for (auto offset : offsets) ref(out, offset);
        Bytes trailer(32, 0);
        trailer[6] = 2;  // offset size
        trailer[7] = 2;  // reference size
        put64(trailer, 8, m_objects.size());
        put64(trailer, 16, top);
        put64(trailer, 24, table);
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

private:
    static void put64(Bytes& into, std::size_t at, std::uint64_t value)
    {
        // Fills the eight bytes from the last to the first, so the highest byte comes first.
        for (int i = 7; i >= 0; --i, value >>= 8) into[at + i] = static_cast<std::uint8_t>(value & 0xFF);
    }

    std::vector<Bytes> m_objects;
};
