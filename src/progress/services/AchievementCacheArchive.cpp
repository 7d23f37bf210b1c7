/*
 * Writes achievement records as a flat object list whose members refer to each other by index, and
 * reads them back. Slot 0 holds "$null", slot 1 the dictionary, slots 2 and 3 the class entries,
 * and the records with their strings follow. Reading does not rely on that order: it starts at
 * "$top" and follows the references.
 */
#include "progress/services/AchievementCacheArchive.h"

#include "platform/data/KeyedArchiver.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

using platform::PlistValue;

namespace progress {

namespace {

constexpr const char* kDictionaryClass = "NSMutableDictionary";
constexpr const char* kIdentifierKey = "identifier";
constexpr const char* kPercentKey = "percentComplete";

// The chain runs from the class itself up to its root ancestor and must not be empty, since its
// first name becomes "$classname".
PlistValue classEntry(const std::vector<std::string>& chain)
{
    PlistValue entry = PlistValue::dictionary();
    entry.set("$classname", chain.front());
    PlistValue::Array classes(chain.begin(), chain.end());
    entry.set("$classes", PlistValue(std::move(classes)));
    return entry;
}

// Null when the value is no reference or its index lies past the end, so a damaged file cannot
// lead outside the list.
const PlistValue* at(const PlistValue::Array& objects, const PlistValue& reference)
{
    auto uid = reference.asUid();
    if (!uid || *uid >= objects.size()) return nullptr;
    return &objects[*uid];
}

std::string classNameOf(const PlistValue::Array& objects, const PlistValue& object)
{
    const PlistValue* cls = at(objects, object.get("$class"));
    return cls ? cls->getString("$classname") : std::string();
}

} // namespace

platform::Result<std::vector<std::uint8_t>> AchievementCacheArchive::archive(const Records& records)
{
    PlistValue::Array objects{PlistValue("$null")};
    // Appends the value and returns a reference to the slot it landed in.
    auto add = [&](PlistValue value) {
        objects.push_back(std::move(value));
        return PlistValue::uid(objects.size() - 1);
    };
    // Takes slot 1 before anything else is added, because "$top" refers to that index. The
    // contents need the references of all records, so they come last.
    objects.emplace_back();  // the dictionary, filled in below
    const PlistValue recordClass = add(classEntry({platform::GameServiceAchievement::kClassName, "NSObject"}));
    const PlistValue dictionaryClass = add(classEntry({kDictionaryClass, "NSDictionary", "NSObject"}));

    PlistValue::Array keys, values;
    for (const auto& [id, record] : records) {
        // Skipped before its key is added, which keeps the two lists the same length and paired by
        // index.
        if (!record) continue;
        keys.push_back(add(PlistValue(id)));
        PlistValue fields = PlistValue::dictionary();
        // The identifier is stored as a reference and the percentage directly in the record;
        // unarchive reads them the same way. The first record thus takes slots 4 for its key, 5
        // for its identifier and 6 for itself.
        fields.set(kIdentifierKey, add(PlistValue(record->identifier)));
        fields.set(kPercentKey, record->percentComplete);
        fields.set("$class", recordClass);
        values.push_back(add(std::move(fields)));
    }
    PlistValue dictionary = PlistValue::dictionary();
    dictionary.set("NS.keys", PlistValue(std::move(keys)));
    dictionary.set("NS.objects", PlistValue(std::move(values)));
    dictionary.set("$class", dictionaryClass);
    objects[1] = std::move(dictionary);

    PlistValue top = PlistValue::dictionary();
    top.set(kRootKey, PlistValue::uid(1));
    PlistValue root = PlistValue::dictionary();
    root.set("$archiver", platform::KeyedArchiver::kArchiverName);
    root.set("$version", platform::KeyedArchiver::kVersion);
    root.set("$top", std::move(top));
    root.set("$objects", PlistValue(std::move(objects)));
    return platform::PlistWriter::write(root);
}

platform::Result<AchievementCacheArchive::Records> AchievementCacheArchive::unarchive(std::span<const std::uint8_t> bytes)
{
    using Failure = platform::Result<Records>;
    auto read = platform::PlistReader::read(bytes);
    if (!read) return Failure::failure(read.error());
    const PlistValue& root = read.value();
    if (root.getString("$archiver") != platform::KeyedArchiver::kArchiverName)
        return Failure::failure("not a keyed archive");
    const PlistValue::Array& objects = root.getArray("$objects");
    const PlistValue* dictionary = at(objects, root.get("$top").get(kRootKey));
    if (!dictionary || !dictionary->isDictionary()) return Failure::failure("no root object");
    std::string cls = classNameOf(objects, *dictionary);
    // Both the mutable and the plain dictionary class are accepted as the root.
    if (cls != kDictionaryClass && cls != "NSDictionary") return Failure::failure("the root is not a dictionary");

    const PlistValue::Array& keys = dictionary->getArray("NS.keys");
    const PlistValue::Array& values = dictionary->getArray("NS.objects");
    Records records;
    // Lists of unequal length are read up to the end of the shorter one.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        const PlistValue* key = at(objects, keys[i]);
        const PlistValue* value = at(objects, values[i]);
        if (!key || !key->isString() || !value || !value->isDictionary()) continue;
        if (classNameOf(objects, *value) != platform::GameServiceAchievement::kClassName) continue;
        auto record = std::make_shared<platform::GameServiceAchievement>();
        const PlistValue* identifier = at(objects, value->get(kIdentifierKey));
        // A record without a readable identifier takes the key it is filed under.
        record->identifier = identifier && identifier->isString() ? identifier->asString() : key->asString();
        record->percentComplete = value->get(kPercentKey).asDouble();
        records[key->asString()] = std::move(record);
    }
    return platform::Result<Records>::success(std::move(records));
}

} // namespace progress
