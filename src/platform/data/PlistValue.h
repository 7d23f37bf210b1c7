// One property-list value: dictionary, array, string, integer, real, boolean,
// date, data or archive UID (or none). Typed getters never fail: a missing key
// or a value of another kind gives the neutral value or the fallback asked for.
//
// Numbers convert among themselves the way a Foundation number does: an
// integer asked as a real widens, a real asked as an integer truncates toward
// zero (saturating; NaN gives 0), a boolean counts as 0 or 1, and a non-zero
// number asked as a boolean is true. Strings, data and containers never
// convert.
#pragma once

#include "platform/data/Date.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PlistValue final {
public:
    enum class Type { None, Dictionary, Array, String, Integer, Real, Boolean, Date, Data, Uid };

    using Dictionary = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;
    using Data = std::vector<std::uint8_t>;
    // A reference to another object of a keyed archive.
    struct Uid {
        std::uint64_t value = 0;
        bool operator==(const Uid&) const = default;
    };

    PlistValue() = default;
    PlistValue(bool value) : m_value(value) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    PlistValue(I value) : m_value(static_cast<std::int64_t>(value)) {}
    // A float widens exactly, so it reads back bit for bit.
    PlistValue(float value) : m_value(static_cast<double>(value)) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(const char* value) : m_value(std::string(value)) {}
    PlistValue(std::string value) : m_value(std::move(value)) {}
    PlistValue(Date value) : m_value(value) {}
    PlistValue(Data value) : m_value(std::move(value)) {}
    PlistValue(Uid value) : m_value(value) {}
    PlistValue(Array value) : m_value(std::move(value)) {}
    PlistValue(Dictionary value) : m_value(std::move(value)) {}

    static PlistValue dictionary() { return PlistValue(Dictionary{}); }
    static PlistValue array() { return PlistValue(Array{}); }
    static PlistValue uid(std::uint64_t value) { return PlistValue(Uid{value}); }

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isNumber() const { return isInteger() || isReal() || isBoolean(); }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isUid() const { return type() == Type::Uid; }

    // This value, typed.
    std::int64_t asInt(std::int64_t fallback = 0) const;
    std::int32_t asInt32(std::int32_t fallback = 0) const;  // saturating
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const;
    bool asBool(bool fallback = false) const;
    const std::string& asString() const;  // empty when not a string
    std::string asString(const std::string& fallback) const;
    const Data& asData() const;
    std::optional<Date> asDate() const;
    std::optional<std::uint64_t> asUid() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;

    // Containers: the count of entries (0 for scalars), entry access (none
    // when out of range or not a container).
    std::size_t size() const;
    bool contains(const std::string& key) const;
    const PlistValue& get(const std::string& key) const;
    const PlistValue& operator[](const std::string& key) const { return get(key); }
    const PlistValue& operator[](std::size_t index) const;

    // Keyed getters on a dictionary.
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    std::int32_t getInt32(const std::string& key, std::int32_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    const Data& getData(const std::string& key) const;
    std::optional<Date> getDate(const std::string& key) const;
    const Array& getArray(const std::string& key) const;
    const Dictionary& getDictionary(const std::string& key) const;

    // Building. set() turns a none value into a dictionary and append() into
    // an array; on any other kind they do nothing and return false.
    bool set(const std::string& key, PlistValue value);
    bool append(PlistValue value);
    bool erase(const std::string& key);
    // Mutable container access; nullptr when this is not that kind.
    Dictionary* mutableDictionary();
    Array* mutableArray();

    bool operator==(const PlistValue&) const = default;

private:
    std::variant<std::monostate, Dictionary, Array, std::string, std::int64_t, double, bool, Date, Data, Uid> m_value;
};

const char* plistTypeName(PlistValue::Type type);

} // namespace platform
