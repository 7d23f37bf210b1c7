/*
 * Flattens a graph of records and plain values into the "$objects" list, where an object's UID is
 * its index in that list. Encode calls write into the innermost open record, or into "$top" when
 * none is open; recordUid opens a record, lets it call back into the encoder, then closes it and
 * stores its fields. Containers and records reserve their slot first and fill it once their
 * members have numbers. Faults do not stop the encoding: the bad value becomes UID 0, which is
 * nil, and the first message is kept.
 */
#include "platform/data/KeyedArchiver.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

constexpr const char* kNull = "$null";

// Saves archive the same graph again and again: starting with room for as
// many objects as the last archive held spares the list its regrowing.
std::atomic<std::size_t> g_lastObjectCount{0};

// Superclass chain, most derived first, for the Foundation classes written here; at() throws for a
// name outside the table.
const std::vector<std::string>& chainFor(const std::string& name)
{
    static const std::map<std::string, std::vector<std::string>> kChains = {
        {"NSArray", {"NSArray", "NSObject"}},
        {"NSMutableArray", {"NSMutableArray", "NSArray", "NSObject"}},
        {"NSDictionary", {"NSDictionary", "NSObject"}},
        {"NSMutableDictionary", {"NSMutableDictionary", "NSDictionary", "NSObject"}},
        {"NSDate", {"NSDate", "NSObject"}},
    };
    return kChains.at(name);
}

} // namespace

KeyedArchiver::KeyedArchiver()
{
    // The count is only a hint and guards no other data, so relaxed order is enough: a stale
    // number costs a regrowth or some spare room.
    m_objects.reserve(g_lastObjectCount.load(std::memory_order_relaxed));
    // "$null" must take index 0, because UID 0 stands for nil throughout; the first real object
    // therefore gets UID 1.
    m_objects.emplace_back(kNull);
}

std::string KeyedArchiver::escapeKey(const std::string& key)
{
    // "$class" becomes "$$class", while "name" and the empty key stay as they are. The unarchiver
    // applies the same function on look-up, so both sides must change together.
    return !key.empty() && key[0] == '$' ? "$" + key : key;
}

// The reference may dangle once another record is opened, as m_frames can then move its elements;
// use it at once and do not hold it across an encode call.
PlistValue::Dictionary& KeyedArchiver::current()
{
    return m_frames.empty() ? m_top : m_frames.back();
}

void KeyedArchiver::put(const std::string& key, PlistValue value)
{
    current()[escapeKey(key)] = std::move(value);
}

// Returns the new entry's index as its UID. Entries are never removed or reordered, so a UID
// handed out stays right.
std::uint64_t KeyedArchiver::append(PlistValue value)
{
    m_objects.push_back(std::move(value));
    return m_objects.size() - 1;
}

void KeyedArchiver::fail(std::string message)
{
    // Later faults are often consequences of the first, so only the first message is kept.
    if (m_error.empty()) m_error = std::move(message);
}

void KeyedArchiver::encodeInt(const std::string& key, std::int64_t value) { put(key, PlistValue(value)); }
void KeyedArchiver::encodeFloat(const std::string& key, float value) { put(key, PlistValue(value)); }
void KeyedArchiver::encodeDouble(const std::string& key, double value) { put(key, PlistValue(value)); }
void KeyedArchiver::encodeBool(const std::string& key, bool value) { put(key, PlistValue(value)); }

void KeyedArchiver::encodeString(const std::string& key, const std::string& value)
{
    // Strings are stored without a class wrapper, and equal strings are not shared: encoding the
    // same text twice adds two entries.
    put(key, PlistValue::uid(append(PlistValue(value))));
}

void KeyedArchiver::encodeData(const std::string& key, const PlistValue::Data& value)
{
    put(key, PlistValue::uid(append(PlistValue(value))));
}

void KeyedArchiver::encodeDate(const std::string& key, Date value)
{
    put(key, PlistValue::uid(valueUid(PlistValue(value), Container::Immutable, 0)));
}

void KeyedArchiver::encodeValue(const std::string& key, const PlistValue& value, Container container)
{
    put(key, PlistValue::uid(valueUid(value, container, 0)));
}

void KeyedArchiver::encodeArray(const std::string& key, const PlistValue::Array& value, Container container)
{
    put(key, PlistValue::uid(valueUid(PlistValue(value), container, 0)));
}

void KeyedArchiver::encodeDictionary(const std::string& key, const PlistValue::Dictionary& value, Container container)
{
    put(key, PlistValue::uid(valueUid(PlistValue(value), container, 0)));
}

void KeyedArchiver::encodeObject(const std::string& key, const Archivable* object)
{
    // The record is encoded completely before put runs, so its own frame is closed again and the
    // reference lands in the enclosing one.
    put(key, PlistValue::uid(recordUid(object)));
}

void KeyedArchiver::encodeObjectList(const std::string& key, const std::vector<const Archivable*>& objects,
                                     Container container)
{
    const std::uint64_t uid = append(PlistValue(kNull));  // the list comes before its members
    PlistValue::Array uids;
    uids.reserve(objects.size());
    for (const auto* object : objects) uids.push_back(PlistValue::uid(recordUid(object)));
    PlistValue::Dictionary list;
    list["NS.objects"] = PlistValue(std::move(uids));
    const std::string name = container == Container::Mutable ? "NSMutableArray" : "NSArray";
    list["$class"] = PlistValue::uid(classUid(name, chainFor(name)));
    // The slot is reached by index, since encoding the members may have moved the elements of
    // m_objects.
    m_objects[uid] = PlistValue(std::move(list));
    put(key, PlistValue::uid(uid));
}

// One description is stored per class name and reused; the chain counts only on the first call for
// a name, so a name must always come with the same chain.
std::uint64_t KeyedArchiver::classUid(const std::string& name, const std::vector<std::string>& chain)
{
    auto it = m_classes.find(name);
    if (it != m_classes.end()) return it->second;
    PlistValue::Array classes;
    for (const auto& entry : chain) classes.emplace_back(entry);
    PlistValue::Dictionary description;
    description["$classname"] = PlistValue(name);
    description["$classes"] = PlistValue(std::move(classes));
    const std::uint64_t uid = append(PlistValue(std::move(description)));
    m_classes.emplace(name, uid);
    return uid;
}

// Stores a plain value with all it contains and returns its UID. The container choice is passed
// down, so nested arrays and dictionaries get the same mutability as the outer one. The outermost
// value has depth 0.
std::uint64_t KeyedArchiver::valueUid(const PlistValue& value, Container container, std::size_t depth)
{
    if (depth > kMaxDepth) {
        fail("value nested deeper than " + std::to_string(kMaxDepth) + " stored as nil");
        return 0;
    }
    const bool mutableClass = container == Container::Mutable;
    switch (value.type()) {
    case PlistValue::Type::None: return 0;
    case PlistValue::Type::Uid:
        fail("a bare archive UID cannot be archived; stored as nil");
        return 0;
    case PlistValue::Type::Date: {
        PlistValue::Dictionary date;
        date["NS.time"] = PlistValue(value.asDate()->secondsSince2001());
        // A date has no members to number, so no slot is reserved: in a fresh archive its class
        // gets UID 1 and the date UID 2.
        date["$class"] = PlistValue::uid(classUid("NSDate", chainFor("NSDate")));
        return append(PlistValue(std::move(date)));
    }
    case PlistValue::Type::Array: {
        // The placeholder fixes the array's number ahead of its items. As the first value of an
        // archive, ["a", "b"] takes UID 1, its strings 2 and 3, and the class 4.
        const std::uint64_t uid = append(PlistValue(kNull));
        PlistValue::Array uids;
        for (const auto& item : value.asArray()) uids.push_back(PlistValue::uid(valueUid(item, container, depth + 1)));
        PlistValue::Dictionary array;
        array["NS.objects"] = PlistValue(std::move(uids));
        const std::string name = mutableClass ? "NSMutableArray" : "NSArray";
        array["$class"] = PlistValue::uid(classUid(name, chainFor(name)));
        m_objects[uid] = PlistValue(std::move(array));
        return uid;
    }
    case PlistValue::Type::Dictionary: {
        const std::uint64_t uid = append(PlistValue(kNull));
        PlistValue::Array keys, objects;
        for (const auto& [key, item] : value.asDictionary()) {
            // Keys and values are numbered in turn, yet listed apart: position i of "NS.keys"
            // belongs to position i of "NS.objects". For two string pairs in a dictionary at UID
            // 1, the keys are 2 and 4, the values 3 and 5.
            keys.push_back(PlistValue::uid(append(PlistValue(key))));
            objects.push_back(PlistValue::uid(valueUid(item, container, depth + 1)));
        }
        PlistValue::Dictionary dictionary;
        dictionary["NS.keys"] = PlistValue(std::move(keys));
        dictionary["NS.objects"] = PlistValue(std::move(objects));
        const std::string name = mutableClass ? "NSMutableDictionary" : "NSDictionary";
        dictionary["$class"] = PlistValue::uid(classUid(name, chainFor(name)));
        m_objects[uid] = PlistValue(std::move(dictionary));
        return uid;
    }
    default:
        // Strings, data and numbers are plain entries of "$objects".
        return append(value);
    }
}

std::uint64_t KeyedArchiver::recordUid(const Archivable* object)
{
    if (!object) return 0;
    // m_encoding holds just the records now open, so this catches cycles and not sharing: a record
    // referenced from two places is written twice.
    if (std::find(m_encoding.begin(), m_encoding.end(), object) != m_encoding.end()) {
        fail("a " + object->archiveClassName() + " contains itself; the inner reference is stored as nil");
        return 0;
    }
    if (m_encoding.size() >= kMaxDepth) {
        fail("records nested deeper than " + std::to_string(kMaxDepth) + "; stored as nil");
        return 0;
    }
    // The record's slot comes before its members, as Foundation numbers them.
    const std::uint64_t uid = append(PlistValue(kNull));
    m_encoding.push_back(object);
    m_frames.emplace_back();
    object->encodeWithCoder(*this);
    // The frame is fetched anew, because nested records may have moved the elements of m_frames
    // while this one was encoding.
    PlistValue::Dictionary fields = std::move(m_frames.back());
    m_frames.pop_back();
    m_encoding.pop_back();
    const std::string name = object->archiveClassName();
    // Added after the record's own fields, which cannot collide with it because put escapes a
    // leading "$".
    fields["$class"] = PlistValue::uid(classUid(name, {name, "NSObject"}));
    m_objects[uid] = PlistValue(std::move(fields));
    return uid;
}

PlistValue KeyedArchiver::archive() const
{
    // Working on copies leaves the archiver unchanged, so encoding can go on and archive can be
    // called again.
    PlistValue::Dictionary top = m_top;
    PlistValue::Array objects = m_objects;
    return wrap(std::move(top), std::move(objects));
}

PlistValue KeyedArchiver::wrap(PlistValue::Dictionary top, PlistValue::Array objects)
{
    PlistValue root = PlistValue::dictionary();
    root.set("$archiver", kArchiverName);
    root.set("$version", kVersion);
    root.set("$top", PlistValue(std::move(top)));
    root.set("$objects", PlistValue(std::move(objects)));
    return root;
}

Result<std::vector<std::uint8_t>> KeyedArchiver::archivedData(PlistWriter::Format format) const
{
    // The result tells only whether writing went well; a fault met while encoding is told by
    // error().
    return PlistWriter::write(archive(), format);
}

Result<std::vector<std::uint8_t>> KeyedArchiver::archivedDataWithRootObject(const Archivable& root, const std::string& rootKey,
                                                                            PlistWriter::Format format)
{
    KeyedArchiver archiver;
    archiver.encodeObject(rootKey, root);
    // A nil stored because of a fault would silently lose data, so here any fault fails the whole
    // archive and nothing is written.
    if (!archiver.error().empty()) return Result<std::vector<std::uint8_t>>::failure(archiver.error());
    // Must be read before m_objects is moved from in the next statement.
    g_lastObjectCount.store(archiver.m_objects.size(), std::memory_order_relaxed);
    // The archiver ends here: its objects move into the list instead of being copied.
    return PlistWriter::write(wrap(std::move(archiver.m_top), std::move(archiver.m_objects)), format);
}

} // namespace platform
