/*
 * Checks that a logged event goes out in two forms: as a name with optional parameters to the
 * analytics client, and as a single line of text to the checkpoint client. The fixture replaces
 * both shared clients with recorders, and the tests read the results from log and checkpoints. The
 * last test needs neither, as it only examines the table of event names.
 */
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The shared slot takes ownership of this object, so it writes into a vector that belongs to the
// test. It holds only a reference: the vector must outlive it, which is why TearDown removes the
// client while the fixture's members still exist.
class RecordingCheckpoints final : public platform::CheckpointClient {
public:
    explicit RecordingCheckpoints(std::vector<std::string>& out) : m_out(out) {}
    void passCheckpoint(const std::string& text) override { m_out.push_back(text); }

private:
    std::vector<std::string>& m_out;
};

class LogAPIHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = &fakes::RecordingAnalyticsClient::install();
        platform::CheckpointClient::setShared(std::make_unique<RecordingCheckpoints>(checkpoints));
    }
    void TearDown() override
    {
        platform::AnalyticsClient::setShared(nullptr);
        platform::CheckpointClient::setShared(nullptr);
    }
    fakes::RecordingAnalyticsClient::Log* log = nullptr;
    std::vector<std::string> checkpoints;
};

} // namespace

// An event without parameters must carry no parameter list at all, which is different from an
// empty one, and its checkpoint is the bare name with no colon after it.
TEST_F(LogAPIHelperTest, EventWithoutParametersIsSentWithoutADictionaryAndItsCheckpointIsTheName)
{
    LogAPIHelper::logEvent(analytics::kMainMenuOpenScreen);
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].name, "Main Menu - Open menu screen");
    EXPECT_FALSE(log->events[0].parameters.has_value());
    EXPECT_EQ(checkpoints, std::vector<std::string>{"Main Menu - Open menu screen"});
}

// The checkpoint text is the name, a colon, then "key=value;" for each parameter with a space
// before it. The order is the one the caller gave, not alphabetical.
TEST_F(LogAPIHelperTest, CheckpointListsParametersInTheirOrder)
{
    LogAPIHelper::logEvent(analytics::kOptionsClickButton, {{"button", "Sound button"}});
    LogAPIHelper::logLevelpackCardClickWithLevelpackID("3", "Hi-Tech");
    ASSERT_EQ(checkpoints.size(), 2u);
    EXPECT_EQ(checkpoints[0], "Options - Click button: button=Sound button;");
    EXPECT_EQ(checkpoints[1],
              "Level Packs - Click play button in level packs screen: levelpack_id=3; levelpack_name=Hi-Tech;");
}

// The indexes below follow the order of these seven calls, so a call added in the middle shifts
// all the checks after it.
TEST_F(LogAPIHelperTest, WrappersSendTheirFixedNamesAndValues)
{
    LogAPIHelper::logMoreGamesCardClick();
    LogAPIHelper::editorChangeFilterValueTo(0.456f);
    LogAPIHelper::editorChangeTheme(7, "Tech");
    LogAPIHelper::editorLevelSharedWithMedia("Email", 4, "Medieval");
    LogAPIHelper::editorClickShareTwitterCancelButton();
    LogAPIHelper::editorClickMenuContinueButton();
    LogAPIHelper::editorLevelDownloaded();

    using P = platform::AnalyticsParameters;
    // An ASSERT, because the lines below index up to 6 and would read past the end of a shorter
    // list.
    ASSERT_EQ(log->events.size(), 7u);
    EXPECT_EQ(log->events[0].name, "Level Packs - Click play button in level packs screen");
    EXPECT_EQ(*log->events[0].parameters, (P{{"levelpack_id", "none"}, {"levelpack_name", "More games"}}));
    EXPECT_EQ(log->events[1].name, "Editor - Editing: Change filter rate");
    // The float is sent as text rounded to two decimals: 0.456 becomes "0.46".
    EXPECT_EQ(*log->events[1].parameters, (P{{"value", "0.46"}}));
    EXPECT_EQ(*log->events[2].parameters, (P{{"id", "7"}, {"title", "Tech"}}));
    EXPECT_EQ(log->events[3].name, "Editor - Level shared");
    // The wrapper takes the theme's number before its title but sends the title first; the
    // comparison depends on that order.
    EXPECT_EQ(*log->events[3].parameters, (P{{"media", "Email"}, {"theme title", "Medieval"}, {"theme id", "4"}}));
    EXPECT_EQ(log->events[4].name, "Editor - Click button");
    EXPECT_EQ(*log->events[4].parameters, (P{{"button", "Twitter cancell (share)"}}));
    EXPECT_EQ(log->events[5].name, "Editor menu - Click button");
    EXPECT_EQ(*log->events[5].parameters, (P{{"button", "Continue"}}));
    EXPECT_EQ(log->events[6].name, "Editor - Level downloaded");
    EXPECT_FALSE(log->events[6].parameters.has_value());
}

TEST(AnalyticsEvents, SeventyDistinctNamesInEighteenAreas)
{
    // A set drops repeats, so the size counts distinct names.
    std::set<std::string> names(std::begin(analytics::kAllEventNames), std::end(analytics::kAllEventNames));
    EXPECT_EQ(names.size(), 70u);
    std::set<std::string> areas;
    // The area is the text before the first " - ": "Main Menu - Open menu screen" gives "Main
    // Menu". A name without that separator would count whole as its own area.
    for (const std::string& n : names) {
        // The IAP popup event is the one name with its action in quotes.
        std::string area = n.substr(0, n.find(" - "));
        // Everything starting with "IAP" is folded into one area, whatever follows those letters.
        if (area.rfind("IAP", 0) == 0) area = "IAP";
        areas.insert(area);
    }
    EXPECT_EQ(areas.size(), 18u);
    EXPECT_TRUE(names.count("IAP - \"Use solution\" popup (game screen)"));
    // The trailing space belongs to the name; trimming it here would make the lookup fail.
    EXPECT_TRUE(names.count("More Games - Failed to load "));
}
