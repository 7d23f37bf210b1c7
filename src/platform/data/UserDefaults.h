// Small player preferences kept outside the game state (a social-network
// login, the editor's device id): a property list "UserDefaults.plist" in the
// documents folder. Changes stay in memory until synchronize() writes the
// whole file atomically.
#pragma once

#include "platform/data/PlistValue.h"
#include "platform/data/Result.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class UserDefaults final {
public:
    static constexpr const char* kFileName = "UserDefaults.plist";

    // The defaults of the current documents folder.
    static UserDefaults& standard();

    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    bool contains(const std::string& key) const;
    PlistValue object(const std::string& key) const;  // none when absent
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::optional<Date> getDate(const std::string& key) const;

    // Setting none removes the key.
    void set(const std::string& key, PlistValue value);
    void remove(const std::string& key);

    // Writes when something changed since the last write; reports failure.
    Status synchronize();
    // Forgets unsaved changes and reads the file again.
    void reload();

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    PlistValue m_values = PlistValue::dictionary();
    bool m_dirty = false;
};

} // namespace platform
