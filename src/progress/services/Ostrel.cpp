/*
 * Decides when to ask for a rating, shows the question and acts on the answer. Level starts reach
 * logEvent and returns to the foreground reach applicationWillEnterForeground; both go through
 * shouldPromptForRating, promptIfNetworkAvailable, promptForRating and, once a button is pressed,
 * alertView. Counters and answers live in the user defaults, while the next threshold lives in
 * memory. Outside debug mode a fresh profile needs applicationLaunched before a prompt can come
 * due, because it writes the first-use date.
 */
#include "progress/services/Ostrel.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "platform/host/DeviceProfile.h"
#include "platform/net/HttpClient.h"
#include "platform/host/Log.h"
#include "platform/data/Settings.h"

#include <cstdio>

namespace progress {

namespace {

std::unique_ptr<Ostrel>& sharedSlot()
{
    static std::unique_ptr<Ostrel> instance;
    return instance;
}

constexpr const char* kDefaultTitleFormat = "Rate %s";
constexpr const char* kDefaultMessageFormat =
    "If you enjoy using %s, would you mind taking a moment to rate it? It won't take more than a minute. Thanks for your support!";
constexpr std::uint32_t kStartupEventsUntilPrompt = 15;
constexpr int kAlertFontID = 1;

std::string format(const char* pattern, const std::string& name)
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, name.c_str());
    return text;
}

void logRateAction(const char* action) { LogAPIHelper::logEvent(analytics::kSocialRatePopup, {{"action", action}}); }

} // namespace

Ostrel& Ostrel::sharedInstance()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<Ostrel>(platform::UserDefaults::standard(), platform::AlertPresenter::shared(),
                                        platform::UrlOpener::shared());
    return *slot;
}

void Ostrel::installShared(std::unique_ptr<Ostrel> instance) { sharedSlot() = std::move(instance); }

Ostrel::Ostrel(platform::UserDefaults& defaults, platform::AlertPresenter& alerts, platform::UrlOpener& opener,
               platform::NotificationCenter& center, Clock clock)
    : m_defaults(defaults), m_alerts(alerts), m_opener(opener), m_center(center), m_clock(std::move(clock))
{
    m_center.addObserver(this, kDidFinishLaunchingNotification, [this](const platform::Notification&) { applicationLaunched(); });
    m_center.addObserver(this, kWillEnterForegroundNotification,
                         [this](const platform::Notification&) { applicationWillEnterForeground(); });
}

Ostrel::~Ostrel()
{
    m_center.removeObserver(this);
    if (m_probe) platform::HttpClient::shared().cancel(m_probe);
}

void Ostrel::configureForStartup(const std::string& storeItem)
{
    auto& settings = platform::Settings::shared();
    appStoreID = static_cast<std::uint32_t>(std::strtoul(storeItem.c_str(), nullptr, 10));
    daysUntilPrompt = 0;
    usesUntilPrompt = 0;
    eventsUntilPrompt = kStartupEventsUntilPrompt;
    remindPeriod = 1.0f;
    message = "";
    applyLocalizedTexts();
    storeHost = settings.getString(kStoreHostSetting, kDefaultStoreHost);
    probeEnabled = settings.getBool(kProbeSetting, false);
    probeURL = settings.getString(kProbeURLSetting, kDefaultProbeURL);
    // The threshold restarts at 15 with each run, so the stored count has to restart with it; a
    // count of 40 left from the last run could make the prompt due at once.
    setEventCount(0);
}

void Ostrel::applyLocalizedTexts()
{
    messageTitle = LocalizationHelper::localizeString("rateme_message");
    cancelButtonLabel = LocalizationHelper::localizeString("rateme_button_cancel");
    remindButtonLabel = LocalizationHelper::localizeString("rateme_button_remind");
    rateButtonLabel = LocalizationHelper::localizeString("rateme_button_rate");
}

void Ostrel::store(const char* key, platform::PlistValue value)
{
    m_defaults.set(key, std::move(value));
    if (auto status = m_defaults.synchronize(); !status) PDLog("cannot keep %s: %s", key, status.error().c_str());
}

std::int64_t Ostrel::eventCount() const { return m_defaults.getInt(kEventCountKey); }
void Ostrel::setEventCount(std::int64_t count) { store(kEventCountKey, count); }
std::int64_t Ostrel::usesCount() const { return m_defaults.getInt(kUseCountKey); }
void Ostrel::setUsesCount(std::int64_t count) { store(kUseCountKey, count); }
std::optional<platform::Date> Ostrel::firstUsed() const { return m_defaults.getDate(kFirstUsedKey); }
void Ostrel::setFirstUsed(std::optional<platform::Date> date)
{
    store(kFirstUsedKey, date ? platform::PlistValue(*date) : platform::PlistValue());
}
std::optional<platform::Date> Ostrel::lastReminded() const { return m_defaults.getDate(kLastRemindedKey); }
void Ostrel::setLastReminded(std::optional<platform::Date> date)
{
    store(kLastRemindedKey, date ? platform::PlistValue(*date) : platform::PlistValue());
}
// Comparing versions instead of keeping a flag lets the answer lapse by itself: a stored "1.0"
// stops matching once applicationVersion is "1.1".
bool Ostrel::ratedThisVersion() const { return m_defaults.getString(kRatedVersionKey) == applicationVersion; }
void Ostrel::setRatedThisVersion(bool rated)
{
    store(kRatedVersionKey, rated ? platform::PlistValue(applicationVersion) : platform::PlistValue());
}
bool Ostrel::declinedThisVersion() const { return m_defaults.getString(kDeclinedVersionKey) == applicationVersion; }
void Ostrel::setDeclinedThisVersion(bool declined)
{
    store(kDeclinedVersionKey, declined ? platform::PlistValue(applicationVersion) : platform::PlistValue());
}

void Ostrel::logEvent(bool deferPrompt)
{
    incrementEventCount();
    // The order of the tests matters: a deferred or disabled event stops before
    // shouldPromptForRating and so uses up no threshold. If event 15 is deferred, event 16 can
    // still prompt.
    if (!deferPrompt && !disabled && shouldPromptForRating()) promptIfNetworkAvailable();
}

// More than a query: outside debug mode a true answer also raises the threshold, so asking twice
// for one event can give two different answers.
bool Ostrel::shouldPromptForRating()
{
    if (debug) return true;
    if (ratedThisVersion() || declinedThisVersion()) return false;
    auto first = firstUsed();
    if (!first) return false;
    // The day limit is turned into seconds: 10 days are 864000. With 0 days any time from the
    // first use on passes; a clock set back before it does not.
    if (m_clock().secondsSince2001() - first->secondsSince2001() < daysUntilPrompt * kSecondsPerDay) return false;
    if (eventCount() < static_cast<std::int64_t>(eventsUntilPrompt)) return false;
    // 15 becomes 45, then 75. A prompt that is later vetoed or finds no network has used its
    // threshold too.
    eventsUntilPrompt += kEventsStep;
    return true;
}

void Ostrel::promptIfNetworkAvailable()
{
    // Asked just before the prompt opens, after the probe if there is one, so the delegate judges
    // the moment of showing. Without a delegate nothing is vetoed.
    auto veto = [this] {
        auto d = delegate.lock();
        return d && !d->OstrelShouldShouldPromptForRating();
    };
    if (!probeEnabled) {
        // No probe configured: the store counts as reachable and nothing goes out.
        if (!veto()) promptForRating();
        return;
    }
    if (m_probe) return;  // one probe at a time
    auto request = platform::HttpRequest::get(probeURL);
    request.timeout = std::chrono::milliseconds(kProbeTimeoutMs);
    request.connectTimeout = std::chrono::milliseconds(kProbeTimeoutMs);
    request.headers.push_back({"Cache-Control", "no-cache"});
    std::weak_ptr<int> alive = m_alive;
    m_probe = platform::HttpClient::shared().start(
        std::move(request), {[this, alive, veto](const platform::HttpResponse& response) {
            if (!alive.lock()) return;
            // Cleared before the result is looked at, so that a failed probe does not block the
            // next one.
            m_probe = 0;
            if (!response.completed()) {
                if (auto d = delegate.lock()) d->OstrelCouldNotConnectToAppStore(response.message);
                return;
            }
            if (!veto()) promptForRating();
        }, nullptr});
}

void Ostrel::promptForRating()
{
    if (m_promptShowing) return;
    logRateAction("Open popup");
    platform::AlertContent alert;
    // Only an unset optional takes the English default with the game's name; configureForStartup
    // sets both.
    alert.title = messageTitle ? *messageTitle : format(kDefaultTitleFormat, applicationName);
    alert.message = message ? *message : format(kDefaultMessageFormat, applicationName);
    alert.cancelButton = cancelButtonLabel;
    // The order has to match kRateButton (1) and kRemindButton (2), since alertView knows the
    // answer by its index alone. Remind comes last, so leaving it out moves no other index.
    alert.otherButtons = {rateButtonLabel};
    if (!remindButtonLabel.empty()) alert.otherButtons.push_back(remindButtonLabel);
    // Long languages shrink the prompt's texts.
    alert.fontScale = PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(kAlertFontID);
    std::weak_ptr<int> alive = m_alive;
    m_alerts.show(std::move(alert), [this, alive](int button) {
        if (alive.lock()) alertView(button);
    });
    m_promptShowing = true;
    m_center.postNotification(kAlertShownNotification);
}

void Ostrel::alertView(int buttonIndex)
{
    m_promptShowing = false;
    m_center.postNotification(kAlertHiddenNotification);
    // Declining or rating ends the prompts for this version; after a remind, the next threshold
    // can ask again.
    if (buttonIndex == kCancelButton) {
        logRateAction("Click do not ask again");
        setDeclinedThisVersion(true);
    } else if (buttonIndex == kRemindButton) {
        logRateAction("Click remind later");
        setLastReminded(m_clock());
    } else {
        logRateAction("Click yes");
        setRatedThisVersion(true);
        openRatingsPageInAppStore();
    }
}

std::string Ostrel::ratingsURL() const
{
    if (ratingsURLOverride) return *ratingsURLOverride;
    char text[512];
    if (platform::DeviceProfile::current().isTablet())
        std::snprintf(text, sizeof text, "https://%s/app/plandrel-3d-hd/id%u?mt=8", storeHost.c_str(), appStoreID);
    else
        std::snprintf(text, sizeof text,
                      "https://%s/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=%u&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software",
                      storeHost.c_str(), appStoreID);
    return text;
}

void Ostrel::openRatingsPageInAppStore()
{
    if (!m_opener.openURL(ratingsURL())) PDLog("could not open the rating page");
}

void Ostrel::applicationLaunched()
{
    // A new version restarts the counters and the first-use date. The rated and declined answers
    // need no clearing, as they name their version.
    if (m_defaults.getString(kLastVersionUsedKey) != applicationVersion) {
        m_defaults.set(kLastVersionUsedKey, applicationVersion);
        m_defaults.set(kFirstUsedKey, m_clock());
        m_defaults.set(kUseCountKey, 0);
        m_defaults.set(kEventCountKey, 0);
        m_defaults.remove(kLastRemindedKey);
        (void)m_defaults.synchronize();
    }
    incrementUseCount();
    // A launch opens no prompt. After configureForStartup the event count is 0, below the
    // threshold of 15, so the check leaves the threshold as it is.
    if (!disabled) (void)shouldPromptForRating();
}

void Ostrel::applicationWillEnterForeground()
{
    incrementUseCount();
    // This can bring up a prompt that logEvent had deferred past its threshold.
    if (!disabled && shouldPromptForRating()) promptIfNetworkAvailable();
}

} // namespace progress
