/*
 * Carries each purchase from request to finish through m_pending, with every answer posted to the
 * main queue instead of given inside the call. addPayment announces a Purchasing transaction,
 * whose delivery enters it in m_pending, and asks the player; the answer goes to settle, which
 * sets the final state, saves, and posts the delivery to the observer. A transaction stays pending
 * until finishTransaction removes it, so a newly set observer hears of settled ones again.
 * Purchased and Restored ones also survive a restart, as the constructor loads them from disk.
 */
#include "platform/services/LocalStore.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/Settings.h"
#include "platform/data/Uuid.h"

#include <algorithm>

namespace platform {

namespace {
// load and save share these keys and state texts. Renaming the id or state key would make load
// drop the entries already on disk.
constexpr const char* kIdKey = "transactionIdentifier";
constexpr const char* kProductKey = "productIdentifier";
constexpr const char* kStateKey = "state";
constexpr const char* kOriginalKey = "originalProductIdentifier";
constexpr const char* kStatePurchased = "purchased";
constexpr const char* kStateRestored = "restored";

// Knows just the two states that save writes; other text gives nullopt, and load then skips the
// entry.
std::optional<TransactionState> stateFromText(const std::string& text)
{
    if (text == kStatePurchased) return TransactionState::Purchased;
    if (text == kStateRestored) return TransactionState::Restored;
    return std::nullopt;
}
} // namespace

LocalStore::LocalStore(std::filesystem::path file, std::vector<StoreProduct> products, AlertPresenter& alerts,
                       MainQueue& queue)
    : m_file(std::move(file)), m_products(std::move(products)), m_alerts(alerts), m_queue(queue)
{
    load();
}

std::shared_ptr<LocalStore> LocalStore::openDefault(const std::vector<std::pair<std::string, std::string>>& idsAndTitles,
                                                    const std::string& language)
{
    auto& settings = Settings::shared();
    std::vector<StoreProduct> products;
    for (const auto& [id, fallbackTitle] : idsAndTitles)
        products.push_back({id, fallbackTitle, settings.getString(std::string(kSettingPrefix) + id + ".price", kDefaultPrice)});
    auto store = std::make_shared<LocalStore>(Files::documentsPath(kFileName), std::move(products), AlertPresenter::shared());
    // Must be set before setLanguage, which falls back on these titles.
    store->m_defaultTitles = idsAndTitles;
    store->setLanguage(language);
    store->setPaymentsAllowed(!settings.getBool(kPaymentsDisabledSetting, false));
    store->setOffline(settings.getBool(kOfflineSetting, false));
    store->setFailPurchases(settings.getBool(kFailPurchasesSetting, false));
    return store;
}

// The first title found wins: "store.gems.title.fr" for a product "gems" in "fr", then
// "store.gems.title", then the default title. A product without a default entry keeps the title it
// has now.
void LocalStore::setLanguage(const std::string& language)
{
    auto& settings = Settings::shared();
    for (auto& product : m_products) {
        const std::string base = std::string(kSettingPrefix) + product.identifier;
        auto fallback = std::find_if(m_defaultTitles.begin(), m_defaultTitles.end(),
                                     [&](const auto& entry) { return entry.first == product.identifier; });
        std::string title = settings.getString(base + ".title." + language);
        if (title.empty()) title = settings.getString(base + ".title", fallback == m_defaultTitles.end() ? product.localizedTitle : fallback->second);
        product.localizedTitle = title;
    }
}

void LocalStore::post(std::function<void()> task)
{
    // The queue may still hold the task when the store is gone. The task's captured this is used
    // only while m_alive, which dies with the store, can still be locked.
    std::weak_ptr<int> alive = m_alive;
    m_queue.post([alive, task = std::move(task)] {
        if (alive.lock()) task();
    });
}

// The result points into m_products and is null for an unknown identifier.
const StoreProduct* LocalStore::product(const std::string& identifier) const
{
    auto it = std::find_if(m_products.begin(), m_products.end(),
                           [&](const StoreProduct& p) { return p.identifier == identifier; });
    return it == m_products.end() ? nullptr : &*it;
}

void LocalStore::requestProducts(std::vector<std::string> identifiers, ProductsAnswer answer)
{
    post([this, identifiers = std::move(identifiers), answer = std::move(answer)] {
        // The flag is read when the task runs, so a change made after the request still counts.
        // Offline, the requested identifiers all come back in the list of invalid ones, next to
        // the error.
        if (m_offline) return answer({}, identifiers, StoreError{StoreError::kUnknown, "Cannot connect to the store."});
        std::vector<StoreProduct> found;
        std::vector<std::string> invalid;
        // Both lists keep the order of the request, and an identifier asked for twice is answered
        // twice.
        for (const auto& id : identifiers) {
            if (const auto* p = product(id))
                found.push_back(*p);
            else
                invalid.push_back(id);
        }
        answer(std::move(found), std::move(invalid), std::nullopt);
    });
}

// Starts a purchase under a fresh identifier. The outcome comes later through the observer, for a
// refused payment as well.
void LocalStore::addPayment(const std::string& productIdentifier)
{
    PaymentTransaction transaction;
    transaction.identifier = Uuid::generateString();
    transaction.productIdentifier = productIdentifier;
    transaction.state = TransactionState::Purchasing;
    std::string id = transaction.identifier;
    // Posted ahead of any settle, because this delivery is what puts the transaction in m_pending,
    // and settle ignores identifiers it does not find there.
    post([this, transaction] { deliver({transaction}); });

    const StoreProduct* p = product(productIdentifier);
    if (!p || !m_paymentsAllowed) {
        // Calling settle directly here would find nothing, as the Purchasing delivery is still in
        // the queue.
        post([this, id] { settle(id, TransactionState::Failed, StoreError{StoreError::kClientInvalid, "Cannot buy this item."}); });
        return;
    }
    AlertContent confirm;
    confirm.title = kConfirmTitle;
    confirm.message = "Do you want to buy one " + p->localizedTitle + " for " + p->price + "?";
    confirm.cancelButton = kConfirmCancel;
    confirm.otherButtons = {kConfirmBuy};
    // The alert can outlive the store, so its handler makes the same check as post. It carries the
    // transaction's identifier and looks the entry up again, since m_pending may have changed by
    // then.
    std::weak_ptr<int> alive = m_alive;
    m_alerts.show(std::move(confirm), [this, alive, id](int button) {
        if (!alive.lock()) return;
        // Any button index other than 1 counts as a cancel. m_failPurchases is read at this
        // moment, not when the payment was added.
        if (button != kConfirmBuyButton)
            settle(id, TransactionState::Failed, StoreError{StoreError::kPaymentCancelled, "Cancelled."});
        else if (m_failPurchases)
            settle(id, TransactionState::Failed, StoreError{StoreError::kUnknown, "Cannot connect to the store."});
        else
            settle(id, TransactionState::Purchased, std::nullopt);
    });
}

// Gives a pending transaction its final state. An identifier that is not pending, such as one
// already finished, is ignored.
void LocalStore::settle(const std::string& transactionIdentifier, TransactionState state, std::optional<StoreError> error)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PaymentTransaction& t) { return t.identifier == transactionIdentifier; });
    if (it == m_pending.end()) return;
    it->state = state;
    it->error = std::move(error);
    // Kept on disk before anyone hears of it: a quit now still delivers it next time.
    save();
    // The task gets a copy because m_pending can grow or shrink before it runs, which would leave
    // the iterator dangling.
    PaymentTransaction copy = *it;
    post([this, copy] { deliver({copy}); });
}

void LocalStore::deliver(std::vector<PaymentTransaction> transactions)
{
    for (const auto& t : transactions) {
        auto it = std::find_if(m_pending.begin(), m_pending.end(),
                               [&](const PaymentTransaction& p) { return p.identifier == t.identifier; });
        // Only a Purchasing transaction is entered. A settled one missing here was finished while
        // its delivery waited, and adding it would bring it back.
        if (it == m_pending.end() && t.state == TransactionState::Purchasing) m_pending.push_back(t);
    }
    // The observer reads its own list, not m_pending, so it can call finishTransaction during the
    // call without disturbing what it iterates over.
    if (m_observer) m_observer(transactions);
}

void LocalStore::finishTransaction(const std::string& transactionIdentifier)
{
    auto before = m_pending.size();
    std::erase_if(m_pending, [&](const PaymentTransaction& t) { return t.identifier == transactionIdentifier; });
    // An unknown identifier, or one finished twice, removes nothing and leaves the file untouched.
    if (m_pending.size() != before) save();
}

// Replaces the observer; an empty one just stops the deliveries. Transactions settled while nobody
// listened stay in m_pending and are handed over here.
void LocalStore::setTransactionObserver(TransactionObserver observer)
{
    m_observer = std::move(observer);
    if (!m_observer) return;
    std::vector<PaymentTransaction> open;
    // Purchasing entries are left out, as settle will deliver them once the player has answered.
    for (const auto& t : m_pending)
        if (t.state != TransactionState::Purchasing) open.push_back(t);
    // The observer is tested again because it may have been cleared before the task runs. It is
    // called directly, since these transactions are pending already.
    if (!open.empty()) post([this, open] { if (m_observer) m_observer(open); });
}

void LocalStore::load()
{
    // With no file yet, as on a first run, the store starts without pending transactions and logs
    // nothing.
    if (!Files::exists(m_file)) return;
    auto stored = PlistReader::readFile(m_file);
    if (!stored || !stored->isArray()) {
        PDLog("store transactions unreadable: %s", stored ? "not a list" : stored.error().c_str());
        return;
    }
    for (const auto& entry : stored->asArray()) {
        auto state = stateFromText(entry.getString(kStateKey));
        std::string id = entry.getString(kIdKey);
        // One bad entry is skipped without losing the rest of the list.
        if (!state || id.empty()) continue;
        m_pending.push_back({id, entry.getString(kProductKey), *state, std::nullopt, entry.getString(kOriginalKey)});
    }
}

void LocalStore::save()
{
    PlistValue::Array list;
    // Rewrites the whole list each time, so a finished transaction leaves the file by no longer
    // being in m_pending.
    for (const auto& t : m_pending) {
        // A payment the player has not confirmed, or one that failed, is not worth keeping across runs.
        if (t.state != TransactionState::Purchased && t.state != TransactionState::Restored) continue;
        PlistValue entry = PlistValue::dictionary();
        entry.set(kIdKey, t.identifier);
        entry.set(kProductKey, t.productIdentifier);
        entry.set(kStateKey, t.state == TransactionState::Purchased ? kStatePurchased : kStateRestored);
        if (!t.originalProductIdentifier.empty()) entry.set(kOriginalKey, t.originalProductIdentifier);
        list.push_back(std::move(entry));
    }
    if (auto made = Files::createDirectory(m_file.parent_path()); !made) return;
    if (auto status = PlistWriter::writeFile(m_file, PlistValue(std::move(list)), PlistWriter::Format::Xml); !status)
        PDLog("cannot keep the store's transactions: %s", status.error().c_str());
}

} // namespace platform
