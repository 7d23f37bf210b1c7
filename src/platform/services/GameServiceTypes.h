// The values the game service trades in: achievement records, achievement
// descriptions and errors.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

struct GameServiceError {
    // The service's codes the game tells apart.
    static constexpr int kUnknown = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kCommunicationsFailure = 3;
    static constexpr int kNotAuthenticated = 6;
    static constexpr int kNotSupported = 16;

    int code = kUnknown;
    std::string description;
};

// One achievement of the player: its id and how far it is done.
class GameServiceAchievement final {
public:
    // Its class name in keyed archives.
    static constexpr const char* kClassName = "GKAchievement";
    static constexpr double kComplete = 100.0;

    GameServiceAchievement() = default;
    explicit GameServiceAchievement(std::string identifier, double percent = 0.0)
        : identifier(std::move(identifier)), percentComplete(percent) {}

    std::string identifier;
    double percentComplete = 0.0;
    bool completed() const { return percentComplete >= kComplete; }
};
using GameServiceAchievementRef = std::shared_ptr<GameServiceAchievement>;

struct GameServiceAchievementDescription {
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    std::string imageName;  // a bundle image; empty when it has none
};

} // namespace platform
