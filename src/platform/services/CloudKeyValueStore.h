// The cloud key-value store of the desktop: a folder that several
// installations share (a synced folder, or two data folders on one machine).
// Each key lives in its own property-list file there. Changes stay local
// until synchronize() writes ours (atomically) and reads the others'; a key
// that another installation changed is reported by the external-change
// notification with the changed keys. A local copy in the documents folder
// remembers what this installation has already seen, so a fresh
// installation hears about every key the others wrote.
#pragma once

#include "platform/host/MainQueue.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/PlistValue.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class CloudKeyValueStore final {
public:
    static constexpr const char* kDidChangeExternallyNotification =
        "NSUbiquitousKeyValueStoreDidChangeExternallyNotification";
    static constexpr const char* kChangedKeysKey = "NSUbiquitousKeyValueStoreChangedKeysKey";
    static constexpr const char* kChangeReasonKey = "NSUbiquitousKeyValueStoreChangeReasonKey";
    static constexpr int kServerChange = 0;
    static constexpr int kInitialSyncChange = 1;

    // Settings: the shared folder, and whether this machine has a store at all.
    static constexpr const char* kFolderSetting = "cloud.folder";
    static constexpr const char* kAvailableSetting = "cloud.available";
    static constexpr const char* kDefaultFolderName = "plandrel3d-cloud";
    static constexpr const char* kLocalCopyFileName = "CloudKeyValueStore.plist";
    static constexpr const char* kInstallationKey = "cloudInstallationID";
    static constexpr const char* kKeyFileExtension = ".plist";

    // folder: the shared folder; localCopy: this installation's file of what
    // it has seen; notifications go to `center` with this store as object.
    CloudKeyValueStore(std::filesystem::path folder, std::filesystem::path localCopy, std::string installationId,
                       NotificationCenter& center = NotificationCenter::shared());
    ~CloudKeyValueStore();
    CloudKeyValueStore(const CloudKeyValueStore&) = delete;
    CloudKeyValueStore& operator=(const CloudKeyValueStore&) = delete;

    // The store of this installation: the folder from the settings, else
    // beside the documents folder; none when the settings say there is no
    // store. The installation id is kept in the user defaults.
    static std::shared_ptr<CloudKeyValueStore> openDefault();
    static std::filesystem::path defaultFolder();
    static bool isAvailable();

    PlistValue objectForKey(const std::string& key) const;  // none when absent
    // None when absent or of another kind.
    std::optional<PlistValue::Dictionary> dictionaryForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    void setObject(const std::string& key, PlistValue value);  // none removes
    void setDictionary(const std::string& key, PlistValue::Dictionary value) { setObject(key, PlistValue(std::move(value))); }
    void setString(const std::string& key, std::string value) { setObject(key, PlistValue(std::move(value))); }
    void removeObject(const std::string& key) { setObject(key, {}); }

    // Writes our changed keys to the folder, then reads the others' and posts
    // the external change for what they changed. False when the folder could
    // not be written (the changes stay pending).
    bool synchronize();
    // Only the reading half of synchronize().
    void checkForExternalChanges();

    // Watches the folder from a thread; changes are checked on the main
    // queue. Stops with stopWatching() or the store.
    bool startWatching(MainQueue& queue = MainQueue::shared());
    void stopWatching();

    const std::filesystem::path& folder() const { return m_folder; }
    const std::string& installationId() const { return m_installationId; }

    // Keys are file names in the folder: letters, digits, '_', '-' and '.'
    // pass; anything else is written as %XX.
    static std::string fileNameForKey(const std::string& key);

private:
    struct Seen {
        std::string revision;
    };

    void loadLocalCopy();
    void saveLocalCopy();
    // Reads the folder; returns the keys whose revision we had not seen.
    std::vector<std::string> scanFolder();
    void postChange(const std::vector<std::string>& keys, int reason);
    void watchLoop(int inotifyFd, MainQueue* queue);

    std::filesystem::path m_folder;
    std::filesystem::path m_localCopy;
    std::string m_installationId;
    NotificationCenter& m_center;

    std::map<std::string, PlistValue> m_values;
    std::map<std::string, std::string> m_seenRevisions;  // by key
    std::set<std::string> m_dirty;
    bool m_everSynchronized = false;

    // The watcher thread and the token its queued checks hold.
    std::shared_ptr<CloudKeyValueStore*> m_alive;
    std::thread m_watcher;
    int m_stopFd = -1;
    std::shared_ptr<std::atomic<bool>> m_checkQueued = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform
