// The hint store over the desktop's local store: a purchase from the tap to
// the hints, the silent cancel, every failure ending in the failed alert, and
// a purchase that outlives a quit.
#include "fakes/RecordingAlertPresenter.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/services/LocalStore.h"
#include "platform/data/PlistWriter.h"
#include "platform/TempFolder.h"
#include "progress/services/Store.h"

#include <gtest/gtest.h>

using platform::LocalStore;
using progress::Store;

namespace {

// Each test gets its own folder, queue, notification centre and alert recorder, so nothing carries
// over between tests. Within one test the folder is the lasting part: opening a second LocalStore
// on it stands for the next start of the game. Nothing queued runs until a test drains the queue,
// which lets a test look at the state between two steps.
class HintStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language folder stays empty, so a looked-up text comes back as its key. That is why
        // the tests compare alerts with keys such as "iap_completed_title".
        std::filesystem::create_directories(m_dir / "bundle" / "en.lproj");
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath((m_dir / "bundle").string());
        // Both notifications go into one list, so a test can check their order as well as their
        // number.
        for (const char* name : {Store::kUpdateHintsCountNotification, Store::kSaveGameProgressNotification})
            m_center.addObserver(this, name, [this](const platform::Notification& n) { m_posted.push_back(n.name); });
    }
    void TearDown() override { LocalizationHelper::reset(); }

    // The file path is the same for each call, so a later store finds the transactions an earlier
    // one left pending.
    std::unique_ptr<LocalStore> openStore()
    {
        std::vector<platform::StoreProduct> products;
        for (const auto& [id, title] : Store::productCatalogue()) products.push_back({id, title, "0.99"});
        return std::make_unique<LocalStore>(m_dir / LocalStore::kFileName, products, m_alerts, m_queue);
    }
    // The store keeps working with the service it is given, so tests create the LocalStore first
    // and it is destroyed last. Hints are added to the running total, never set, which makes a
    // double delivery visible.
    std::unique_ptr<Store> openHints(platform::StoreService* service)
    {
        return std::make_unique<Store>(service, m_alerts, [this](std::uint32_t n) { m_hints += n; }, m_center);
    }
    // Handling one queued task may queue another, so this repeats until a pass reports nothing
    // done.
    void drain() { while (m_queue.drain() > 0) {} }
    // Titles of the store's own message alerts (not the waiting popup or the platform's confirmation).
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        // The history also holds alerts that are already closed, so the result lists what was told
        // during the whole test, in order.
        for (const auto& s : m_alerts.history())
            if (!s.content.spinner && s.content.title != LocalStore::kConfirmTitle) out.push_back(s.content.title);
        return out;
    }
    // Counts every waiting popup shown so far, closed ones included; spinnerOpen tells whether one
    // is still up.
    std::size_t spinners() const
    {
        std::size_t n = 0;
        for (const auto& s : m_alerts.history()) n += s.content.spinner;
        return n;
    }
    bool spinnerOpen() const
    {
        for (const auto& s : m_alerts.history())
            if (s.content.spinner && s.open) return true;
        return false;
    }
    // Taps buy, answers the confirmation with `button`.
    void buy(Store& store, const std::string& product, int button)
    {
        store.requestProductDataForContentID(product);
        drain();
        // A failed ASSERT here leaves only this helper, not the test that called it. The null
        // check must come first because the next line dereferences the alert.
        ASSERT_NE(m_alerts.frontmost(), nullptr);
        ASSERT_EQ(m_alerts.frontmost()->content.title, LocalStore::kConfirmTitle);
        m_alerts.press(button);
        drain();
    }

    TempFolder m_dir;
    platform::MainQueue m_queue;
    platform::NotificationCenter m_center;
    fakes::RecordingAlertPresenter m_alerts;
    std::vector<std::string> m_posted;
    // Not zero, so that a wrong reset shows: the small pack gives 3 + 5 = 8 and the medium pack 3
    // + 15 = 18.
    std::uint32_t m_hints = 3;
};

} // namespace

TEST_F(HintStore, BuyingTheSmallPackWithThreeHintsLeftEndsWithEight)
{
    auto local = openStore();
    auto store = openHints(local.get());
    store->gameStateLoaded();
    store->requestProductDataForContentID(Store::kSmallPackTablet);
    // Checked before any drain: the popup must open within the tap itself, while the product
    // answer still waits in the queue.
    ASSERT_TRUE(spinnerOpen());
    EXPECT_EQ(m_alerts.frontmost()->content.message, "iap_retrieving_data");
    EXPECT_TRUE(m_alerts.frontmost()->content.buttons().empty());
    drain();
    m_alerts.press(LocalStore::kConfirmBuyButton);
    drain();
    EXPECT_EQ(m_hints, 8u);
    // The order matters: the new count is announced first, then the save is asked for.
    EXPECT_EQ(m_posted, (std::vector<std::string>{"updateHintsCount", "eventSaveGameProgress"}));
    EXPECT_FALSE(spinnerOpen());
    ASSERT_EQ(messages(), std::vector<std::string>{"iap_completed_title"});
    EXPECT_EQ(m_alerts.frontmost()->content.message, "iap_completed_message");
    EXPECT_EQ(m_alerts.frontmost()->content.buttons(), std::vector<std::string>{"iap_completed_cancel_button"});
    EXPECT_TRUE(local->pendingTransactions().empty()) << "the transaction is finished";
}

TEST_F(HintStore, EveryProductIdGivesItsHintsOnEitherDevice)
{
    const std::vector<std::pair<const char*, std::uint32_t>> table = {
        {Store::kSmallPackPhone, 5}, {Store::kSmallPackTablet, 5}, {Store::kMediumPackPhone, 15}, {Store::kMediumPackTablet, 15}};
    // Each round opens a new pair of stores and sets the count to 0, so the result is the amount
    // of that pack alone.
    for (const auto& [id, hints] : table) {
        auto local = openStore();
        auto store = openHints(local.get());
        store->gameStateLoaded();
        m_hints = 0;
        buy(*store, id, LocalStore::kConfirmBuyButton);
        EXPECT_EQ(m_hints, hints) << id;
    }
    EXPECT_FALSE(Store::hintsForProduct("Plandrel3D_Hint_LargePack"));
}

TEST_F(HintStore, ACancelIsSilent)
{
    auto local = openStore();
    auto store = openHints(local.get());
    store->gameStateLoaded();
    // Button 0 declines the confirmation. The wait must still end, but with no message, no hints
    // and no notification.
    buy(*store, Store::kSmallPackTablet, 0);
    EXPECT_FALSE(spinnerOpen());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(m_hints, 3u);
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(HintStore, FailuresEndInTheFailedAlert)
{
    struct Case {
        const char* name;
        std::function<void(LocalStore&)> setUp;
        std::string product;
        // Only the failing payment gets as far as the confirmation; the other two cases end at the
        // product request, so there is no button to press.
        bool confirms;
    };
    const std::vector<Case> cases = {
        {"the payment fails", [](LocalStore& s) { s.setFailPurchases(true); }, Store::kSmallPackTablet, true},
        {"the product request fails", [](LocalStore& s) { s.setOffline(true); }, Store::kSmallPackTablet, false},
        {"the product request answers no product", [](LocalStore&) {}, "Plandrel3DHD_Hint_Unknown", false},
    };
    for (const auto& c : cases) {
        // Assigning a new recorder empties the history but keeps the same object, which the stores
        // refer to. It happens before this round's stores are opened.
        m_alerts = fakes::RecordingAlertPresenter();
        auto local = openStore();
        c.setUp(*local);
        auto store = openHints(local.get());
        store->gameStateLoaded();
        store->requestProductDataForContentID(c.product);
        drain();
        if (c.confirms) {
            m_alerts.press(LocalStore::kConfirmBuyButton);
            drain();
        }
        EXPECT_FALSE(spinnerOpen()) << c.name << ": the wait ends";
        EXPECT_FALSE(store->isWaiting()) << c.name;
        ASSERT_EQ(messages(), std::vector<std::string>{"iap_failed_title"}) << c.name;
        EXPECT_EQ(m_alerts.frontmost()->content.buttons(), std::vector<std::string>{"iap_failed_cancel_button"});
        EXPECT_EQ(m_hints, 3u) << c.name;
    }
}

TEST_F(HintStore, DisabledPaymentsAreToldAndNothingStarts)
{
    auto local = openStore();
    local->setPaymentsAllowed(false);
    auto store = openHints(local.get());
    store->requestProductDataForContentID(Store::kSmallPackTablet);
    drain();
    // The count covers closed popups too, so this proves none was opened at all, not merely that
    // it was closed again.
    EXPECT_EQ(spinners(), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{"iap_disabled_title"});
}

TEST_F(HintStore, TappingBuyTwiceShowsOneWaitingPopup)
{
    auto local = openStore();
    auto store = openHints(local.get());
    store->requestProductDataForContentID(Store::kSmallPackTablet);
    // The queue has not been drained, so the second tap arrives while the first request is still
    // waiting.
    store->requestProductDataForContentID(Store::kSmallPackTablet);
    EXPECT_EQ(spinners(), 1u);
}

TEST_F(HintStore, APurchaseInterruptedByAQuitIsDeliveredOnceAtTheNextStartAfterTheStateLoads)
{
    {
        auto local = openStore();
        auto store = openHints(local.get());
        store->gameStateLoaded();
        store->requestProductDataForContentID(Store::kMediumPackTablet);
        drain();
        m_alerts.press(LocalStore::kConfirmBuyButton);
        // The game quits before the store's answer arrives.
        store.reset();
        // Only the hint store is gone; the platform's store is still there and finishes the
        // payment. With nobody to receive it, the transaction stays pending in the file.
        drain();
    }
    EXPECT_EQ(m_hints, 3u);
    m_hints = 3;
    auto local = openStore();
    auto store = openHints(local.get());
    drain();
    // Hints added before the saved game is loaded would be overwritten by it, so delivery waits
    // for gameStateLoaded.
    EXPECT_EQ(m_hints, 3u) << "held until the game state is loaded";
    store->gameStateLoaded();
    drain();
    EXPECT_EQ(m_hints, 18u);
    EXPECT_TRUE(local->pendingTransactions().empty());

    // A third start on the same file shows that finishing the transaction also removed it from
    // disk.
    auto again = openStore();
    auto next = openHints(again.get());
    next->gameStateLoaded();
    drain();
    EXPECT_EQ(m_hints, 18u) << "delivered once";
}

TEST_F(HintStore, ADeliveredUnknownProductGivesNothingAndShowsNoSuccess)
{
    // A transaction left by an earlier run for a product that is not ours.
    platform::PlistValue entry = platform::PlistValue::dictionary();
    entry.set("transactionIdentifier", "t-1");
    entry.set("productIdentifier", "Plandrel3D_Unlock_All");
    entry.set("state", "purchased");
    // The file is a list with one dictionary for each transaction, so a state from an earlier run
    // can be set up without buying anything.
    ASSERT_TRUE(platform::PlistWriter::writeFile(m_dir / LocalStore::kFileName, platform::PlistValue(platform::PlistValue::Array{entry})));
    auto local = openStore();
    ASSERT_EQ(local->pendingTransactions().size(), 1u);
    auto store = openHints(local.get());
    store->gameStateLoaded();
    drain();
    EXPECT_EQ(m_hints, 3u);
    EXPECT_TRUE(m_posted.empty());
    // The player is told of a failure although nothing was tapped in this run.
    EXPECT_EQ(messages(), std::vector<std::string>{"iap_failed_title"});
    EXPECT_TRUE(local->pendingTransactions().empty()) << "finished, so it does not come back";
}

TEST_F(HintStore, ARestoredPurchaseDeliversTheOriginalProductWithoutTouchingTheWaitingPopup)
{
    platform::PlistValue entry = platform::PlistValue::dictionary();
    entry.set("transactionIdentifier", "t-2");
    entry.set("productIdentifier", "restore");
    // The hints follow this original id: 3 + 15 = 18. The entry's own product id, "restore",
    // matches no pack.
    entry.set("originalProductIdentifier", Store::kMediumPackPhone);
    entry.set("state", "restored");
    ASSERT_TRUE(platform::PlistWriter::writeFile(m_dir / LocalStore::kFileName, platform::PlistValue(platform::PlistValue::Array{entry})));
    auto local = openStore();
    auto store = openHints(local.get());
    // Opens the waiting popup with no purchase behind it. The restored delivery must leave it
    // open, since it may belong to a purchase still under way.
    store->showAlert();
    store->gameStateLoaded();
    drain();
    EXPECT_EQ(m_hints, 18u);
    EXPECT_TRUE(spinnerOpen());
    EXPECT_TRUE(local->pendingTransactions().empty());
}
