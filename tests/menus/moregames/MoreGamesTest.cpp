// More games: the cross-promotion request from the pack screen's card, the
// fall-back page when it fails, answers that come too late, and the page's
// store and back buttons.
#include "SettingsFixture.h"

#include "menus/moregames/AppStoreButton.h"
#include "menus/moregames/MoreGames.h"
#include "menus/moregames/PDMoreGamesHelper.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "platform/services/CrossPromotionService.h"

#include <algorithm>
#include <cmath>

namespace {

// A service whose answers wait until the test gives them.
class HeldCrossPromotionService final : public platform::CrossPromotionService {
public:
    std::string serviceName() const override { return "HeldPromo"; }
    void sendOpenRequest(const platform::Secret&, const platform::Secret&) override {}
    // The callback is parked instead of run, so a test can act between request and answer, for
    // instance leave the screen or drop the helper. The placement names pile up for the whole
    // test; answerAll does not clear them.
    void requestContent(const std::string& placement, ContentCallback done) override
    {
        placements.push_back(placement);
        pending.push_back(std::move(done));
    }
    void answerAll(bool ok)
    {
        // The waiting callbacks are moved to a local list first. A callback that makes a new
        // request then appends to the emptied `pending`, not to the vector being walked, and its
        // answer waits for the next call.
        auto answers = std::move(pending);
        pending.clear();
        for (auto& done : answers) done(ok, ok ? "content" : "no network");
    }
    std::vector<std::string> placements;
    std::vector<ContentCallback> pending;
};

class RecordingDelegate final : public PDMoreGamesHelperDelegate {
public:
    void moreGamesScreenLoadingFailed() override { ++failures; }
    int failures = 0;
};

} // namespace

class MoreGamesTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        auto owned = std::make_unique<HeldCrossPromotionService>();
        // The raw pointer has to be taken before the move below, which leaves `owned` empty. The
        // tests answer requests through it while setShared holds the object.
        service = owned.get();
        platform::CrossPromotionService::setShared(std::move(owned));
    }
    void TearDown() override
    {
        // The shared service is withdrawn before the base fixture is torn down, the reverse of
        // SetUp. `service` keeps its old address, so nothing may use it from here on.
        platform::CrossPromotionService::setShared(nullptr);
        SettingsTest::TearDown();
    }
    // The pack screen on its first page, the more-games card.
    PDLevelpackSelectionSceneRef openMoreGamesPage()
    {
        open(4, 901);
        auto packs = screen<PDLevelpackSelectionScene>();
        // EXPECT is used because the ASSERT macros return without a value and would not compile in
        // a function that returns one. The caller has to test the result with ASSERT_TRUE before
        // using it.
        EXPECT_TRUE(packs);
        if (packs) EXPECT_EQ(packs->currentPage(), 0);
        return packs;
    }
    HeldCrossPromotionService* service = nullptr;
};

TEST_F(MoreGamesTest, AFailedAnswerOpensTheLocalPageAndAGoodOneStays)
{
    auto packs = openMoreGamesPage();
    ASSERT_TRUE(packs);
    packs->moreGamesCardClicked();
    // Comparing the whole list also proves that opening the pack screen requested nothing by
    // itself and that one press asks once.
    ASSERT_EQ(service->placements, std::vector<std::string>{"moregames"});
    EXPECT_TRUE(logged("More Games - Open more games screen", "type", "HeldPromo"));
    // The service shows good content itself: the game stays where it is.
    service->answerAll(true);
    settle();
    EXPECT_EQ(screenName(), "PDLevelpackSelectionScene");

    // The first answer emptied the waiting list, so the failure below reaches only this second
    // request, made from the same, still open pack screen.
    packs->moreGamesCardClicked();
    service->answerAll(false);
    EXPECT_TRUE(logged("More Games - Failed to load HeldPromo"));
    settle();
    EXPECT_EQ(screenName(), "MoreGames");
    auto page = screen<MoreGames>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->getChildByTag(MoreGames::kPromotionTag));
}

TEST_F(MoreGamesTest, AnAnswerAfterThePackScreenHasGoneChangesNothing)
{
    auto packs = openMoreGamesPage();
    ASSERT_TRUE(packs);
    packs->moreGamesCardClicked();
    // The screen is left while its request is still waiting, which is the situation under test.
    tapNode(all<BackButton>(packs).front());
    settle();
    ASSERT_EQ(screenName(), "PDMainMenuScene");
    // The test's own reference would keep the pack screen alive. It has to go before the answer
    // comes, or the callback would still find its screen.
    packs.reset();
    service->answerAll(false);
    settle();
    EXPECT_EQ(screenName(), "PDMainMenuScene");
}

TEST_F(MoreGamesTest, OnlyAPressLeadsToTheFallbackPage)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto helper = PDMoreGamesHelper::create(delegate);
    // Loading without the press logs the failure but sends nobody anywhere.
    helper->loadCrossPromotion();
    service->answerAll(false);
    EXPECT_EQ(delegate->failures, 0);
    // The helper remembers whether a press has been made. Loading alone leaves this false, and the
    // failure then stops short of the delegate.
    EXPECT_FALSE(helper->tryAlternativeOnFail());
    // Once pressed, every failure leads there.
    helper->openMoreGamesScreen();
    service->answerAll(false);
    // This load has no press of its own, yet its failure counts too, as the press above is
    // remembered. That makes two failures with the delegate.
    helper->loadCrossPromotion();
    service->answerAll(false);
    EXPECT_EQ(delegate->failures, 2);
    // The event belongs to the request, not to the press: the plain load at the start, the press
    // and the second plain load give three.
    EXPECT_EQ(countLogged("More Games - Open more games screen", "type", "HeldPromo"), 3);
    // A helper that has gone hears nothing; a delegate that has gone is not called.
    helper->openMoreGamesScreen();
    // The callback is still held by the service when its helper goes. Answering it must neither
    // crash nor add to the count, which stays at 2.
    helper.reset();
    service->answerAll(false);
    EXPECT_EQ(delegate->failures, 2);
}

TEST_F(MoreGamesTest, ThePageOpensTheStoreAndLeadsBackToTheFirstPackPage)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        // Opened links are collected across rounds, so the list is emptied for the size check
        // below to count this profile's tap alone.
        urls->opened.clear();
        open(8);
        auto page = screen<MoreGames>();
        ASSERT_TRUE(page);
        auto store = page->getChildByTag(MoreGames::kMenuTag)->getChildByTag(MoreGames::kStoreButtonTag);
        ASSERT_TRUE(std::dynamic_pointer_cast<AppStoreButton>(store));
        EXPECT_EQ(store->getPosition(), std::string(profile) == "tablet" ? (engine::Vec2{834, 94}) : (engine::Vec2{396, 38}));
        tapNode(store);
        ASSERT_EQ(urls->opened.size(), 1u);
        EXPECT_EQ(urls->opened[0], MoreGames::storeLink());
        EXPECT_NE(urls->opened[0].find(std::string(profile) == "tablet" ? "-hd" : "plandrel"), std::string::npos);
        // The badge keeps wobbling: turned 10 degrees away, then upright again.
        float least = 0;
        // A turn is counted with two thresholds. Passing below -5 degrees counts one and sets
        // `away`; only coming within half a degree of upright clears it. For 0, -6, -10, -4, -0.3,
        // -6 the count rises at the two -6 values, while -4 changes nothing, so one swing is not
        // counted twice.
        int turns = 0;
        bool away = false;
        // The 720 frames are run one by one because the rotation has to be read after each; a
        // larger step could miss the furthest point or the return to upright.
        for (int i = 0; i < 12 * 60; ++i) {
            frames(1);
            least = std::min(least, store->getRotation());
            if (!away && store->getRotation() < -5) ++turns;
            away = store->getRotation() < -5 ? true : std::fabs(store->getRotation()) < 0.5f ? false : away;
        }
        EXPECT_NEAR(least, -10.0f, 0.5f);
        EXPECT_GE(turns, 2);

        tapNode(all<BackButton>(page).front());
        settle();
        auto packs = screen<PDLevelpackSelectionScene>();
        ASSERT_TRUE(packs);
        EXPECT_EQ(packs->currentPage(), 0);
    }
}
