// What start-up and the application's life call in the layers above this
// one (catalogue, game state, store, game service, rating prompt, unlocks,
// sharing, cloud). Those layers fill the table at start-up; a step whose
// entry is empty is simply not run.
#pragma once

#include <functional>
#include <string>

struct AppDelegateHooks {
    // Makes the one store of the program (it starts observing the payment queue).
    std::function<void()> makeStore;
    // Creates the game-service helper; answers whether the game service exists.
    std::function<bool()> makeGameServiceHelper;
    std::function<void()> initLevelPacks;
    // Installs the stored game state, or the default one.
    std::function<void()> loadGameState;
    // Writes the live game state to its file.
    std::function<void()> saveGameStateFile;
    // The game state's language ("none" for a new or reset state).
    std::function<std::string()> storedLanguage;
    // Configures the rating prompt for this launch with the edition's store item.
    std::function<void(const std::string& storeItem)> configureRatingPrompt;
    // Counts one rating-prompt event.
    std::function<void()> countRatingPromptEvent;
    // Pack and game-mode unlocks from the total stars.
    std::function<void()> checkUnlocks;
    std::function<void()> installSharingConfiguration;
    std::function<void()> initCloud;
    // Becoming active: synchronise the cloud store, then apply its data.
    std::function<void()> cloudSyncAndApply;
    std::function<void()> cloudSync;
    std::function<void()> cloudUpload;
    // Asks the store for the product, which starts the purchase.
    std::function<void(const std::string& productID)> buyHintsPack;

    static AppDelegateHooks& shared();
};
