/*
 * Implements a value that holds one of several property list types in a variant, and the reads and
 * edits on it. Reads do not fail: a wrong type, absent key or bad index gives the caller's
 * fallback, an empty optional or a shared empty object, so lookups can be chained without checks.
 * The keyed getters go through get() and then the matching conversion. Edits work on containers,
 * and set() and append() first turn a none value into the container they need.
 */
#include "platform/data/PlistValue.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

// These live as long as the program, so accessors can return a reference even when there is
// nothing to refer to.
const PlistValue kNone;
const std::string kEmptyString;
const PlistValue::Data kEmptyData;
const PlistValue::Array kEmptyArray;
const PlistValue::Dictionary kEmptyDictionary;

// Drops the fraction toward zero, so 3.9 gives 3 and -3.9 gives -3. Out-of-range values are
// clamped first, because converting them directly is undefined behaviour in C++.
std::int64_t truncateToInt64(double value)
{
    // NaN fails both comparisons below and would reach the cast, so it is handled first.
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The upper test includes the limit because 2^63 is one more than the largest int64; the lower
    // one does not, because -2^63 itself fits.
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
std::int32_t saturate32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace

// Integers, reals and booleans convert; a string such as "12" is not parsed and gives the
// fallback.
std::int64_t PlistValue::asInt(std::int64_t fallback) const
{
    if (auto* i = std::get_if<std::int64_t>(&m_value)) return *i;
    if (auto* d = std::get_if<double>(&m_value)) return truncateToInt64(*d);
    if (auto* b = std::get_if<bool>(&m_value)) return *b ? 1 : 0;
    return fallback;
}

std::int32_t PlistValue::asInt32(std::int32_t fallback) const
{
    // Goes through asInt(), so a real is truncated and clamped to 64 bits before it is clamped to
    // 32.
    return isNumber() ? saturate32(asInt()) : fallback;
}

double PlistValue::asDouble(double fallback) const
{
    if (auto* d = std::get_if<double>(&m_value)) return *d;
    // Integers beyond 2^53 may be rounded to the nearest double.
    if (auto* i = std::get_if<std::int64_t>(&m_value)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&m_value)) return *b ? 1.0 : 0.0;
    return fallback;
}

float PlistValue::asFloat(float fallback) const
{
    return isNumber() ? static_cast<float>(asDouble()) : fallback;
}

bool PlistValue::asBool(bool fallback) const
{
    if (auto* b = std::get_if<bool>(&m_value)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&m_value)) return *i != 0;
    // Tests the real itself, not its truncated form: 0.5 is true here although asInt() gives 0.
    if (auto* d = std::get_if<double>(&m_value)) return *d != 0.0;
    return fallback;
}

// The reference points into this value and is good only while the value lives and keeps its
// string.
const std::string& PlistValue::asString() const
{
    auto* s = std::get_if<std::string>(&m_value);
    return s ? *s : kEmptyString;
}

// Returns a copy, so a temporary may be passed as the fallback.
std::string PlistValue::asString(const std::string& fallback) const
{
    auto* s = std::get_if<std::string>(&m_value);
    return s ? *s : fallback;
}

const PlistValue::Data& PlistValue::asData() const
{
    auto* d = std::get_if<Data>(&m_value);
    return d ? *d : kEmptyData;
}

std::optional<Date> PlistValue::asDate() const
{
    if (auto* d = std::get_if<Date>(&m_value)) return *d;
    return std::nullopt;
}

std::optional<std::uint64_t> PlistValue::asUid() const
{
    if (auto* u = std::get_if<Uid>(&m_value)) return u->value;
    return std::nullopt;
}

const PlistValue::Array& PlistValue::asArray() const
{
    auto* a = std::get_if<Array>(&m_value);
    return a ? *a : kEmptyArray;
}

const PlistValue::Dictionary& PlistValue::asDictionary() const
{
    auto* d = std::get_if<Dictionary>(&m_value);
    return d ? *d : kEmptyDictionary;
}

// Counts entries of arrays and dictionaries; strings and data give 0, whatever their length.
std::size_t PlistValue::size() const
{
    if (auto* a = std::get_if<Array>(&m_value)) return a->size();
    if (auto* d = std::get_if<Dictionary>(&m_value)) return d->size();
    return 0;
}

// Tells an absent key from one that holds none, which get() cannot do.
bool PlistValue::contains(const std::string& key) const
{
    auto* d = std::get_if<Dictionary>(&m_value);
    return d && d->count(key) != 0;
}

// Returns none on a missing key or a non-dictionary, so get("a").get("b") works even if "a" is
// absent.
const PlistValue& PlistValue::get(const std::string& key) const
{
    auto* d = std::get_if<Dictionary>(&m_value);
    if (!d) return kNone;
    auto it = d->find(key);
    return it == d->end() ? kNone : it->second;
}

const PlistValue& PlistValue::operator[](std::size_t index) const
{
    auto* a = std::get_if<Array>(&m_value);
    // The type is tested before the index, so a non-array gives none just like an index past the
    // end.
    return a && index < a->size() ? (*a)[index] : kNone;
}

// In this group the fallback covers both an absent key and a value of the wrong type.
std::int64_t PlistValue::getInt(const std::string& key, std::int64_t fallback) const { return get(key).asInt(fallback); }
std::int32_t PlistValue::getInt32(const std::string& key, std::int32_t fallback) const { return get(key).asInt32(fallback); }
double PlistValue::getDouble(const std::string& key, double fallback) const { return get(key).asDouble(fallback); }
float PlistValue::getFloat(const std::string& key, float fallback) const { return get(key).asFloat(fallback); }
bool PlistValue::getBool(const std::string& key, bool fallback) const { return get(key).asBool(fallback); }
std::string PlistValue::getString(const std::string& key, const std::string& fallback) const { return get(key).asString(fallback); }
const PlistValue::Data& PlistValue::getData(const std::string& key) const { return get(key).asData(); }
std::optional<Date> PlistValue::getDate(const std::string& key) const { return get(key).asDate(); }
const PlistValue::Array& PlistValue::getArray(const std::string& key) const { return get(key).asArray(); }
const PlistValue::Dictionary& PlistValue::getDictionary(const std::string& key) const { return get(key).asDictionary(); }

// Adds or replaces an entry. A value that is already something other than a dictionary is left
// unchanged and false is returned.
bool PlistValue::set(const std::string& key, PlistValue value)
{
    if (isNone()) m_value = Dictionary{};
    auto* d = std::get_if<Dictionary>(&m_value);
    if (!d) return false;
    (*d)[key] = std::move(value);
    return true;
}

bool PlistValue::append(PlistValue value)
{
    // Lets a default-made value grow into an array with the first append.
    if (isNone()) m_value = Array{};
    auto* a = std::get_if<Array>(&m_value);
    if (!a) return false;
    a->push_back(std::move(value));
    return true;
}

// True only when an entry was really removed.
bool PlistValue::erase(const std::string& key)
{
    auto* d = std::get_if<Dictionary>(&m_value);
    return d && d->erase(key) != 0;
}

// Null when the value has another type. Assigning a new value of another type makes the pointer
// invalid.
PlistValue::Dictionary* PlistValue::mutableDictionary() { return std::get_if<Dictionary>(&m_value); }
PlistValue::Array* PlistValue::mutableArray() { return std::get_if<Array>(&m_value); }

const char* plistTypeName(PlistValue::Type type)
{
    switch (type) {
    case PlistValue::Type::None: return "none";
    case PlistValue::Type::Dictionary: return "dictionary";
    case PlistValue::Type::Array: return "array";
    case PlistValue::Type::String: return "string";
    case PlistValue::Type::Integer: return "integer";
    case PlistValue::Type::Real: return "real";
    case PlistValue::Type::Boolean: return "boolean";
    case PlistValue::Type::Date: return "date";
    case PlistValue::Type::Data: return "data";
    case PlistValue::Type::Uid: return "uid";
    }
    // Reached only by a number outside the enumeration. Having no default case lets compilers warn
    // when a new type lacks a name.
    return "unknown";
}

} // namespace platform
