// A JSON object read from a reply body, with typed look-ups that say exactly
// what was wrong (not JSON, not an object, a key missing or of another type).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

struct JsonError final {
    enum class Kind { NotJson, NotObject, MissingKey, WrongType };
    Kind kind;
    std::string message;
};

// A value or the reason there is none.
template <class T>
class JsonResult final {
public:
    JsonResult(T value) : m_state(std::move(value)) {}
    JsonResult(JsonError error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }
    // Only when !ok().
    const JsonError& error() const { return std::get<JsonError>(m_state); }
    std::optional<T> optional() const { return ok() ? std::optional<T>(value()) : std::nullopt; }

private:
    std::variant<T, JsonError> m_state;
};

class JsonObject final {
public:
    // Parses text that must hold one JSON object.
    static JsonResult<JsonObject> parse(std::string_view text);

    bool has(const std::string& key) const;

    JsonResult<std::string> getString(const std::string& key) const;
    // Integers only (no fractions); numbers beyond int64 are a wrong type.
    JsonResult<std::int64_t> getInt(const std::string& key) const;
    JsonResult<double> getNumber(const std::string& key) const;
    JsonResult<bool> getBool(const std::string& key) const;
    JsonResult<JsonObject> getObject(const std::string& key) const;
    // An array is handed out as it is; callers walk it with nlohmann's API.
    JsonResult<nlohmann::json> getArray(const std::string& key) const;

    const nlohmann::json& raw() const { return m_value; }

private:
    explicit JsonObject(nlohmann::json value) : m_value(std::move(value)) {}
    JsonError missing(const std::string& key) const;
    JsonError wrongType(const std::string& key, const char* wanted) const;

    nlohmann::json m_value;
};

} // namespace platform
