// The game scene played end to end through the router's game target, the
// touch dispatcher and the director's frames: a level won by the robot, its
// popup counting up, the result saved and read back from the archive, the
// next level sliding in; the pack's last level with its trophies; hints.
#include "GameWorld.h"
#include "PlayRobot.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/NotificationCenter.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertCenterPresenter.h"
#include "platform/services/LocalStore.h"
#include "play/hud/HUDLevelCompletePopup.h"
#include "play/hud/HUDLevelPackCompletePopup.h"
#include "play/hud/HUDNotificationPopup.h"
#include "play/hud/HintButton.h"
#include "play/puzzle/PlanesFile.h"
#include "engine/base/FileUtils.h"
#include "frame/router/TargetScene.h"
#include "play/hud/NextLevelButton.h"
#include "play/trophy/TrophyAwardStandIn.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

using namespace playtest;
using play::HUDLayer;

namespace {

// The game and the router count packs and levels from 1, while the saved state counts both from 0.
// Calls that open a game take this number; calls on the state take the index below.
constexpr int kArchitecture = 2;   // pack number
constexpr int kArchitectureIndex = 1;

std::shared_ptr<play::HUDLevelCompletePopup> completePopup(GameWorld& w)
{
    // Gives null while no popup is up, so callers wait for completion before using it.
    return w.hud()->getChildByTag<play::HUDLevelCompletePopup>(HUDLayer::kLevelCompletePopupTag);
}

// Frames until the level reports completion (the popup or a trophy award comes up), at most `limit`.
bool waitForCompletion(GameWorld& w, int limit = 400)
{
    // The check comes before the frame, so nothing is advanced when the level has already
    // reported. The default limit is a little under 7 seconds of play.
    for (int i = 0; i < limit; ++i) {
        // Either sign counts, because a trophy award takes the place of the popup when a pack has
        // just been finished.
        if (w.hud()->isLevelCompletePopupVisible() || w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag)) return true;
        w.frames(1);
    }
    return false;
}

std::string labelText(const engine::Node& parent, int tag)
{
    auto l = parent.getChildByTag<engine::LabelBMFont>(tag);
    // A label that is absent reads as an empty string, so a comparison fails cleanly instead of
    // crashing.
    return l ? l->getString() : std::string();
}

// Every level of pack index p completed with a time (3 stars below 10 s).
void completePack(progress::GameState& s, int p, int upTo, float time = 20)
{
    // Levels are indices here. When the count is one less than the pack's size, the last level
    // stays uncompleted but is opened by the final step, which is how the trophy tests prepare
    // their pack.
    for (int l = 0; l < upTo; ++l) {
        s.markAsCompletedLevelWithID(l, p, false, false, false);
        // The time decides the stars: the default of 20 s earns fewer than three, and 5 s earns
        // all three.
        s.setScore(3000, time, l, p);
        s.unblockLevelWithID(l + 1, p);
    }
}

// Takes the whole path of a player using a hint: tap the button, accept the alert, wait for the
// level to finish. It returns a value, so it cannot use the fatal assertions; it records the
// failure, returns false, and the caller asserts on that.
bool solveWithHint(GameWorld& w)
{
    auto hint = std::dynamic_pointer_cast<play::HintButton>(w.hud()->button(HUDLayer::kHintButtonTag));
    if (!hint) return false;
    w.seconds(0.6f);   // the hint button slides in
    w.tap(*hint);
    auto alert = platform::AlertCenter::shared().frontAlert();
    EXPECT_NE(alert, nullptr) << "no hint alert";
    if (!alert) return false;
    EXPECT_EQ(alert->title(), LocalizationHelper::localizeString("iap_confirm_title"));
    platform::AlertCenter::shared().pressAlertButton(0);   // yes is the cancel button
    // Allows 1800 frames, or 30 seconds, instead of the default, since the level has to turn
    // itself into place before it can complete.
    bool done = waitForCompletion(w, 60 * 30);
    EXPECT_TRUE(done) << "solved by the hint";
    return done;
}

} // namespace

// Follows one result through each place it is shown or stored: the level, the popup, the state in
// memory, the archive on disk, and the analytics event. The figures are read from the level once
// and everything else is compared with them.
TEST(GameFlow, RouterTargetSixPlaysALevelRecordsItAndSlidesInTheNext)
{
    GameWorld w;
    play::Game* game = w.openGame(kArchitecture, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->currentLevelPackID(), kArchitecture);
    EXPECT_EQ(game->currentLevelIndex(), 0);
    // Holding this pointer keeps the first level alive, so it can still be compared after the game
    // has replaced it.
    auto level = w.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevelName(), (*progress::GameData::getLevelsPacksByID(kArchitecture)->levels())[0]);
    EXPECT_EQ(level->getPositionX(), 0) << "the first level is shown in place";

    PlayRobot robot(w.stage(), *level);
    ASSERT_TRUE(robot.play());
    // Taken right after the win, before more frames run, as the reference for all later checks.
    const unsigned score = static_cast<unsigned>(level->getScores());
    const float time = level->getPlayTime();
    const int stars = level->getStarsCount();
    ASSERT_TRUE(waitForCompletion(w));
    auto popup = completePopup(w);

    // The counts: time score from 0.5 s for 1 s, stars from 2.1 s, total from 3.7 s.
    EXPECT_EQ(popup->totalScore(), score);
    EXPECT_EQ(popup->timeScore() + popup->starsScore(), score);
    // Nothing has been counted yet, as the first count only starts half a second after the popup
    // appears.
    EXPECT_EQ(popup->timeScoreCounter(), 0u);
    // At 1.0 s the time count, which runs from 0.5 s to 1.5 s, is about halfway.
    w.seconds(1.0f);
    // Only a reasonably large score is sure to show a value strictly between zero and the total at
    // this point.
    if (popup->timeScore() > 60) {
        EXPECT_GT(popup->timeScoreCounter(), 0u);
        EXPECT_LT(popup->timeScoreCounter(), popup->timeScore());
    }
    // 1.6 s in all: the time count is finished and the stars, due at 2.1 s, have not begun.
    w.seconds(0.6f);
    EXPECT_EQ(popup->timeScoreCounter(), popup->timeScore());
    EXPECT_EQ(labelText(*popup, play::HUDLevelCompletePopup::kTimeScoreLabelTag),
              "Time: " + std::to_string(popup->timeScore()));
    EXPECT_EQ(popup->starsScoreCounter(), 0u);
    // 3.2 s in all: the stars are counted, the total waits until 3.7 s.
    w.seconds(1.6f);
    EXPECT_EQ(popup->starsScoreCounter(), popup->starsScore());
    // Each star is worth 500, so three stars give 1500 and the time score is what remains of the
    // total.
    EXPECT_EQ(popup->starsScore(), 500u * static_cast<unsigned>(stars));
    EXPECT_EQ(popup->totalScoreCounter(), 0u);
    // 4.8 s in all, after the total has finished counting.
    w.seconds(1.6f);
    EXPECT_EQ(popup->totalScoreCounter(), score);
    EXPECT_EQ(labelText(*popup, play::HUDLevelCompletePopup::kTotalScoreLabelTag), "Total: " + std::to_string(score));
    // The total takes over from the partial scores, so their label has to be hidden by now.
    EXPECT_FALSE(popup->getChildByTag(play::HUDLevelCompletePopup::kTimeScoreLabelTag)->isVisible());

    // Recorded, and in the archive on disk.
    EXPECT_NE(w.state().isLevelWIthIDcompleted(0, kArchitectureIndex), 0);
    // This is a second state read back from the file, so the checks below cover writing and
    // reading, not only the copy in memory.
    auto saved = w.savedState();
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->isLevelWIthIDcompleted(0, kArchitectureIndex), 0);
    EXPECT_EQ(saved->getScoreForLevelWithID(0, kArchitectureIndex), score);
    EXPECT_FLOAT_EQ(saved->getPlayTimeForLevelWithID(0, kArchitectureIndex), time);
    EXPECT_TRUE(saved->isLevelWithIDunblocked(1, kArchitectureIndex));
    // The robot solved the level by touches, so it must not be marked as solved by a hint.
    EXPECT_FALSE(saved->isLevelWithIDCheated(0, kArchitectureIndex));
    // Python's plistlib reads the same figures from the file.
    {
        const auto dumpFile = w.documents() / "state.json";
        // The paths are quoted for the shell because the folders may contain spaces. The test
        // needs python3 on the path.
        const std::string command = "python3 '" + std::string(PLANDREL_SOURCE_DIR) +
                                    "/tests/progress/archive_tool.py' dump '" +
                                    (w.documents() / progress::GameStateFile::kFileName).string() + "' > '" +
                                    dumpFile.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(dumpFile);
        // With exceptions turned off, bad JSON gives a discarded value, which the next line turns
        // into an ordinary test failure.
        auto dumped = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(dumped.is_discarded());
        // Both lists are counted from 0 in the file as well.
        const auto& first = dumped["levelPacks"][kArchitectureIndex]["levelPackLevels"][0];
        EXPECT_EQ(first["levelCompleted"], true);
        EXPECT_EQ(first["levelScore"], score);
        EXPECT_FLOAT_EQ(first["completeTime"].get<float>(), time);
        EXPECT_EQ(dumped["levelPacks"][kArchitectureIndex]["levelPackLevels"][1]["levelBlocked"], false);
    }
    const auto* complete = w.lastEvent("Game - Complete level");
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(complete->parameters);
    // A parameter that was not sent reads as a marker text, so it cannot be mistaken for one sent
    // empty.
    auto param = [&](const std::string& k) {
        for (const auto& [key, v] : *complete->parameters)
            if (key == k) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(param("levelpack_name"), "Architecture");
    // The event gives the pack by its number from 1 but the level by its index from 0.
    EXPECT_EQ(param("levelpack_id"), "2");
    EXPECT_EQ(param("level_id"), "0");
    EXPECT_EQ(param("game_mode"), "Normal");
    EXPECT_EQ(param("improved"), "no") << "a first result improves nothing";
    EXPECT_EQ(param("score"), std::to_string(score));
    EXPECT_NE(std::find(w.achievements.begin(), w.achievements.end(), "Plandrel3DHD_FirstSteps"), w.achievements.end());

    // The next-level button came up (and counted a level start); pressing it slides the next level in.
    EXPECT_NE(std::find(w.notifications.begin(), w.notifications.end(), "registerLevelStart"), w.notifications.end());
    auto next = std::dynamic_pointer_cast<play::NextLevelButton>(w.hud()->button(HUDLayer::kNextLevelButtonTag));
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->getPositionY(), 100, 1);
    w.tap(*next);
    auto second = w.level();
    ASSERT_NE(second, nullptr);
    // The game has to build a new level for the next index, not reuse the finished one.
    EXPECT_NE(second, level);
    EXPECT_EQ(second->levelID(), 1u);
    EXPECT_EQ(game->currentLevelIndex(), 1);
    EXPECT_GT(second->getPositionX(), 1000) << "waits off screen to the right";
    // Both levels are children during the slide. The old one is kept under its own tag so that it
    // can be found and removed at the end.
    EXPECT_EQ(game->getChildByTag(play::Game::kLevelSlidingOutTag), level);
    // Long enough for the slide to end; the new level must land on exactly 0, not merely near it.
    w.seconds(2.5f);
    EXPECT_EQ(second->getPositionX(), 0);
    EXPECT_TRUE(second->isFullyShown());
    EXPECT_EQ(game->getChildByTag(play::Game::kLevelSlidingOutTag), nullptr) << "the old level is gone";
    EXPECT_FALSE(w.hud()->isLevelCompletePopupVisible());
}

// Finishes a pack by using a hint and checks what a hint costs and records: one hint, a fixed time
// of 180 s, and a mark on the level.
TEST(GameFlow, HintSolvesAsAHintAndTheLastLevelAwardsThePackTrophyThenAllPacks)
{
    GameWorld w;
    auto& s = w.state();
    // Every current pack done but pack 2's last level.
    for (int p = progress::GameState::kFirstThemedPack; p <= progress::GameState::kLastThemedPack; ++p)
        completePack(s, p, s.getTotalLevelsInLevelPackID(p) - (p == kArchitectureIndex ? 1 : 0));
    // The level count serves as the number of the last level when opening the game; its index in
    // the state is one less.
    const int last = s.getTotalLevelsInLevelPackID(kArchitectureIndex);
    const unsigned hints = s.hintsLeft();
    // The test spends a hint, and without one the button would offer a purchase instead.
    ASSERT_GT(hints, 0u);
    ASSERT_NE(w.openGame(kArchitecture, last), nullptr);
    auto hint = std::dynamic_pointer_cast<play::HintButton>(w.hud()->button(HUDLayer::kHintButtonTag));
    EXPECT_EQ(hint->text(), "Solve (" + std::to_string(hints) + ")");

    ASSERT_TRUE(solveWithHint(w));
    auto level = w.level();
    EXPECT_TRUE(level->cheatUsed());
    EXPECT_FLOAT_EQ(level->getPlayTime(), 180.0f);
    EXPECT_EQ(s.hintsLeft(), hints - 1);
    // The same button object is asked again, so its text has to follow the new count without being
    // rebuilt.
    EXPECT_EQ(hint->text(), "Solve (" + std::to_string(hints - 1) + ")");
    EXPECT_TRUE(s.isLevelWithIDCheated(last - 1, kArchitectureIndex));
    EXPECT_FLOAT_EQ(s.getPlayTimeForLevelWithID(last - 1, kArchitectureIndex), 180.0f);
    EXPECT_EQ(w.eventCount("IAP - \"Use solution\" popup (game screen)"), 2);   // opened, then yes
    // One alert in all, shown once and hidden once; pressing a button must not post either notice
    // twice.
    EXPECT_EQ(std::count(w.notifications.begin(), w.notifications.end(), "UIAlertViewShown"), 1);
    EXPECT_EQ(std::count(w.notifications.begin(), w.notifications.end(), "UIAlertViewHidden"), 1);
    // A hint's 180 s earns none of the quick achievements.
    EXPECT_EQ(std::find(w.achievements.begin(), w.achievements.end(), "Plandrel3DHD_FastAndEasy"), w.achievements.end());
    // The achievement for finishing the pack is still earned when its last level was solved by a
    // hint.
    EXPECT_NE(std::find(w.achievements.begin(), w.achievements.end(), "Plandrel3DHD_Architect"), w.achievements.end());
}

// Runs the full chain after the last level: the pack's trophy, the trophy for all packs, the level
// popup, the pack popup, then the way out. Each step appears only after the one before has been
// dismissed, so the order of taps and waits matters.
TEST(GameFlow, LastLevelOfAPackAwardsItsTrophyThenTheAllPacksTrophyThenThePopups)
{
    GameWorld w;
    auto& s = w.state();
    for (int p = progress::GameState::kFirstThemedPack; p <= progress::GameState::kLastThemedPack; ++p)
        completePack(s, p, s.getTotalLevelsInLevelPackID(p) - (p == kArchitectureIndex ? 1 : 0));
    const int last = s.getTotalLevelsInLevelPackID(kArchitectureIndex);
    ASSERT_NE(w.openGame(kArchitecture, last), nullptr);
    PlayRobot robot(w.stage(), *w.level());
    ASSERT_TRUE(robot.play());
    // Gives the award time to come up after the win.
    w.seconds(2.2f);

    // Pack 2's trophy is 3; its ceremony claims the screen.
    EXPECT_TRUE(s.isTrophyUnlocked(3));
    auto award = w.hud()->getChildByTag<play::TrophyAwardStandIn>(HUDLayer::kTrophyAwardTag);
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->trophyID(), 3);
    // The popup has to wait: the ceremony and the popup must not be on screen together.
    EXPECT_FALSE(w.hud()->isLevelCompletePopupVisible());
    const auto* trophyEvent = w.lastEvent("Game - Award trophy");
    ASSERT_NE(trophyEvent, nullptr);
    // The trophy's name is expected as the first parameter, so the order in which the event is
    // built matters here.
    EXPECT_EQ(trophyEvent->parameters->front().second, "Master Builder");
    EXPECT_NE(w.lastEvent("Game - Complete level pack"), nullptr);

    // The continue button sits inside a menu in the overlay, so it takes two look-ups by tag. The
    // overlay must have its menu, as the first result is used unchecked.
    auto continueOf = [](const engine::Node& overlay) {
        return overlay.getChildByTag(play::TrophyAwardStandIn::kMenuTag)
            ->getChildByTag<play::NextLevelButton>(play::TrophyAwardStandIn::kContinueTag);
    };
    // Nothing under the ceremony can be touched; its continue button comes after 0.8 + 5.5 s.
    w.tap(*w.hud()->button(HUDLayer::kRestartButtonTag));
    // The restart tap must not get through: the very same award is still up.
    EXPECT_EQ(w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag), award);
    // The continue button is due after 6.3 s; the extra time lets it settle before the tap.
    w.seconds(7.5f);
    w.tap(*continueOf(*award));
    w.seconds(2.2f);

    // Every current pack is now done: trophy 10 follows, then the popup with the back-to-menu set.
    EXPECT_TRUE(s.isTrophyUnlocked(10));
    auto second = w.hud()->getChildByTag<play::TrophyAwardStandIn>(HUDLayer::kTrophyAwardTag);
    ASSERT_NE(second, nullptr);
    // The second ceremony is a new overlay under the same tag, so the trophy number tells them
    // apart.
    EXPECT_EQ(second->trophyID(), 10);
    w.seconds(7.5f);
    w.tap(*continueOf(*second));
    w.seconds(2.2f);
    EXPECT_EQ(w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag), nullptr);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible());
    // Mode 2 belongs to a pack that is fully done. In the test further down, where one level is
    // still open, the mode is 1.
    EXPECT_EQ(w.hud()->levelPackSelectButtonMode(), 2);
    // Well beyond any wait for the popup to hide by itself, which must not happen here.
    w.seconds(10);
    EXPECT_TRUE(w.hud()->isLevelCompletePopupVisible()) << "no auto-hide after the pack's last level";

    // Continue: the pack-complete popup, then the pack selection on the next pack's page.
    auto cont = w.hud()->button(HUDLayer::kContinueButtonTag);
    w.tap(*cont);
    // The first tap on continue only swaps the popups; it does not leave the game yet.
    EXPECT_FALSE(w.hud()->isLevelCompletePopupVisible());
    auto packPopup = w.hud()->getChildByTag<play::HUDLevelPackCompletePopup>(HUDLayer::kLevelPackCompletePopupTag);
    EXPECT_EQ(labelText(*packPopup, play::HUDLevelPackCompletePopup::kScoreLabelTag),
              "Your score: " + std::to_string(s.getTotalScoreInLevelPackID(kArchitectureIndex)));
    // The same button is used again, so the pack popup is given time to finish arriving before the
    // second tap.
    w.seconds(2.5f);
    w.tap(*cont);
    w.seconds(1.5f);
    ASSERT_FALSE(w.routed.empty());
    // The pair holds the target scene and its argument, here page 3, the pack after number 2.
    EXPECT_EQ(w.routed.back(), std::make_pair(4, kArchitecture + 1));
}

// Starts one star short of the second limit, so that a single completed level unlocks both modes
// at once and the two notices have to queue.
TEST(GameFlow, AdvancedAndProUnlockAtThirtyAndFiftyStarsWithQueuedNotifications)
{
    GameWorld w;
    auto& s = w.state();
    // Both flags are cleared so that the unlocking itself is seen, whatever a new state starts
    // with.
    s.setAdvancedModeUnlocked(false);
    s.setProModeUnlocked(false);
    // 16 levels of three stars and one of one star: 49.
    completePack(s, 2, 16, 5);
    // 40 s is slow enough for one star only, which brings the sum to 16 × 3 + 1 = 49.
    completePack(s, 3, 1, 40);
    // If the star limits for times change, the test stops here instead of failing later for an
    // unclear reason.
    ASSERT_EQ(s.getTotalStarsForGame(), 49);
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    ASSERT_TRUE(solveWithHint(w));   // a hint still earns one star

    EXPECT_TRUE(s.advancedModeUnlocked());
    EXPECT_TRUE(s.proModeUnlocked());
    EXPECT_NE(std::find(w.achievements.begin(), w.achievements.end(), "Plandrel3DHD_GettingTheHangOfIt"),
              w.achievements.end());
    EXPECT_NE(std::find(w.achievements.begin(), w.achievements.end(), "Plandrel3DHD_GoPro"), w.achievements.end());
    auto note = w.hud()->getChildByTag<play::HUDNotificationPopup>(HUDLayer::kNotificationPopupTag);
    // Advanced shows first; Pro waits in the queue until it has slid out.
    EXPECT_EQ(note->content(), play::HUDNotificationPopup::kAdvancedModeUnlocked);
    EXPECT_EQ(w.hud()->notificationsQueue(), std::vector<int>{play::HUDNotificationPopup::kProModeUnlocked});
    // 5.6 s, added up from the steps of the first notice, with a tenth of a second to spare so
    // that the second one has taken its place.
    w.seconds(1.4f + 0.8f + 2.8f + 0.5f + 0.1f);
    // The popup is reused: the same object now carries the second message and the queue is empty.
    EXPECT_EQ(note->content(), play::HUDNotificationPopup::kProModeUnlocked);
    EXPECT_TRUE(w.hud()->notificationsQueue().empty());
    EXPECT_FALSE(note->isHidden());
}

// With no hints left the button leads to the store, and the level stays paused until the player
// chooses to go on.
TEST(GameFlow, WithoutHintsTheBuyAlertOffersBothPacksAndABuyLeavesTheLevelPaused)
{
    GameWorld w;
    w.state().setHintsLeft(0);
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    auto hint = std::dynamic_pointer_cast<play::HintButton>(w.hud()->button(HUDLayer::kHintButtonTag));
    EXPECT_EQ(hint->text(), LocalizationHelper::localizeString("buy_more_autocompletions"));
    w.seconds(0.6f);
    w.tap(*hint);
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), LocalizationHelper::localizeString("iap_popup_title"));
    // Button 0 closes the alert, 1 buys the small pack and 2 the medium one; the index pressed
    // below depends on this order.
    ASSERT_EQ(alert->buttonTitles().size(), 3u);
    EXPECT_EQ(alert->buttonTitles()[1], LocalizationHelper::localizeString("iap_button_buy_smallpack"));
    EXPECT_EQ(alert->buttonTitles()[2], LocalizationHelper::localizeString("iap_button_buy_mediumpack"));
    EXPECT_EQ(w.level()->state(), play::LevelState::Paused);
    platform::AlertCenter::shared().pressAlertButton(2);
    // The whole list is compared, so a second request for the same press would fail the test.
    EXPECT_EQ(w.purchases, std::vector<std::string>{"Plandrel3DHD_Hint_MediumPack"});
    // A few frames pass to show that the pause lasts and is not lifted by the next update.
    w.frames(10);
    EXPECT_EQ(w.level()->state(), play::LevelState::Paused);
    EXPECT_FALSE(w.level()->isInHintMode());

    // A delivered purchase: the store adds hints and says so.
    w.state().addHints(15);
    // Posted by hand because no store is attached in this test; it is the signal on which the
    // button is expected to read the count again.
    platform::NotificationCenter::shared().postNotification("updateHintsCount");
    EXPECT_EQ(hint->text(), "Solve (15)");

    // The other offer, then cancel: the small pack, and the level plays on after cancel.
    w.tap(*hint);
    platform::AlertCenter::shared().pressAlertButton(0);
    // Once the alert is answered the level must leave its pause.
    EXPECT_NE(w.level()->state(), play::LevelState::Paused);
}

namespace {

// The store's own alerts (its waiting popup, the stand-in's confirmation and
// its outcome), kept apart from the game's so a test can answer them.
class StoreAlerts final : public platform::AlertPresenter {
public:
    // Notes each title but keeps only the answer for the store's confirmation, so that the test
    // can give it later. Ids start at 1.
    AlertId show(platform::AlertContent spec, Answer answer) override
    {
        shown.push_back(spec.title);
        if (spec.title == platform::LocalStore::kConfirmTitle) confirm = std::move(answer);
        return ++m_next;
    }
    void dismiss(AlertId) override {}
    std::vector<std::string> shown;
    // Empty until the confirmation has been shown, which is how the test knows when to answer.
    Answer confirm;

private:
    AlertId m_next = 0;
};

} // namespace

TEST(GameFlow, HintsBoughtThroughTheStoreStandInArriveInTheGame)
{
    GameWorld w;
    auto storeAlerts = std::make_shared<StoreAlerts>();
    // The store's alerts are sent to this recorder before the store is put to use, so that none of
    // them lands among the game's alerts.
    platform::AlertPresenter::setShared(storeAlerts);
    w.useStore();
    w.state().setHintsLeft(0);
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    auto hint = std::dynamic_pointer_cast<play::HintButton>(w.hud()->button(HUDLayer::kHintButtonTag));
    w.seconds(0.6f);
    w.tap(*hint);
    auto& alerts = platform::AlertCenter::shared();
    ASSERT_NE(alerts.frontAlert(), nullptr);
    alerts.pressAlertButton(1);   // the small pack
    EXPECT_EQ(w.purchases, std::vector<std::string>{"Plandrel3DHD_Hint_SmallPack"});
    // The store stand-in asks to confirm, then delivers.
    for (int i = 0; i < 30 && !storeAlerts->confirm; ++i) w.frames(1);
    // Calling an empty function would throw, so the test stops here if the question never came
    // within 30 frames.
    ASSERT_TRUE(storeAlerts->confirm);
    w.frames(1);   // a player takes at least a frame to answer
    storeAlerts->confirm(platform::LocalStore::kConfirmBuyButton);
    // Delivery takes some frames, so the test waits for the hints to arrive, for a second at most.
    for (int i = 0; i < 60 && w.state().hintsLeft() == 0; ++i) w.frames(1);
    // The small pack holds 5 hints, and the player had none before.
    EXPECT_EQ(w.state().hintsLeft(), 5u);
    EXPECT_EQ(hint->text(), "Solve (5)");
    EXPECT_EQ(w.level()->state(), play::LevelState::Paused) << "paused until the player goes on";
    // The presenter is shared by the whole process, so the usual one is put back for the tests
    // that follow.
    platform::AlertPresenter::setShared(std::make_shared<platform::AlertCenterPresenter>(alerts));
}

// With an earlier level still open, finishing the last one must lead back to it instead of closing
// the pack.
TEST(GameFlow, AfterThePacksLastLevelTheFirstOpenLevelComesNext)
{
    GameWorld w;
    auto& s = w.state();
    const int total = s.getTotalLevelsInLevelPackID(kArchitectureIndex);
    // Every level before the last is done except level 5.
    for (int l = 0; l < total - 1; ++l) {
        // Index 4 is level 5 as the player sees it; it stays the only open level before the last.
        if (l == 4) continue;
        s.markAsCompletedLevelWithID(l, kArchitectureIndex, false, false, false);
        s.setScore(3000, 20, l, kArchitectureIndex);
    }
    ASSERT_NE(w.openGame(kArchitecture, total), nullptr);
    ASSERT_TRUE(solveWithHint(w));
    EXPECT_EQ(w.hud()->getChildByTag(HUDLayer::kTrophyAwardTag), nullptr) << "no trophy while a level is open";
    // Mode 1, not 2, because the pack is not yet complete and play can go on within it.
    EXPECT_EQ(w.hud()->levelPackSelectButtonMode(), 1);
    w.seconds(2.2f);
    w.tap(*w.hud()->button(HUDLayer::kNextLevelButtonTag));
    // Index 4 is the gap left above, so the search goes back to the start of the pack and does not
    // run past its end.
    EXPECT_EQ(w.game()->currentLevelIndex(), 4);
    EXPECT_EQ(w.level()->levelID(), 4u);
}

// Gives one level saved progress in two modes and checks that a restart removes only the mode
// being played.
TEST(GameFlow, RestartKeepsTheLevelAndClearsOnlyTheCurrentModesProgress)
{
    GameWorld w;
    auto& s = w.state();
    // Set before the game opens, so that the level is built in this mode and saves under it.
    s.setGameMode(progress::kGameModeAdvanced);
    auto record = s.getSavedProgressForLevelWithID(2, kArchitectureIndex);
    ASSERT_NE(record, nullptr);
    // Written by hand: this is the progress that the restart has to leave alone.
    record->saveProgressForGameMode(progress::kGameModeNormal, {progress::PlandrelState::create()}, 12);
    ASSERT_NE(w.openGame(kArchitecture, 3), nullptr);
    auto first = w.level();
    // Pausing is what makes the game save the current mode's progress; the check below makes sure
    // there is something to clear.
    platform::NotificationCenter::shared().postNotification("pauseGame");
    // The pause brings up the menu, which has to go before the restart button can be tapped.
    w.hud()->hideIngameMenu();
    w.seconds(0.5f);
    // Fatal on purpose: without saved progress, the later check that it was cleared would prove
    // nothing.
    ASSERT_TRUE(record->hasProgressForGameMode(progress::kGameModeAdvanced));

    w.tap(*w.hud()->button(HUDLayer::kRestartButtonTag));
    EXPECT_NE(w.level(), first);
    EXPECT_EQ(w.game()->currentLevelIndex(), 2);
    EXPECT_FALSE(record->hasProgressForGameMode(progress::kGameModeAdvanced));
    EXPECT_TRUE(record->hasProgressForGameMode(progress::kGameModeNormal));
    EXPECT_EQ(w.eventCount("Game - Restart level"), 1);
    // While the new level slides in, another restart is ignored.
    auto second = w.level();
    w.tap(*w.hud()->button(HUDLayer::kRestartButtonTag));
    // The level must be the same object; a second restart during the slide would have replaced it.
    EXPECT_EQ(w.level(), second);
}

TEST(GameFlow, HintButtonHiddenOnCompletedLevelsAndEarlyTutorialSteps)
{
    struct Case {
        int pack, level;
        bool completed;
        bool shown;
    };
    // Pack and level are numbers from 1. The button is hidden on a completed level of an ordinary
    // pack, but shown on tutorial level 4 even when completed, and hidden on tutorial level 2.
    for (Case c : {Case{kArchitecture, 1, false, true}, Case{kArchitecture, 1, true, false}, Case{1, 2, false, false},
                   Case{1, 4, true, true}, Case{1, 6, false, true}}) {
        // A new world for each case, so that a level completed in one cannot affect the next.
        GameWorld w;
        if (c.completed) w.state().markAsCompletedLevelWithID(c.level - 1, c.pack - 1, false, false, false);
        ASSERT_NE(w.openGame(c.pack, c.level), nullptr);
        w.seconds(0.6f);
        auto hint = w.hud()->hintButton();
        EXPECT_EQ(hint->isEnabled(), c.shown) << c.pack << "/" << c.level;
        // The button rests at y = 0 when shown and elsewhere when hidden, so both its place and
        // its enabled flag are compared with the same expectation.
        EXPECT_EQ(hint->getPositionY() == 0, c.shown) << c.pack << "/" << c.level;
    }
}

// Checks places that differ from the tablet layout, before and after a level is completed.
TEST(GameFlow, OnAPhoneTheHUDTakesThePhoneLayout)
{
    GameWorld w(nullptr, "phone");
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    auto time = w.hud()->getChildByTag(HUDLayer::kTimePanelTag);
    // The panel is placed by its centre, so this puts its right edge exactly on the 480-point
    // border of the window.
    EXPECT_FLOAT_EQ(time->getPositionX(), 480 - time->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(w.hud()->button(HUDLayer::kHintButtonTag)->getPositionX(), 80);
    ASSERT_TRUE(solveWithHint(w));
    w.seconds(2.5f);
    EXPECT_NEAR(completePopup(w)->getPositionY(), 275, 1);
    // Half of the tablet's height of 100 for the same button.
    EXPECT_NEAR(w.hud()->button(HUDLayer::kNextLevelButtonTag)->getPositionY(), 50, 1);
}

// One layout file is damaged and the rest are left out, so there is nothing to fall back on. The
// game must then return to the main menu and tell the player.
TEST(GameFlowLayouts, WithNoReadableLayoutTheLevelGivesWayToTheMainMenuWithAnAlert)
{
    GameWorld world;
    // The stage's bundle without its plane layouts: every other file as it is.
    namespace fs = std::filesystem;
    const fs::path bundle = world.documents() / "bundle-without-layouts";
    fs::create_directories(bundle);
    for (const auto& entry : fs::directory_iterator(engine::FileUtils::shared().bundleRoot())) {
        const std::string name = entry.path().filename().string();
        // True for names that begin with the prefix; searching backwards from position 0 looks at
        // the start only.
        if (name.rfind("planes_", 0) == 0) continue;
        // The target is made absolute because a relative link would be resolved from the new
        // folder and point nowhere.
        fs::create_symlink(fs::absolute(entry.path()), bundle / name);
    }
    // Switched only after the loop, which still lists the old root.
    engine::FileUtils::shared().setBundleRoot(bundle.string());
    // The stream is a temporary, so the file is closed and written out by the end of this
    // statement, before the game reads it.
    std::ofstream(bundle / play::PlanesFile::fileName(2)) << "<plist><dict><key>planes</key>";  // damaged

    // No game is handed back, so callers that open a level must be ready for null.
    EXPECT_EQ(world.openGame(kArchitecture, 1), nullptr);
    ASSERT_FALSE(world.routed.empty());
    EXPECT_EQ(world.routed.back().first, TargetScene::kMainMenu);
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LocalizationHelper::localizeString("level_unreadable_title"));
    // The line above would also pass if the look-up handed the key itself back; this one makes
    // sure a real text was found.
    EXPECT_NE(alert->title(), "level_unreadable_title") << "the text is in the table";
}
