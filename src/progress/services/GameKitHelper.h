// The game's side of the platform game service: whether it can be used,
// sign-in (a cancelled one is remembered for the run), the player's
// achievements and their descriptions, reports and scores, the service's
// achievement and leaderboard screens, and the banner for each achievement
// the service accepted. Reports that fail are kept in
// "pd_achievements_004.archive" and sent again after the next sign-in.
#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/services/GameService.h"
#include "platform/host/NotificationCenter.h"
#include "progress/services/GameKitHelperProtocol.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace progress {

class GameKitHelper final {
public:
    static constexpr const char* kCachedAchievementsFileName = "pd_achievements_004.archive";
    static constexpr const char* kCachedAchievementsRootKey = "root";
    static constexpr const char* kFallbackBannerImage = "gk-icon.png";
    static constexpr const char* kDoneButton = "Done";

    using BannerNotifier = std::function<void(const std::string& title, const std::string& message, const std::string& image)>;

    // The instance of the run, made on first use under a lock: the shared
    // game service, the archive in the documents folder, the engine banner.
    static GameKitHelper& sharedGameKitHelper();
    // Replaces the instance (tests, or start-up after installing the service).
    static void installShared(std::unique_ptr<GameKitHelper> helper);
    // service: none when the platform has no game service.
    GameKitHelper(platform::GameService* service, std::filesystem::path cacheFile, BannerNotifier banner,
                  platform::AlertPresenter& screens, platform::NotificationCenter& center = platform::NotificationCenter::shared());
    ~GameKitHelper();
    GameKitHelper(const GameKitHelper&) = delete;
    GameKitHelper& operator=(const GameKitHelper&) = delete;

    void setDelegate(std::weak_ptr<GameKitHelperProtocol> delegate) { m_delegate = std::move(delegate); }
    // Told after every sign-in change (the cloud's achievements merge).
    void setSignInChangeListener(std::function<void()> listener) { m_signInChangeListener = std::move(listener); }

    bool isGameCenterAvailable() const { return m_isGameCenterAvailable; }
    bool isGameCenterSupported() const { return m_isGameCenterSupported; }
    void setIsGameCenterSupported(bool supported) { m_isGameCenterSupported = supported; }
    bool gameCenterCanceled() const { return m_gameCenterCanceled; }
    bool isAuthenticated() const;

    void authenticateLocalPlayerConsideringCancellation(bool consideringCancellation);
    void getLocalPlayerFriends();

    // None when the service is not available.
    platform::GameServiceAchievementRef getAchievementByID(const std::string& identifier);
    void reportAchievementWithID(const std::string& identifier, float percentComplete);
    std::optional<platform::GameServiceAchievementDescription> getAchievementDescriptionByID(const std::string& identifier) const;
    void loadAchievements();
    // When the descriptions were loaded, asks the service for them again
    // (their texts follow the language).
    void reloadAchievementDescriptions();
    // Whether the player's achievements were loaded after a sign-in.
    bool achievementsLoaded() const { return m_achievements.has_value(); }
    void reportCachedAchievements();
    void cacheAchievement(const platform::GameServiceAchievement& achievement);
    void uncacheAchievement(const platform::GameServiceAchievement& achievement);
    void initCachedAchievements();
    void saveCachedAchievements() const;
    const std::map<std::string, platform::GameServiceAchievementRef>& cachedAchievements() const { return m_cachedAchievements; }
    void resetAchievements();

    void submitScore(std::int64_t score, const std::string& category);
    void showAchievements();
    void showLeaderboard();

    void setLastError(std::optional<platform::GameServiceError> error);
    const std::optional<platform::GameServiceError>& lastError() const { return m_lastError; }

private:
    void onAuthenticationChanged();
    void loadAchievementDescriptions();
    void showBanner(const std::string& identifier);
    std::shared_ptr<GameKitHelperProtocol> delegate() const { return m_delegate.lock(); }
    // Answers arriving after the helper is gone are dropped.
    template <typename F>
    auto guarded(F f)
    {
        return [alive = std::weak_ptr<int>(m_alive), f = std::move(f)](auto&&... args) {
            if (alive.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

    platform::GameService* m_service;
    std::filesystem::path m_cacheFile;
    BannerNotifier m_banner;
    platform::AlertPresenter& m_screens;
    platform::NotificationCenter& m_center;
    std::weak_ptr<GameKitHelperProtocol> m_delegate;
    std::function<void()> m_signInChangeListener;

    bool m_isGameCenterAvailable = false;
    std::optional<platform::GameServiceError> m_lastError;
    std::optional<std::map<std::string, platform::GameServiceAchievementRef>> m_achievements;
    std::optional<std::map<std::string, platform::GameServiceAchievementDescription>> m_achievementsDescription;
    std::map<std::string, platform::GameServiceAchievementRef> m_cachedAchievements;
    bool m_gameCenterCanceled = false;
    bool m_isGameCenterSupported = true;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace progress
