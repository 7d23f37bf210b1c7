// The start-up's entry points for the platform services of this layer: the
// game service and its helper, the hint store, cloud sync and the rating
// prompt, each wired to the live game state.
#pragma once

#include "platform/services/GameServiceTypes.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/services/Store.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

class GameKitHelper;

class ServicesStartup final {
public:
    ServicesStartup() = delete;

    // The desktop's game service (offering the edition's achievements), the
    // helper made, and the game state's achievements and scores sent through it.
    static void installGameService();
    // "Plandrel3DHD_FirstSteps" and its title "First Steps" in the current
    // language, for every achievement of the edition.
    static std::vector<platform::GameServiceAchievementDescription> achievementCatalogue(bool tablet);
    // The string key of an achievement's title: "achievement_title_firststeps".
    static std::string achievementTitleKey(std::string_view name);
    static void connectGameState(GameKitHelper& helper);

    // The desktop's store and the hint store over it; bought hints go to the
    // live game state. Call Store::gameStateLoaded once the state is loaded.
    static std::unique_ptr<Store> createStore(const std::string& language);
    static void addHintsToLiveGameState(std::uint32_t hints);

    // The cloud folder store and the cloud helper over the live game state;
    // sign-in changes of the game service merge the cloud's achievements.
    // Then call PDCloudHelper::sharedCloudHelper().initCloud().
    static void installCloud(GameStateCloudState::Hooks hooks = {});

    // The rating prompt with the start-up's settings and this launch
    // counted; its texts follow every language change.
    static void configureRatingPrompt(const std::string& storeItem);

    // Fills the application delegate's table with all of the above: call
    // after the game state's own entries are in (it runs the store's
    // delivery right after the game state loads). The cloud hooks carry the
    // actions of higher layers (the game-mode screen's rule for a cloud mode).
    static void installAppDelegateHooks(GameStateCloudState::Hooks cloudHooks = {});
    // The store made by the table's entry (none before).
    static Store* store();
};

} // namespace progress
