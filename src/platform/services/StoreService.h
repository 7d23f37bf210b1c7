// The platform store as the game sees it: whether payments are allowed,
// product requests, payments, and a queue of transactions that stay until the
// game finishes them (so one interrupted by a quit is delivered at the next
// start). Answers arrive later on the main thread. LocalStore is the desktop's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StoreError {
    static constexpr int kUnknown = 0;
    static constexpr int kClientInvalid = 1;
    static constexpr int kPaymentCancelled = 2;

    int code = kUnknown;
    std::string description;
};

struct StoreProduct {
    std::string identifier;
    std::string localizedTitle;
    std::string price;  // formatted for the player's locale
};

enum class TransactionState { Purchasing, Purchased, Failed, Restored };

struct PaymentTransaction {
    std::string identifier;
    std::string productIdentifier;
    TransactionState state = TransactionState::Purchasing;
    std::optional<StoreError> error;           // failed transactions
    std::string originalProductIdentifier;     // restored transactions: the purchase restored
};

class StoreService {
public:
    using ProductsAnswer = std::function<void(std::vector<StoreProduct> products,
                                              std::vector<std::string> invalidIdentifiers,
                                              std::optional<StoreError> error)>;
    using TransactionObserver = std::function<void(const std::vector<PaymentTransaction>&)>;

    virtual ~StoreService() = default;

    virtual bool canMakePayments() const = 0;
    virtual void requestProducts(std::vector<std::string> identifiers, ProductsAnswer answer) = 0;
    virtual void addPayment(const std::string& productIdentifier) = 0;
    // Removes the transaction from the queue for good.
    virtual void finishTransaction(const std::string& transactionIdentifier) = 0;
    // The one observer; transactions still unfinished are handed to it soon
    // after it is set. An empty function stops the observation.
    virtual void setTransactionObserver(TransactionObserver observer) = 0;

    static StoreService* shared();
    static void setShared(std::shared_ptr<StoreService> service);
};

} // namespace platform
