// The application delegate: starts every service in its settled order, runs
// the first scene and answers the application's life events.
#pragma once

#include "platform/ApplicationDelegate.h"

#include <string>

class AppDelegate final : public platform::ApplicationDelegate {
public:
    struct Options {
        std::string languageOverride;  // --lang: used as the device's language
    };

    explicit AppDelegate(Options options);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    bool didFinishLaunching(const std::string& launchUrl) override;
    void willResignActive() override;
    void didBecomeActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    void didReceiveMemoryWarning() override;
    void significantTimeChange() override;
    bool openURL(const std::string& url) override;

    // True exactly when the URL's path extension is "pdlevel" (case matters).
    static bool checkLevelURL(const std::string& url);

    // The edition's identifiers come from the settings, one per edition.
    static std::string editionSetting(const std::string& key);

    // The start-up language rule: the device's code when the game ships it,
    // "en-GB" -> "en", "pt-PT" -> "pt", anything else "en"; a stored language
    // other than "none" wins.
    static std::string chooseLanguage(const std::string& deviceLanguage, const std::string& storedLanguage);

private:
    Options m_options;
};
