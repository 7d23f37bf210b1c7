/*
 * Carries progress between the local game and a key-value store once the player has agreed. A
 * change in the store arrives as a notification and leads to a merge or to the consent question.
 * uploadGameState() merges first, then writes the dictionaries and synchronises, but holds back
 * until applyCloudData() has completed once and set m_initialSyncCompleted. m_settingsBaseline
 * keeps the settings last settled with the store and decides whether local or remote ones win.
 */
#include "progress/cloud/PDCloudHelper.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "platform/data/Date.h"
#include "platform/host/Log.h"
#include "progress/cloud/PDCloudAchievementsHandler.h"
#include "progress/cloud/PDCloudGameModesHandler.h"
#include "progress/cloud/PDCloudGameSettingsHandler.h"
#include "progress/cloud/PDCloudLevelsProgressHandler.h"
#include "progress/cloud/PDCloudTrophiesHandler.h"

#include <ctime>

using platform::PlistValue;

namespace progress {

namespace {

// The slot is a function-local static, so it exists at first use, whatever the order in which
// other statics start.
std::unique_ptr<PDCloudHelper>& sharedSlot()
{
    static std::unique_ptr<PDCloudHelper> helper;
    return helper;
}

// The settings that travel between devices.
bool sameSyncedSettings(const CloudGameSettings& a, const CloudGameSettings& b)
{
    // Exact float comparison works because the baseline is a copy of values read from the same
    // local state. The rotation factor and language are left out, as the merge does not take them
    // in.
    return a.musicMute == b.musicMute && a.soundMute == b.soundMute && a.rotationSpeed == b.rotationSpeed;
}

} // namespace

// The store is shared and may be null. The local state, alert presenter and notification center
// are kept by reference and must outlive the helper.
PDCloudHelper::PDCloudHelper(std::shared_ptr<platform::CloudKeyValueStore> store, CloudLocalState& local,
                             platform::AlertPresenter& alerts, platform::NotificationCenter& center)
    : m_store(std::move(store)), m_local(local), m_alerts(alerts), m_center(center)
{
}

PDCloudHelper::~PDCloudHelper() { removeCloud(); }

PDCloudHelper& PDCloudHelper::sharedCloudHelper()
{
    auto& slot = sharedSlot();
    if (!slot) {
        // Used before start-up wired it: a helper without a store and with
        // no consent, which does nothing.
        struct Inert final : CloudLocalState {
            std::vector<CloudPackRecord> levelPacks() const override { return {}; }
            void storeLevelPacks(const std::vector<CloudPackRecord>&) override {}
            CloudGameModes gameModes() const override { return {}; }
            void storeModeFlags(const CloudGameModes&) override {}
            void changeGameModeFromCloud(std::uint32_t) override {}
            CloudTrophies trophies() const override { return {}; }
            void setTrophyFromCloud(int) override {}
            bool achievementsLoaded() const override { return false; }
            bool isAchievementUnlocked(const std::string&) const override { return false; }
            void unlockAchievementWithID(const std::string&) override {}
            CloudGameSettings gameSettings() const override { return {}; }
            void storeGameSettings(const CloudGameSettings&) override {}
            void restoreSoundAndMusicSettings() override {}
            bool useCloudSync() const override { return false; }
            void setUseCloudSync(bool) override {}
            bool askedToUseCloud() const override { return true; }
            void setAskedToUseCloud(bool) override {}
        };
        // Static because the helper keeps a reference to it after this call returns.
        static Inert inert;
        PDLog("cloud sync used before start-up installed it");
        slot = std::make_unique<PDCloudHelper>(nullptr, inert, platform::AlertPresenter::shared());
    }
    return *slot;
}

// Destroys the helper installed before, so a reference obtained from sharedCloudHelper() must not
// be kept across this call.
void PDCloudHelper::installShared(std::unique_ptr<PDCloudHelper> helper) { sharedSlot() = std::move(helper); }
bool PDCloudHelper::hasShared() { return sharedSlot() != nullptr; }
bool PDCloudHelper::isiCloudEnabled() { return sharedCloudHelper().isEnabled(); }
bool PDCloudHelper::isiCloudAvailable() { return sharedCloudHelper().isAvailable(); }

void PDCloudHelper::initCloud()
{
    if (!m_store) return;
    // Keeps repeated calls from registering a second observer, which would handle each change
    // twice.
    if (!m_observing) {
        // Registered before the check for external changes below, so that a change it reports
        // finds a listener.
        m_center.addObserver(this, platform::CloudKeyValueStore::kDidChangeExternallyNotification,
                             [this](const platform::Notification& n) {
                                 // The notification name is common to all stores; only changes of
                                 // our own store count.
                                 if (n.object == m_store.get()) storeDidChange();
                             });
        m_observing = true;
    }
    m_store->startWatching();
    // The platform keeps its store current whether or not we sync: what
    // other installations wrote is heard of now.
    m_store->checkForExternalChanges();
    sync();
}

// Applies the store's contents directly as well, so the merge does not depend on a change
// notification arriving.
void PDCloudHelper::applicationDidBecomeActive()
{
    if (m_store) m_store->checkForExternalChanges();
    sync();
    applyCloudData();
}

// The observer captures this, so the destructor relies on this call to unregister it. Calling it
// again, or without initCloud(), does nothing.
void PDCloudHelper::removeCloud()
{
    if (!m_observing) return;
    m_center.removeObserver(this);
    m_observing = false;
}

void PDCloudHelper::storeDidChange()
{
    if (isEnabled()) {
        applyCloudData();
        // Posted after the merge, so listeners that read the local state see the new values.
        m_center.postNotification(kSyncFinishedNotification);
        return;
    }
    if (m_local.askedToUseCloud()) return;

    LogAPIHelper::logEvent(analytics::kICloudSyncPopupShow);
    platform::AlertContent alert;
    alert.title = LocalizationHelper::localizeString("icloud_settings_title");
    alert.message = LocalizationHelper::localizeString("icloud_sync_alert");
    alert.cancelButton = LocalizationHelper::localizeString("iap_confirm_no");
    alert.otherButtons = {LocalizationHelper::localizeString("iap_confirm_yes")};
    alert.tag = kConsentAlertTag;
    m_alerts.show(std::move(alert), [this, alive = std::weak_ptr<int>(m_alive)](int button) {
        // The alert can outlive the helper. The weak pointer expires with m_alive, so a late
        // answer returns here before it touches any member.
        if (!alive.lock()) return;
        if (button == kConsentYesButton) {
            LogAPIHelper::logEvent(analytics::kICloudSyncPopupClickButton, {{"button", "Yes button"}});
            enableCloud();
        } else {
            LogAPIHelper::logEvent(analytics::kICloudSyncPopupClickButton, {{"button", "No button"}});
        }
    });
    // Asked once per game state, whatever the answer (or none).
    m_local.setAskedToUseCloud(true);
}

// Merges the stored dictionaries into the local state, one handler for each. A key without a
// dictionary is skipped, leaving that part of the game as it is.
void PDCloudHelper::applyCloudData()
{
    if (!isEnabled() || !m_store) return;
    if (auto remote = m_store->dictionaryForKey(kLevelsProgressKey))
        PDCloudLevelsProgressHandler::sharedHandler().setLevelsProgressFromRemote(PlistValue(*remote), m_local);
    if (auto remote = m_store->dictionaryForKey(kGameModesKey))
        PDCloudGameModesHandler::sharedHandler().setGameModesFromRemote(PlistValue(*remote), m_local);
    if (auto remote = m_store->dictionaryForKey(kTrophiesKey))
        PDCloudTrophiesHandler::sharedHandler().setTrophiesFromRemote(PlistValue(*remote), m_local);
    if (auto remote = m_store->dictionaryForKey(kAchievementsKey))
        PDCloudAchievementsHandler::sharedHandler().setAchievementsFromRemote(PlistValue(*remote), m_local);
    if (auto remote = m_store->dictionaryForKey(kGameSettingsKey))
        mergeGameSettings(PlistValue(*remote));
    else if (!m_settingsBaseline)
        m_settingsBaseline = m_local.gameSettings();
    // Set even when the store held nothing. Otherwise the first device could never start
    // uploading.
    m_initialSyncCompleted = true;
}

void PDCloudHelper::mergeGameSettings(const PlistValue& remote)
{
    const CloudGameSettings local = m_local.gameSettings();
    // With a baseline speed of 1.0, a local 1.2 and a remote 0.8, the player changed it here and
    // 1.2 stays. Had the local speed still been 1.0, 0.8 would be taken. Without a baseline, the
    // remote settings win.
    if (m_settingsBaseline && !sameSyncedSettings(local, *m_settingsBaseline)) {
        // Changed here since we last agreed with the store: ours is newer,
        // and the next upload carries it.
        return;
    }
    PDCloudGameSettingsHandler::sharedHandler().setGameSettingsFromRemote(remote, m_local);
    // Read back from the local state, not from remote, because the merge may have limited or
    // refused a value.
    m_settingsBaseline = m_local.gameSettings();
}

void PDCloudHelper::uploadGameState()
{
    if (!m_initialSyncCompleted) {
        // Nothing has been merged yet, so writing now could replace progress from another device.
        // This call only synchronises, and its upload is not queued: a later call has to do it.
        sync();
        return;
    }
    if (!isEnabled()) return;
    // Merge first, so what another installation did is not overwritten.
    applyCloudData();
    // The timestamp is written after the data it describes, and one sync() at the end covers all
    // the writes.
    uploadLevelsProgress();
    uploadGameModes();
    uploadTrophies();
    uploadAchievments();
    uploadGameSettings();
    uploadTimestamp();
    sync();
}

void PDCloudHelper::uploadLevelsProgress()
{
    if (!canUpload()) return;
    m_store->setObject(kLevelsProgressKey, PDCloudLevelsProgressHandler::sharedHandler().getLevelsProgressFromLocal(m_local));
}

void PDCloudHelper::uploadGameModes()
{
    if (!canUpload()) return;
    m_store->setObject(kGameModesKey, PDCloudGameModesHandler::sharedHandler().getGameModesFromLocal(m_local));
}

void PDCloudHelper::uploadTrophies()
{
    if (!canUpload()) return;
    m_store->setObject(kTrophiesKey, PDCloudTrophiesHandler::sharedHandler().getTrophiesFromLocal(m_local));
}

void PDCloudHelper::uploadAchievments()
{
    if (!canUpload()) return;
    // Passing the stored flags in keeps those this device does not know of. If the store has none,
    // remote stays empty, and the handler returns nothing while achievements are not loaded.
    PlistValue remote;
    if (auto stored = m_store->dictionaryForKey(kAchievementsKey)) remote = PlistValue(*stored);
    if (auto dictionary = PDCloudAchievementsHandler::sharedHandler().getAchievementsFromLocal(m_local, remote))
        m_store->setObject(kAchievementsKey, std::move(*dictionary));
}

void PDCloudHelper::uploadGameSettings()
{
    if (!canUpload()) return;
    m_store->setObject(kGameSettingsKey, PDCloudGameSettingsHandler::sharedHandler().getGameSettingsFromLocal(m_local));
    // What was just written is now the agreed state. Without this, the same settings would keep
    // counting as a local change and block later remote ones.
    m_settingsBaseline = m_local.gameSettings();
}

void PDCloudHelper::uploadTimestamp()
{
    if (!canUpload()) return;
    m_store->setString(kUploadDateKey, uploadDateText());
}

// Uploads without merging first, as the change just made here should win over the stored settings.
void PDCloudHelper::gameSettingsChanged()
{
    uploadGameSettings();
    sync();
}

// Consent is checked before the store, so a player who has not agreed causes no log line. True
// means that synchronize() reported success.
bool PDCloudHelper::sync()
{
    if (!isEnabled()) return false;
    if (!m_store) {
        PDLog("iCloud is not available");
        return false;
    }
    bool ok = m_store->synchronize();
    if (!ok) PDLog("iCloud sync failed");
    return ok;
}

void PDCloudHelper::enableCloud()
{
    LogAPIHelper::logEvent(analytics::kICloudEnable);
    // Must come first, since sync() and applyCloudData() both do nothing while sync is disabled.
    m_local.setUseCloudSync(true);
    sync();
    applyCloudData();
}

// Changes only the consent flag. The store's contents, the observer and the settings baseline stay
// as they are.
void PDCloudHelper::disableCloud()
{
    LogAPIHelper::logEvent(analytics::kICloudDisable);
    m_local.setUseCloudSync(false);
}

void PDCloudHelper::syncAchievements()
{
    if (!isEnabled()) return;
    if (m_store) {
        if (auto remote = m_store->dictionaryForKey(kAchievementsKey))
            PDCloudAchievementsHandler::sharedHandler().setAchievementsFromRemote(PlistValue(*remote), m_local);
    }
    // Posted even when there is no store or no stored dictionary, so a listener waiting for the
    // end of the sync is still told. Only disabled sync stays silent.
    m_center.postNotification(kSyncFinishedNotification);
}

std::string PDCloudHelper::uploadDateText()
{
    std::time_t now = static_cast<std::time_t>(platform::Date::now().unixSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // The minus in %-d and %-I, an extension to the C standard, drops the padding: 15:07:09 reads
    // 3:07:09 PM.
    std::size_t n = std::strftime(text, sizeof text, "%B %-d, %Y at %-I:%M:%S %p %Z", &local);
    // strftime returns 0 if the text does not fit, leaving the buffer unspecified; using n then
    // gives an empty string.
    return std::string(text, n);
}

} // namespace progress
