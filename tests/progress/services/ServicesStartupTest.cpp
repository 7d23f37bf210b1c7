// The start-up's wiring of the services to the live game state.
#include "ProgressTestSupport.h"
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/text/LocalizationHelper.h"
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
class ServicesWiring : public progresstest::ProgressTest {};
} // namespace

TEST_F(ServicesWiring, TheLocalServiceOffersTheEditionsAchievementsWithReadableTitles)
{
    auto tablet = ServicesStartup::achievementCatalogue(true);
    auto phone = ServicesStartup::achievementCatalogue(false);
    ASSERT_EQ(tablet.size(), 52u);
    ASSERT_EQ(phone.size(), 52u);
    std::map<std::string, std::string> titles;
    for (const auto& d : tablet) titles[d.identifier] = d.title;
    EXPECT_EQ(titles["Plandrel3DHD_MasterOfLayers"], "Master Of Layers");
    EXPECT_EQ(titles["Plandrel3DHD_Im_A_Pro_Baby"], "Im A Pro Baby");
    EXPECT_EQ(titles["Plandrel3DHD_Plandrels101"], "Plandrels101");
    EXPECT_EQ(phone.front().identifier, "Plandrel3D_ResultImproved");
    EXPECT_EQ(phone.back().identifier, "Plandrel3D_Forachange");
}

TEST_F(ServicesWiring, TheGameStatesAchievementsGoThroughTheHelper)
{
    auto& events = fakes::RecordingAnalyticsClient::install();
    platform::MainQueue queue;
    platform::NotificationCenter center;
    fakes::RecordingAlertPresenter screens;
    platform::LocalGameService service(documents / "GameService.plist", ServicesStartup::achievementCatalogue(true), queue, center);
    progress::GameKitHelper helper(&service, documents / "pd_achievements_004.archive", nullptr, screens, center);
    ServicesStartup::connectGameState(helper);
    helper.authenticateLocalPlayerConsideringCancellation(true);
    while (queue.drain() > 0) {}

    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.achievementPercent("Plandrel3DHD_FirstSteps"), 100.0);
    EXPECT_TRUE(state().isAchievementUnlocked("FirstSteps"));
    int reports = service.reportsReceived();
    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.reportsReceived(), reports) << "at 100 percent nothing is sent again";
    int logged = 0;
    for (const auto& e : events.events) logged += e.name == "Game - Unlock achievement";
    EXPECT_EQ(logged, 1);

    state().markAsCompletedLevelWithID(0, 1, false, false, false);
    state().setScore(4000, 25.0f, 0, 1);
    state().submitScores();
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.scores("PlandrelHD_Leaderboard_TotalRankings"), std::vector<std::int64_t>{state().getTotalScoreForGame()});
}

TEST_F(ServicesWiring, BoughtHintsGoToTheLiveGameState)
{
    state().setHintsLeft(3);
    ServicesStartup::addHintsToLiveGameState(5);
    EXPECT_EQ(state().hintsLeft(), 8u);
    progress::GameData::setGameState(nullptr);
    ServicesStartup::addHintsToLiveGameState(5);  // no state: nothing to crash on
}

TEST_F(ServicesWiring, APurchaseLeftByTheLastRunIsDeliveredRightAfterTheGameStateLoads)
{
    std::filesystem::create_directories(documents / "bundle" / "en.lproj");
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath((documents / "bundle").string());
    auto alerts = std::make_shared<fakes::RecordingAlertPresenter>();
    platform::AlertPresenter::setShared(alerts);
    platform::PlistValue entry = platform::PlistValue::dictionary();
    entry.set("transactionIdentifier", "t-7");
    entry.set("productIdentifier", progress::Store::kSmallPackTablet);
    entry.set("state", "purchased");
    ASSERT_TRUE(platform::PlistWriter::writeFile(documents / platform::LocalStore::kFileName,
                                                 platform::PlistValue(platform::PlistValue::Array{entry})));
    auto& hooks = AppDelegateHooks::shared();
    hooks = AppDelegateHooks{};
    int loads = 0;
    hooks.loadGameState = [&] {
        ++loads;
        state().setHintsLeft(3);
    };
    ServicesStartup::installAppDelegateHooks();

    hooks.makeStore();
    while (platform::MainQueue::shared().drain() > 0) {}
    EXPECT_EQ(state().hintsLeft(), 5u) << "nothing before the game state is loaded";
    hooks.loadGameState();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(state().hintsLeft(), 8u);
    ASSERT_FALSE(alerts->history().empty());
    EXPECT_EQ(alerts->history().back().content.title, "iap_completed_title");

    hooks = AppDelegateHooks{};
    platform::AlertPresenter::setShared(nullptr);
    LocalizationHelper::reset();
}

