// The desktop's game service and store: outcomes the settings or a test
// choose, and what they keep in the documents folder.
#include "fakes/RecordingAlertPresenter.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/LocalStore.h"
#include "platform/TempFolder.h"
#include "platform/net/UrlOpener.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Success is a call without an error, so error alone couldn't tell it from a completion that never
// ran; called makes the difference.
struct Outcome {
    bool called = false;
    std::optional<GameServiceError> error;
};

// The completion keeps a reference, so the Outcome has to live until the queue has been drained.
GameService::Completion record(Outcome& o)
{
    return [&o](std::optional<GameServiceError> e) {
        o.called = true;
        o.error = e;
    };
}

} // namespace

TEST(LocalGameService, SignInOutcomesGiveTheServiceCodes)
{
    struct Case {
        LocalGameService::SignIn outcome;
        std::optional<int> code;
        bool authenticated;
    };
    for (auto c : std::vector<Case>{{LocalGameService::SignIn::Succeed, std::nullopt, true},
                                    {LocalGameService::SignIn::Cancel, GameServiceError::kCancelled, false},
                                    {LocalGameService::SignIn::Unsupported, GameServiceError::kNotSupported, false},
                                    {LocalGameService::SignIn::Fail, GameServiceError::kUnknown, false}}) {
        // Each case gets a new folder, queue and centre, so neither a saved file nor a waiting
        // answer from one sign-in can influence the next.
        TempFolder dir;
        MainQueue queue;
        NotificationCenter center;
        int changes = 0;
        center.addObserver(&changes, GameService::kAuthenticationDidChangeNotification, [&](const Notification&) { ++changes; });
        LocalGameService service(dir / "GameService.plist", {}, queue, center);
        service.setSignInOutcome(c.outcome);
        Outcome o;
        service.authenticate(record(o));
        EXPECT_FALSE(o.called) << "answers come later, on the main queue";
        queue.drain();
        ASSERT_TRUE(o.called);
        EXPECT_EQ(o.error ? std::optional(o.error->code) : std::nullopt, c.code);
        EXPECT_EQ(service.isAuthenticated(), c.authenticated);
        // Observers hear only of a real change: the three outcomes that leave the player signed
        // out post nothing.
        EXPECT_EQ(changes, c.authenticated ? 1 : 0);
    }
    EXPECT_EQ(LocalGameService::signInFromText("cancel"), LocalGameService::SignIn::Cancel);
    EXPECT_EQ(LocalGameService::signInFromText("unsupported"), LocalGameService::SignIn::Unsupported);
    // Unknown text yields no outcome instead of a default, which leaves the choice to the caller.
    EXPECT_FALSE(LocalGameService::signInFromText("maybe"));
}

TEST(LocalGameService, ReportsFailOfflineAndAreKeptInTheFileOnline)
{
    TempFolder dir;
    MainQueue queue;
    NotificationCenter center;
    {
        LocalGameService service(dir / "GameService.plist", {{"Plandrel3DHD_FirstSteps", "First Steps", "Done", "", ""}}, queue, center);
        Outcome before;
        service.reportAchievement(GameServiceAchievement("Plandrel3DHD_FirstSteps", 100), record(before));
        queue.drain();
        ASSERT_TRUE(before.error);
        EXPECT_EQ(before.error->code, GameServiceError::kNotAuthenticated);

        // A completion is optional: signing in with a null one still takes effect when the queue
        // is drained.
        service.authenticate(nullptr);
        queue.drain();
        // Going offline doesn't sign the player out, so the report now fails with a communications
        // error and no longer with the missing sign-in. The percentage stays at 0, so a failed
        // report isn't counted.
        service.setOffline(true);
        Outcome offline;
        service.reportAchievement(GameServiceAchievement("Plandrel3DHD_FirstSteps", 100), record(offline));
        queue.drain();
        ASSERT_TRUE(offline.error);
        EXPECT_EQ(offline.error->code, GameServiceError::kCommunicationsFailure);
        EXPECT_EQ(service.achievementPercent("Plandrel3DHD_FirstSteps"), 0.0);

        service.setOffline(false);
        Outcome online;
        service.reportAchievement(GameServiceAchievement("Plandrel3DHD_FirstSteps", 100), record(online));
        // The second report arrives with 40 after 100 has been recorded, and the higher value must
        // remain.
        service.reportAchievement(GameServiceAchievement("Plandrel3DHD_FirstSteps", 40), nullptr);  // never lowers
        // The scores are reported in rising order but come back as 3400, 1200, so the list is
        // sorted with the highest first.
        service.reportScore(1200, "PlandrelHD_Leaderboard_TotalRankings", nullptr);
        service.reportScore(3400, "PlandrelHD_Leaderboard_TotalRankings", nullptr);
        queue.drain();
        EXPECT_FALSE(online.error);
    }
    // Opened with an empty achievement list and without signing in, so both results can come only
    // from the file.
    LocalGameService reopened(dir / "GameService.plist", {}, queue, center);
    EXPECT_EQ(reopened.achievementPercent("Plandrel3DHD_FirstSteps"), 100.0);
    EXPECT_EQ(reopened.scores("PlandrelHD_Leaderboard_TotalRankings"), (std::vector<std::int64_t>{3400, 1200}));
}

TEST(LocalGameService, AnswersForAServiceThatIsGoneAreDropped)
{
    TempFolder dir;
    MainQueue queue;
    NotificationCenter center;
    bool called = false;
    {
        LocalGameService service(dir / "GameService.plist", {}, queue, center);
        // The service is destroyed at the end of this block while its answer still waits in the
        // queue. The drain below has to find that out and skip the completion.
        service.authenticate([&](auto) { called = true; });
    }
    queue.drain();
    EXPECT_FALSE(called);
}

TEST(LocalStore, ConfirmedPurchasesStayUntilFinishedAcrossRuns)
{
    TempFolder dir;
    MainQueue queue;
    fakes::RecordingAlertPresenter alerts;
    std::vector<PaymentTransaction> seen;
    {
        LocalStore store(dir / "StoreTransactions.plist", {{"Plandrel3DHD_Hint_SmallPack", "5 Hints", "0.99"}}, alerts, queue);
        // Appends each list it is given, so seen shows the states in the order in which they were
        // delivered.
        store.setTransactionObserver([&](const auto& list) { seen.insert(seen.end(), list.begin(), list.end()); });
        store.addPayment("Plandrel3DHD_Hint_SmallPack");
        // The confirmation appears only once the queue runs; its message joins the product's title
        // and price from the list above.
        queue.drain();
        ASSERT_EQ(alerts.openCount(), 1u);
        EXPECT_EQ(alerts.frontmost()->content.title, LocalStore::kConfirmTitle);
        EXPECT_EQ(alerts.frontmost()->content.message, "Do you want to buy one 5 Hints for 0.99?");
        alerts.press(LocalStore::kConfirmBuyButton);
        queue.drain();
        // One payment reports twice, first as purchasing and then, once the buyer has agreed, as
        // purchased.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].state, TransactionState::Purchasing);
        EXPECT_EQ(seen[1].state, TransactionState::Purchased);
        // The game quits before finishing it.
    }
    seen.clear();
    LocalStore next(dir / "StoreTransactions.plist", {{"Plandrel3DHD_Hint_SmallPack", "5 Hints", "0.99"}}, alerts, queue);
    // The purchase is already pending before an observer is set. Setting one and draining the
    // queue delivers it again, this time only in its purchased state.
    ASSERT_EQ(next.pendingTransactions().size(), 1u);
    next.setTransactionObserver([&](const auto& list) { seen.insert(seen.end(), list.begin(), list.end()); });
    queue.drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, TransactionState::Purchased);
    EXPECT_EQ(seen[0].productIdentifier, "Plandrel3DHD_Hint_SmallPack");
    next.finishTransaction(seen[0].identifier);
    // A third store opens the same file while the second is still alive, so finishing must have
    // reached the disk at once and not only when the store is destroyed.
    LocalStore after(dir / "StoreTransactions.plist", {}, alerts, queue);
    EXPECT_TRUE(after.pendingTransactions().empty());
}

TEST(LocalStore, CancelFailureAndOfflineOutcomes)
{
    TempFolder dir;
    MainQueue queue;
    fakes::RecordingAlertPresenter alerts;
    LocalStore store(dir / "t.plist", {{"p", "Pack", "1.99"}}, alerts, queue);
    std::vector<PaymentTransaction> seen;
    store.setTransactionObserver([&](const auto& list) { seen.insert(seen.end(), list.begin(), list.end()); });

    store.addPayment("p");
    queue.drain();
    // Button 0 declines the purchase, which is reported as a failed transaction with the cancelled
    // code.
    alerts.press(0);
    queue.drain();
    ASSERT_EQ(seen.back().state, TransactionState::Failed);
    EXPECT_EQ(seen.back().error->code, StoreError::kPaymentCancelled);

    store.setFailPurchases(true);
    store.addPayment("p");
    queue.drain();
    alerts.press(LocalStore::kConfirmBuyButton);
    queue.drain();
    ASSERT_EQ(seen.back().state, TransactionState::Failed);
    // A purchase that was confirmed and then failed must carry another code, or the game couldn't
    // tell it from one the player cancelled.
    EXPECT_NE(seen.back().error->code, StoreError::kPaymentCancelled);

    std::optional<StoreError> error;
    std::vector<StoreProduct> products;
    std::vector<std::string> invalid;
    // An unknown product doesn't make the request fail: p is returned with its price, while q is
    // listed as invalid and the error stays empty.
    store.requestProducts({"p", "q"}, [&](auto found, auto bad, auto e) { products = found; invalid = bad; error = e; });
    queue.drain();
    EXPECT_FALSE(error);
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].price, "1.99");
    EXPECT_EQ(invalid, std::vector<std::string>{"q"});
    store.setOffline(true);
    // The products variable still holds the pack from the request before, so finding it empty
    // afterwards proves that the offline answer came and brought an empty list along with its
    // error.
    store.requestProducts({"p"}, [&](auto found, auto, auto e) { products = found; error = e; });
    queue.drain();
    EXPECT_TRUE(error);
    EXPECT_TRUE(products.empty());
}

TEST(UrlOpener, OnlyPlainWebLinksAreHandedToTheDesktop)
{
    // Only http and https addresses pass, with or without a query. Another scheme, a blank inside,
    // a trailing line break, or text that a command could take for an option is turned down.
    EXPECT_TRUE(UrlOpener::isOpenableLink("https://itunes.apple.com/app/plandrel-3d-hd/id1?mt=8"));
    EXPECT_TRUE(UrlOpener::isOpenableLink("http://localhost/x"));
    EXPECT_FALSE(UrlOpener::isOpenableLink("file:///etc/passwd"));
    EXPECT_FALSE(UrlOpener::isOpenableLink("https://a b"));
    EXPECT_FALSE(UrlOpener::isOpenableLink("--help"));
    EXPECT_FALSE(UrlOpener::isOpenableLink("https://x\n"));
}
