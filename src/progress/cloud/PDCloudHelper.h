// Cloud sync of the player's progress: decides when the cloud key-value store
// is read, merged into the local game and written back. Runs only with the
// player's consent; asks for it once when another installation's data first
// shows up; never writes before the store's data has been merged once in the
// run. Main thread only.
#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/host/NotificationCenter.h"
#include "progress/cloud/CloudLocalState.h"

#include <memory>
#include <optional>

namespace progress {

class PDCloudHelper final {
public:
    static constexpr const char* kLevelsProgressKey = "levelsProgress";
    static constexpr const char* kGameModesKey = "gameModes";
    static constexpr const char* kTrophiesKey = "trophies";
    static constexpr const char* kAchievementsKey = "achievements";
    static constexpr const char* kGameSettingsKey = "gameSettings";
    static constexpr const char* kUploadDateKey = "uploadDate";
    static constexpr const char* kSyncFinishedNotification = "iCloudSyncFinished";
    static constexpr int kConsentAlertTag = 1;
    static constexpr int kConsentYesButton = 1;

    // store: none when this machine has no cloud store.
    PDCloudHelper(std::shared_ptr<platform::CloudKeyValueStore> store, CloudLocalState& local,
                  platform::AlertPresenter& alerts, platform::NotificationCenter& center = platform::NotificationCenter::shared());
    ~PDCloudHelper();
    PDCloudHelper(const PDCloudHelper&) = delete;
    PDCloudHelper& operator=(const PDCloudHelper&) = delete;

    // The instance of the run; start-up installs it (installShared) before first use.
    static PDCloudHelper& sharedCloudHelper();
    static void installShared(std::unique_ptr<PDCloudHelper> helper);
    static bool hasShared();
    static bool isiCloudEnabled();
    static bool isiCloudAvailable();

    bool isEnabled() const { return m_local.useCloudSync(); }
    bool isAvailable() const { return m_store != nullptr; }
    bool initialSyncCompleted() const { return m_initialSyncCompleted; }

    // Start-up: listen to the store, watch its folder, read it, sync.
    void initCloud();
    // Becoming active: read the store, sync, merge.
    void applicationDidBecomeActive();
    void storeDidChange();
    void applyCloudData();
    void uploadGameState();
    void uploadLevelsProgress();
    void uploadGameModes();
    void uploadTrophies();
    void uploadAchievments();
    void uploadGameSettings();
    void uploadTimestamp();
    bool sync();
    void enableCloud();
    void disableCloud();
    void syncAchievements();
    void removeCloud();
    // A sound, music or speed switch changed anywhere (options, pause menu):
    // upload the settings and sync, so the next merge cannot undo it.
    void gameSettingsChanged();

    // "uploadDate": long date and long time of the player's locale.
    static std::string uploadDateText();

private:
    bool canUpload() const { return m_initialSyncCompleted && isEnabled() && m_store; }
    void mergeGameSettings(const platform::PlistValue& remote);

    std::shared_ptr<platform::CloudKeyValueStore> m_store;
    CloudLocalState& m_local;
    platform::AlertPresenter& m_alerts;
    platform::NotificationCenter& m_center;
    bool m_initialSyncCompleted = false;
    bool m_observing = false;
    // The settings as last agreed with the store: a local change since then
    // is newer than what the store holds and is not merged away.
    std::optional<CloudGameSettings> m_settingsBaseline;
    // Answers of an alert still showing when the helper goes are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace progress
