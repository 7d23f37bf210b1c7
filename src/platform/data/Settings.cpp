/*
 * Answers typed settings lookups from a JSON file, with environment variables taking precedence.
 * The file is parsed into memory at construction and on reload(), while the environment is
 * consulted at each lookup. The typed getters go through lookup() and then convert what it finds,
 * giving the fallback when a value is missing or unsuitable. A mutex guards the loaded values and
 * the declared secret names. Keys judged secret are refused by getString() and masked by
 * describe().
 */
#include "platform/data/Settings.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// Must be lower case, since they are searched for inside the lowered key. A match anywhere counts,
// so "authToken" is secret without being declared.
constexpr const char* kSecretWords[] = {"secret", "password", "token", "private"};

std::string lower(std::string text)
{
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which non-ASCII bytes can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Unrecognised text gives no value instead of false, so that getBool() can use the caller's
// fallback.
std::optional<bool> parseBool(const std::string& text)
{
    const std::string t = lower(text);
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::string scalarText(const nlohmann::json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Must precede the general number test, which integers also pass: 3 stays "3", while the real
    // 0.5 becomes "0.500000".
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return std::to_string(value.get<double>());
    return {};
}

} // namespace

Settings& Settings::shared()
{
    static Settings settings(defaultFile());
    return settings;
}

std::filesystem::path Settings::defaultFile()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value is ignored, and the path is then built from HOME.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / Files::kDataFolderName / kFileName;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".config" / Files::kDataFolderName / kFileName;
}

Settings::Settings(std::filesystem::path file) : m_file(std::move(file))
{
    reload();
}

void Settings::reload()
{
    // Stays an empty object if the file is missing or unusable. A failed reload therefore drops
    // the earlier values too.
    nlohmann::json values = nlohmann::json::object();
    if (Files::exists(m_file)) {
        auto bytes = Files::readFile(m_file, 1024 * 1024);
        if (!bytes) {
            PDLog("settings not read: %s", bytes.error().c_str());
        } else {
            // The parser's own message quotes the text around the fault, which may be a secret.
            nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
            if (parsed.is_discarded())
                PDLog("settings file %s is not valid JSON; using defaults", m_file.c_str());
            else if (!parsed.is_object())
                PDLog("settings file %s is not a JSON object; using defaults", m_file.c_str());
            else
                values = std::move(parsed);
        }
    }
    // Locked only for the swap, so other threads are not held up by reading and parsing.
    std::lock_guard lock(m_mutex);
    m_values = std::move(values);
}

std::string Settings::environmentName(const std::string& key)
{
    std::string name = kEnvironmentPrefix;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        // An underscore goes before a capital that follows a lower-case letter or digit: after the
        // prefix, "maxItems" gives MAX_ITEMS and "apiURL" gives API_URL. Other punctuation becomes
        // an underscore, so "max.items" shares a variable with "maxItems".
        if (std::isupper(c) && i > 0 && (std::islower(static_cast<unsigned char>(key[i - 1])) || std::isdigit(static_cast<unsigned char>(key[i - 1]))))
            name += '_';
        name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return name;
}

std::optional<nlohmann::json> Settings::lookup(const std::string& key) const
{
    // A variable set to empty text still wins over the file. Its value is always a string, which
    // is why the typed getters also parse text.
    if (const char* env = std::getenv(environmentName(key).c_str())) return nlohmann::json(std::string(env));
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    // Null, arrays and objects count as missing.
    if (it == m_values.end() || it->is_null() || it->is_structured()) return std::nullopt;
    return *it;
}

bool Settings::contains(const std::string& key) const
{
    return lookup(key).has_value();
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const
{
    // Checked before the lookup, so a secret's value is never fetched here; the log names just the
    // key.
    if (isSecret(key)) {
        PDLog("setting \"%s\" is secret; it is read with getSecret", key.c_str());
        return fallback;
    }
    auto value = lookup(key);
    return value ? scalarText(*value) : fallback;
}

std::int64_t Settings::getInt(const std::string& key, std::int64_t fallback) const
{
    auto value = lookup(key);
    if (!value) return fallback;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number()) return static_cast<std::int64_t>(value->get<double>());
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        char* end = nullptr;
        // strtoll reports overflow through errno but does not clear it on success, so an old error
        // would otherwise reject a good number.
        errno = 0;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be a number in range: "42" is accepted, while "42x" and empty text
        // give the fallback.
        if (!text.empty() && end && *end == '\0' && errno == 0) return parsed;
    }
    return fallback;
}

double Settings::getDouble(const std::string& key, double fallback) const
{
    auto value = lookup(key);
    if (!value) return fallback;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        // As with integers, trailing text rejects the value: "1.5" is read, "1.5s" is not.
        if (!text.empty() && end && *end == '\0') return parsed;
    }
    return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const
{
    auto value = lookup(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0.0;
    // Numeric text is stricter than a JSON number: 2 in the file is true, but "2" gives the
    // fallback.
    if (value->is_string()) return parseBool(value->get<std::string>()).value_or(fallback);
    return fallback;
}

Secret Settings::getSecret(const std::string& key) const
{
    auto value = lookup(key);
    // A missing setting and an empty one both give an empty Secret.
    return value ? Secret(scalarText(*value)) : Secret();
}

void Settings::declareSecret(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    // Matched exactly, including case, unlike the built-in words.
    m_secrets.insert(key);
}

bool Settings::isSecret(const std::string& key) const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_secrets.count(key)) return true;
    }
    const std::string name = lower(key);
    return std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

std::string Settings::describe() const
{
    std::vector<std::string> keys;
    {
        std::lock_guard lock(m_mutex);
        // Names are copied first because lookup() and isSecret() below take the lock themselves.
        // Keys set only in the environment are not listed.
        for (auto it = m_values.begin(); it != m_values.end(); ++it) keys.push_back(it.key());
    }
    std::string out;
    for (const auto& key : keys) {
        const bool fromEnvironment = std::getenv(environmentName(key).c_str()) != nullptr;
        auto value = lookup(key);
        out += key + " = ";
        // A key that vanished in a reload since the copy, or holds null or a container, shows as
        // unset.
        out += isSecret(key) ? "<secret>" : (value ? scalarText(*value) : "<unset>");
        out += fromEnvironment ? " (environment " + environmentName(key) + ")\n" : " (settings file)\n";
    }
    return out;
}

} // namespace platform
