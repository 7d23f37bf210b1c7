/*
 * Signs the player in to the game service, reports achievements and scores, and keeps achievement
 * reports that failed until they can be sent. A successful sign-in first sends the kept reports,
 * then loads the achievements and their descriptions. A report raises the local record at once;
 * the answer then leads either to a banner or to the cache, which is written to disk on each
 * change. The outcome of a sign-in, report or list load is kept in m_lastError.
 */
#include "progress/services/GameKitHelper.h"

#include "frame/text/LocalizationHelper.h"
#include "platform/ui/AchievementBanner.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "progress/services/AchievementCacheArchive.h"

#include <mutex>

using platform::GameServiceAchievement;
using platform::GameServiceAchievementRef;
using platform::GameServiceError;

namespace progress {

namespace {

// Guards creating and replacing the shared helper, not the work done on it afterwards.
std::mutex g_instanceMutex;
// A static inside the function is built on first use, so it does not depend on the order in which
// globals are initialised.
std::unique_ptr<GameKitHelper>& sharedSlot()
{
    static std::unique_ptr<GameKitHelper> helper;
    return helper;
}

} // namespace

GameKitHelper& GameKitHelper::sharedGameKitHelper()
{
    std::lock_guard lock(g_instanceMutex);
    auto& slot = sharedSlot();
    // The default helper is built only if installShared has not put one here first.
    if (!slot) {
        slot = std::make_unique<GameKitHelper>(
            platform::GameService::shared(), platform::Files::documentsPath(kCachedAchievementsFileName),
            [](const std::string& title, const std::string& message, const std::string& image) {
                // The banner's own heading for a description without a title, in the player's language.
                platform::AchievementBanner::shared().notify(
                    title.empty() ? LocalizationHelper::localizeString(platform::AchievementBanner::kDefaultTitle) : title,
                    message, image);
            },
            platform::AlertPresenter::shared());
    }
    return *slot;
}

void GameKitHelper::installShared(std::unique_ptr<GameKitHelper> helper)
{
    std::lock_guard lock(g_instanceMutex);
    // This destroys the previous helper while the lock is held. Its destructor saves its cache,
    // and references handed out earlier are no longer valid.
    sharedSlot() = std::move(helper);
}

GameKitHelper::GameKitHelper(platform::GameService* service, std::filesystem::path cacheFile, BannerNotifier banner,
                             platform::AlertPresenter& screens, platform::NotificationCenter& center)
    : m_service(service), m_cacheFile(std::move(cacheFile)), m_banner(std::move(banner)), m_screens(screens),
      m_center(center)
{
    m_gameCenterCanceled = false;
    // The other methods test this flag and then use m_service without a null check, so it must
    // stay false when there is no service.
    m_isGameCenterAvailable =
        m_service != nullptr && platform::DeviceProfile::systemVersionAtLeast(platform::DeviceProfile::kGameServiceMinimumVersion);
    PDLog("GameCenter available = %s", m_isGameCenterAvailable ? "YES" : "NO");
    if (m_isGameCenterAvailable)
        m_center.addObserver(this, platform::GameService::kAuthenticationDidChangeNotification,
                             [this](const platform::Notification& n) {
                                 // The same notification from another sender is ignored.
                                 if (n.object == m_service) onAuthenticationChanged();
                             });
    m_isGameCenterSupported = true;
    // Loads the reports left from an earlier run, so the first successful sign-in can send them.
    initCachedAchievements();
}

GameKitHelper::~GameKitHelper()
{
    // Goes first, so no notification reaches a helper that is being taken down.
    m_center.removeObserver(this);
    saveCachedAchievements();
}

bool GameKitHelper::isAuthenticated() const { return m_isGameCenterAvailable && m_service->isAuthenticated(); }

// With true, a player who has cancelled the sign-in is not asked again; with false the
// cancellation is ignored. Errors other than the two codes below are only recorded.
void GameKitHelper::authenticateLocalPlayerConsideringCancellation(bool consideringCancellation)
{
    if (!m_isGameCenterAvailable) return;
    if (consideringCancellation && m_gameCenterCanceled) return;
    if (m_service->isAuthenticated()) return;
    m_service->authenticate(guarded([this](std::optional<GameServiceError> error) {
        setLastError(error);
        if (!error) {
            // The matchmaking invitation handler would be installed here; the game starts no match.
            reportCachedAchievements();
            loadAchievements();
        } else if (error->code == GameServiceError::kNotSupported) {
            m_isGameCenterSupported = false;
            if (auto d = delegate()) d->onLocalPlayerAuthenticationError();
        } else if (error->code == GameServiceError::kCancelled) {
            m_gameCenterCanceled = true;
        }
    }));
}

void GameKitHelper::onAuthenticationChanged()
{
    if (auto d = delegate()) d->onLocalPlayerAuthenticationChanged();
    if (m_signInChangeListener) m_signInChangeListener();
}

void GameKitHelper::getLocalPlayerFriends()
{
    if (!isAuthenticated()) return;
    m_service->loadFriends(guarded([this](std::vector<std::string> friends, std::optional<GameServiceError> error) {
        setLastError(error);
        // The delegate is called after a failure too, with whatever list came along.
        if (auto d = delegate()) d->onFriendListReceived(friends);
    }));
}

// Null only when the service is unavailable. An unknown id gets a new record at 0 percent, which
// is kept only once the achievements have been loaded. Before that, each call returns a separate
// record and progress is not remembered between calls.
GameServiceAchievementRef GameKitHelper::getAchievementByID(const std::string& identifier)
{
    if (!m_isGameCenterAvailable) return nullptr;
    if (m_achievements) {
        if (auto it = m_achievements->find(identifier); it != m_achievements->end()) return it->second;
    }
    auto record = std::make_shared<GameServiceAchievement>(identifier, 0.0);
    if (m_achievements) (*m_achievements)[identifier] = record;
    return record;
}

void GameKitHelper::reportAchievementWithID(const std::string& identifier, float percentComplete)
{
    if (!m_isGameCenterAvailable) return;
    auto record = getAchievementByID(identifier);
    // Only rising progress is sent: with the record at 50, a report of 50 or 30 ends here and 75
    // goes on.
    if (!record || record->percentComplete >= percentComplete) return;
    // Raised before the answer arrives, so repeating the same value on a kept record sends nothing
    // twice. A failure does not lower it again; the cache holds the report for a later try.
    record->percentComplete = percentComplete;
    // The callback shares ownership of the record, which therefore outlives a reload that replaces
    // the achievement list.
    m_service->reportAchievement(*record, guarded([this, record](std::optional<GameServiceError> error) {
        setLastError(error);
        if (error)
            cacheAchievement(*record);
        else
            showBanner(record->identifier);
        if (auto d = delegate()) d->onAchievementReported(*record);
    }));
}

std::optional<platform::GameServiceAchievementDescription>
GameKitHelper::getAchievementDescriptionByID(const std::string& identifier) const
{
    // None both before the descriptions are loaded and for an unknown id.
    if (!m_isGameCenterAvailable || !m_achievementsDescription) return std::nullopt;
    auto it = m_achievementsDescription->find(identifier);
    if (it == m_achievementsDescription->end()) return std::nullopt;
    return it->second;
}

void GameKitHelper::loadAchievements()
{
    if (!m_isGameCenterAvailable) return;
    m_service->loadAchievements(
        guarded([this](std::vector<GameServiceAchievement> list, std::optional<GameServiceError> error) {
            setLastError(error);
            // On an error the list loaded earlier stays in use.
            if (error) return;
            std::map<std::string, GameServiceAchievementRef> loaded;
            for (auto& a : list) loaded[a.identifier] = std::make_shared<GameServiceAchievement>(std::move(a));
            m_achievements = std::move(loaded);
            if (auto d = delegate()) d->onAchievementsLoaded(*m_achievements);
        }));
    loadAchievementDescriptions();
}

void GameKitHelper::reloadAchievementDescriptions()
{
    // Does nothing until descriptions have been loaded once.
    if (m_isGameCenterAvailable && m_achievementsDescription) loadAchievementDescriptions();
}

// Does not check that the service is available; both callers do so first.
void GameKitHelper::loadAchievementDescriptions()
{
    m_service->loadAchievementDescriptions(guarded(
        [this](std::vector<platform::GameServiceAchievementDescription> list, std::optional<GameServiceError> error) {
            setLastError(error);
            if (error) return;
            std::map<std::string, platform::GameServiceAchievementDescription> loaded;
            for (auto& d : list) loaded[d.identifier] = std::move(d);
            m_achievementsDescription = std::move(loaded);
        }));
}

void GameKitHelper::showBanner(const std::string& identifier)
{
    auto description = getAchievementDescriptionByID(identifier);
    if (!description || !m_banner) return;  // descriptions not loaded: no banner
    // The description is captured by value, because a reload or reset may replace the stored ones
    // before the image arrives. If the image fails, the banner still appears with the fallback
    // picture.
    m_service->loadImage(*description, guarded([this, description](std::optional<std::string> image,
                                                                    std::optional<GameServiceError> error) {
        m_banner(description->title, description->achievedDescription,
                 image && !error ? *image : std::string(kFallbackBannerImage));
    }));
}

void GameKitHelper::reportCachedAchievements()
{
    if (!m_isGameCenterAvailable || m_cachedAchievements.empty()) return;
    // A copy: answers change the cache while we go through it.
    auto cached = m_cachedAchievements;
    for (const auto& entry : cached) {
        const auto& record = entry.second;  // not a structured binding: clang 14 cannot capture one
        m_service->reportAchievement(*record, guarded([this, record](std::optional<GameServiceError> error) {
            setLastError(error);
            if (error) return;  // stays cached
            showBanner(record->identifier);
            // The callback's own share keeps the record alive while its cache entry is erased.
            uncacheAchievement(*record);
        }));
    }
}

void GameKitHelper::cacheAchievement(const GameServiceAchievement& achievement)
{
    // Stores a copy taken when the answer arrives, replacing an earlier one with the same id.
    // Later changes to the live record do not reach it.
    m_cachedAchievements[achievement.identifier] = std::make_shared<GameServiceAchievement>(achievement);
    saveCachedAchievements();
}

void GameKitHelper::uncacheAchievement(const GameServiceAchievement& achievement)
{
    m_cachedAchievements.erase(achievement.identifier);
    saveCachedAchievements();
}

// A missing or unreadable file leaves the cache empty and is no error for the caller. An empty
// path means that nothing is kept on disk.
void GameKitHelper::initCachedAchievements()
{
    m_cachedAchievements.clear();
    if (m_cacheFile.empty() || !platform::Files::exists(m_cacheFile)) return;
    auto bytes = platform::Files::readFile(m_cacheFile);
    if (!bytes) return;
    auto records = AchievementCacheArchive::unarchive(bytes.value());
    if (!records) {
        PDLog("unsent achievement reports unreadable, starting empty: %s", records.error().c_str());
        return;
    }
    m_cachedAchievements = std::move(records.value());
}

void GameKitHelper::saveCachedAchievements() const
{
    if (m_cacheFile.empty()) return;
    // An empty cache is written as well; otherwise the file would still hold reports already sent.
    auto bytes = AchievementCacheArchive::archive(m_cachedAchievements);
    if (!bytes) return;
    // The folder must exist before the file can be written. On failure the reports remain in
    // memory.
    if (auto made = platform::Files::createDirectory(m_cacheFile.parent_path()); !made) return;
    if (auto status = platform::Files::writeFileAtomically(m_cacheFile, bytes.value()); !status)
        PDLog("cannot keep unsent achievement reports: %s", status.error().c_str());
}

// Local data is dropped before the service answers and is not restored if it fails. Saving the
// emptied cache keeps old reports from being sent at the next sign-in. Until loadAchievements runs
// again, getAchievementByID returns records that are not kept.
void GameKitHelper::resetAchievements()
{
    if (!m_isGameCenterAvailable) return;
    m_achievements.reset();
    m_achievementsDescription.reset();
    m_cachedAchievements.clear();
    saveCachedAchievements();
    m_service->resetAchievements(guarded([this](std::optional<GameServiceError> error) {
        setLastError(error);
        if (auto d = delegate()) d->onResetAchievements(!error);
    }));
}

void GameKitHelper::submitScore(std::int64_t score, const std::string& category)
{
    if (!m_isGameCenterAvailable) return;
    // Unlike an achievement, a failed score is not cached; the delegate only learns that it
    // failed.
    m_service->reportScore(score, category, guarded([this](std::optional<GameServiceError> error) {
        setLastError(error);
        if (auto d = delegate()) d->onScoresSubmitted(!error);
    }));
}

void GameKitHelper::showAchievements()
{
    if (!m_isGameCenterAvailable) return;
    platform::AlertContent panel;
    panel.title = "Achievements";
    std::size_t done = 0;
    if (m_achievements)
        for (const auto& [id, record] : *m_achievements)
            if (record->completed()) {
                auto description = getAchievementDescriptionByID(id);
                // Shows the id itself while no description is available.
                panel.message += (description ? description->title : id) + "\n";
                ++done;
            }
    // Also shown when the achievements have not been loaded.
    if (done == 0) panel.message = "No achievements yet.";
    panel.cancelButton = kDoneButton;
    m_screens.show(std::move(panel), guarded([this](int) {
        if (auto d = delegate()) d->onAchievementsViewDismissed();
    }));
}

void GameKitHelper::showLeaderboard()
{
    if (!m_isGameCenterAvailable) return;
    platform::AlertContent panel;
    panel.title = "Leaderboards";
    panel.message = isAuthenticated() ? "Scores are kept on this computer." : "Sign in to see the leaderboards.";
    panel.cancelButton = kDoneButton;
    m_screens.show(std::move(panel), guarded([this](int) {
        if (auto d = delegate()) d->onLeaderboardViewDismissed();
    }));
}

void GameKitHelper::setLastError(std::optional<GameServiceError> error)
{
    // A success passes none and so clears the error of an earlier call.
    m_lastError = std::move(error);
    if (m_lastError) PDLog("GameKitHelper ERROR: %s", m_lastError->description.c_str());
}

} // namespace progress
