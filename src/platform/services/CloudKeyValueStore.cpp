/*
 * Keeps key-value pairs in memory and shares them between installations through a folder with one
 * property list file per key. setObject() changes memory and marks the key dirty; synchronize()
 * writes the dirty keys under fresh revisions, then scans the folder for revisions not seen yet
 * and announces the changed keys by a notification. A local copy of values and revisions carries
 * this state over a restart. The watcher thread touches no values: it posts a check to the main
 * queue, and the scan runs there.
 */
#include "platform/services/CloudKeyValueStore.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/Settings.h"
#include "platform/data/UserDefaults.h"
#include "platform/data/Uuid.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kFieldKey = "key";
constexpr const char* kFieldValue = "value";
constexpr const char* kFieldRevision = "revision";
constexpr const char* kFieldWriter = "writer";
constexpr const char* kCopyValues = "values";
constexpr const char* kCopyRevisions = "revisions";
// One key's file is small; a damaged or hostile one must not eat memory.
constexpr std::size_t kMaxKeyFileBytes = 4u * 1024 * 1024;

bool isPlainKeyChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

} // namespace

CloudKeyValueStore::CloudKeyValueStore(fs::path folder, fs::path localCopy, std::string installationId,
                                       NotificationCenter& center)
    : m_folder(std::move(folder)), m_localCopy(std::move(localCopy)), m_installationId(std::move(installationId)),
      m_center(center), m_alive(std::make_shared<CloudKeyValueStore*>(this))
{
    // Writes cut off by a kill, ours or another installation's sharing the folder.
    if (const int swept = Files::sweepStaleTemporaries(m_folder))
        PDLog("removed %d stale temporary files from the cloud folder", swept);
    loadLocalCopy();
}

CloudKeyValueStore::~CloudKeyValueStore()
{
    // The thread is joined first because it uses members; clearing the pointer then turns checks
    // still waiting on the queue into no-ops.
    stopWatching();
    *m_alive = nullptr;
}

fs::path CloudKeyValueStore::defaultFolder()
{
    std::string configured = Settings::shared().getString(kFolderSetting);
    if (!configured.empty()) return configured;
    // Beside the documents folder, so two data folders under one parent share it.
    return Files::documentsFolder().parent_path() / kDefaultFolderName;
}

bool CloudKeyValueStore::isAvailable() { return Settings::shared().getBool(kAvailableSetting, true); }

std::shared_ptr<CloudKeyValueStore> CloudKeyValueStore::openDefault()
{
    if (!isAvailable()) return nullptr;
    auto& defaults = UserDefaults::standard();
    std::string id = defaults.getString(kInstallationKey);
    if (id.empty()) {
        id = Uuid::generateString();
        defaults.set(kInstallationKey, id);
        if (auto status = defaults.synchronize(); !status) PDLog("cannot keep the cloud installation id: %s", status.error().c_str());
    }
    return std::make_shared<CloudKeyValueStore>(defaultFolder(), Files::documentsPath(kLocalCopyFileName), id);
}

// The percent sign is itself escaped, so two keys cannot share a file name: "a/b" becomes a%2Fb,
// while "a%2Fb" becomes a%252Fb.
std::string CloudKeyValueStore::fileNameForKey(const std::string& key)
{
    std::string name;
    for (unsigned char c : key) {
        if (isPlainKeyChar(c)) {
            name += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    // A leading dot would hide the file among the temporary ones.
    if (!name.empty() && name[0] == '.') name = "%2E" + name.substr(1);
    return name + kKeyFileExtension;
}

PlistValue CloudKeyValueStore::objectForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? PlistValue{} : it->second;
}

std::optional<PlistValue::Dictionary> CloudKeyValueStore::dictionaryForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !it->second.isDictionary()) return std::nullopt;
    return it->second.asDictionary();
}

std::optional<std::string> CloudKeyValueStore::stringForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !it->second.isString()) return std::nullopt;
    return it->second.asString();
}

void CloudKeyValueStore::setObject(const std::string& key, PlistValue value)
{
    // A none value removes the key, yet the key still goes into m_dirty so that the removal
    // reaches the folder too.
    if (value.isNone())
        m_values.erase(key);
    else
        m_values[key] = std::move(value);
    m_dirty.insert(key);
}

// Returns false when the folder cannot be made or a key cannot be written. A failed key stays
// dirty for the next call and does not hold up the others.
bool CloudKeyValueStore::synchronize()
{
    if (auto made = Files::createDirectory(m_folder); !made) {
        PDLog("cloud folder unavailable: %s", made.error().c_str());
        return false;
    }
    bool ok = true;
    for (auto it = m_dirty.begin(); it != m_dirty.end();) {
        const std::string& key = *it;
        std::string revision = Uuid::generateString();
        PlistValue file = PlistValue::dictionary();
        file.set(kFieldKey, key);
        file.set(kFieldRevision, revision);
        file.set(kFieldWriter, m_installationId);
        // A removed key gets a file without a value; deleting the file instead would leave other
        // installations nothing to notice in their scan.
        if (auto value = m_values.find(key); value != m_values.end()) file.set(kFieldValue, value->second);
        auto bytes = PlistWriter::write(file, PlistWriter::Format::Xml);
        Status written = bytes ? Files::writeFileAtomically(m_folder / fileNameForKey(key), bytes.value())
                               : Status::failure(bytes.error());
        if (!written) {
            PDLog("cannot write cloud key %s: %s", key.c_str(), written.error().c_str());
            ok = false;
            ++it;
            continue;
        }
        // Recorded before the scan below, which would otherwise report our own write as an outside
        // change. It must also precede the erase, as key refers into m_dirty.
        m_seenRevisions[key] = revision;
        it = m_dirty.erase(it);
    }
    checkForExternalChanges();
    // The check saves only when it finds outside changes; this call keeps our own edits as well.
    saveLocalCopy();
    return ok;
}

void CloudKeyValueStore::checkForExternalChanges()
{
    // Evaluated before the scan, which fills m_seenRevisions. It holds only while no revision is
    // known from the local copy or our own writes and no scan has run.
    bool first = m_seenRevisions.empty() && !m_everSynchronized;
    auto changed = scanFolder();
    m_everSynchronized = true;
    if (changed.empty()) return;
    saveLocalCopy();
    postChange(changed, first ? kInitialSyncChange : kServerChange);
}

// Takes over each file whose revision differs from the one last seen and returns the keys.
// Revisions are compared for equality alone, with no notion of older or newer.
std::vector<std::string> CloudKeyValueStore::scanFolder()
{
    std::vector<std::string> changed;
    for (const auto& name : Files::listDirectory(m_folder)) {
        if (name.empty() || name[0] == '.') continue;  // temporary files of a write in progress
        if (!name.ends_with(kKeyFileExtension)) continue;
        auto bytes = Files::readFile(m_folder / name, kMaxKeyFileBytes);
        if (!bytes) continue;
        auto file = PlistReader::read(bytes.value());
        if (!file || !file->isDictionary()) {
            PDLog("skipping unreadable cloud file %s", name.c_str());
            continue;
        }
        const std::string key = file->getString(kFieldKey);
        const std::string revision = file->getString(kFieldRevision);
        // The name must match the key inside, so a copy of the file under another name cannot
        // speak for the key.
        if (key.empty() || revision.empty() || fileNameForKey(key) != name) continue;
        auto seen = m_seenRevisions.find(key);
        if (seen != m_seenRevisions.end() && seen->second == revision) continue;
        // Our own unsent change wins until we write it.
        if (m_dirty.contains(key)) continue;
        // Reached only for keys without unsent changes; a revision skipped above stays unrecorded,
        // so the next scan looks at it again.
        m_seenRevisions[key] = revision;
        const PlistValue& value = file->get(kFieldValue);
        if (value.isNone())
            m_values.erase(key);
        else
            m_values[key] = value;
        changed.push_back(key);
    }
    return changed;
}

void CloudKeyValueStore::postChange(const std::vector<std::string>& keys, int reason)
{
    PlistValue::Array list(keys.begin(), keys.end());
    PlistValue info = PlistValue::dictionary();
    info.set(kChangeReasonKey, reason);
    info.set(kChangedKeysKey, PlistValue(std::move(list)));
    m_center.postNotification(kDidChangeExternallyNotification, std::move(info), this);
}

void CloudKeyValueStore::loadLocalCopy()
{
    if (m_localCopy.empty() || !Files::exists(m_localCopy)) return;
    auto copy = PlistReader::readFile(m_localCopy);
    if (!copy || !copy->isDictionary()) {
        // Moving the file away keeps the next save from overwriting it. The store starts empty and
        // refills from the folder.
        const auto aside = Files::moveAside(m_localCopy);
        PDLog("cloud store's local copy %s unreadable (%s), starting afresh; kept as %s",
              m_localCopy.filename().c_str(), copy ? "no dictionary inside" : copy.error().c_str(),
              aside ? aside->filename().c_str() : "(not moved)");
        return;
    }
    for (const auto& [key, value] : copy->getDictionary(kCopyValues)) m_values[key] = value;
    // Without the revisions, each valid file in the folder would look new and be announced again
    // after a restart.
    for (const auto& [key, value] : copy->getDictionary(kCopyRevisions))
        if (value.isString()) m_seenRevisions[key] = value.asString();
    // Known revisions mean that a sync took place before, so the next changes are not reported as
    // the initial one.
    m_everSynchronized = !m_seenRevisions.empty();
}

void CloudKeyValueStore::saveLocalCopy()
{
    if (m_localCopy.empty()) return;
    PlistValue::Dictionary values;
    for (const auto& [key, value] : m_values) values[key] = value;
    PlistValue::Dictionary revisions;
    for (const auto& [key, revision] : m_seenRevisions) revisions[key] = revision;
    PlistValue copy = PlistValue::dictionary();
    copy.set(kCopyValues, PlistValue(std::move(values)));
    copy.set(kCopyRevisions, PlistValue(std::move(revisions)));
    if (auto made = Files::createDirectory(m_localCopy.parent_path()); !made) return;
    if (auto status = PlistWriter::writeFile(m_localCopy, copy); !status)
        PDLog("cannot write the cloud store's local copy: %s", status.error().c_str());
}

bool CloudKeyValueStore::startWatching(MainQueue& queue)
{
    if (m_watcher.joinable()) return true;
    if (!Files::createDirectory(m_folder)) return false;
    // The watch is in place before we return, so no write after this call goes unseen.
    int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return false;
    if (::inotify_add_watch(fd, m_folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
        ::close(fd);
        return false;
    }
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) {
        ::close(fd);
        return false;
    }
    m_watcher = std::thread([this, fd, q = &queue] { watchLoop(fd, q); });
    return true;
}

void CloudKeyValueStore::stopWatching()
{
    if (!m_watcher.joinable()) return;
    // A non-zero count makes the descriptor readable and wakes the poll. It is closed after the
    // join, because the thread polls it until then.
    std::uint64_t one = 1;
    (void)!::write(m_stopFd, &one, sizeof one);
    m_watcher.join();
    ::close(m_stopFd);
    m_stopFd = -1;
}

void CloudKeyValueStore::watchLoop(int fd, MainQueue* queue)
{
    // A queued check may run after the store is gone, so it holds a weak pointer and its own share
    // of the flag instead of this.
    std::weak_ptr<CloudKeyValueStore*> alive = m_alive;
    auto queued = m_checkQueued;
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents & POLLIN) break;
        if (!(fds[0].revents & POLLIN)) continue;
        char buffer[4096];
        // What the events say does not matter, since the check scans the whole folder. Reading
        // stops when the non-blocking descriptor is empty; events left unread would wake the poll
        // again at once.
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        // One check waits on the queue at a time; it reads everything there is.
        if (queued->exchange(true)) continue;
        queue->post([alive, queued] {
            // Cleared before the scan, so a change that arrives while it runs can queue another
            // check; clearing it afterwards could lose that change.
            queued->store(false);
            // The store must be destroyed on the thread that runs the queue, or it could go away
            // between this test and the call.
            if (auto store = alive.lock(); store && *store) (*store)->checkForExternalChanges();
        });
    }
    ::close(fd);
}

} // namespace platform
