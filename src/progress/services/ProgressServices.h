// What the progress records need from layers above them or from services
// they cannot include: the edition, trophy titles and the game service.
// Start-up fills these in; tests replace them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace progress {

class ProgressServices final {
public:
    struct AchievementStatus {
        bool completed = false;
        double percentComplete = 0.0;
    };

    // Tablet edition (the default device); phones have other service ids
    // and rotation sensitivity.
    bool isTablet = true;
    // A trophy's title in English, for analytics.
    std::function<std::string(int trophyID)> englishTrophyTitle;
    // The game service's view of an achievement by its full id.
    std::function<AchievementStatus(const std::string& achievementID)> achievementStatus;
    std::function<void(const std::string& achievementID, double percent)> reportAchievement;
    std::function<void(std::int64_t score, const std::string& leaderboardID)> submitScore;

    static ProgressServices& shared();
};

} // namespace progress
