/*
 * Connects the application's life cycle to the engine and the platform services.
 * didFinishLaunching starts analytics and crash reporting, then sets up the director, then picks
 * the language; the later events are passed straight to the shared director. Its static helpers
 * choose settings by device type, recognise level URLs and map a device language to one the game
 * accepts.
 */
#include "frame/AppDelegate.h"

#include "engine/Director.h"
#include "frame/LocalizationHelper.h"
#include "platform/AnalyticsClient.h"
#include "platform/CrashReporter.h"
#include "platform/DeviceProfile.h"
#include "platform/Files.h"
#include "platform/JsonlAnalyticsClient.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 7> kDirectLanguages{"en", "es", "de", "ru", "it", "pt", "fr"};
constexpr const char* kAnalyticsFileName = "analytics.jsonl";
constexpr const char* kCrashReportsFolder = "crash-reports";

// The part of a URL's path after its last dot, if that dot is in the last
// path component.
std::string pathExtension(const std::string& url)
{
    std::string path = url;
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        auto slash = path.find('/', scheme + 3);
        // Cuts off scheme and host, so the dots of a host name are never taken for an extension; a
        // URL with a host and no path gives an empty result.
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    // Query and fragment go before the last slash and dot are sought, as both may contain either:
    // "/a/b.pdlevel?v=1.2" yields "pdlevel".
    if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path = path.substr(0, cut);
    auto lastSlash = path.find_last_of('/');
    std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    auto dot = name.find_last_of('.');
    // A leading dot marks a hidden file, not an extension, so ".pdlevel" alone yields nothing.
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

} // namespace

AppDelegate::AppDelegate(Options options) : m_options(std::move(options)) {}

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::editionSetting(const std::string& key)
{
    bool tablet = platform::DeviceProfile::current().isTablet();
    // The key "analyticsApiKey" is looked up as "analyticsApiKey.tablet" or
    // "analyticsApiKey.phone", so both variants must exist in the settings.
    return platform::Settings::shared().getString(key + (tablet ? ".tablet" : ".phone"));
}

// The match is exact and case-sensitive: "x.pdlevel" passes, "x.PDLEVEL" does not. A missing
// extension compares as "." and fails.
bool AppDelegate::checkLevelURL(const std::string& url) { return "." + pathExtension(url) == ".pdlevel"; }

std::string AppDelegate::chooseLanguage(const std::string& device, const std::string& stored)
{
    std::string chosen = "en";
    // Only whole codes match, so regional ones need their own branch: "pt-PT" gives "pt", while an
    // unlisted "ja" keeps the default "en".
    if (std::find(kDirectLanguages.begin(), kDirectLanguages.end(), device) != kDirectLanguages.end())
        chosen = device;
    else if (device == "en-GB")
        chosen = "en";
    else if (device == "pt-PT")
        chosen = "pt";
    // A stored choice beats the device and is not checked against the list. Both an empty string
    // and "none" mean that no choice was made.
    if (!stored.empty() && stored != "none") chosen = stored;
    return chosen;
}

bool AppDelegate::didFinishLaunching(const std::string& launchUrl)
{
    using platform::Files;
    // Crash reporting and analytics first, so everything after is covered.
    platform::AnalyticsClient::setShared(
        std::make_unique<platform::JsonlAnalyticsClient>(Files::documentsPath(kAnalyticsFileName).string()));
    platform::CrashReporter::start(Files::documentsPath(kCrashReportsFolder).string(),
                                   editionSetting("crashReporterAppID"));
    platform::AnalyticsClient::shared().setDebugLogging(false);
    platform::AnalyticsClient::shared().startSession(editionSetting("analyticsApiKey"));
    platform::CrashReporter::sendPendingReports();

    auto& director = engine::Director::shared();
    director.setAnimationInterval(engine::kFrameStep);
    if (platform::DeviceProfile::current().isRetina()) PDLog("Retina Display Supported");
    // A retina tablet sees twice as deep.
    bool retinaTablet = platform::DeviceProfile::current().isTablet() && platform::DeviceProfile::current().isRetina();
    director.setFarPlane(retinaTablet ? 5000.0f : engine::kProjectionFarDefault);

    LocalizationHelper::setBundlePath(Files::bundleFolder().string());
    std::string device = m_options.languageOverride.empty() ? platform::DeviceProfile::preferredLanguage()
                                                            : m_options.languageOverride;
    // Passing "none" leaves the decision to the device language or the override. An override takes
    // the same route, so an unlisted one also ends as "en".
    LocalizationHelper::changeLanguageTo(chooseLanguage(device, "none"));

    (void)launchUrl;
    return false;
}

// Pausing pairs with resume in didBecomeActive, and stopAnimation with startAnimation around the
// background; keep each pair matched when changing one side.
void AppDelegate::willResignActive() { engine::Director::shared().pause(); }

void AppDelegate::didBecomeActive() { engine::Director::shared().resume(); }

void AppDelegate::didEnterBackground() { engine::Director::shared().stopAnimation(); }

void AppDelegate::willEnterForeground() { engine::Director::shared().startAnimation(); }

void AppDelegate::willTerminate() { engine::Director::shared().end(); }

void AppDelegate::didReceiveMemoryWarning() { engine::Director::shared().purgeCachedData(); }

void AppDelegate::significantTimeChange() { engine::Director::shared().setNextDeltaTimeZero(true); }

bool AppDelegate::openURL(const std::string& url) { return checkLevelURL(url); }
