// The start-up's wiring of the services to the live game state.
#include "ProgressTestSupport.h"
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "platform/LocalGameService.h"
#include "progress/GameKitHelper.h"
#include "progress/GameState.h"
#include "progress/ServicesStartup.h"

using progress::ServicesStartup;

namespace {
// Adds nothing to the base fixture. It only gives these tests a suite name of their own, which
// also becomes part of the folder name.
class ServicesWiring : public progresstest::ProgressTest {};
} // namespace

TEST_F(ServicesWiring, TheLocalServiceOffersTheEditionsAchievementsWithReadableTitles)
{
    // The flag chooses the edition: true gives identifiers starting with Plandrel3DHD_, false
    // gives Plandrel3D_. Both lists have the same length.
    auto tablet = ServicesStartup::achievementCatalogue(true);
    auto phone = ServicesStartup::achievementCatalogue(false);
    ASSERT_EQ(tablet.size(), 52u);
    ASSERT_EQ(phone.size(), 52u);
    std::map<std::string, std::string> titles;
    // Indexed by identifier so that the title checks do not depend on list order. A missing
    // identifier would give an empty title and fail the comparison.
    for (const auto& d : tablet) titles[d.identifier] = d.title;
    // The three titles cover the rules: capitals start a new word, underscores become spaces, and
    // digits stay attached to the word before them.
    EXPECT_EQ(titles["Plandrel3DHD_MasterOfLayers"], "Master Of Layers");
    EXPECT_EQ(titles["Plandrel3DHD_Im_A_Pro_Baby"], "Im A Pro Baby");
    EXPECT_EQ(titles["Plandrel3DHD_Plandrels101"], "Plandrels101");
    // The first and last entries pin down the ends of the phone list, so its order matters here.
    EXPECT_EQ(phone.front().identifier, "Plandrel3D_ResultImproved");
    EXPECT_EQ(phone.back().identifier, "Plandrel3D_Forachange");
}

TEST_F(ServicesWiring, TheGameStatesAchievementsGoThroughTheHelper)
{
    auto& events = fakes::RecordingAnalyticsClient::install();
    // Queue, center and screens are declared before the service and helper that use them. Locals
    // are destroyed in reverse order, so the users go first.
    platform::MainQueue queue;
    platform::NotificationCenter center;
    fakes::RecordingAlertPresenter screens;
    platform::LocalGameService service(documents / "GameService.plist", ServicesStartup::achievementCatalogue(true), queue, center);
    progress::GameKitHelper helper(&service, documents / "pd_achievements_004.archive", nullptr, screens, center);
    ServicesStartup::connectGameState(helper);
    helper.authenticateLocalPlayerConsideringCancellation(true);
    // Drains again until a pass handles nothing, because work that runs from the queue may post
    // more work.
    while (queue.drain() > 0) {}

    // The game uses the bare name. The service is asked below for the same name with the edition's
    // prefix, so the prefix is added on the way.
    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.achievementPercent("Plandrel3DHD_FirstSteps"), 100.0);
    EXPECT_TRUE(state().isAchievementUnlocked("FirstSteps"));
    // Takes the count after the first unlock, so the check below measures only what the second
    // unlock sends.
    int reports = service.reportsReceived();
    state().unlockAchievementWithID("FirstSteps");
    while (queue.drain() > 0) {}
    EXPECT_EQ(service.reportsReceived(), reports) << "at 100 percent nothing is sent again";
    int logged = 0;
    // Each comparison adds 0 or 1, so this counts the events of that name. Two unlocks must still
    // log one event.
    for (const auto& e : events.events) logged += e.name == "Game - Unlock achievement";
    EXPECT_EQ(logged, 1);

    // Uses pack index 1 because the totals start there; a score in pack 0 would not reach the
    // total ranking.
    state().markAsCompletedLevelWithID(0, 1, false, false, false);
    state().setScore(4000, 25.0f, 0, 1);
    state().submitScores();
    while (queue.drain() > 0) {}
    // Comparing with a list of one element checks the value and also that it was submitted just
    // once.
    EXPECT_EQ(service.scores("PlandrelHD_Leaderboard_TotalRankings"), std::vector<std::int64_t>{state().getTotalScoreForGame()});
}

TEST_F(ServicesWiring, BoughtHintsGoToTheLiveGameState)
{
    state().setHintsLeft(3);
    // The hints are added to those already there: 3 + 5 = 8.
    ServicesStartup::addHintsToLiveGameState(5);
    EXPECT_EQ(state().hintsLeft(), 8u);
    // From here on state() must not be used. TearDown sets nullptr again, which does no harm.
    progress::GameData::setGameState(nullptr);
    ServicesStartup::addHintsToLiveGameState(5);  // no state: nothing to crash on
}
