// The application delegate: starts every service in its settled order, runs
// the first scene, answers the application's life events, opens level links
// handed to the game, and posts level links to the social network.
#pragma once

#include "frame/startup/RootViewController.h"
#include "platform/host/ApplicationDelegate.h"
#include "platform/data/Secret.h"
#include "platform/services/SocialNetworkClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class LocalUrlChannel;
}

class AppDelegate final : public platform::ApplicationDelegate {
public:
    static constexpr const char* kSaveNotification = "eventSaveGameProgress";
    static constexpr const char* kRegisterLevelStart = "registerLevelStart";
    static constexpr const char* kPauseGame = "pauseGame";
    static constexpr const char* kResumeGame = "resumeGame";
    static constexpr const char* kLaunchMusic = "music_architecture.mp3";
    static constexpr const char* kLevelLinkBackground = "background_desk_architect";
    static constexpr const char* kTokenKey = "FBAccessTokenKey";
    static constexpr const char* kExpiryKey = "FBExpirationDateKey";
    static constexpr const char* kFeedDialog = "feed";

    struct Config {
        std::string languageOverride;        // --lang: used as the device's language
        bool listenForUrls = true;           // take URLs from a second start
        bool installDesktopServices = true;  // the analytics file; tests keep their fakes
        // Starts the crash reporter (folder, edition identifier); the real one by default.
        std::function<void(const std::string& folder, const std::string& identifier)> startCrashReporter;
    };

    explicit AppDelegate(Config config);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The running delegate, if any (screens reach the viewer, the store and
    // the social post through it).
    static AppDelegate* shared();

    bool didFinishLaunching(const std::string& launchUrl) override;
    void willResignActive() override;
    void didBecomeActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    void didReceiveMemoryWarning() override;
    void significantTimeChange() override;
    // A level link goes to the shared-level viewer through the router; any
    // other URL to the social-network client.
    bool openURL(const std::string& url) override;
    // Escape: the back or menu button on top of the running screen.
    bool pressBackButton() override;

    // True exactly for a plain "pd3dlevel" link to a level file (LevelLink).
    static bool checkLevelURL(const std::string& url);
    // The router to the shared-level viewer with the link.
    void previewLevelWithLevelURL(const std::string& url);
    // A link meant for the level viewer that it must not follow: the player
    // is told the level cannot be downloaded, and nothing is fetched.
    static void refuseLevelURL(const std::string& url);

    // The edition's identifiers come from the settings, one per edition.
    static std::string editionSetting(const std::string& key);
    static platform::Secret editionSecret(const std::string& key);

    // The start-up language rule: the device's code when the game ships it,
    // "en-GB" -> "en", "pt-PT" -> "pt", anything else "en"; a stored language
    // other than "none" wins.
    static std::string chooseLanguage(const std::string& deviceLanguage, const std::string& storedLanguage);

    void loadGameState();
    // The file, then the cloud upload.
    void saveGameState();
    void registerLevelStart();
    void buyHintsPack(const std::string& productID);

    // The feed post of a level link; waits for a login when there is none.
    void postLevelLinkToFacebookWithData(const platform::SocialNetworkClient::Parameters& data,
                                         std::weak_ptr<platform::SocialDialogDelegate> delegate);
    // Restores the stored login; true when the session is valid, else starts a login.
    bool checkFacebookLogin();
    void facebookDidLogin();
    void facebookDidLogout();

    RootViewController* viewController() const { return m_viewController.get(); }
    // The window takes the root view controller only when the game service exists.
    bool windowHasRootViewController() const { return m_windowHasRootViewController; }
    platform::SocialNetworkClient* facebook() const { return m_facebook.get(); }
    bool hasWaitingPost() const { return m_sharingLinkData.has_value(); }

private:
    class SessionListener;
    void runFirstScene(const std::string& launchUrl, bool& openedLevel);
    void sendCrossPromotionOpen();

    Config m_options;
    std::unique_ptr<RootViewController> m_viewController;
    bool m_windowHasRootViewController = false;
    std::unique_ptr<platform::SocialNetworkClient> m_facebook;
    std::shared_ptr<SessionListener> m_sessionListener;
    std::optional<platform::SocialNetworkClient::Parameters> m_sharingLinkData;
    std::weak_ptr<platform::SocialDialogDelegate> m_sharingSocialStep;
    std::unique_ptr<platform::LocalUrlChannel> m_urlChannel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_launched = false;
    bool m_terminated = false;
};
