// The start-up's wiring of the services to the live game state.
#include "ProgressTestSupport.h"
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/DeviceProfile.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/LocalStore.h"
#include "platform/data/PlistWriter.h"
#include "progress/services/GameKitHelper.h"
#include "progress/state/GameState.h"
#include "progress/services/ServicesStartup.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using progress::ServicesStartup;

namespace {
// Adds nothing of its own; it gives these tests a group name. The live game state in state() and
// the folder in documents come from the base class.
class ServicesWiring : public progresstest::ProgressTest {};
} // namespace

TEST_F(ServicesWiring, TheLocalServiceOffersTheEditionsAchievementsWithTitlesInTheCurrentLanguage)
{
    // The language settings are global, so they are cleared before and after. The bundle is the
    // shipped one, because this test checks the real tables.
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    // The argument chooses the edition: false gives ids beginning with "Plandrel3D_", true gives
    // "Plandrel3DHD_". Both lists have 52 entries, and the first and last one pin the order.
    auto phone = ServicesStartup::achievementCatalogue(false);
    ASSERT_EQ(phone.size(), 52u);
    EXPECT_EQ(phone.front().identifier, "Plandrel3D_ResultImproved");
    EXPECT_EQ(phone.back().identifier, "Plandrel3D_Forachange");
    // The shipped tables name every achievement in every language.
    const struct {
        const char* language;
        const char* firstSteps;
        const char* achieved;
    } cases[] = {{"en", "First Steps", "Achievement unlocked"}, {"de", "Erste Schritte", "Erfolg freigeschaltet"},
                 {"fr", "Premiers pas", "Succès débloqué"},      {"es", "Primeros pasos", "Logro desbloqueado"},
                 {"it", "Primi passi", "Obiettivo sbloccato"},    {"pt", "Primeiros passos", "Conquista desbloqueada"},
                 {"ru", "Первые шаги", "Достижение получено"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Must come before the catalogue is built, because the titles are looked up while it is
        // being built.
        LocalizationHelper::changeLanguageTo(c.language);
        auto tablet = ServicesStartup::achievementCatalogue(true);
        ASSERT_EQ(tablet.size(), 52u);
        std::map<std::string, std::string> titles;
        for (const auto& d : tablet) {
            // Cuts off the 13 characters of the prefix, so "Plandrel3DHD_FirstSteps" gives
            // "FirstSteps". An id with another prefix would not match the one put together again
            // on the next line.
            const std::string name = d.identifier.substr(std::string("Plandrel3DHD_").size());
            EXPECT_EQ(d.identifier, "Plandrel3DHD_" + name);
            EXPECT_FALSE(d.title.empty());
            // A text missing from the table comes back as its key, so a title equal to its key
            // means a missing entry.
            EXPECT_NE(d.title, ServicesStartup::achievementTitleKey(name)) << name << " has no title in the table";
            EXPECT_EQ(d.achievedDescription, c.achieved);
            titles[name] = d.title;
        }
        EXPECT_EQ(titles["FirstSteps"], c.firstSteps);
    }
    // The key is the name in lower case after a fixed beginning; underscores in the name stay.
    EXPECT_EQ(ServicesStartup::achievementTitleKey("Im_A_Pro_Baby"), "achievement_title_im_a_pro_baby");
    LocalizationHelper::reset();
}

TEST_F(ServicesWiring, LoadedAchievementTitlesFollowALanguageChange)
{
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    // Installs the global service and helper, which work on the shared main queue, so that queue
    // is the one to drain.
    ServicesStartup::installGameService();
    auto& helper = progress::GameKitHelper::sharedGameKitHelper();
    helper.authenticateLocalPlayerConsideringCancellation(true);
    while (platform::MainQueue::shared().drain() > 0) {}
    // The installed service follows the current device profile, so the expected id must do so too.
    const std::string id = platform::DeviceProfile::current().isTablet() ? "Plandrel3DHD_Creator" : "Plandrel3D_Creator";
    auto before = helper.getAchievementDescriptionByID(id);
    ASSERT_TRUE(before.has_value()) << "descriptions load after the sign-in";
    EXPECT_EQ(before->title, "Creator");

    // Nobody signs in again: the language change alone makes the helper renew its descriptions,
    // once the queue has run.
    LocalizationHelper::changeLanguageTo("de");
    while (platform::MainQueue::shared().drain() > 0) {}
    auto after = helper.getAchievementDescriptionByID(id);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->title, "Schöpfer");
    EXPECT_EQ(after->achievedDescription, "Erfolg freigeschaltet");

    // Both are global and would stay for later tests. The helper goes first, since it works on the
    // service.
    progress::GameKitHelper::installShared(nullptr);
    platform::GameService::setShared(nullptr);
    LocalizationHelper::reset();
}

TEST_F(ServicesWiring, TheGameStatesAchievementsGoThroughTheHelper)
{
    auto& events = fakes::RecordingAnalyticsClient::install();
    // This test has its own queue and center, so nothing passes through the shared ones. The
    // service is declared before the helper and therefore outlives it.
    platform::MainQueue queue;
    platform::NotificationCenter center;
    fakes::RecordingAlertPresenter screens;
    platform::LocalGameService service(documents / "GameService.plist", ServicesStartup::achievementCatalogue(true), queue, center);
    // The null argument is the banner callback, which this test has no use for.
    progress::GameKitHelper helper(&service, documents / "pd_achievements_004.archive", nullptr, screens, center);
    // Ties the state's achievements and scores to the helper, so it must come before the first
    // unlock.
    ServicesStartup::connectGameState(helper);
    helper.authenticateLocalPlayerConsideringCancellation(true);
    while (queue.drain() > 0) {}

    // The state knows the short name only. On the way to the service it gets the edition's prefix
    // and arrives as "Plandrel3DHD_FirstSteps".
    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.achievementPercent("Plandrel3DHD_FirstSteps"), 100.0);
    EXPECT_TRUE(state().isAchievementUnlocked("FirstSteps"));
    // Taken after the first unlock has arrived, so a second sending would make the numbers differ.
    int reports = service.reportsReceived();
    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.reportsReceived(), reports) << "at 100 percent nothing is sent again";
    int logged = 0;
    for (const auto& e : events.events) logged += e.name == "Game - Unlock achievement";
    // The log covers both unlocks, so the repeated one must not have been logged either.
    EXPECT_EQ(logged, 1);

    state().markAsCompletedLevelWithID(0, 1, false, false, false);
    state().setScore(4000, 25.0f, 0, 1);
    state().submitScores();
    while (queue.drain() > 0) {}
    // The total is asked from the state instead of being written out, so the test doesn't depend
    // on how a level's score enters it.
    EXPECT_EQ(service.scores("PlandrelHD_Leaderboard_TotalRankings"), std::vector<std::int64_t>{state().getTotalScoreForGame()});
}

TEST_F(ServicesWiring, BoughtHintsGoToTheLiveGameState)
{
    state().setHintsLeft(3);
    ServicesStartup::addHintsToLiveGameState(5);
    EXPECT_EQ(state().hintsLeft(), 8u);
    // From here on there is no live state, so state() is not used again in this test.
    progress::GameData::setGameState(nullptr);
    ServicesStartup::addHintsToLiveGameState(5);  // no state: nothing to crash on
}

TEST_F(ServicesWiring, APurchaseLeftByTheLastRunIsDeliveredRightAfterTheGameStateLoads)
{
    // An empty language folder makes texts come out as their keys, as the title check at the end
    // expects.
    std::filesystem::create_directories(documents / "bundle" / "en.lproj");
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath((documents / "bundle").string());
    auto alerts = std::make_shared<fakes::RecordingAlertPresenter>();
    platform::AlertPresenter::setShared(alerts);
    // Plays a purchase that was paid in the last run but never delivered. The store's file is an
    // array of such entries and must exist before the store is made.
    platform::PlistValue entry = platform::PlistValue::dictionary();
    entry.set("transactionIdentifier", "t-7");
    entry.set("productIdentifier", progress::Store::kSmallPackTablet);
    entry.set("state", "purchased");
    ASSERT_TRUE(platform::PlistWriter::writeFile(documents / platform::LocalStore::kFileName,
                                                 platform::PlistValue(platform::PlistValue::Array{entry})));
    auto& hooks = AppDelegateHooks::shared();
    hooks = AppDelegateHooks{};
    int loads = 0;
    // Set before the hooks are installed, so that the installation wraps this loader. It sets 3
    // hints, unlike the 5 the state starts with here, so the two moments can be told apart.
    hooks.loadGameState = [&] {
        ++loads;
        state().setHintsLeft(3);
    };
    ServicesStartup::installAppDelegateHooks();

    hooks.makeStore();
    // Gives an early delivery every chance to happen. Hints added now would be lost, because the
    // load sets the number to 3.
    while (platform::MainQueue::shared().drain() > 0) {}
    EXPECT_EQ(state().hintsLeft(), 5u) << "nothing before the game state is loaded";
    hooks.loadGameState();
    // The wrapped loader still runs, and only once.
    EXPECT_EQ(loads, 1);
    // The loaded 3 plus the 5 hints of the small pack. With a delivery before the load it would
    // end at 3.
    EXPECT_EQ(state().hintsLeft(), 8u);
    ASSERT_FALSE(alerts->history().empty());
    EXPECT_EQ(alerts->history().back().content.title, "iap_completed_title");

    // The loader captures local variables by reference, so it must not stay in the global hooks
    // after the test.
    hooks = AppDelegateHooks{};
    platform::AlertPresenter::setShared(nullptr);
    LocalizationHelper::reset();
}

