// The desktop's store: the game's products with titles and prices from the
// settings, a confirmation alert before each purchase, and the unfinished
// transactions kept in "StoreTransactions.plist" of the documents folder.
// Settings can disable payments, take the store offline (product requests
// fail) or make purchases fail.
#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/host/MainQueue.h"
#include "platform/services/StoreService.h"

#include <filesystem>

namespace platform {

class LocalStore final : public StoreService {
public:
    static constexpr const char* kFileName = "StoreTransactions.plist";
    static constexpr const char* kPaymentsDisabledSetting = "store.paymentsDisabled";
    static constexpr const char* kOfflineSetting = "store.offline";
    static constexpr const char* kFailPurchasesSetting = "store.failPurchases";
    // Per product: "store.<id>.title" (or "store.<id>.title.<lang>") and "store.<id>.price".
    static constexpr const char* kSettingPrefix = "store.";
    static constexpr const char* kDefaultPrice = "0.99";

    static constexpr const char* kConfirmTitle = "Confirm Your In-App Purchase";
    static constexpr const char* kConfirmCancel = "Cancel";
    static constexpr const char* kConfirmBuy = "Buy";
    static constexpr int kConfirmBuyButton = 1;

    LocalStore(std::filesystem::path file, std::vector<StoreProduct> products, AlertPresenter& alerts,
               MainQueue& queue = MainQueue::shared());
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // The products' titles and prices from the settings, in the given
    // language where the settings have one; the flags from the settings too.
    static std::shared_ptr<LocalStore> openDefault(const std::vector<std::pair<std::string, std::string>>& idsAndTitles,
                                                   const std::string& language);

    // The titles again from the settings, in this language where they have one.
    void setLanguage(const std::string& language);

    void setPaymentsAllowed(bool allowed) { m_paymentsAllowed = allowed; }
    void setOffline(bool offline) { m_offline = offline; }
    void setFailPurchases(bool fail) { m_failPurchases = fail; }
    // Transactions not yet finished, oldest first.
    const std::vector<PaymentTransaction>& pendingTransactions() const { return m_pending; }

    // StoreService
    bool canMakePayments() const override { return m_paymentsAllowed; }
    void requestProducts(std::vector<std::string> identifiers, ProductsAnswer answer) override;
    void addPayment(const std::string& productIdentifier) override;
    void finishTransaction(const std::string& transactionIdentifier) override;
    void setTransactionObserver(TransactionObserver observer) override;

private:
    const StoreProduct* product(const std::string& identifier) const;
    void deliver(std::vector<PaymentTransaction> transactions);
    void settle(const std::string& transactionIdentifier, TransactionState state, std::optional<StoreError> error);
    void load();
    void save();
    void post(std::function<void()> task);

    std::filesystem::path m_file;
    std::vector<StoreProduct> m_products;
    // Each product's title when the settings name none (openDefault's list).
    std::vector<std::pair<std::string, std::string>> m_defaultTitles;
    AlertPresenter& m_alerts;
    MainQueue& m_queue;
    TransactionObserver m_observer;
    std::vector<PaymentTransaction> m_pending;
    bool m_paymentsAllowed = true;
    bool m_offline = false;
    bool m_failPurchases = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform
