// Writes a keyed archive in Foundation's layout: "$archiver" "NSKeyedArchiver",
// "$version" 100000, "$top" and "$objects" (with "$null" first), objects
// referenced by UID and described by "$class" entries. Records encode their
// fields by key; encoding outside any record writes the top level.
#pragma once

#include "platform/data/Archivable.h"
#include "platform/data/PlistValue.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class KeyedArchiver final {
public:
    // Which Foundation class a container is stored as.
    enum class Container { Immutable, Mutable };

    static constexpr const char* kArchiverName = "NSKeyedArchiver";
    static constexpr std::int64_t kVersion = 100000;
    static constexpr std::size_t kMaxDepth = 128;

    KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Scalars sit inline in the object being encoded.
    void encodeInt(const std::string& key, std::int64_t value);
    void encodeInt32(const std::string& key, std::int32_t value) { encodeInt(key, value); }
    // Stored as a real holding the float exactly, so it decodes bit for bit.
    void encodeFloat(const std::string& key, float value);
    void encodeDouble(const std::string& key, double value);
    void encodeBool(const std::string& key, bool value);

    // Objects are stored in "$objects" and referenced by UID.
    void encodeString(const std::string& key, const std::string& value);
    void encodeData(const std::string& key, const PlistValue::Data& value);
    void encodeDate(const std::string& key, Date value);
    // Any plain value as Foundation objects: numbers and booleans as
    // numbers, arrays as NSArray, dictionaries as NSDictionary, dates as
    // NSDate; none as nil.
    void encodeValue(const std::string& key, const PlistValue& value, Container container = Container::Immutable);
    void encodeArray(const std::string& key, const PlistValue::Array& value, Container container = Container::Immutable);
    void encodeDictionary(const std::string& key, const PlistValue::Dictionary& value, Container container = Container::Immutable);
    // A record (nullptr stores nil).
    void encodeObject(const std::string& key, const Archivable* object);
    void encodeObject(const std::string& key, const Archivable& object) { encodeObject(key, &object); }
    void encodeObject(const std::string& key, const std::shared_ptr<const Archivable>& object) { encodeObject(key, object.get()); }
    // A list of records as an NSArray (null entries store nil).
    template <typename T>
    void encodeObjects(const std::string& key, const std::vector<std::shared_ptr<T>>& objects,
                       Container container = Container::Immutable)
    {
        std::vector<const Archivable*> list;
        list.reserve(objects.size());
        for (const auto& object : objects) list.push_back(object.get());
        encodeObjectList(key, list, container);
    }
    void encodeObjectList(const std::string& key, const std::vector<const Archivable*>& objects,
                          Container container = Container::Immutable);

    // The finished archive as a property list, or serialised (binary by default).
    PlistValue archive() const;
    Result<std::vector<std::uint8_t>> archivedData(PlistWriter::Format format = PlistWriter::Format::Binary) const;

    // A record that reached itself while encoding is stored as nil; this
    // tells of the first such fault (empty when none).
    const std::string& error() const { return m_error; }

    // Keys of our own that start with "$" get one more "$", so they cannot
    // clash with the archive's own ("$class").
    static std::string escapeKey(const std::string& key);

    static Result<std::vector<std::uint8_t>> archivedDataWithRootObject(
        const Archivable& root, const std::string& rootKey,
        PlistWriter::Format format = PlistWriter::Format::Binary);

private:
    static PlistValue wrap(PlistValue::Dictionary top, PlistValue::Array objects);
    PlistValue::Dictionary& current();
    void put(const std::string& key, PlistValue value);
    std::uint64_t append(PlistValue value);
    std::uint64_t classUid(const std::string& name, const std::vector<std::string>& chain);
    std::uint64_t valueUid(const PlistValue& value, Container container, std::size_t depth);
    std::uint64_t recordUid(const Archivable* object);
    std::uint64_t listUid(const std::vector<PlistValue>& uids, Container container);
    void fail(std::string message);

    PlistValue::Array m_objects;
    PlistValue::Dictionary m_top;
    std::vector<PlistValue::Dictionary> m_frames;
    std::vector<const Archivable*> m_encoding;
    std::map<std::string, std::uint64_t> m_classes;
    std::string m_error;
};

} // namespace platform
