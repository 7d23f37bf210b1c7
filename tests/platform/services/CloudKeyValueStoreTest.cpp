// The cloud folder store: two installations sharing one folder hear of each
// other's changes, with the changed keys, and nothing of their own.
#include "platform/services/CloudKeyValueStore.h"
#include "platform/data/Files.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using platform::CloudKeyValueStore;
using platform::PlistValue;

namespace {

// Holds what one store's observer last heard: count adds up, while keys and reason are replaced by
// each notification. A reason of -1 means that nothing was heard or that the notification carried
// none.
struct Heard {
    int count = 0;
    std::vector<std::string> keys;
    int reason = -1;
};

class CloudStore : public ::testing::Test {
protected:
    // Installations share the cloud folder but keep a local copy under their own id. Opening the
    // same id again therefore acts as a later run of the same installation.
    std::unique_ptr<CloudKeyValueStore> open(const std::string& id)
    {
        return std::make_unique<CloudKeyValueStore>(m_root / "cloud", m_root / id / "copy.plist", id, m_center);
    }
    Heard& listen(const CloudKeyValueStore& store)
    {
        // Starts from zero even if an earlier store lived at the same address. The returned
        // reference stays valid while other stores are added, because std::map doesn't move its
        // elements.
        m_heard[&store] = Heard{};
        auto& heard = m_heard[&store];
        m_center.addObserver(this, CloudKeyValueStore::kDidChangeExternallyNotification,
                             [this, s = &store](const platform::Notification& n) {
                                 // The stores all post to one notification centre, so each
                                 // observer has to pick out its own by the sender's address.
                                 if (n.object != s) return;
                                 auto& h = m_heard[s];
                                 ++h.count;
                                 h.keys.clear();
                                 for (const auto& k : n.userInfo.getArray(CloudKeyValueStore::kChangedKeysKey)) h.keys.push_back(k.asString());
                                 h.reason = static_cast<int>(n.userInfo.getInt(CloudKeyValueStore::kChangeReasonKey, -1));
                             });
        return heard;
    }

    TempFolder m_root;
    platform::NotificationCenter m_center;
    std::map<const CloudKeyValueStore*, Heard> m_heard;
};

PlistValue::Dictionary entry(const char* key, PlistValue value)
{
    return {{key, std::move(value)}};
}

} // namespace

TEST_F(CloudStore, ChangesTravelOnSynchronizeWithTheChangedKeys)
{
    auto a = open("a");
    auto b = open("b");
    Heard& heardA = listen(*a);
    Heard& heardB = listen(*b);

    a->setDictionary("trophies", entry("xmas", true));
    a->setString("uploadDate", "today");
    EXPECT_TRUE(b->objectForKey("trophies").isNone()) << "nothing leaves before synchronize";
    ASSERT_TRUE(a->synchronize());
    EXPECT_EQ(heardA.count, 0) << "our own writes are no external change";

    // Two keys changed, yet b hears a single notification that lists both.
    ASSERT_TRUE(b->synchronize());
    EXPECT_EQ(heardB.count, 1);
    EXPECT_EQ(heardB.keys, (std::vector<std::string>{"trophies", "uploadDate"}));
    EXPECT_EQ(heardB.reason, CloudKeyValueStore::kInitialSyncChange) << "a fresh installation's first download";
    ASSERT_TRUE(b->dictionaryForKey("trophies"));
    EXPECT_TRUE(PlistValue(*b->dictionaryForKey("trophies")).getBool("xmas"));
    EXPECT_EQ(b->stringForKey("uploadDate"), "today");
    EXPECT_FALSE(b->dictionaryForKey("uploadDate")) << "a string is no dictionary";

    b->setDictionary("trophies", entry("xmas", false));
    b->removeObject("uploadDate");
    ASSERT_TRUE(b->synchronize());
    // The store a has nothing of its own to send, so looking for incoming changes is enough here;
    // no synchronize is needed.
    a->checkForExternalChanges();
    EXPECT_EQ(heardA.count, 1);
    EXPECT_EQ(heardA.reason, CloudKeyValueStore::kServerChange);
    // The fallback is true, so only a stored false can pass; a missing key would fail.
    EXPECT_FALSE(PlistValue(*a->dictionaryForKey("trophies")).getBool("xmas", true));
    EXPECT_FALSE(a->stringForKey("uploadDate")) << "a removal travels too";

    a->checkForExternalChanges();
    EXPECT_EQ(heardA.count, 1) << "the same change is reported once";
}

TEST_F(CloudStore, AnInstallationRemembersWhatItHasSeenAcrossRuns)
{
    {
        // The inner scopes stand for runs of the program: each store is destroyed before the next
        // one opens.
        auto a = open("a");
        a->setDictionary("gameModes", entry("currentMode", 2));
        ASSERT_TRUE(a->synchronize());
    }
    {
        auto b = open("b");
        Heard& heard = listen(*b);
        b->checkForExternalChanges();
        EXPECT_EQ(heard.count, 1);
    }
    // The old observer still compares against the address of the destroyed store. Were the new
    // store placed at that address, both observers would answer and count a change twice.
    m_center.removeObserver(this);
    auto again = open("b");
    Heard& heard = listen(*again);
    // Read before the cloud folder is checked, so the value has to come from what the previous run
    // left behind.
    EXPECT_EQ(PlistValue(*again->dictionaryForKey("gameModes")).getInt("currentMode"), 2) << "kept locally";
    again->checkForExternalChanges();
    EXPECT_EQ(heard.count, 0) << "already seen in the last run";
}

TEST_F(CloudStore, OurUnsentChangeWinsOverAnIncomingOne)
{
    auto a = open("a");
    auto b = open("b");
    a->setString("uploadDate", "from a");
    ASSERT_TRUE(a->synchronize());
    // Not synchronized yet, so this write is still pending when the value from a is found in the
    // cloud folder. The check must not replace it, and the later synchronize sends it on.
    b->setString("uploadDate", "from b");
    b->checkForExternalChanges();
    EXPECT_EQ(b->stringForKey("uploadDate"), "from b");
    ASSERT_TRUE(b->synchronize());
    a->checkForExternalChanges();
    EXPECT_EQ(a->stringForKey("uploadDate"), "from b") << "the last writer wins";
}

TEST_F(CloudStore, DamagedOrStrayFilesAreSkipped)
{
    auto a = open("a");
    a->setString("uploadDate", "ok");
    ASSERT_TRUE(a->synchronize());
    // This file has the proper name for a key but unreadable contents, while notes.txt doesn't
    // have the ending of a stored key at all. Neither may keep the intact uploadDate from
    // arriving.
    std::ofstream(m_root / "cloud" / "trophies.plist") << "not a property list";
    std::ofstream(m_root / "cloud" / "notes.txt") << "hello";
    auto b = open("b");
    Heard& heard = listen(*b);
    b->checkForExternalChanges();
    EXPECT_EQ(heard.keys, std::vector<std::string>{"uploadDate"});
    EXPECT_TRUE(b->objectForKey("trophies").isNone());
}

TEST_F(CloudStore, KeysBecomeSafeFileNames)
{
    EXPECT_EQ(CloudKeyValueStore::fileNameForKey("levelsProgress"), "levelsProgress.plist");
    // The leading dot and the slash are escaped and the second dot stays, so the result is one
    // plain file name instead of a step up to the parent folder.
    EXPECT_EQ(CloudKeyValueStore::fileNameForKey("../x"), "%2E.%2Fx.plist");
    EXPECT_EQ(CloudKeyValueStore::fileNameForKey("a b"), "a%20b.plist");
    auto a = open("a");
    // Unescaped, this key would lead from the cloud folder to escape.plist in the folder above,
    // which is the path checked below. Installation b knows the key only from the file name, so
    // the name must also decode back to it.
    a->setString("../escape", "x");
    ASSERT_TRUE(a->synchronize());
    EXPECT_FALSE(platform::Files::exists(m_root / "escape.plist"));
    auto b = open("b");
    b->checkForExternalChanges();
    EXPECT_EQ(b->stringForKey("../escape"), "x");
}

TEST_F(CloudStore, AFailedWriteKeepsTheChangePending)
{
    auto a = open("a");
    // The hook makes the write fail for this one file name, so files such as copy.plist aren't
    // affected. It is global and has to be cleared before the second attempt.
    platform::Files::setFailBeforeRenameHookForTesting([](const std::filesystem::path& p) {
        return p.filename() == "trophies.plist";
    });
    a->setDictionary("trophies", entry("music", true));
    EXPECT_FALSE(a->synchronize());
    platform::Files::setFailBeforeRenameHookForTesting(nullptr);
    auto b = open("b");
    b->checkForExternalChanges();
    EXPECT_FALSE(b->dictionaryForKey("trophies"));
    // Nothing is set again in between, so what arrives at b now is the change kept from the failed
    // attempt.
    ASSERT_TRUE(a->synchronize());
    b->checkForExternalChanges();
    EXPECT_TRUE(b->dictionaryForKey("trophies"));
}

TEST_F(CloudStore, WatchingTheFolderNoticesAnotherInstallationsWrite)
{
    auto a = open("a");
    auto b = open("b");
    Heard& heard = listen(*b);
    platform::MainQueue queue;
    ASSERT_TRUE(b->startWatching(queue));
    a->setString("uploadDate", "now");
    ASSERT_TRUE(a->synchronize());
    // The watcher hands the check to the main queue; wait for it a while.
    for (int i = 0; i < 500 && heard.count == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        queue.drain();
    }
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.keys, std::vector<std::string>{"uploadDate"});
    // The queue was declared after b and is destroyed before it, so the watcher has to stop while
    // the queue still exists.
    b->stopWatching();
}
