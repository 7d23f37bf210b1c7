// The desktop's game service: a local player whose achievements and
// leaderboard scores are kept in "GameService.plist" of the documents folder.
// Sign-in succeeds unless the settings (or a test) say otherwise, and the
// service can be offline, when every report fails as a real one would.
#pragma once

#include "platform/services/GameService.h"
#include "platform/host/MainQueue.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/PlistValue.h"

#include <filesystem>
#include <map>

namespace platform {

class LocalGameService final : public GameService {
public:
    static constexpr const char* kFileName = "GameService.plist";
    // Settings: "ok" (default), "cancel" (code 2), "unsupported" (code 16) or "fail".
    static constexpr const char* kSignInSetting = "gameService.signIn";
    static constexpr const char* kOfflineSetting = "gameService.offline";
    static constexpr const char* kPlayerAliasSetting = "gameService.playerAlias";
    static constexpr std::size_t kScoresKeptPerBoard = 100;

    enum class SignIn { Succeed, Cancel, Unsupported, Fail };

    // catalogue: the achievements the service offers (as configured for the game).
    LocalGameService(std::filesystem::path file, std::vector<GameServiceAchievementDescription> catalogue,
                     MainQueue& queue = MainQueue::shared(), NotificationCenter& center = NotificationCenter::shared());
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    // The file in the documents folder, outcomes from the settings.
    static std::shared_ptr<LocalGameService> openDefault(std::vector<GameServiceAchievementDescription> catalogue);
    static std::optional<SignIn> signInFromText(const std::string& text);

    void setSignInOutcome(SignIn outcome) { m_signIn = outcome; }
    void setOffline(bool offline) { m_offline = offline; }
    bool isOffline() const { return m_offline; }
    // The player signs out (or the service signs them out).
    void signOut();

    // What the service holds.
    double achievementPercent(const std::string& identifier) const;
    std::vector<std::int64_t> scores(const std::string& category) const;
    int reportsReceived() const { return m_reportsReceived; }

    // GameService
    bool isAuthenticated() const override { return m_authenticated; }
    std::string playerID() const override;
    void authenticate(Completion done) override;
    void loadAchievements(AchievementsAnswer answer) override;
    void loadAchievementDescriptions(DescriptionsAnswer answer) override;
    // The descriptions offered from now on (their texts in another language).
    void setCatalogue(std::vector<GameServiceAchievementDescription> catalogue) { m_catalogue = std::move(catalogue); }
    void loadImage(const GameServiceAchievementDescription& description, ImageAnswer answer) override;
    void reportAchievement(const GameServiceAchievement& achievement, Completion done) override;
    void resetAchievements(Completion done) override;
    void reportScore(std::int64_t score, const std::string& category, Completion done) override;
    void loadFriends(FriendsAnswer answer) override;

private:
    void load();
    void save();
    // The error a call meets now (offline, or not signed in), if any.
    std::optional<GameServiceError> unavailable() const;
    void changeAuthentication(bool authenticated);
    // Answers come later on the main queue, and never after the service is gone.
    void post(std::function<void()> task);

    std::filesystem::path m_file;
    std::vector<GameServiceAchievementDescription> m_catalogue;
    MainQueue& m_queue;
    NotificationCenter& m_center;
    SignIn m_signIn = SignIn::Succeed;
    bool m_offline = false;
    bool m_authenticated = false;
    std::string m_playerID;
    std::string m_alias;
    std::map<std::string, double> m_achievements;
    std::map<std::string, std::vector<std::int64_t>> m_scores;
    int m_reportsReceived = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform
