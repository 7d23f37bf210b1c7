// The game-service helper over the desktop's local service: sign-in rules,
// reports, banners, the service's screens, and unsent reports that survive
// a quit in "pd_achievements_004.archive".
#include "fakes/RecordingAlertPresenter.h"
#include "platform/data/Files.h"
#include "platform/services/LocalGameService.h"
#include "platform/TempFolder.h"
#include "progress/services/AchievementCacheArchive.h"
#include "progress/services/GameKitHelper.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::GameServiceAchievement;
using platform::LocalGameService;
using progress::GameKitHelper;

namespace {

// The two achievements the fixture's service knows. A further id appears only in the archive that
// Python writes in the last test.
constexpr const char* kFirstSteps = "Plandrel3DHD_FirstSteps";
constexpr const char* kGoPro = "Plandrel3DHD_GoPro";

// Counts or lists the callbacks the tests check; the callbacks with empty bodies are there only
// because the interface has them.
struct RecordingDelegate final : progress::GameKitHelperProtocol {
    int authChanged = 0, authErrors = 0, achievementsViews = 0, leaderboardViews = 0;
    std::vector<std::string> reported;
    std::vector<bool> scores;
    int loaded = 0;
    void onLocalPlayerAuthenticationChanged() override { ++authChanged; }
    void onLocalPlayerAuthenticationError() override { ++authErrors; }
    void onFriendListReceived(const std::vector<std::string>&) override {}
    void onPlayerInfoReceived(const std::vector<std::string>&) override {}
    void onScoresSubmitted(bool ok) override { scores.push_back(ok); }
    void onScoresReceived(const std::vector<std::int64_t>&) override {}
    void onAchievementReported(const GameServiceAchievement& a) override { reported.push_back(a.identifier); }
    void onAchievementsLoaded(const std::map<std::string, platform::GameServiceAchievementRef>&) override { ++loaded; }
    void onResetAchievements(bool) override {}
    void onAchievementsViewDismissed() override { ++achievementsViews; }
    void onLeaderboardViewDismissed() override { ++leaderboardViews; }
};

struct Banner {
    std::string title, message, image;
};

// Gives each test its own folder, queue and notification center. Results of the service reach the
// helper and the delegate when the test drains m_queue, so most expectations follow a drain(). A
// test that builds a second service or helper works on the same two files, which is how a restart
// of the game is played.
class GameKit : public ::testing::Test {
protected:
    std::filesystem::path archive() const { return m_dir / GameKitHelper::kCachedAchievementsFileName; }
    std::unique_ptr<LocalGameService> service()
    {
        return std::make_unique<LocalGameService>(
            m_dir / "GameService.plist",
            std::vector<platform::GameServiceAchievementDescription>{{kFirstSteps, "First Steps", "You solved a level", "", ""},
                                                                     {kGoPro, "Go Pro", "Pro mode", "", ""}},
            m_queue, m_center);
    }
    // The helper gets a bare pointer, which may be null for a device without the service. The
    // tests create the service first, so it is destroyed after the helper that uses it.
    std::unique_ptr<GameKitHelper> helper(platform::GameService* s)
    {
        auto h = std::make_unique<GameKitHelper>(
            s, archive(), [this](const std::string& t, const std::string& m, const std::string& i) { m_banners.push_back({t, m, i}); },
            m_screens, m_center);
        // The fixture keeps the delegate for the whole test, so its counts add up over all helpers
        // made in that test.
        h->setDelegate(m_delegate);
        return h;
    }
    // Reads the file itself, not the helper's cache, and reduces it to percentages by id. A
    // missing or unreadable file fails the test but still returns an empty map, since the fatal
    // ASSERT macros can't be used in a function that returns a value.
    std::map<std::string, double> archived() const
    {
        auto bytes = platform::Files::readFile(archive());
        EXPECT_TRUE(bytes) << "the archive exists";
        std::map<std::string, double> out;
        if (!bytes) return out;
        auto records = progress::AchievementCacheArchive::unarchive(bytes.value());
        EXPECT_TRUE(records) << records.error();
        if (records)
            for (const auto& [id, r] : records.value()) out[id] = r->percentComplete;
        return out;
    }
    // Repeats until a pass runs nothing, because a task may queue another one.
    void drain() { while (m_queue.drain() > 0) {} }

    TempFolder m_dir;
    platform::MainQueue m_queue;
    platform::NotificationCenter m_center;
    fakes::RecordingAlertPresenter m_screens;
    std::shared_ptr<RecordingDelegate> m_delegate = std::make_shared<RecordingDelegate>();
    std::vector<Banner> m_banners;
};

} // namespace

TEST_F(GameKit, AnOfflineReportIsKeptAndSentAfterTheNextSignIn)
{
    {
        auto s = service();
        auto h = helper(s.get());
        h->authenticateLocalPlayerConsideringCancellation(true);
        drain();
        ASSERT_TRUE(h->isAuthenticated());
        // Set only after the sign-in, so that it is the report that fails and not the sign-in.
        s->setOffline(true);
        h->reportAchievementWithID(kFirstSteps, 100);
        drain();
        EXPECT_TRUE(h->lastError());
        EXPECT_EQ(m_delegate->reported, std::vector<std::string>{kFirstSteps}) << "told also of a failed report";
        EXPECT_TRUE(m_banners.empty());
        // Checked while the helper is still alive, so the report must be on disk before the helper
        // is destroyed.
        EXPECT_EQ(archived(), (std::map<std::string, double>{{kFirstSteps, 100.0}}));
        // The game quits.
    }
    auto s = service();
    // The failed report left nothing in the service's own file, so the 100 percent below can come
    // only from the helper's archive.
    EXPECT_EQ(s->achievementPercent(kFirstSteps), 0.0);
    auto h = helper(s.get());
    ASSERT_EQ(h->cachedAchievements().size(), 1u) << "read at creation";
    // No report is made in this second run: the sign-in alone sends what the archive held.
    h->authenticateLocalPlayerConsideringCancellation(true);
    drain();
    EXPECT_EQ(s->achievementPercent(kFirstSteps), 100.0);
    EXPECT_TRUE(h->cachedAchievements().empty());
    EXPECT_TRUE(archived().empty()) << "the archive is rewritten without it";
    EXPECT_TRUE(h->achievementsLoaded());
    // The delegate is shared by both helpers, so one load in each run makes two.
    EXPECT_EQ(m_delegate->loaded, 2) << "once after each sign-in";
}

TEST_F(GameKit, AcceptedReportsShowOneBannerEachAndCompletedOnesAreNotSentAgain)
{
    auto s = service();
    auto h = helper(s.get());
    h->authenticateLocalPlayerConsideringCancellation(true);
    drain();
    h->reportAchievementWithID(kGoPro, 100);
    drain();
    ASSERT_EQ(m_banners.size(), 1u);
    // Title and message are the second and third fields of the description given to the service;
    // the report itself carries only the id and the percentage.
    EXPECT_EQ(m_banners[0].title, "Go Pro");
    EXPECT_EQ(m_banners[0].message, "Pro mode");
    EXPECT_EQ(m_banners[0].image, "gk-icon.png") << "no image could be loaded";
    EXPECT_FALSE(h->lastError());

    // The count is taken after the accepted report. Neither the same 100 percent nor a lower 50
    // may raise it, and the 50 must not undo the completed state.
    int sent = s->reportsReceived();
    h->reportAchievementWithID(kGoPro, 100);
    h->reportAchievementWithID(kGoPro, 50);
    drain();
    EXPECT_EQ(s->reportsReceived(), sent);
    EXPECT_EQ(m_banners.size(), 1u);
    EXPECT_TRUE(h->getAchievementByID(kGoPro)->completed());
}

TEST_F(GameKit, ACancelledSignInIsOfferedAgainOnlyByTheOptionsButton)
{
    auto s = service();
    auto h = helper(s.get());
    // The cancellation is remembered by the helper, with error code 2. The argument true respects
    // an earlier cancellation, false tries again in spite of it.
    s->setSignInOutcome(LocalGameService::SignIn::Cancel);
    h->authenticateLocalPlayerConsideringCancellation(true);
    drain();
    EXPECT_TRUE(h->gameCenterCanceled());
    ASSERT_TRUE(h->lastError());
    EXPECT_EQ(h->lastError()->code, 2);

    // The service would accept a sign-in from here on, so staying signed out after the next call
    // shows that the helper held it back.
    s->setSignInOutcome(LocalGameService::SignIn::Succeed);
    h->authenticateLocalPlayerConsideringCancellation(true);  // the main menu
    drain();
    EXPECT_FALSE(h->isAuthenticated());
    h->authenticateLocalPlayerConsideringCancellation(false);  // the options screen
    drain();
    EXPECT_TRUE(h->isAuthenticated());
    EXPECT_FALSE(h->lastError()) << "none after a success";
    // Neither the cancelled attempt nor the one held back counts as a change of sign-in.
    EXPECT_EQ(m_delegate->authChanged, 1);
}

TEST_F(GameKit, AnUnsupportedDeviceClearsSupportAndTellsTheDelegate)
{
    auto s = service();
    auto h = helper(s.get());
    // The listener is separate from the delegate. It hears of changes only, so an unsupported
    // device, which the delegate learns of as an error, leaves it at 0.
    int listened = 0;
    h->setSignInChangeListener([&] { ++listened; });
    s->setSignInOutcome(LocalGameService::SignIn::Unsupported);
    h->authenticateLocalPlayerConsideringCancellation(false);
    drain();
    EXPECT_FALSE(h->isGameCenterSupported());
    EXPECT_EQ(m_delegate->authErrors, 1);
    EXPECT_FALSE(h->gameCenterCanceled());
    EXPECT_EQ(listened, 0);

    s->setSignInOutcome(LocalGameService::SignIn::Succeed);
    // The earlier unsupported answer does not block a new attempt.
    h->authenticateLocalPlayerConsideringCancellation(false);
    drain();
    EXPECT_EQ(listened, 1) << "the cloud's achievements merge follows each sign-in change";
    // Signing out is a change too, so the listener and the delegate both go from 1 to 2.
    s->signOut();
    drain();
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(m_delegate->authChanged, 2);
}

TEST_F(GameKit, WithoutTheServiceEveryCallIsIgnored)
{
    auto h = helper(nullptr);
    EXPECT_FALSE(h->isGameCenterAvailable());
    EXPECT_EQ(h->getAchievementByID(kFirstSteps), nullptr);
    h->authenticateLocalPlayerConsideringCancellation(false);
    h->reportAchievementWithID(kFirstSteps, 100);
    h->submitScore(10, "board");
    h->showAchievements();
    // Drained although there is no service, so that a callback queued by mistake would still show
    // up in the checks below.
    drain();
    EXPECT_TRUE(m_delegate->reported.empty());
    EXPECT_TRUE(m_delegate->scores.empty());
    EXPECT_TRUE(m_screens.history().empty());
    // Unlike an offline report, a report without any service is not kept for later either.
    EXPECT_FALSE(platform::Files::exists(archive()));
}

TEST_F(GameKit, ScreensAreModalPanelsThatTellTheirDismissal)
{
    auto s = service();
    auto h = helper(s.get());
    h->authenticateLocalPlayerConsideringCancellation(true);
    drain();
    h->reportAchievementWithID(kFirstSteps, 100);
    h->submitScore(5200, "PlandrelHD_Leaderboard_TotalRankings");
    drain();
    EXPECT_EQ(m_delegate->scores, std::vector<bool>{true});
    EXPECT_EQ(s->scores("PlandrelHD_Leaderboard_TotalRankings"), std::vector<std::int64_t>{5200});

    h->showAchievements();
    // The panel is open as soon as the call returns; no drain is needed.
    ASSERT_EQ(m_screens.openCount(), 1u);
    EXPECT_NE(m_screens.frontmost()->content.message.find("First Steps"), std::string::npos);
    // Button 0 closes the panel, and the delegate hears of it at once. Each of the two screens has
    // its own dismissal callback.
    m_screens.press(0);
    EXPECT_EQ(m_delegate->achievementsViews, 1);
    h->showLeaderboard();
    m_screens.press(0);
    EXPECT_EQ(m_delegate->leaderboardViews, 1);
}

TEST_F(GameKit, ADamagedArchiveGivesAnEmptyCache)
{
    // A null service is enough, because the cache is read when the helper is created. The
    // temporary stream is closed at the end of its statement, so the whole content is on disk
    // before that.
    for (const char* content : {"garbage", ""}) {
        std::ofstream(archive()) << content;
        auto h = helper(nullptr);
        EXPECT_TRUE(h->cachedAchievements().empty()) << content;
    }
    // An archive of something else than a dictionary.
    auto bytes = progress::AchievementCacheArchive::archive({});
    // An empty cache archives to real bytes and reads back as an empty cache rather than an error,
    // which the archive emptied after a successful sending relies on.
    ASSERT_TRUE(bytes);
    auto readBack = progress::AchievementCacheArchive::unarchive(bytes.value());
    ASSERT_TRUE(readBack);
    EXPECT_TRUE(readBack.value().empty());
}

TEST_F(GameKit, TheArchiveIsAKeyedArchiveThatPythonReadsAndWrites)
{
    // The command goes through the shell, so paths and the JSON argument stand in single quotes.
    // The trailing space separates the script from the arguments added later.
    const std::string peer = std::string("python3 '") + PLANDREL_SOURCE_DIR + "/tests/progress/achievement_archive_peer.py' ";
    {
        // Nobody signs in: the achievements are only cached. The scope ends helper and service
        // before Python opens the file.
        auto s = service();
        auto h = helper(s.get());
        h->cacheAchievement(GameServiceAchievement(kFirstSteps, 100));
        h->cacheAchievement(GameServiceAchievement(kGoPro, 50));
    }
    const auto json = m_dir / "read.json";
    ASSERT_EQ(std::system((peer + "read '" + archive().string() + "' '" + json.string() + "'").c_str()), 0);
    std::ifstream in(json);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The ".0" matters: Python prints a whole number as 100 and a real as 100.0, so this shows
    // that percentages are archived as reals.
    EXPECT_NE(text.find("\"Plandrel3DHD_FirstSteps\": 100.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Plandrel3DHD_GoPro\": 50.0"), std::string::npos) << text;

    // The other direction. The archive held two entries before, so a size of 1 shows that the
    // helper read the file Python wrote.
    ASSERT_EQ(std::system((peer + "write '{\"Plandrel3D_Editor\": 100}' '" + archive().string() + "'").c_str()), 0);
    auto h = helper(nullptr);
    ASSERT_EQ(h->cachedAchievements().size(), 1u);
    EXPECT_EQ(h->cachedAchievements().begin()->second->identifier, "Plandrel3D_Editor");
    EXPECT_EQ(h->cachedAchievements().begin()->second->percentComplete, 100.0);
}
