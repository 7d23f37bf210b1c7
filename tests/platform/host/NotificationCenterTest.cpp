/*
 * Drives NotificationCenter through registration, posting and removal, with handlers that append a
 * name to one call list so that order and count are compared together. An observer is found again
 * by its owner's address, by owner and notification name, or by the id that registration returns.
 * Some tests change the set of observers from inside a handler: a removal must act on the post in
 * progress, while an addition must wait for the next one.
 */
#include "platform/host/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> calls;
    // Only the addresses of these members are used, as distinct owner keys; their values are never
    // read.
    int hud = 0, game = 0, menu = 0;  // owner tokens

    NotificationCenter::Handler record(const std::string& who)
    {
        // The name is copied into the handler because the argument is a temporary that is gone by
        // the time a notification is posted.
        return [this, who](const Notification&) { calls.push_back(who); };
    }
};

} // namespace

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderWithTheUserInfo)
{
    int levelPackID = 0;
    center.addObserver(&hud, "pauseGame", record("hud"));
    center.addObserver(&game, "pauseGame", record("game"));
    center.addObserver(&menu, "resumeGame", record("menu"));
    center.addObserver(&game, "eventLevelCompleteAnimation",
                       [&](const Notification& n) { levelPackID = static_cast<int>(n.userInfo.getInt("levelPackID")); });

    center.postNotification("pauseGame");
    EXPECT_EQ(calls, (std::vector<std::string>{"hud", "game"}));

    platform::PlistValue info = platform::PlistValue::dictionary();
    info.set("levelPackID", 4);
    center.postNotification("eventLevelCompleteAnimation", info);
    EXPECT_EQ(levelPackID, 4);
    center.postNotification("nobodyListens");
    // Still 2: the level handler writes only levelPackID, and a post that nobody observes does
    // nothing.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryIsSafeAndTakesEffectAtOnce)
{
    const struct {
        const char* name;
        const void* removedByFirst;     // who the first observer removes
        std::vector<std::string> first; // calls of the first post
        std::vector<std::string> second;
    } cases[] = {
        {"itself", &hud, {"hud", "game", "menu"}, {"game", "menu"}},
        {"a later one", &game, {"hud", "menu"}, {"hud", "menu"}},
        {"nobody", nullptr, {"hud", "game", "menu"}, {"hud", "game", "menu"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new center for each case keeps the observers of one case out of the next.
        NotificationCenter local;
        calls.clear();
        local.addObserver(&hud, "pauseGame", [&, target = c.removedByFirst](const Notification&) {
            calls.push_back("hud");
            // When the target is a later observer, it is dropped before its turn and misses even
            // the first post. The second post then removes an owner that is already gone, which
            // must do no harm.
            if (target) local.removeObserver(target);
        });
        local.addObserver(&game, "pauseGame", record("game"));
        local.addObserver(&menu, "pauseGame", record("menu"));
        local.postNotification("pauseGame");
        EXPECT_EQ(calls, c.first);
        calls.clear();
        local.postNotification("pauseGame");
        EXPECT_EQ(calls, c.second);
    }
}

TEST_F(NotificationCenterTest, ObserversAddedDuringDeliveryWaitForTheNextPost)
{
    center.addObserver(&hud, "pauseGame", [&](const Notification&) {
        calls.push_back("hud");
        center.addObserver(&menu, "pauseGame", record("menu"));
    });
    center.postNotification("pauseGame");
    EXPECT_EQ(calls, std::vector<std::string>{"hud"});
    calls.clear();
    // Without this the second post would run the first handler again, which would log "hud" and
    // register another "menu".
    center.removeObserver(&hud);
    center.postNotification("pauseGame");
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
}

TEST_F(NotificationCenterTest, RemovalByNameOrIdLeavesTheRest)
{
    center.addObserver(&game, "pauseGame", record("pause"));
    center.addObserver(&game, "resumeGame", record("resume"));
    // Two owners share "resumeGame", so removing one by id shows that the other keeps its place
    // under the same name.
    const auto id = center.addObserver(&hud, "resumeGame", record("hud"));
    center.removeObserver(&game, "pauseGame");
    center.removeObserverById(id);
    center.postNotification("pauseGame");
    center.postNotification("resumeGame");
    EXPECT_EQ(calls, std::vector<std::string>{"resume"});
    EXPECT_EQ(center.observerCount("resumeGame"), 1u);
    EXPECT_EQ(center.observerCount("pauseGame"), 0u);
}
