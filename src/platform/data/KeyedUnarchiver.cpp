/*
 * Rebuilds records and plain values from a keyed archive by following UIDs through its "$objects"
 * list. fromData and fromPlist check the outer layout before an unarchiver exists. Look-ups then
 * read from the innermost open record, or from "$top", and go two ways: recordAt runs a decoder
 * registered for the class, which calls back into the decode methods, while plainAt builds
 * strings, dates and containers. Both share the in-progress marks that catch cycles and the budget
 * that bounds the work. A fault yields nil or a partial value, and the first message is kept while
 * decoding goes on.
 */
#include "platform/data/KeyedUnarchiver.h"

#include "platform/data/KeyedArchiver.h"
#include "platform/data/PlistReader.h"

#include <mutex>

namespace platform {
namespace {

// Shared objects may be decoded more than once; this bounds the work a small
// hostile archive can cause, as a multiple of its references.
constexpr std::size_t kBudgetPerReference = 4;
// Keeps tiny archives from running out: with 10 references and 5 objects the budget is 4 * (10 +
// 5) + 64 = 124 object visits.
constexpr std::size_t kBudgetSlack = 64;

std::mutex g_registryMutex;

// Built on first use, so a class can be registered from a static initialiser in another source
// file whatever the initialisation order. Callers hold g_registryMutex while they use the map.
std::map<std::string, KeyedUnarchiver::Decoder>& registry()
{
    static std::map<std::string, KeyedUnarchiver::Decoder> decoders;
    return decoders;
}

// Counts the UIDs as they are written, without following them, so cycles in the archive do not
// matter here. Anything below the depth limit adds nothing to the count.
std::size_t countReferences(const PlistValue& value, std::size_t depth)
{
    if (value.isUid()) return 1;
    if (depth > PlistReader::kMaxDepth) return 0;
    std::size_t count = 0;
    for (const auto& item : value.asArray()) count += countReferences(item, depth + 1);
    for (const auto& [key, item] : value.asDictionary()) count += countReferences(item, depth + 1);
    return count;
}

bool isArrayClass(const std::string& name) { return name == "NSArray" || name == "NSMutableArray"; }
bool isDictionaryClass(const std::string& name) { return name == "NSDictionary" || name == "NSMutableDictionary"; }
bool isStringClass(const std::string& name) { return name == "NSString" || name == "NSMutableString"; }
bool isDataClass(const std::string& name) { return name == "NSData" || name == "NSMutableData"; }

} // namespace

// Applies to every unarchiver in the process, and a second registration of a name replaces the
// first. setClass overrides it for a single unarchiver.
void KeyedUnarchiver::registerClass(const std::string& className, Decoder decoder)
{
    std::lock_guard lock(g_registryMutex);
    registry()[className] = std::move(decoder);
}

void KeyedUnarchiver::setClass(const std::string& className, Decoder decoder)
{
    m_decoders[className] = std::move(decoder);
}

// Expects an archive already checked by fromPlist. m_objects and m_top point into the shared plist
// on the heap, so they stay valid when the unarchiver is moved, as it is on its way into the
// Result.
KeyedUnarchiver::KeyedUnarchiver(PlistValue archive)
    : m_archive(std::make_shared<const PlistValue>(std::move(archive)))
{
    m_objects = &m_archive->getArray("$objects");
    m_top = &m_archive->get("$top");
    m_inProgress.assign(m_objects->size(), false);
    m_budget = kBudgetPerReference * (countReferences(*m_archive, 0) + m_objects->size()) + kBudgetSlack;
}

Result<KeyedUnarchiver> KeyedUnarchiver::fromData(std::span<const std::uint8_t> bytes)
{
    auto plist = PlistReader::read(bytes);
    if (!plist) return Result<KeyedUnarchiver>::failure("not a keyed archive: " + plist.error());
    return fromPlist(std::move(plist).value());
}

Result<KeyedUnarchiver> KeyedUnarchiver::fromPlist(PlistValue archive)
{
    using R = Result<KeyedUnarchiver>;
    if (!archive.isDictionary()) return R::failure("not a keyed archive: the root is not a dictionary");
    if (archive.getString("$archiver") != KeyedArchiver::kArchiverName)
        return R::failure("not a keyed archive: \"$archiver\" is not NSKeyedArchiver");
    // The type is tested as well as the number, so a version stored as anything but an integer is
    // refused.
    if (!archive.get("$version").isInteger() || archive.getInt("$version") != KeyedArchiver::kVersion)
        return R::failure("keyed archive of unsupported version");
    if (!archive.get("$top").isDictionary()) return R::failure("keyed archive has no \"$top\" dictionary");
    if (!archive.get("$objects").isArray() || archive.getArray("$objects").empty())
        return R::failure("keyed archive has no \"$objects\" list");
    return R::success(KeyedUnarchiver(std::move(archive)));
}

void KeyedUnarchiver::fail(std::string message)
{
    if (m_error.empty()) m_error = "keyed archive: " + std::move(message);
}

// Takes one visit from the budget, and must be called before an object is decoded. Once the budget
// is used up, each further call fails, so the remaining references come out as nil.
bool KeyedUnarchiver::spend()
{
    if (m_budget == 0) {
        fail("decoding expands far beyond the archive's size (shared objects)");
        return false;
    }
    --m_budget;
    return true;
}

// Reads from the record on top of m_frames, which is why a decoder sees its own fields without
// naming its object. Keys are escaped as in the archiver, so "$x" is looked up as "$$x".
const PlistValue& KeyedUnarchiver::raw(const std::string& key) const
{
    const PlistValue* frame = m_frames.empty() ? m_top : m_frames.back();
    return frame->get(KeyedArchiver::escapeKey(key));
}

const PlistValue* KeyedUnarchiver::objectAt(std::uint64_t uid)
{
    if (uid >= m_objects->size()) {
        fail("UID " + std::to_string(uid) + " is out of range (" + std::to_string(m_objects->size()) + " objects)");
        return nullptr;
    }
    return &(*m_objects)[static_cast<std::size_t>(uid)];
}

// Gives an empty name when "$class" is no reference or points outside the list; it records no
// fault, so callers turn the empty name into their own message.
std::string KeyedUnarchiver::classNameOf(const PlistValue& object) const
{
    const auto uid = object.get("$class").asUid();
    if (!uid || *uid >= m_objects->size()) return {};
    return (*m_objects)[static_cast<std::size_t>(*uid)].getString("$classname");
}

bool KeyedUnarchiver::containsValue(const std::string& key) const
{
    return !raw(key).isNone();
}

// Accepts a number stored inline or behind a UID. A reference to something else, such as UID 0
// with its "$null" text, gives none, and the numeric decoders then convert that.
PlistValue KeyedUnarchiver::scalar(const std::string& key)
{
    const PlistValue& value = raw(key);
    if (auto uid = value.asUid()) {
        const PlistValue* object = objectAt(*uid);
        return object && object->isNumber() ? *object : PlistValue();
    }
    return value;
}

std::int64_t KeyedUnarchiver::decodeInt(const std::string& key) { return scalar(key).asInt(); }
std::int32_t KeyedUnarchiver::decodeInt32(const std::string& key) { return scalar(key).asInt32(); }
float KeyedUnarchiver::decodeFloat(const std::string& key) { return scalar(key).asFloat(); }
double KeyedUnarchiver::decodeDouble(const std::string& key) { return scalar(key).asDouble(); }
bool KeyedUnarchiver::decodeBool(const std::string& key) { return scalar(key).asBool(); }

// Tells a missing or differently typed value from an empty string: the first gives nullopt, the
// second a string of length 0.
std::optional<std::string> KeyedUnarchiver::decodeString(const std::string& key)
{
    PlistValue value = decodeValue(key);
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

std::optional<PlistValue::Data> KeyedUnarchiver::decodeData(const std::string& key)
{
    PlistValue value = decodeValue(key);
    if (!value.isData()) return std::nullopt;
    return value.asData();
}

std::optional<Date> KeyedUnarchiver::decodeDate(const std::string& key)
{
    return decodeValue(key).asDate();
}

PlistValue KeyedUnarchiver::decodeValue(const std::string& key)
{
    return plainFrom(raw(key), 0);
}

// A missing key, an inline value and UID 0 give null without recording a fault.
std::shared_ptr<Archivable> KeyedUnarchiver::decodeObject(const std::string& key)
{
    const auto uid = raw(key).asUid();
    return uid ? recordAt(*uid) : nullptr;
}

std::optional<std::vector<std::shared_ptr<Archivable>>> KeyedUnarchiver::decodeObjectList(const std::string& key)
{
    const auto uid = raw(key).asUid();
    // An absent or nil list is no fault and gives nullopt, whereas a stored empty list gives an
    // empty vector.
    if (!uid || *uid == 0) return std::nullopt;
    const PlistValue* list = objectAt(*uid);
    if (!list) return std::nullopt;
    if (!isArrayClass(classNameOf(*list)) || !list->get("NS.objects").isArray()) {
        fail("\"" + key + "\" is not an array");
        return std::nullopt;
    }
    if (m_inProgress[static_cast<std::size_t>(*uid)]) {
        fail("array " + std::to_string(*uid) + " contains itself");
        return std::nullopt;
    }
    // Marked while the members decode, so a member that asks for this same list is stopped instead
    // of recursing without end. The mark must be cleared again, or a later decode of the list
    // would be taken for a cycle.
    m_inProgress[static_cast<std::size_t>(*uid)] = true;
    std::vector<std::shared_ptr<Archivable>> out;
    for (const auto& item : list->getArray("NS.objects")) {
        const auto member = item.asUid();
        if (!member) {
            fail("an entry of \"" + key + "\" is not an object reference");
            continue;
        }
        // Nil members and those that fail are left out, so positions can shift: references 5, 0, 7
        // give at most two records.
        if (auto record = recordAt(*member)) out.push_back(std::move(record));
    }
    m_inProgress[static_cast<std::size_t>(*uid)] = false;
    return out;
}

std::string KeyedUnarchiver::classNameForKey(const std::string& key) const
{
    const auto uid = raw(key).asUid();
    if (!uid || *uid >= m_objects->size()) return {};
    return classNameOf((*m_objects)[static_cast<std::size_t>(*uid)]);
}

// Decodes each record at most once while decoding succeeds, so two references to one UID share the
// same object.
std::shared_ptr<Archivable> KeyedUnarchiver::recordAt(std::uint64_t uid)
{
    if (uid == 0) return nullptr;
    // Looked up before the budget is charged, which makes repeated references to a finished record
    // free.
    if (auto it = m_decoded.find(uid); it != m_decoded.end()) return it->second;
    const PlistValue* object = objectAt(uid);
    if (!object || !spend()) return nullptr;
    const std::size_t index = static_cast<std::size_t>(uid);
    if (m_inProgress[index]) {
        fail("object " + std::to_string(uid) + " contains itself");
        return nullptr;
    }
    if (!object->isDictionary()) {
        fail("object " + std::to_string(uid) + " is a " + plistTypeName(object->type()) + " where a record was expected");
        return nullptr;
    }
    const std::string name = classNameOf(*object);
    if (name.empty()) {
        fail("object " + std::to_string(uid) + " has no class entry");
        return nullptr;
    }
    // A decoder set on this unarchiver wins over a registered one. The registered one is copied
    // out under the lock and run after its release, because decoding nested records comes back
    // here and would block on the same mutex.
    Decoder decoder;
    if (auto it = m_decoders.find(name); it != m_decoders.end()) {
        decoder = it->second;
    } else {
        std::lock_guard lock(g_registryMutex);
        if (auto found = registry().find(name); found != registry().end()) decoder = found->second;
    }
    if (!decoder) {
        fail("no decoder for class \"" + name + "\"");
        return nullptr;
    }
    // Counts open records only; the nesting of plain values is limited by the depth argument of
    // plainAt.
    if (m_frames.size() >= kMaxDepth) {
        fail("records nested deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    m_inProgress[index] = true;
    // From here until the pop, the decode methods read this object's fields. Push and pop must
    // stay paired, or the outer decoder would go on reading from the wrong record.
    m_frames.push_back(object);
    std::shared_ptr<Archivable> record = decoder(*this);
    m_frames.pop_back();
    m_inProgress[index] = false;
    // A null from the decoder is remembered too, so it is not run again for this UID.
    m_decoded[uid] = record;
    return record;
}

// Resolves a reference, or passes an inline value through. Inline containers give none, since the
// archiver stores containers as objects of their own. Depth is handed on unchanged; plainAt's
// callers raise it for each level of members.
PlistValue KeyedUnarchiver::plainFrom(const PlistValue& reference, std::size_t depth)
{
    if (auto uid = reference.asUid()) return plainAt(*uid, depth);
    // Scalars and strings may also sit inline.
    if (reference.isDictionary() || reference.isArray()) return PlistValue();
    return reference;
}

// Builds the plain value at a UID. Unlike records, results are not remembered: a container reached
// through two references is built twice and charged to the budget twice.
PlistValue KeyedUnarchiver::plainAt(std::uint64_t uid, std::size_t depth)
{
    if (uid == 0) return PlistValue();
    const PlistValue* object = objectAt(uid);
    if (!object || !spend()) return PlistValue();
    if (!object->isDictionary()) {
        // In a keyed archive an array needs a class wrapper, and one reference may not lead to
        // another; other entries, such as strings and numbers, are returned as they stand.
        if (object->isArray() || object->isUid()) {
            fail("object " + std::to_string(uid) + " is a bare " + plistTypeName(object->type()));
            return PlistValue();
        }
        return *object;
    }
    if (depth > kMaxDepth) {
        fail("values nested deeper than " + std::to_string(kMaxDepth));
        return PlistValue();
    }
    const std::size_t index = static_cast<std::size_t>(uid);
    // The marks are shared with recordAt and decodeObjectList, so a cycle that runs through both
    // records and plain containers is caught as well.
    if (m_inProgress[index]) {
        fail("object " + std::to_string(uid) + " contains itself");
        return PlistValue();
    }
    const std::string name = classNameOf(*object);
    if (name.empty()) {
        fail("object " + std::to_string(uid) + " has no class entry");
        return PlistValue();
    }
    if (name == "NSDate") {
        const PlistValue& time = object->get("NS.time");
        if (!time.isNumber()) fail("date " + std::to_string(uid) + " has no NS.time");
        return PlistValue(Date::fromSecondsSince2001(time.asDouble()));
    }
    if (isStringClass(name)) {
        // The text may be inline or referenced. No in-progress mark is set for wrappers, so a
        // chain of them is ended by the depth limit or the budget.
        PlistValue text = plainFrom(object->get("NS.string"), depth + 1);
        if (!text.isString()) fail("string " + std::to_string(uid) + " has no NS.string");
        // A faulty wrapper gives an empty string and not none, so it keeps its place in an
        // enclosing array; the recorded fault tells it from a real empty string.
        return text.isString() ? text : PlistValue(std::string());
    }
    if (isDataClass(name)) {
        PlistValue bytes = plainFrom(object->get("NS.data"), depth + 1);
        if (!bytes.isData()) fail("data " + std::to_string(uid) + " has no NS.data");
        return bytes.isData() ? bytes : PlistValue(PlistValue::Data());
    }
    const bool array = isArrayClass(name);
    const bool dictionary = isDictionaryClass(name);
    if (!array && !dictionary) {
        fail("object " + std::to_string(uid) + " of class \"" + name + "\" where a plain value was expected");
        return PlistValue();
    }

    // Set only for containers; both branches below must reach the reset at the end, so a return
    // added between would leave the object marked.
    m_inProgress[index] = true;
    PlistValue result;
    const PlistValue::Array& members = object->getArray("NS.objects");
    if (array) {
        result = PlistValue::array();
        for (const auto& member : members) {
            PlistValue item = plainFrom(member, depth + 1);
            if (item.isNone()) continue;  // nil cannot sit in an array
            result.append(std::move(item));
        }
    } else {
        const PlistValue::Array& keys = object->getArray("NS.keys");
        // The fault is recorded, yet the pairs that exist are still decoded: 3 keys with 2 values
        // give the first 2 pairs.
        if (keys.size() != members.size()) fail("dictionary " + std::to_string(uid) + " has unequal key and value lists");
        result = PlistValue::dictionary();
        for (std::size_t i = 0; i < keys.size() && i < members.size(); ++i) {
            PlistValue key = plainFrom(keys[i], depth + 1);
            if (!key.isString()) {
                fail("dictionary " + std::to_string(uid) + " has a key that is not a string");
                continue;
            }
            PlistValue item = plainFrom(members[i], depth + 1);
            // A nil value leaves its key out altogether, so a reader sees it as absent.
            if (!item.isNone()) result.set(key.asString(), std::move(item));
        }
    }
    m_inProgress[index] = false;
    return result;
}

} // namespace platform
