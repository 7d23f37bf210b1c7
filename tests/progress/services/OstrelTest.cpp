// The rating prompt: thresholds of a run, the three answers, versions, and
// the store link through the desktop's opener.
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "fakes/RecordingUrlOpener.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/MainQueue.h"
#include "platform/TempFolder.h"
#include "progress/services/Ostrel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using progress::Ostrel;

namespace {

// Runs the prompt without a store, a browser or a real clock: alerts, opened links and analytics
// events are recorded, and the time is m_now. What must last from one run to the next goes through
// m_defaults, so a test plays a later run by calling launch() again.
class RatingPrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language folder is left empty, so every text comes out as its key, such as
        // "rateme_message", and the tests compare keys.
        std::filesystem::create_directories(m_dir / "bundle" / "en.lproj");
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath((m_dir / "bundle").string());
        m_events = &fakes::RecordingAnalyticsClient::install();
        // Both names go into one list, which keeps the order of showing and hiding.
        for (const char* name : {Ostrel::kAlertShownNotification, Ostrel::kAlertHiddenNotification})
            m_center.addObserver(this, name, [this](const platform::Notification& n) { m_posted.push_back(n.name); });
        m_defaults = std::make_unique<platform::UserDefaults>(m_dir / "UserDefaults.plist");
    }
    void TearDown() override
    {
        // Language and device profile are global, and some tests change them; without this the
        // change would reach the tests that follow.
        LocalizationHelper::reset();
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("tablet"));
    }

    // One run of the game: launch, then the start-up's configuration.
    std::unique_ptr<Ostrel> launch(const std::string& version = "1.0")
    {
        // The clock reads m_now on every call, so a test moves the time of a running prompt by
        // assigning to m_now.
        auto o = std::make_unique<Ostrel>(*m_defaults, m_alerts, m_opener, m_center, [this] { return m_now; });
        // Version and store id are set before the two start-up steps, so the launch is counted for
        // the right version.
        o->applicationVersion = version;
        o->appStoreID = 123456;
        m_center.postNotification(Ostrel::kDidFinishLaunchingNotification);
        o->configureForStartup("123456");
        return o;
    }
    // Level starts until the prompt shows; how many it took (0: none within `limit`).
    int eventsUntilPrompt(Ostrel& o, int limit)
    {
        // Compares with the history's length, so earlier prompts don't disturb the result. The
        // number returned counts from this call, not from the launch: after 14 silent events, a
        // call with limit 1 returns 1 for the 15th.
        std::size_t before = m_alerts.history().size();
        for (int i = 1; i <= limit; ++i) {
            o.logEvent(false);
            if (m_alerts.history().size() > before) return i;
        }
        return 0;
    }
    std::vector<std::string> rateActions() const
    {
        std::vector<std::string> out;
        // Takes the value of the first parameter of each rating event, in order, and leaves other
        // analytics events out.
        for (const auto& e : m_events->events)
            if (e.name == "Social - Rate popup" && e.parameters) out.push_back(e.parameters->front().second);
        return out;
    }

    TempFolder m_dir;
    platform::NotificationCenter m_center;
    fakes::RecordingAlertPresenter m_alerts;
    fakes::RecordingUrlOpener m_opener;
    std::unique_ptr<platform::UserDefaults> m_defaults;
    fakes::RecordingAnalyticsClient::Log* m_events = nullptr;
    std::vector<std::string> m_posted;
    platform::Date m_now = platform::Date::fromSecondsSince2001(800'000'000);
};

} // namespace

TEST_F(RatingPrompt, NothingAtFourteenThePromptAtTheFifteenthTheNextAtTheFortyFifth)
{
    auto o = launch();
    EXPECT_EQ(eventsUntilPrompt(*o, 14), 0);
    EXPECT_EQ(eventsUntilPrompt(*o, 1), 1) << "the 15th";
    ASSERT_NE(m_alerts.frontmost(), nullptr);
    // Read before the button is pressed, while the prompt is still the frontmost alert.
    const auto& alert = m_alerts.frontmost()->content;
    EXPECT_EQ(alert.title, "rateme_message");
    EXPECT_EQ(alert.message, "");
    EXPECT_EQ(alert.buttons(), (std::vector<std::string>{"rateme_button_cancel", "rateme_button_rate", "rateme_button_remind"}));
    EXPECT_EQ(m_posted, std::vector<std::string>{"UIAlertViewShown"});
    m_alerts.press(Ostrel::kRemindButton);
    EXPECT_EQ(m_posted.back(), "UIAlertViewHidden");
    EXPECT_TRUE(o->lastReminded());

    // The second threshold is 15 + 30 = 45. These 29 events reach 44, and the next one prompts.
    EXPECT_EQ(eventsUntilPrompt(*o, 29), 0) << "remind later waits for the next threshold";
    EXPECT_EQ(eventsUntilPrompt(*o, 1), 1) << "the 45th";
    EXPECT_EQ(o->eventCount(), 45);
    m_alerts.press(Ostrel::kRemindButton);
    // Each showing logs its opening and then the answer, so two rounds give four entries.
    EXPECT_EQ(rateActions(), (std::vector<std::string>{"Open popup", "Click remind later", "Open popup", "Click remind later"}));
}

TEST_F(RatingPrompt, TheCountStartsAgainInEveryRun)
{
    {
        auto o = launch();
        EXPECT_EQ(eventsUntilPrompt(*o, 10), 0);
    }
    // Uses the same defaults as the first run. If its 10 events were kept, the prompt would come
    // at the 5th event here and not at the 15th.
    auto o = launch();
    EXPECT_EQ(o->eventCount(), 0);
    EXPECT_EQ(eventsUntilPrompt(*o, 15), 15);
}

TEST_F(RatingPrompt, DeclineAndRateEndThePromptsForThisVersionAlsoInLaterRuns)
{
    struct Case {
        int button;
        const char* action;
        bool opensLink;
    };
    for (auto c : std::vector<Case>{{Ostrel::kCancelButton, "Click do not ask again", false}, {Ostrel::kRateButton, "Click yes", true}}) {
        // Fresh defaults, or the answer of the first case would silence the second. The analytics
        // log is not cleared, which is why only its last entry is compared.
        std::filesystem::remove(m_dir / "UserDefaults.plist");
        m_defaults = std::make_unique<platform::UserDefaults>(m_dir / "UserDefaults.plist");
        m_opener.opened.clear();
        {
            auto o = launch();
            ASSERT_EQ(eventsUntilPrompt(*o, 15), 15);
            m_alerts.press(c.button);
            EXPECT_EQ(rateActions().back(), c.action);
            EXPECT_EQ(m_opener.opened.size(), c.opensLink ? 1u : 0u);
            // 60 more events lead to the 75th and so pass the threshold at 45, where a prompt that
            // was only put off would return.
            EXPECT_EQ(eventsUntilPrompt(*o, 60), 0) << c.action;
        }
        auto next = launch();
        EXPECT_EQ(eventsUntilPrompt(*next, 100), 0) << c.action << ": a later run of the same version";
        auto newVersion = launch("1.1");
        EXPECT_FALSE(newVersion->ratedThisVersion());
        EXPECT_FALSE(newVersion->declinedThisVersion());
        EXPECT_EQ(eventsUntilPrompt(*newVersion, 15), 15) << c.action << ": a new version asks again";
        // Closes the prompt, so that none stays open when the next case starts.
        m_alerts.press(Ostrel::kRemindButton);
    }
}

TEST_F(RatingPrompt, TheRatingLinkIsTheEditionsStorePage)
{
    auto o = launch();
    EXPECT_EQ(o->ratingsURL(), "https://itunes.apple.com/app/plandrel-3d-hd/id123456?mt=8");
    // The link is built on each call from the current device profile, so the same object now gives
    // the phone's page.
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone"));
    EXPECT_EQ(o->ratingsURL(),
              "https://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=123456&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software");
    // Replaces only the host and port of the link. Searching with rfind from position 0 for a
    // match at 0 tests the beginning of the string.
    o->storeHost = "127.0.0.1:9";
    o->promptForRating();
    m_alerts.press(Ostrel::kRateButton);
    ASSERT_EQ(m_opener.opened.size(), 1u);
    EXPECT_EQ(m_opener.opened[0].rfind("https://127.0.0.1:9/WebObjects/", 0), 0u);
}

TEST_F(RatingPrompt, ANewVersionResetsTheCountersAndTheComingSoonCardPromptsAtOnce)
{
    {
        auto o = launch("1.0");
        // Leaves traces of version 1.0 that the new version has to clear.
        o->setUsesCount(7);
        o->setLastReminded(m_now);
    }
    // The later time tells a newly set first use from one kept from version 1.0.
    m_now = platform::Date::fromSecondsSince2001(900'000'000);
    auto o = launch("2.0");
    // Cleared first and then raised by the launch. A count that was kept would be at least 7.
    EXPECT_EQ(o->usesCount(), 1) << "this launch";
    EXPECT_FALSE(o->lastReminded());
    ASSERT_TRUE(o->firstUsed());
    EXPECT_EQ(o->firstUsed()->secondsSince2001(), 900'000'000);
    EXPECT_EQ(m_defaults->getString("OstrelLastVersionUsed"), "2.0");

    o->promptForRating();
    EXPECT_EQ(m_alerts.openCount(), 1u) << "whatever the counters";
}

TEST_F(RatingPrompt, WaitingDaysAndTheDelegatesVetoHoldThePromptBack)
{
    struct Veto final : progress::OstrelDelegate {
        bool OstrelShouldShouldPromptForRating() override { return false; }
    };
    auto o = launch();
    auto veto = std::make_shared<Veto>();
    o->delegate = veto;
    // 60 events pass the thresholds at 15 and 45, so the veto is asked for at least these two.
    EXPECT_EQ(eventsUntilPrompt(*o, 60), 0);
    o->delegate.reset();
    // The days count from the first use, which is the launch at the present m_now, so none has
    // passed yet.
    o->daysUntilPrompt = 1;
    EXPECT_EQ(eventsUntilPrompt(*o, 60), 0) << "first used today";
    // By now 120 events have been used up, so the test asks only that one of the next 60 prompts,
    // not which.
    m_now = platform::Date::fromSecondsSince2001(m_now.secondsSince2001() + Ostrel::kSecondsPerDay);
    EXPECT_NE(eventsUntilPrompt(*o, 60), 0);
}

TEST_F(RatingPrompt, AnUnreachableStoreShowsNothingAndTheNextChanceIsThirtyEventsLater)
{
    struct Listener final : progress::OstrelDelegate {
        int failures = 0;
        void OstrelCouldNotConnectToAppStore(const std::string&) override { ++failures; }
    };
    auto o = launch();
    auto listener = std::make_shared<Listener>();
    o->delegate = listener;
    o->probeEnabled = true;
    o->probeURL = "http://127.0.0.1:1/";  // nothing listens there
    // The 15th event starts the probe instead of showing the prompt; its answer comes later.
    EXPECT_EQ(eventsUntilPrompt(*o, 15), 0);
    // The failure arrives through the shared main queue, which nothing else drains here. The loop
    // ends at the first failure or after 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && listener->failures == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform::MainQueue::shared().drain();
    }
    EXPECT_EQ(listener->failures, 1);
    EXPECT_TRUE(m_alerts.history().empty());
    // Without the probe a threshold shows the prompt directly. The failed attempt used up the 15th
    // event, so 29 more reach 44 and still show nothing.
    o->probeEnabled = false;
    EXPECT_EQ(eventsUntilPrompt(*o, 29), 0);
    EXPECT_EQ(eventsUntilPrompt(*o, 1), 1) << "the 45th";
}

TEST_F(RatingPrompt, LongLanguagesShrinkThePromptsTexts)
{
    std::filesystem::create_directories(m_dir / "bundle" / "ru.lproj");
    auto o = launch();
    o->promptForRating();
    EXPECT_FLOAT_EQ(m_alerts.frontmost()->content.fontScale, 1.0f);
    m_alerts.press(Ostrel::kRemindButton);
    LocalizationHelper::changeLanguageTo("ru", false);
    // The scale is chosen anew for each prompt: the same object gave 1.0 in English and gives 0.8
    // in Russian.
    o->promptForRating();
    EXPECT_FLOAT_EQ(m_alerts.frontmost()->content.fontScale, 0.8f);
}
