// Two games, each with its own data folder, sharing one cloud folder: what
// one does appears in the other, merged by the rules; the consent question
// is asked once; nothing is written before the first merge of a run.
#include "fakes/InMemoryCloudState.h"
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/data/Files.h"
#include "platform/data/PlistReader.h"
#include "platform/TempFolder.h"
#include "progress/cloud/PDCloudHelper.h"

#include <gtest/gtest.h>

using progress::PDCloudHelper;

namespace {

// One installation of the game: its local state, its store and its helper.
struct Game {
    Game(const std::filesystem::path& cloud, const std::filesystem::path& data, const std::string& id)
        : state(fakes::InMemoryCloudState::withPacks(2, 3)),
          store(std::make_shared<platform::CloudKeyValueStore>(cloud, data / "CloudKeyValueStore.plist", id, center)),
          helper(store, state, alerts, center)
    {
        center.addObserver(this, PDCloudHelper::kSyncFinishedNotification, [this](const platform::Notification&) { ++syncFinished; });
    }
    std::vector<const fakes::RecordingAlertPresenter::Shown*> consentQuestions() const
    {
        std::vector<const fakes::RecordingAlertPresenter::Shown*> out;
        for (const auto& s : alerts.history())
            if (s.content.tag == PDCloudHelper::kConsentAlertTag) out.push_back(&s);
        return out;
    }

    platform::NotificationCenter center;
    fakes::RecordingAlertPresenter alerts;
    fakes::InMemoryCloudState state;
    std::shared_ptr<platform::CloudKeyValueStore> store;
    PDCloudHelper helper;
    int syncFinished = 0;
};

// Who wrote each key file of the folder.
std::map<std::string, std::string> writers(const std::filesystem::path& cloud)
{
    std::map<std::string, std::string> out;
    for (const auto& name : platform::Files::listDirectory(cloud)) {
        if (name[0] == '.') continue;
        auto file = platform::PlistReader::readFile(cloud / name);
        if (file) out[file->getString("key")] = file->getString("writer");
    }
    return out;
}

class CloudSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root / "bundle" / "en.lproj");
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath((m_root / "bundle").string());
        m_events = &fakes::RecordingAnalyticsClient::install();
    }
    void TearDown() override { LocalizationHelper::reset(); }

    std::filesystem::path cloud() const { return m_root / "cloud"; }
    std::unique_ptr<Game> game(const std::string& name)
    {
        return std::make_unique<Game>(cloud(), m_root / name, name);
    }
    int eventCount(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : m_events->events) n += e.name == name;
        return n;
    }

    TempFolder m_root;
    fakes::RecordingAnalyticsClient::Log* m_events = nullptr;
};

} // namespace

TEST_F(CloudSync, ProgressTrophiesAndSettingsOfOneGameAppearMergedInTheOther)
{
    // A plays with sync on: a completed level, a trophy, an achievement, music off.
    auto a = game("a");
    a->helper.initCloud();
    a->helper.enableCloud();
    a->state.level(0, 0) = {1, false, true, false, false, false, 4000, 25.0f, 1};
    a->state.level(0, 1).blocked = false;
    a->state.trophyFlags[1] = true;  // tutorial
    a->state.unlocked = {"FirstSteps"};
    a->state.settings.musicMute = true;
    a->state.settings.rotationSpeed = 1.5f;
    a->helper.uploadGameState();
    for (auto key : {"levelsProgress", "gameModes", "trophies", "achievements", "gameSettings", "uploadDate"})
        EXPECT_EQ(writers(cloud())[key], "a") << key;
    auto stamp = a->store->stringForKey("uploadDate");
    ASSERT_TRUE(stamp);
    EXPECT_NE(stamp->find(" at "), std::string::npos) << "long date, then long time: " << *stamp;

    // B, a phone, has its own better result on the same level and never agreed to sync.
    auto b = game("b");
    b->state.level(0, 0) = {1, false, true, false, false, false, 4500, 20.0f, 2};
    b->state.settings.rotationKoefficient = 0.036f;
    b->helper.initCloud();
    ASSERT_EQ(b->consentQuestions().size(), 1u) << "A's data shows up: the question is asked";
    const auto& question = b->consentQuestions().front()->content;
    EXPECT_EQ(question.title, "icloud_settings_title");
    EXPECT_EQ(question.message, "icloud_sync_alert");
    EXPECT_EQ(question.buttons(), (std::vector<std::string>{"iap_confirm_no", "iap_confirm_yes"}));
    EXPECT_TRUE(b->state.asked);
    EXPECT_EQ(eventCount("iCloud - Sync popup - Show sync popup"), 1);

    // Unanswered, B writes nothing, however often it saves.
    b->helper.uploadGameState();
    for (const auto& [key, writer] : writers(cloud())) EXPECT_EQ(writer, "a") << key;
    EXPECT_FALSE(b->state.level(0, 1).completed);

    ASSERT_TRUE(b->alerts.press(PDCloudHelper::kConsentYesButton));
    EXPECT_TRUE(b->state.consent);
    // Merged by the rules: our better time and score stay, A's opened level opens, the trophy,
    // the achievement (reported to the game service), A's music and speed, our own rotation factor.
    EXPECT_TRUE(b->state.level(0, 0).completed);
    EXPECT_FLOAT_EQ(b->state.level(0, 0).completeTime, 20.0f);
    EXPECT_EQ(b->state.level(0, 0).score, 4500u);
    EXPECT_EQ(b->state.level(0, 0).completedCounter, 2u);
    EXPECT_FALSE(b->state.level(0, 1).blocked);
    EXPECT_TRUE(b->state.trophyFlags[1]);
    EXPECT_EQ(b->state.achievementReports, std::vector<std::string>{"FirstSteps"});
    EXPECT_TRUE(b->state.settings.musicMute);
    EXPECT_FLOAT_EQ(b->state.settings.rotationSpeed, 1.5f);
    EXPECT_FLOAT_EQ(b->state.settings.rotationKoefficient, 0.036f);
    EXPECT_TRUE(b->helper.initialSyncCompleted());

    // B saves: its better result goes up, and A hears of it as an external change.
    b->helper.uploadGameState();
    EXPECT_EQ(writers(cloud())["levelsProgress"], "b");
    int finishedBefore = a->syncFinished;
    a->helper.applicationDidBecomeActive();
    EXPECT_EQ(a->syncFinished, finishedBefore + 1);
    EXPECT_FLOAT_EQ(a->state.level(0, 0).completeTime, 20.0f);
    EXPECT_EQ(a->state.level(0, 0).score, 4500u);
    EXPECT_FLOAT_EQ(a->state.settings.rotationKoefficient, 0.02f);

    // Later changes never ask again.
    a->state.trophyFlags[2] = true;
    a->helper.uploadGameState();
    b->store->checkForExternalChanges();
    EXPECT_EQ(b->consentQuestions().size(), 1u);
    EXPECT_TRUE(b->state.trophyFlags[2]);
    EXPECT_GE(b->syncFinished, 1);
}

TEST_F(CloudSync, AnsweringNoLeavesSyncOffAndIsNeverAskedAgain)
{
    auto a = game("a");
    a->helper.enableCloud();
    a->state.level(1, 0).completed = true;
    a->helper.uploadGameState();

    auto c = game("c");
    c->helper.initCloud();
    ASSERT_EQ(c->consentQuestions().size(), 1u);
    ASSERT_TRUE(c->alerts.press(0));
    EXPECT_FALSE(c->state.consent);
    EXPECT_FALSE(c->state.level(1, 0).completed);
    ASSERT_EQ(m_events->events.back().name, "iCloud - Sync popup - Click button");
    EXPECT_EQ(m_events->events.back().parameters->front().second, "No button");

    a->state.level(1, 1).completed = true;
    a->helper.uploadGameState();
    c->helper.applicationDidBecomeActive();
    c->store->checkForExternalChanges();
    EXPECT_EQ(c->consentQuestions().size(), 1u);
    EXPECT_FALSE(c->state.level(1, 1).completed);
    EXPECT_EQ(c->syncFinished, 0);
}

TEST_F(CloudSync, NothingIsWrittenBeforeTheFirstMergeOfTheRun)
{
    auto a = game("a");
    a->helper.enableCloud();
    a->state.trophyFlags[0] = true;
    a->helper.uploadGameState();

    // B agreed in an earlier run; this run has not merged yet.
    auto b = game("b");
    b->state.consent = true;
    b->state.asked = true;
    b->state.trophyFlags = {};
    b->helper.uploadLevelsProgress();
    b->helper.uploadTrophies();
    b->helper.uploadGameSettings();
    b->helper.uploadGameState();  // only synchronises
    EXPECT_FALSE(b->helper.initialSyncCompleted());
    for (const auto& [key, writer] : writers(cloud())) EXPECT_EQ(writer, "a") << key;

    b->helper.applyCloudData();
    EXPECT_TRUE(b->state.trophyFlags[0]);
    b->helper.uploadGameState();
    EXPECT_EQ(writers(cloud())["trophies"], "b");
}

TEST_F(CloudSync, ALocalSettingsChangeIsNotMergedAwayBeforeItsUpload)
{
    auto a = game("a");
    auto b = game("b");
    a->helper.initCloud();
    b->helper.initCloud();
    a->helper.enableCloud();
    b->helper.enableCloud();
    a->state.settings.soundMute = 1.0f;
    a->helper.uploadGameState();
    b->store->checkForExternalChanges();
    EXPECT_FLOAT_EQ(b->state.settings.soundMute, 1.0f);

    // The pause menu on B mutes the effects and only the next save uploads.
    b->state.settings.soundMute = 0.0f;
    b->helper.uploadGameState();
    EXPECT_FLOAT_EQ(b->state.settings.soundMute, 0.0f);
    a->store->checkForExternalChanges();
    EXPECT_FLOAT_EQ(a->state.settings.soundMute, 0.0f);

    // And the other way: a change on A arrives at B when B has not changed anything.
    a->state.settings.musicMute = true;
    a->helper.gameSettingsChanged();
    b->store->checkForExternalChanges();
    EXPECT_TRUE(b->state.settings.musicMute);
}

TEST_F(CloudSync, AchievementsUploadedBeforeTheyAreLoadedKeepTheOtherDevicesFlags)
{
    auto a = game("a");
    auto b = game("b");
    a->helper.enableCloud();
    a->state.unlocked = {"Creator"};
    a->helper.uploadGameState();

    b->state.loaded = false;  // signed in, achievements not answered yet
    b->helper.enableCloud();
    b->state.unlocked.clear();  // the game service has not told B yet
    b->helper.uploadGameState();
    a->store->checkForExternalChanges();
    auto achievements = a->store->dictionaryForKey("achievements");
    ASSERT_TRUE(achievements);
    EXPECT_TRUE(platform::PlistValue(*achievements).getBool("Creator"));
}

TEST_F(CloudSync, SyncAchievementsAndDisablingFollowConsent)
{
    auto a = game("a");
    a->helper.syncAchievements();
    EXPECT_EQ(a->syncFinished, 0) << "sync off posts nothing";
    a->helper.enableCloud();
    a->helper.syncAchievements();
    EXPECT_EQ(a->syncFinished, 1) << "posted also with no achievements in the store";
    a->state.trophyFlags[4] = true;
    a->helper.uploadGameState();
    a->helper.disableCloud();
    EXPECT_EQ(eventCount("iCloud - Disable iCloud"), 1);
    EXPECT_FALSE(a->helper.sync());
    EXPECT_TRUE(a->store->dictionaryForKey("trophies")) << "turning sync off leaves the store's data";

    // On again: merged at once.
    a->state.trophyFlags = {};
    a->helper.enableCloud();
    EXPECT_TRUE(a->state.trophyFlags[4]);
}

TEST_F(CloudSync, WithoutAStoreNothingHappens)
{
    fakes::InMemoryCloudState state;
    state.consent = true;
    fakes::RecordingAlertPresenter alerts;
    platform::NotificationCenter center;
    PDCloudHelper helper(nullptr, state, alerts, center);
    helper.initCloud();
    EXPECT_FALSE(helper.isAvailable());
    EXPECT_FALSE(helper.sync());
    helper.uploadGameState();
    helper.applyCloudData();
    EXPECT_TRUE(alerts.history().empty());
}
