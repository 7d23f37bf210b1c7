// Small helpers for reading stored numbers and lists back from an archive,
// whatever width or kind of number the file holds.
#pragma once

#include "platform/data/KeyedArchiver.h"
#include "platform/data/KeyedUnarchiver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace progress {

class ArchiveValues final {
public:
    ArchiveValues() = delete;

    // An unsigned 32-bit field: negative values read as 0, larger ones saturate.
    static std::uint32_t decodeUInt32(platform::KeyedUnarchiver& coder, const std::string& key);
    // A list of numbers; none when absent or not a list of numbers only.
    static std::optional<std::vector<float>> decodeFloatList(platform::KeyedUnarchiver& coder, const std::string& key);
    static std::optional<std::vector<std::int64_t>> decodeIntList(platform::KeyedUnarchiver& coder, const std::string& key);
    static void encodeFloatList(platform::KeyedArchiver& coder, const std::string& key, const std::vector<float>& values);
    template <typename I>
    static void encodeIntList(platform::KeyedArchiver& coder, const std::string& key, const std::vector<I>& values)
    {
        platform::PlistValue::Array list;
        list.reserve(values.size());
        for (I v : values) list.emplace_back(static_cast<std::int64_t>(v));
        coder.encodeArray(key, list, platform::KeyedArchiver::Container::Mutable);
    }

    // The records of class T in a stored list, in order; entries of another
    // class are left out. Sets wrongEntries when any was.
    template <typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> decodeRecords(platform::KeyedUnarchiver& coder,
                                                                        const std::string& key,
                                                                        bool* wrongEntries = nullptr)
    {
        auto list = coder.decodeObjectList(key);
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(list->size());
        for (auto& item : *list) {
            if (auto typed = std::dynamic_pointer_cast<T>(item)) out.push_back(std::move(typed));
            else if (wrongEntries) *wrongEntries = true;
        }
        return out;
    }
};

} // namespace progress
