/*
 * Connects the progress layer to the store, the game service, the cloud and the rating prompt.
 * installAppDelegateHooks just stores functions; the services are built when the app calls those
 * hooks. The store and the game service stay in file-level pointers, and language listeners bring
 * new texts to them and to the rating prompt. The game service has to be installed before the
 * cloud, because installCloud puts its sign-in listener on the current GameKitHelper and a later
 * installGameService replaces that helper.
 */
#include "progress/services/ServicesStartup.h"

#include "frame/startup/AppDelegateHooks.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/startup/Options.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/host/DeviceProfile.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/LocalStore.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/AchievementNames.h"
#include "progress/catalogue/GameData.h"
#include "progress/services/GameKitHelper.h"
#include "progress/state/GameState.h"
#include "progress/services/Ostrel.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/services/ProgressServices.h"

#include <cctype>

namespace progress {

namespace {

// The store keeps the platform store it observes: both go together, in this order.
std::shared_ptr<platform::StoreService> g_storeService;
// createStore returns just the Store, so it leaves the matching service here for makeStore to
// keep.
std::shared_ptr<platform::StoreService> s_lastStoreService;
// Declared last so that at exit it is destroyed first, while the services it uses still exist.
std::unique_ptr<Store> g_store;

// Every achievement's banner says this under its title.
constexpr const char* kAchievedTextKey = "Achievement Unlocked";
constexpr const char* kTitleKeyPrefix = "achievement_title_";

std::shared_ptr<platform::LocalGameService> g_gameService;

} // namespace

std::string ServicesStartup::achievementTitleKey(std::string_view name)
{
    std::string key = kTitleKeyPrefix;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Ids follow the edition: a name X is Plandrel3DHD_X on tablets and Plandrel3D_X on phones. The
// texts are fixed in the language of the moment, so a language change needs a new catalogue.
std::vector<platform::GameServiceAchievementDescription> ServicesStartup::achievementCatalogue(bool tablet)
{
    std::vector<platform::GameServiceAchievementDescription> out;
    const std::string achieved = LocalizationHelper::localizeString(kAchievedTextKey);
    for (auto name : kAchievementNames) {
        std::string id = std::string("Plandrel3D") + (tablet ? "HD" : "") + "_" + std::string(name);
        out.push_back({id, LocalizationHelper::localizeString(achievementTitleKey(name)), achieved, "", ""});
    }
    return out;
}

void ServicesStartup::installGameService()
{
    const bool tablet = platform::DeviceProfile::current().isTablet();
    g_gameService = platform::LocalGameService::openDefault(achievementCatalogue(tablet));
    // Has to come before the helper is made, since the helper is built over the shared service.
    platform::GameService::setShared(g_gameService);
    GameKitHelper::installShared(nullptr);  // the next use makes it over the new service
    connectGameState(GameKitHelper::sharedGameKitHelper());
    // The service is made before start-up chooses the language: its titles
    // follow that choice and every later one, also once they were loaded.
    static int listener = 0;
    // A second install replaces the listener instead of adding another; 0 means none was added
    // yet.
    if (listener) LocalizationHelper::removeLanguageListener(listener);
    listener = LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Texts, [tablet](const std::string&) {
        if (!g_gameService) return;
        // New catalogue first: the reload asks the service for its descriptions and would
        // otherwise get the old language.
        g_gameService->setCatalogue(achievementCatalogue(tablet));
        GameKitHelper::sharedGameKitHelper().reloadAchievementDescriptions();
    });
}

// The functions keep a reference to helper, so it must outlive them or be followed by a new call
// with its replacement, as installGameService does.
void ServicesStartup::connectGameState(GameKitHelper& helper)
{
    auto& services = ProgressServices::shared();
    services.isTablet = platform::DeviceProfile::current().isTablet();
    services.achievementStatus = [&helper](const std::string& id) {
        ProgressServices::AchievementStatus status;
        // With no record the status keeps its defaults: not completed, 0 percent.
        if (auto record = helper.getAchievementByID(id)) {
            status.completed = record->completed();
            status.percentComplete = record->percentComplete;
        }
        return status;
    };
    services.reportAchievement = [&helper](const std::string& id, double percent) {
        helper.reportAchievementWithID(id, static_cast<float>(percent));
    };
    services.submitScore = [&helper](std::int64_t score, const std::string& board) { helper.submitScore(score, board); };
}

void ServicesStartup::addHintsToLiveGameState(std::uint32_t hints)
{
    if (GameData::hasGameState()) GameData::getGameState()->addHints(hints);
}

std::unique_ptr<Store> ServicesStartup::createStore(const std::string& language)
{
    auto service = platform::LocalStore::openDefault(Store::productCatalogue(), language);
    s_lastStoreService = service;
    // The Store below is built over StoreService::shared(), so the new service must be installed
    // first.
    platform::StoreService::setShared(service);
    return std::make_unique<Store>(platform::StoreService::shared(), platform::AlertPresenter::shared(), addHintsToLiveGameState);
}

void ServicesStartup::installCloud(GameStateCloudState::Hooks hooks)
{
    if (!hooks.restoreSoundAndMusicSettings) hooks.restoreSoundAndMusicSettings = [] { Options::restoreSoundAndMusicSettings(); };
    if (!hooks.achievementsLoaded)
        hooks.achievementsLoaded = [] { return GameKitHelper::sharedGameKitHelper().achievementsLoaded(); };
    static GameStateCloudState state;
    state.setHooks(std::move(hooks));
    PDCloudHelper::installShared(std::make_unique<PDCloudHelper>(platform::CloudKeyValueStore::openDefault(), state,
                                                                 platform::AlertPresenter::shared()));
    GameKitHelper::sharedGameKitHelper().setSignInChangeListener([] { PDCloudHelper::sharedCloudHelper().syncAchievements(); });
}

void ServicesStartup::configureRatingPrompt(const std::string& storeItem)
{
    auto& ostrel = Ostrel::sharedInstance();
    // Configuring first gives applicationLaunched an event count of 0 and the threshold of 15.
    ostrel.configureForStartup(storeItem);
    ostrel.applicationLaunched();
    static int listener = 0;
    if (listener) LocalizationHelper::removeLanguageListener(listener);
    listener = LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Texts,
                                                       [](const std::string&) { Ostrel::sharedInstance().applyLocalizedTexts(); });
}

// Null until the makeStore hook has run; the pointer is invalid after that hook runs again.
Store* ServicesStartup::store() { return g_store.get(); }

void ServicesStartup::installAppDelegateHooks(GameStateCloudState::Hooks cloudHooks)
{
    auto& hooks = AppDelegateHooks::shared();
    hooks.makeStore = [] {
        // The old store goes first, while g_storeService still holds the service it observes.
        g_store.reset();
        g_store = createStore(LocalizationHelper::getCurrentLanguage());
        g_storeService = s_lastStoreService;
        // The store is made before start-up chooses the language: its titles
        // follow that choice and every later one.
        static int listener = 0;
        if (listener) LocalizationHelper::removeLanguageListener(listener);
        listener = LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Texts, [](const std::string& code) {
            if (auto local = std::dynamic_pointer_cast<platform::LocalStore>(g_storeService)) local->setLanguage(code);
        });
    };
    hooks.makeGameServiceHelper = [] {
        installGameService();
        return GameKitHelper::sharedGameKitHelper().isGameCenterAvailable();
    };
    // Purchases that waited for the game state are delivered as soon as it is there.
    auto loadGameState = hooks.loadGameState;
    // Wraps the earlier hook, copied beforehand so that this one does not call itself. The store
    // is told after loading, when addHintsToLiveGameState can find a game state.
    hooks.loadGameState = [loadGameState] {
        if (loadGameState) loadGameState();
        if (g_store) g_store->gameStateLoaded();
    };
    hooks.configureRatingPrompt = [](const std::string& storeItem) { configureRatingPrompt(storeItem); };
    // false lets this very event open the prompt when it reaches the threshold.
    hooks.countRatingPromptEvent = [] { Ostrel::sharedInstance().logEvent(false); };
    hooks.initCloud = [cloudHooks] {
        installCloud(cloudHooks);
        PDCloudHelper::sharedCloudHelper().initCloud();
    };
    hooks.cloudSyncAndApply = [] { PDCloudHelper::sharedCloudHelper().applicationDidBecomeActive(); };
    hooks.cloudSync = [] { PDCloudHelper::sharedCloudHelper().sync(); };
    hooks.cloudUpload = [] { PDCloudHelper::sharedCloudHelper().uploadGameState(); };
    // Without a store the request is dropped.
    hooks.buyHintsPack = [](const std::string& productID) {
        if (g_store) g_store->requestProductDataForContentID(productID);
    };
}

} // namespace progress
