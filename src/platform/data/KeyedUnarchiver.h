// Reads a keyed archive in Foundation's layout and rebuilds records by class
// name through registered decoders. Archives come from files that may be
// damaged or hostile: a UID out of range, a missing class, an object that
// contains itself or nesting past the limit is reported by error() and
// decodes as nil or the neutral value; it never crashes.
#pragma once

#include "platform/data/Archivable.h"
#include "platform/data/PlistValue.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class KeyedUnarchiver final {
public:
    // Builds a record from the unarchiver positioned on its fields.
    using Decoder = std::function<std::shared_ptr<Archivable>(KeyedUnarchiver& coder)>;

    static constexpr std::size_t kMaxDepth = 128;

    // Decoders of every unarchiver, by the class name the archive stores.
    static void registerClass(const std::string& className, Decoder decoder);
    // Only this unarchiver (wins over the shared ones).
    void setClass(const std::string& className, Decoder decoder);

    // Checks the layout ("$archiver", "$version", "$top", "$objects").
    static Result<KeyedUnarchiver> fromData(std::span<const std::uint8_t> bytes);
    static Result<KeyedUnarchiver> fromPlist(PlistValue archive);

    // The record under the root key, of class T; any fault on the way
    // (error()) fails the whole read.
    template <typename T>
    static Result<std::shared_ptr<T>> unarchiveObject(std::span<const std::uint8_t> bytes, const std::string& rootKey);

    // Keys of the object being decoded (the top level outside any decoder).
    bool containsValue(const std::string& key) const;
    std::int64_t decodeInt(const std::string& key);
    std::int32_t decodeInt32(const std::string& key);  // saturating
    float decodeFloat(const std::string& key);
    double decodeDouble(const std::string& key);
    bool decodeBool(const std::string& key);
    std::optional<std::string> decodeString(const std::string& key);
    std::optional<PlistValue::Data> decodeData(const std::string& key);
    std::optional<Date> decodeDate(const std::string& key);
    // A plain object graph (strings, numbers, data, dates, arrays and
    // dictionaries of them) as a value; none for nil or a record.
    PlistValue decodeValue(const std::string& key);
    // A record; nullptr for nil, a class without decoder or a fault.
    std::shared_ptr<Archivable> decodeObject(const std::string& key);
    template <typename T>
    std::shared_ptr<T> decodeObjectOfClass(const std::string& key)
    {
        return std::dynamic_pointer_cast<T>(decodeObject(key));
    }
    // An array of records of class T; none when the key is absent or not an
    // array. Entries that are nil or of another class are left out (and noted).
    template <typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeObjects(const std::string& key)
    {
        auto list = decodeObjectList(key);
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        for (auto& item : *list) {
            if (auto typed = std::dynamic_pointer_cast<T>(item))
                out.push_back(std::move(typed));
            else
                fail("an entry of \"" + key + "\" is not of the expected class");
        }
        return out;
    }
    std::optional<std::vector<std::shared_ptr<Archivable>>> decodeObjectList(const std::string& key);

    // The class name of the record under the key (empty when none).
    std::string classNameForKey(const std::string& key) const;

    bool failed() const { return !m_error.empty(); }
    // The first fault met, empty when none.
    const std::string& error() const { return m_error; }

private:
    explicit KeyedUnarchiver(PlistValue archive);

    const PlistValue& raw(const std::string& key) const;
    const PlistValue* objectAt(std::uint64_t uid);
    // The number a key holds, inline or through a UID.
    PlistValue scalar(const std::string& key);
    std::string classNameOf(const PlistValue& object) const;
    std::shared_ptr<Archivable> recordAt(std::uint64_t uid);
    PlistValue plainAt(std::uint64_t uid, std::size_t depth);
    PlistValue plainFrom(const PlistValue& reference, std::size_t depth);
    bool spend();
    void fail(std::string message);

    std::shared_ptr<const PlistValue> m_archive;  // shared so moving the unarchiver keeps the pointers below valid
    const PlistValue::Array* m_objects = nullptr;
    const PlistValue* m_top = nullptr;
    std::vector<const PlistValue*> m_frames;
    std::vector<bool> m_inProgress;
    std::map<std::uint64_t, std::shared_ptr<Archivable>> m_decoded;
    std::map<std::string, Decoder> m_decoders;
    std::size_t m_budget = 0;
    std::string m_error;
};

template <typename T>
Result<std::shared_ptr<T>> KeyedUnarchiver::unarchiveObject(std::span<const std::uint8_t> bytes, const std::string& rootKey)
{
    auto opened = fromData(bytes);
    if (!opened) return Result<std::shared_ptr<T>>::failure(opened.error());
    KeyedUnarchiver& coder = opened.value();
    auto object = coder.decodeObject(rootKey);
    if (coder.failed()) return Result<std::shared_ptr<T>>::failure(coder.error());
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) return Result<std::shared_ptr<T>>::failure("keyed archive holds no object of the expected class under \"" + rootKey + "\"");
    return Result<std::shared_ptr<T>>::success(std::move(typed));
}

} // namespace platform
