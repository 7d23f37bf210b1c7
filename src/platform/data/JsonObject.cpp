/*
 * Turns reply text into a JsonObject and answers typed look-ups on it. Parse errors come back as
 * values, because the exception of the parser is caught here and turned into a JsonError. Each
 * getter finds the key, checks the stored type and then copies the value out, so a result stays
 * usable after the object it came from is gone.
 */
#include "platform/data/JsonObject.h"

namespace platform {

JsonResult<JsonObject> JsonObject::parse(std::string_view text)
{
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return JsonError{JsonError::Kind::NotJson, std::string("not JSON: ") + e.what()};
    }
    if (!value.is_object())
        return JsonError{JsonError::Kind::NotObject,
                         std::string("not a JSON object but ") + value.type_name()};
    return JsonObject(std::move(value));
}

// True also for a key whose value is null; the typed getters answer WrongType for such a key, not
// MissingKey.
bool JsonObject::has(const std::string& key) const
{
    return m_value.contains(key);
}

JsonError JsonObject::missing(const std::string& key) const
{
    return {JsonError::Kind::MissingKey, "missing key \"" + key + "\""};
}

// The key must be present, since at() throws otherwise; the getters call this only after find()
// has succeeded.
JsonError JsonObject::wrongType(const std::string& key, const char* wanted) const
{
    return {JsonError::Kind::WrongType, "key \"" + key + "\" is " +
                                            m_value.at(key).type_name() + ", not " + wanted};
}

JsonResult<std::string> JsonObject::getString(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (!it->is_string()) return wrongType(key, "a string");
    return it->get<std::string>();
}

JsonResult<std::int64_t> JsonObject::getInt(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (it->is_number_integer()) {
        // The parser keeps non-negative integers as unsigned, so 9223372036854775808 arrives here
        // intact and would turn negative in the cast below. 9223372036854775807 still passes,
        // while 1.0 is a float and never gets this far.
        if (it->is_number_unsigned() &&
            it->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return wrongType(key, "an integer within 64 bits");
        return it->get<std::int64_t>();
    }
    return wrongType(key, "an integer");
}

JsonResult<double> JsonObject::getNumber(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (!it->is_number()) return wrongType(key, "a number");
    // Integers are accepted too and converted; beyond 2^53 the double may be rounded.
    return it->get<double>();
}

JsonResult<bool> JsonObject::getBool(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (!it->is_boolean()) return wrongType(key, "a boolean");
    return it->get<bool>();
}

JsonResult<JsonObject> JsonObject::getObject(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (!it->is_object()) return wrongType(key, "an object");
    return JsonObject(*it);
}

JsonResult<nlohmann::json> JsonObject::getArray(const std::string& key) const
{
    auto it = m_value.find(key);
    if (it == m_value.end()) return missing(key);
    if (!it->is_array()) return wrongType(key, "an array");
    return *it;
}

} // namespace platform
