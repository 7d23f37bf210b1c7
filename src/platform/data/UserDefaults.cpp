/*
 * Holds a property-list dictionary in memory and mirrors it to one file. load() fills m_values
 * from disk, the getters read it, set() and remove() change it and raise m_dirty, and
 * synchronize() writes the whole dictionary when that flag is up. The member calls that touch
 * these two fields hold m_mutex, so threads can share an instance. standard() hands out one
 * instance per path.
 */
#include "platform/data/UserDefaults.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

#include <map>
#include <memory>

namespace platform {

UserDefaults& UserDefaults::standard()
{
    // One instance per folder, kept for the run, so a reference taken before
    // the documents folder moved (tests, start-up) never dangles.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<UserDefaults>> byFile;
    std::lock_guard lock(mutex);
    const auto file = Files::documentsPath(kFileName);
    auto& defaults = byFile[file];
    // A new map entry starts as a null pointer. It is filled under the lock, so two threads asking
    // first for the same file get one instance.
    if (!defaults) defaults = std::make_unique<UserDefaults>(file);
    return *defaults;
}

UserDefaults::UserDefaults(std::filesystem::path file) : m_file(std::move(file))
{
    load();
}

// Takes no lock: reload() already holds m_mutex, which is not recursive, and during construction
// nobody else has the object.
void UserDefaults::load()
{
    // Comes before the early returns, so a missing or unreadable file leaves an empty dictionary
    // and not the old values.
    m_values = PlistValue::dictionary();
    m_dirty = false;
    if (!Files::exists(m_file)) return;
    auto read = PlistReader::readFile(m_file);
    if (!read || !read->isDictionary()) {
        // Kept aside, so the next save does not destroy what may still be mended.
        const auto aside = Files::moveAside(m_file);
        PDLog("%s unreadable (%s), starting empty; kept as %s", m_file.filename().c_str(),
              read ? "no dictionary inside" : read.error().c_str(), aside ? aside->filename().c_str() : "(not moved)");
        return;
    }
    m_values = std::move(read).value();
}

bool UserDefaults::contains(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

PlistValue UserDefaults::object(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.get(key);
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_values.getString(key, fallback);
}

std::int64_t UserDefaults::getInt(const std::string& key, std::int64_t fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_values.getInt(key, fallback);
}

double UserDefaults::getDouble(const std::string& key, double fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_values.getDouble(key, fallback);
}

bool UserDefaults::getBool(const std::string& key, bool fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_values.getBool(key, fallback);
}

std::optional<Date> UserDefaults::getDate(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.getDate(key);
}

void UserDefaults::set(const std::string& key, PlistValue value)
{
    std::lock_guard lock(m_mutex);
    if (value.isNone())
        m_values.erase(key);
    else
        m_values.set(key, std::move(value));
    // Raised even when the new value equals the old one.
    m_dirty = true;
}

void UserDefaults::remove(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    // Removing an absent key causes no write.
    if (m_values.erase(key)) m_dirty = true;
}

Status UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (!m_dirty) return Status::success();
    if (auto made = Files::createDirectory(m_file.parent_path()); !made) return made;
    auto written = PlistWriter::writeFile(m_file, m_values, PlistWriter::Format::Binary);
    // After a failed write the flag stays up, so the next call tries again.
    if (written) m_dirty = false;
    return written;
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    load();
}

} // namespace platform
