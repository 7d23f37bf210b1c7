/*
 * Turns archived numbers and lists into fixed C++ types and writes float lists back. A single
 * number out of range is pulled to the nearest limit, while a list is taken whole or not at all.
 */
#include "progress/state/ArchiveValues.h"

#include <algorithm>
#include <limits>

namespace progress {

std::uint32_t ArchiveValues::decodeUInt32(platform::KeyedUnarchiver& coder, const std::string& key)
{
    const std::int64_t v = coder.decodeInt(key);
    // Clamped while still 64 bits wide, because the cast alone would wrap: -1 gives 0, and
    // 4294967296 gives 4294967295 instead of 0.
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<std::vector<float>> ArchiveValues::decodeFloatList(platform::KeyedUnarchiver& coder,
                                                                 const std::string& key)
{
    const platform::PlistValue value = coder.decodeValue(key);
    if (!value.isArray()) return std::nullopt;
    std::vector<float> out;
    out.reserve(value.size());
    for (const auto& item : value.asArray()) {
        // One wrong entry refuses the list; skipping it would move the later numbers to other
        // positions. An empty array still gives an empty list, not none.
        if (!item.isNumber()) return std::nullopt;
        out.push_back(item.asFloat());
    }
    return out;
}

std::optional<std::vector<std::int64_t>> ArchiveValues::decodeIntList(platform::KeyedUnarchiver& coder,
                                                                      const std::string& key)
{
    const platform::PlistValue value = coder.decodeValue(key);
    if (!value.isArray()) return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(value.size());
    for (const auto& item : value.asArray()) {
        if (!item.isNumber()) return std::nullopt;
        out.push_back(item.asInt());
    }
    return out;
}

void ArchiveValues::encodeFloatList(platform::KeyedArchiver& coder, const std::string& key,
                                    const std::vector<float>& values)
{
    platform::PlistValue::Array list;
    list.reserve(values.size());
    for (float v : values) list.emplace_back(v);
    coder.encodeArray(key, list, platform::KeyedArchiver::Container::Mutable);
}

} // namespace progress
