// What the game-service helper tells its owner (the main menu) about results.
#pragma once

#include "platform/services/GameServiceTypes.h"

#include <map>
#include <string>
#include <vector>

namespace progress {

// Carries the outcome of game-service work back to its owner, in callbacks grouped by sign-in,
// players, scores, achievements and screens. Those groups are pure virtual, so an implementer must
// define them all, while the matchmaking callbacks have empty bodies and may be left alone.
// GameKitHelper keeps its listener as a weak pointer, so somebody else must own it.
class GameKitHelperProtocol {
public:
    virtual ~GameKitHelperProtocol() = default;

    // Sign-in.
    virtual void onLocalPlayerAuthenticationChanged() = 0;
    virtual void onLocalPlayerAuthenticationError() = 0;
    // Players.
    virtual void onFriendListReceived(const std::vector<std::string>& friends) = 0;
    // Here as in the other callbacks, lists and maps come by reference and belong to the caller,
    // so a listener copies what it needs after the call.
    virtual void onPlayerInfoReceived(const std::vector<std::string>& players) = 0;
    // Scores.
    virtual void onScoresSubmitted(bool success) = 0;
    virtual void onScoresReceived(const std::vector<std::int64_t>& scores) = 0;
    // Achievements.
    virtual void onAchievementReported(const platform::GameServiceAchievement& achievement) = 0;
    virtual void onAchievementsLoaded(const std::map<std::string, platform::GameServiceAchievementRef>& achievements) = 0;
    virtual void onResetAchievements(bool success) = 0;
    // Screens.
    virtual void onAchievementsViewDismissed() = 0;
    virtual void onLeaderboardViewDismissed() = 0;
    // Matchmaking: the game starts no match, so these are never sent.
    virtual void onMatchFound() {}
    virtual void onPlayersAddedToMatch(bool) {}
    virtual void onReceivedMatchmakingActivity(int) {}
    virtual void onPlayerConnected(const std::string&) {}
    virtual void onPlayerDisconnected(const std::string&) {}
    virtual void onStartMatch() {}
    virtual void onReceivedData(const std::vector<std::uint8_t>&, const std::string&) {}
    virtual void onMatchmakingViewDismissed() {}
    virtual void onMatchmakingViewError() {}
};

} // namespace progress
