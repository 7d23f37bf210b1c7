// Start-up under test: the frame fixture plus recording fakes for every
// service the delegate calls, hooks that record themselves, edition
// settings from the environment and a recording main menu.
#pragma once

#include "FrameFixture.h"
#include "fakes/RecordingServices.h"
#include "frame/startup/AppDelegate.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/router/TargetScene.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/Settings.h"
#include "platform/data/UserDefaults.h"

#include <cstdlib>

// Extends the frame fixture with recorders behind the services and hooks that start-up reaches,
// and builds no delegate until a test calls launch. What happens is written as text to one shared
// call log, so a test can compare the order of hooks, language changes, scene builds and
// notifications with a plain list of strings. SetUp puts the recorders in place and then empties
// the log; launch creates the delegate and runs one frame; TearDown destroys the delegate before
// taking the recorders and the engine away.
class AppDelegateTest : public FrameTest {
protected:
    // Edition settings as the build would supply them (tablet values).
    static constexpr std::pair<const char*, const char*> kSettings[] = {
        {"crashReporterAppID.tablet", "crash-id-tablet"},
        {"analyticsApiKey.tablet", "ANALYTICSKEYTABLET01"},
        {"analyticsApiKey.phone", "ANALYTICSKEYPHONE001"},
        {"crossPromotionToken.tablet", "promo-token"},
        {"crossPromotionSecret.tablet", "promo-secret"},
        {"adsAppID.tablet", "ads-id-tablet"},
        {"adsAppSignature.tablet", "ads-signature"},
        {"ratingPromptStoreItem.tablet", "store-item-tablet"},
        {"socialAppID", "123456789012345"},
    };

    void SetUp() override
    {
        // The base must run first: it replaces the hooks with empty ones, resets the localization
        // helper and unregisters the target scenes, so a later call would undo the work below.
        FrameTest::SetUp();
        // The final 1 overwrites a value already in the environment. TearDown uses the same
        // key-to-name mapping to unset them again.
        for (auto [key, value] : kSettings) ::setenv(platform::Settings::environmentName(key).c_str(), value, 1);
        platform::CrossPromotionService::setShared(std::make_unique<fakes::RecordingCrossPromotionService>());
        platform::InterstitialAdService::setShared(std::make_unique<fakes::RecordingInterstitialAdService>());
        social = std::make_shared<fakes::SocialRecord>();
        fakes::RecordingSocialNetworkClient::installFactory(social);
        // Reload before removing: the other way round, the reload could bring back a token or
        // expiry that was stored earlier.
        platform::UserDefaults::standard().reload();
        for (const char* key : {AppDelegate::kTokenKey, AppDelegate::kExpiryKey}) platform::UserDefaults::standard().remove(key);

        // Takes a hook's name and returns the hook: record("initCloud") gives a function that logs
        // "hook.initCloud" on each call. The name is kept as a pointer, so pass string literals,
        // which live as long as the program.
        auto record = [](const char* name) { return [name] { fakes::recordCall(std::string("hook.") + name); }; };
        auto& h = AppDelegateHooks::shared();
        h.makeStore = record("makeStore");
        // Captures the fixture and not the value, so a test can set gameServiceAvailable to false
        // after SetUp and before launch, and the hook returns the new value. The storedLanguage
        // hook works the same way.
        h.makeGameServiceHelper = [this] {
            fakes::recordCall("hook.makeGameServiceHelper");
            return gameServiceAvailable;
        };
        h.initLevelPacks = record("initLevelPacks");
        h.loadGameState = record("loadGameState");
        h.saveGameStateFile = record("saveGameStateFile");
        h.storedLanguage = [this] {
            fakes::recordCall("hook.storedLanguage");
            return storedLanguage;
        };
        // A hook with an argument logs it after a space, so a test can check both the call and its
        // value in one string.
        h.configureRatingPrompt = [](const std::string& item) { fakes::recordCall("hook.configureRatingPrompt " + item); };
        h.countRatingPromptEvent = record("countRatingPromptEvent");
        h.checkUnlocks = record("checkUnlocks");
        h.installSharingConfiguration = record("installSharingConfiguration");
        h.initCloud = record("initCloud");
        h.cloudSyncAndApply = record("cloudSyncAndApply");
        h.cloudSync = record("cloudSync");
        h.cloudUpload = record("cloudUpload");
        h.buyHintsPack = [](const std::string& id) { fakes::recordCall("hook.buyHintsPack " + id); };

        // The two listener stages log under different prefixes, so a change to "de" shows which
        // stage heard of it, and in what order.
        LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Store, [](const std::string& code) {
            fakes::recordCall("language.store " + code);
        });
        LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Texts, [](const std::string& code) {
            fakes::recordCall("language.texts " + code);
        });
        // Only these two targets have a builder here. The level link follows the number, and a
        // missing link leaves the space behind: a plain main menu build is logged as "build 1 "
        // with a trailing space.
        for (int target : {TargetScene::kMainMenu, TargetScene::kSharedLevelViewer})
            LoadingScene::registerTargetScene(target, [](const LoadingScene::Parameters& p) {
                fakes::recordCall("build " + std::to_string(p.targetScene) + " " + p.levelURL.value_or(""));
                return engine::Scene::create();
            });
        // All three observers are registered under this fixture's address, which lets TearDown
        // drop them with a single removeObserver call.
        for (const char* name : {"pauseGame", "resumeGame", "eventSaveGameProgress"})
            platform::NotificationCenter::shared().addObserver(this, name, [name](const platform::Notification&) {
                fakes::recordCall(std::string("post ") + name);
            });
        // Last, so that the log a test reads begins with its own launch and holds nothing from the
        // steps above.
        fakes::callLog().clear();
    }

    void TearDown() override
    {
        // The delegate goes first, while the services, notification centre and engine it was
        // started with still exist.
        delegate.reset();
        platform::NotificationCenter::shared().removeObserver(this);
        platform::SocialNetworkClient::setFactory({});
        platform::CrossPromotionService::setShared(nullptr);
        platform::InterstitialAdService::setShared(nullptr);
        for (auto [key, value] : kSettings) ::unsetenv(platform::Settings::environmentName(key).c_str());
        FrameTest::TearDown();
    }

    // Launches as the host does: start-up, then the first activation.
    bool launch(const std::string& deviceLanguage = "en", const std::string& launchUrl = "")
    {
        // Listening for URLs and the desktop services are switched off; a launch link comes in
        // through the argument instead.
        AppDelegate::Config config;
        config.languageOverride = deviceLanguage;
        config.listenForUrls = false;
        config.installDesktopServices = false;
        // The folder is left out of the logged text, so the expected line depends on the app ID
        // alone and not on where the test runs.
        config.startCrashReporter = [](const std::string& folder, const std::string& id) {
            fakes::recordCall("crash.start " + id);
        };
        // If a test launches twice, the new delegate is constructed before the assignment destroys
        // the old one, so both exist for a moment.
        delegate = std::make_unique<AppDelegate>(config);
        bool opened = delegate->didFinishLaunching(launchUrl);
        frames(1);
        return opened;
    }

    // Gives one entry for each event of that name, in the order sent: the value of its first
    // parameter, or an empty string if it has none. The size of the result is therefore also the
    // number of such events.
    std::vector<std::string> eventsNamed(const std::string& name) const
    {
        std::vector<std::string> values;
        for (auto& e : analytics->events)
            if (e.name == name) values.push_back(e.parameters && !e.parameters->empty() ? e.parameters->front().second : "");
        return values;
    }

    std::unique_ptr<AppDelegate> delegate;
    // Null until SetUp creates it and hands it to the client factory; tests read the social calls
    // from it.
    std::shared_ptr<fakes::SocialRecord> social;
    std::string storedLanguage = "none";
    bool gameServiceAvailable = true;
};
