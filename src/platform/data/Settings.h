// Settings of the installation (service identifiers, storage endpoint and
// keys, folders): $XDG_CONFIG_HOME/plandrel3d/settings.json, a JSON object of
// keys to strings, numbers or booleans, each overridden by the environment
// variable PLANDREL_<KEY> (the key upper-cased, camel case and punctuation
// turned into underscores: "storage.secretKey" -> PLANDREL_STORAGE_SECRET_KEY).
//
// Secret keys (declared, or with "secret", "password", "token" or "private"
// in their name) are read only as Secret and never appear in describe() or a
// log line.
#pragma once

#include "platform/data/Secret.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Settings final {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kEnvironmentPrefix = "PLANDREL_";

    // Reads the default file on first use.
    static Settings& shared();
    static std::filesystem::path defaultFile();

    explicit Settings(std::filesystem::path file);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the file again (a missing file is an empty one).
    void reload();

    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    // "1", "true", "yes", "on" and "0", "false", "no", "off" in either source.
    bool getBool(const std::string& key, bool fallback = false) const;
    Secret getSecret(const std::string& key) const;
    bool contains(const std::string& key) const;

    void declareSecret(const std::string& key);
    bool isSecret(const std::string& key) const;

    // One line per key of the file, with where its value came from; secret
    // values show as "<secret>".
    std::string describe() const;

    static std::string environmentName(const std::string& key);

private:
    // The raw value (environment first) as JSON; none when unset.
    std::optional<nlohmann::json> lookup(const std::string& key) const;

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object();
    std::set<std::string> m_secrets;
};

} // namespace platform
