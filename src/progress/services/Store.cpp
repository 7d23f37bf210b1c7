/*
 * Sells hint packs through the platform store and tells the player how it ended. A purchase runs
 * from requestProductDataForContentID through productsRequest to makePurchase; its result comes
 * back separately through the transaction observer into paymentQueue, which hands each transaction
 * to the method for its state. Transactions that arrive before gameStateLoaded wait in m_held.
 * Each of the three outcome methods ends by finishing its transaction with the service, after any
 * hints have been given. One waiting alert, tracked in m_alert, covers the time between request
 * and answer.
 */
#include "progress/services/Store.h"

#include "frame/text/LocalizationHelper.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/Log.h"

namespace progress {

using platform::PaymentTransaction;
using platform::TransactionState;

Store::Store(platform::StoreService* service, platform::AlertPresenter& alerts, AddHints addHints,
             platform::NotificationCenter& center)
    : m_service(service), m_alerts(alerts), m_addHints(std::move(addHints)), m_center(center)
{
    if (!m_service) return;
    // The callback holds a raw this, so it also carries a weak reference to m_alive. Once the
    // store is destroyed, lock() gives null and a late call does nothing.
    std::weak_ptr<int> alive = m_alive;
    m_service->setTransactionObserver([this, alive](const std::vector<PaymentTransaction>& transactions) {
        if (alive.lock()) paymentQueue(transactions);
    });
}

Store::~Store()
{
    if (m_service) m_service->setTransactionObserver({});
    hideAlert();
}

std::vector<std::pair<std::string, std::string>> Store::productCatalogue()
{
    return {{kSmallPackPhone, "5 Hints"}, {kSmallPackTablet, "5 Hints"},
            {kMediumPackPhone, "15 Hints"}, {kMediumPackTablet, "15 Hints"}};
}

// Phone and tablet ids of the same pack give the same number, so a purchase counts alike in either
// edition: both medium ids give 15, both small ids 5.
std::optional<std::uint32_t> Store::hintsForProduct(const std::string& id)
{
    if (id == kMediumPackPhone || id == kMediumPackTablet) return kMediumPackHints;
    if (id == kSmallPackPhone || id == kSmallPackTablet) return kSmallPackHints;
    return std::nullopt;
}

void Store::gameStateLoaded()
{
    // The flag has to be set before the queue runs, or paymentQueue would put the same
    // transactions straight back into m_held.
    m_gameStateLoaded = true;
    auto held = std::move(m_held);
    m_held.clear();
    if (!held.empty()) paymentQueue(held);
}

// The prefix picks three texts: "iap_failed_" reads "iap_failed_title", "iap_failed_message" and
// "iap_failed_cancel_button". The alert's id is not kept, so hideAlert leaves this message open.
void Store::showMessage(const std::string& prefix)
{
    platform::AlertContent alert;
    alert.title = LocalizationHelper::localizeString(prefix + "title");
    alert.message = LocalizationHelper::localizeString(prefix + "message");
    alert.cancelButton = LocalizationHelper::localizeString(prefix + "cancel_button");
    m_alerts.show(std::move(alert), nullptr);
}

void Store::requestProductDataForContentID(const std::string& productIdentifier)
{
    if (!m_service || !m_service->canMakePayments()) {
        showMessage("iap_disabled_");
        return;
    }
    showAlert();
    m_currentPurchase = productIdentifier;
    std::weak_ptr<int> alive = m_alive;
    m_service->requestProducts({productIdentifier},
                               [this, alive](std::vector<platform::StoreProduct> products, std::vector<std::string>,
                                             std::optional<platform::StoreError> error) {
                                   if (alive.lock()) productsRequest(products, error);
                               });
}

void Store::productsRequest(const std::vector<platform::StoreProduct>& products, std::optional<platform::StoreError> error)
{
    if (error || products.empty()) {
        // Without a product there is nothing to buy: end the wait and say so.
        PDLog("product request for %s answered %s", m_currentPurchase.c_str(),
              error ? error->description.c_str() : "no product");
        // The waiting alert goes first, so that the failure message does not share the screen with
        // a spinner for a request that has ended.
        hideAlert();
        showMessage("iap_failed_");
        return;
    }
    m_currentProduct = products.front();
    // From here on both fields carry the same id, so makePurchase pays for the same product
    // whichever of its two branches it takes.
    m_currentPurchase = m_currentProduct->identifier;
    makePurchase();
}

void Store::makePurchase()
{
    if (!m_service) return;
    // Older systems pay by product id, newer ones by product; the desktop store takes either as the id.
    const bool byIdentifier = !platform::DeviceProfile::systemVersionAtLeast(platform::DeviceProfile::kPaymentWithProductMinimumVersion);
    m_service->addPayment(byIdentifier || !m_currentProduct ? m_currentPurchase : m_currentProduct->identifier);
}

void Store::paymentQueue(const std::vector<PaymentTransaction>& transactions)
{
    for (const auto& transaction : transactions) {
        if (transaction.state == TransactionState::Purchasing) continue;
        if (!m_gameStateLoaded) {
            // Kept unfinished until the hints have a game state to go to.
            m_held.push_back(transaction);
            continue;
        }
        switch (transaction.state) {
        case TransactionState::Purchased: completeTransaction(transaction); break;
        case TransactionState::Failed: failedTransaction(transaction); break;
        case TransactionState::Restored: restoreTransaction(transaction); break;
        case TransactionState::Purchasing: break;
        }
    }
}

void Store::finish(const PaymentTransaction& transaction)
{
    if (m_service) m_service->finishTransaction(transaction.identifier);
}

void Store::completeTransaction(const PaymentTransaction& transaction)
{
    hideAlert();
    recordTransaction(transaction);
    // Hints are given before the transaction is finished. In the opposite order, a quit between
    // the two steps could leave a paid purchase closed with nothing delivered.
    provideContent(transaction.productIdentifier);
    finish(transaction);
}

void Store::restoreTransaction(const PaymentTransaction& transaction)
{
    recordTransaction(transaction);
    // A restored transaction may name the first purchase separately; that id decides the hints,
    // and the transaction's own id serves when it is empty.
    provideContent(transaction.originalProductIdentifier.empty() ? transaction.productIdentifier
                                                                 : transaction.originalProductIdentifier);
    finish(transaction);
}

void Store::failedTransaction(const PaymentTransaction& transaction)
{
    hideAlert();
    // A cancel is the player's own choice and gets no message. A failure without error details
    // still counts as a real one and is shown.
    if (!transaction.error || transaction.error->code != platform::StoreError::kPaymentCancelled) showMessage("iap_failed_");
    finish(transaction);
}

bool Store::provideContent(const std::string& productIdentifier)
{
    auto hints = hintsForProduct(productIdentifier);
    if (!hints) {
        // Not one of ours: nothing was given, so no success is shown.
        PDLog("delivered product %s is not a hint pack", productIdentifier.c_str());
        showMessage("iap_failed_");
        return false;
    }
    if (m_addHints) m_addHints(*hints);
    // Both notifications follow the change to the hints, so whoever answers them can show and save
    // the new number.
    m_center.postNotification(kUpdateHintsCountNotification);
    m_center.postNotification(kSaveGameProgressNotification);
    showMessage("iap_completed_");
    return true;
}

void Store::showAlert()
{
    // A second call while the alert is up must not open another one: m_alert holds a single id,
    // and the earlier alert could then no longer be dismissed.
    if (m_alert) return;
    platform::AlertContent popup;
    popup.message = LocalizationHelper::localizeString("iap_retrieving_data");
    popup.spinner = true;
    m_alert = m_alerts.show(std::move(popup), nullptr);
}

void Store::hideAlert()
{
    if (!m_alert) return;
    m_alerts.dismiss(*m_alert);
    m_alert.reset();
}

} // namespace progress
