// The rating prompt: counts level starts, and once per threshold (the 15th,
// 45th, 75th... of a run) asks whether the player wants to rate the game,
// with rate, remind-later and never-for-this-version answers. Counters live
// in the user defaults under keys beginning "Ostrel"; the rating link opens
// through the desktop's link opener.
#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/data/Date.h"
#include "platform/host/NotificationCenter.h"
#include "platform/net/UrlOpener.h"
#include "platform/data/UserDefaults.h"
#include "progress/services/OstrelDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace progress {

class Ostrel final {
public:
    static constexpr const char* kLastVersionUsedKey = "OstrelLastVersionUsed";
    static constexpr const char* kFirstUsedKey = "OstrelFirstUsed";
    static constexpr const char* kUseCountKey = "OstrelUseCount";
    static constexpr const char* kEventCountKey = "OstrelEventCount";
    static constexpr const char* kLastRemindedKey = "OstrelLastReminded";
    static constexpr const char* kRatedVersionKey = "OstrelRatedVersionChecked";
    static constexpr const char* kDeclinedVersionKey = "OstrelDeclinedVersion";

    static constexpr const char* kDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
    static constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* kAlertShownNotification = "UIAlertViewShown";
    static constexpr const char* kAlertHiddenNotification = "UIAlertViewHidden";

    static constexpr std::uint32_t kEventsStep = 30;
    static constexpr double kSecondsPerDay = 86400.0;
    static constexpr int kCancelButton = 0;
    static constexpr int kRateButton = 1;
    static constexpr int kRemindButton = 2;
    static constexpr int kProbeTimeoutMs = 10'000;

    // Settings of the deployment.
    static constexpr const char* kStoreHostSetting = "rating.storeHost";
    static constexpr const char* kDefaultStoreHost = "itunes.apple.com";
    static constexpr const char* kProbeSetting = "rating.reachabilityProbe";  // off: no traffic, the store counts as reachable
    static constexpr const char* kProbeURLSetting = "rating.probeURL";
    static constexpr const char* kDefaultProbeURL = "https://www.apple.com";

    using Clock = std::function<platform::Date()>;

    static Ostrel& sharedInstance();
    // Replaces the instance (tests).
    static void installShared(std::unique_ptr<Ostrel> instance);

    Ostrel(platform::UserDefaults& defaults, platform::AlertPresenter& alerts, platform::UrlOpener& opener,
           platform::NotificationCenter& center = platform::NotificationCenter::shared(), Clock clock = platform::Date::now);
    ~Ostrel();
    Ostrel(const Ostrel&) = delete;
    Ostrel& operator=(const Ostrel&) = delete;

    // What start-up sets: no waiting days or uses, 15 events, the localised
    // texts, the edition's store item number, the probe from the settings;
    // the event count starts at 0 in every run.
    void configureForStartup(const std::string& storeItem);
    // The four localised texts (again after a language change).
    void applyLocalizedTexts();

    void logEvent(bool deferPrompt);
    bool shouldPromptForRating();
    void promptIfNetworkAvailable();
    void promptForRating();
    void openRatingsPageInAppStore();
    void applicationLaunched();
    void applicationWillEnterForeground();
    void alertView(int buttonIndex);

    // The rating link: the set one, else the edition's store page.
    std::string ratingsURL() const;

    // Counters in the user defaults.
    std::int64_t eventCount() const;
    void setEventCount(std::int64_t count);
    std::int64_t usesCount() const;
    void setUsesCount(std::int64_t count);
    std::optional<platform::Date> firstUsed() const;
    void setFirstUsed(std::optional<platform::Date> date);
    std::optional<platform::Date> lastReminded() const;
    void setLastReminded(std::optional<platform::Date> date);
    bool ratedThisVersion() const;
    void setRatedThisVersion(bool rated);
    bool declinedThisVersion() const;
    void setDeclinedThisVersion(bool declined);
    void incrementEventCount() { setEventCount(eventCount() + 1); }
    void incrementUseCount() { setUsesCount(usesCount() + 1); }

    // Settings.
    std::uint32_t appStoreID = 0;
    std::string applicationName = "Plandrel 3D";
    std::string applicationVersion = "1.0";
    float daysUntilPrompt = 10.0f;
    std::uint32_t usesUntilPrompt = 10;
    std::uint32_t eventsUntilPrompt = 10;
    std::uint32_t eventsUntilRemind = 30;
    float remindPeriod = 1.0f;
    std::optional<std::string> messageTitle;
    std::optional<std::string> message;
    std::string cancelButtonLabel = "No, Thanks";
    std::string remindButtonLabel = "Remind Me Later";
    std::string rateButtonLabel = "Rate It Now";
    std::optional<std::string> ratingsURLOverride;
    bool disabled = false;
    bool debug = false;
    std::weak_ptr<OstrelDelegate> delegate;
    bool probeEnabled = false;
    std::string probeURL = kDefaultProbeURL;
    std::string storeHost = kDefaultStoreHost;

    bool isPromptShowing() const { return m_promptShowing; }

private:
    void store(const char* key, platform::PlistValue value);

    platform::UserDefaults& m_defaults;
    platform::AlertPresenter& m_alerts;
    platform::UrlOpener& m_opener;
    platform::NotificationCenter& m_center;
    Clock m_clock;
    bool m_promptShowing = false;
    std::uint64_t m_probe = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace progress
