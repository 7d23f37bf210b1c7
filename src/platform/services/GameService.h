// The platform game service as the game sees it: sign-in of the local player,
// achievements and their descriptions, leaderboard scores, friends. Answers
// arrive later on the main thread. LocalGameService is the desktop's;
// tests may install their own.
#pragma once

#include "platform/services/GameServiceTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameService {
public:
    using Completion = std::function<void(std::optional<GameServiceError>)>;
    using AchievementsAnswer =
        std::function<void(std::vector<GameServiceAchievement>, std::optional<GameServiceError>)>;
    using DescriptionsAnswer =
        std::function<void(std::vector<GameServiceAchievementDescription>, std::optional<GameServiceError>)>;
    using FriendsAnswer = std::function<void(std::vector<std::string>, std::optional<GameServiceError>)>;
    // The image's file, or an error.
    using ImageAnswer = std::function<void(std::optional<std::string>, std::optional<GameServiceError>)>;

    // Posted on the shared notification centre at every sign-in change.
    static constexpr const char* kAuthenticationDidChangeNotification = "GKPlayerAuthenticationDidChangeNotificationName";

    virtual ~GameService() = default;

    virtual bool isAuthenticated() const = 0;
    virtual std::string playerID() const = 0;
    virtual void authenticate(Completion done) = 0;
    virtual void loadAchievements(AchievementsAnswer answer) = 0;
    virtual void loadAchievementDescriptions(DescriptionsAnswer answer) = 0;
    virtual void loadImage(const GameServiceAchievementDescription& description, ImageAnswer answer) = 0;
    virtual void reportAchievement(const GameServiceAchievement& achievement, Completion done) = 0;
    virtual void resetAchievements(Completion done) = 0;
    virtual void reportScore(std::int64_t score, const std::string& category, Completion done) = 0;
    virtual void loadFriends(FriendsAnswer answer) = 0;

    // The service of this run; none until start-up installs one (the game
    // then treats the service as missing).
    static GameService* shared();
    static void setShared(std::shared_ptr<GameService> service);
};

} // namespace platform
