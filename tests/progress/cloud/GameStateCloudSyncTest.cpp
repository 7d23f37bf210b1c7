// Two games with real game states and one cloud folder: a level completed,
// a trophy, an achievement and settings on one arrive, merged, in the other.
#include "ProgressTestSupport.h"
#include "fakes/RecordingAlertPresenter.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/TempFolder.h"
#include "progress/state/GameState.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/cloud/PDCloudHelper.h"

#include <map>

using progress::GameData;
using progress::GameState;
using progress::PDCloudHelper;

namespace {

// One installation: its game state, its game service's achievements, its store and helper.
struct Installation {
    // Members are built in declaration order, not in the order of this list, so center and alerts
    // exist by the time the store and helper receive them. The id becomes the store's own name
    // within the shared cloud folder.
    Installation(const std::filesystem::path& cloud, const std::filesystem::path& data, const std::string& id)
        : state(GameState::defaultGameState()),
          adapter(progress::GameStateCloudState::Hooks{nullptr, nullptr, [] { return true; }}),
          store(std::make_shared<platform::CloudKeyValueStore>(cloud, data / "CloudKeyValueStore.plist", id, center)),
          helper(store, adapter, alerts, center)
    {
    }
    // Makes this installation the running game.
    void use()
    {
        // The adapter is given no state of its own, so the running game is chosen through these
        // process-wide settings. Call use() before driving this installation's helper, and again
        // after another installation has taken over.
        GameData::setGameState(state);
        auto& services = progress::ProgressServices::shared();
        // Captures this, so the installation must be alive whenever the service is queried. The
        // contains check keeps a mere query from adding an entry; an unknown id reads as 0
        // percent, not completed.
        services.achievementStatus = [this](const std::string& id) {
            progress::ProgressServices::AchievementStatus status;
            status.percentComplete = service.contains(id) ? service[id] : 0.0;
            status.completed = status.percentComplete >= 100.0;
            return status;
        };
        services.reportAchievement = [this](const std::string& id, double percent) { service[id] = percent; };
    }

    // Keep center, alerts and adapter above store and helper, which take them in their
    // constructors.
    progress::GameStateRef state;
    std::map<std::string, double> service;
    platform::NotificationCenter center;
    fakes::RecordingAlertPresenter alerts;
    progress::GameStateCloudState adapter;
    std::shared_ptr<platform::CloudKeyValueStore> store;
    PDCloudHelper helper;
};

class GameStateCloudSync : public progresstest::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        std::filesystem::create_directories(m_root / "bundle" / "en.lproj");
        LocalizationHelper::reset();
        // The bundle holds just an empty language folder, so a text lookup yields its key, which
        // is what the test compares the alert title with.
        LocalizationHelper::setBundlePath((m_root / "bundle").string());
    }
    void TearDown() override
    {
        LocalizationHelper::reset();
        ProgressTest::TearDown();
    }
    // Installations differ by id and data folder but share the same cloud folder, the one path by
    // which progress can travel between them.
    std::unique_ptr<Installation> install(const std::string& id)
    {
        return std::make_unique<Installation>(m_root / "cloud", m_root / id, id);
    }
    TempFolder m_root;
};

} // namespace

TEST_F(GameStateCloudSync, ALevelATrophyAnAchievementAndSettingsTravelMergedByTheRules)
{
    auto tablet = install("tablet");
    tablet->use();
    tablet->helper.initCloud();
    // Consent given directly, so no question appears; enabling also does the run's first merge,
    // without which the upload below would write nothing.
    tablet->helper.enableCloud();
    // Level 1 of pack 2 in 25 s, the next one opened, a trophy, an achievement, music off, faster turning.
    tablet->state->markAsCompletedLevelWithID(0, 1, false, false, false);
    // Arguments run score, seconds, level, pack, with zero-based indexes: 0, 1 is the first level
    // of the second pack.
    tablet->state->setScore(4000, 25.0f, 0, 1);
    tablet->state->unblockLevelWithID(1, 1);
    tablet->state->setTrophyMedievalUnlocked(true);
    tablet->state->unlockAchievementWithID("FirstSteps");
    tablet->state->setMusicMute(true);
    tablet->state->setRotationSpeed(1.5f);
    tablet->helper.uploadGameState();

    auto phone = install("phone");
    phone->use();
    phone->state->setRotationKoefficient(GameState::kPhoneRotationKoefficient);
    // The phone solved the same level faster earlier.
    phone->state->markAsCompletedLevelWithID(0, 1, false, false, false);
    // Set before initCloud so that both sides hold a result when the merge comes: 4500 beats 4000
    // and 20 s beats 25 s, so the phone's values must survive.
    phone->state->setScore(4500, 20.0f, 0, 1);
    phone->helper.initCloud();
    ASSERT_EQ(phone->alerts.history().size(), 1u);
    EXPECT_EQ(phone->alerts.history()[0].content.title, "icloud_settings_title");
    EXPECT_TRUE(phone->state->askedToUseCloud());
    EXPECT_FALSE(phone->state->isLevelWithIDunblocked(1, 1)) << "nothing merged before the answer";
    // The merge runs within this call, so the checks can follow at once.
    phone->alerts.press(PDCloudHelper::kConsentYesButton);

    EXPECT_TRUE(phone->state->useCloudSync());
    EXPECT_EQ(phone->state->isLevelWIthIDcompleted(0, 1), 1);
    EXPECT_FLOAT_EQ(phone->state->getPlayTimeForLevelWithID(0, 1), 20.0f);
    EXPECT_EQ(phone->state->getScoreForLevelWithID(0, 1), 4500u);
    EXPECT_TRUE(phone->state->isLevelWithIDunblocked(1, 1));
    EXPECT_TRUE(phone->state->trophyMedievalUnlocked());
    // The service knows the achievement by a prefixed id, while the game state unlocks it by the
    // short one.
    EXPECT_EQ(phone->service["Plandrel3DHD_FirstSteps"], 100.0) << "reported to this device's game service";
    EXPECT_TRUE(phone->state->musicMute());
    EXPECT_FLOAT_EQ(phone->state->rotationSpeed(), 1.5f);
    // Unlike the rotation speed, this factor stays with each device.
    EXPECT_FLOAT_EQ(phone->state->rotationKoefficient(), GameState::kPhoneRotationKoefficient);

    // The phone saves; the tablet becomes active and takes the better result.
    phone->helper.uploadGameState();
    // Without this switch the tablet's merge would land in the phone's state.
    tablet->use();
    tablet->helper.applicationDidBecomeActive();
    EXPECT_FLOAT_EQ(tablet->state->getPlayTimeForLevelWithID(0, 1), 20.0f);
    EXPECT_EQ(tablet->state->getScoreForLevelWithID(0, 1), 4500u);
    EXPECT_FLOAT_EQ(tablet->state->rotationKoefficient(), GameState::kTabletRotationKoefficient);
    EXPECT_EQ(tablet->alerts.history().size(), 0u) << "the tablet agreed through its settings screen";
}
