// The hint store: one purchase at a time through the platform store, the
// bought hints added to the game state, the outcome told in an alert.
// Observes the store's transactions from its creation, but delivers none
// until the game state is loaded, so a purchase finished after a quit is
// delivered at the next start and never lost.
#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/host/NotificationCenter.h"
#include "platform/services/StoreService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace progress {

class Store final {
public:
    static constexpr const char* kSmallPackPhone = "Plandrel3D_Hint_SmallPack";
    static constexpr const char* kSmallPackTablet = "Plandrel3DHD_Hint_SmallPack";
    static constexpr const char* kMediumPackPhone = "Plandrel3D_Hint_MediumPack";
    static constexpr const char* kMediumPackTablet = "Plandrel3DHD_Hint_MediumPack";
    static constexpr std::uint32_t kSmallPackHints = 5;
    static constexpr std::uint32_t kMediumPackHints = 15;
    static constexpr const char* kUpdateHintsCountNotification = "updateHintsCount";
    static constexpr const char* kSaveGameProgressNotification = "eventSaveGameProgress";

    // Adds hints to the live game state.
    using AddHints = std::function<void(std::uint32_t hints)>;

    // service: none when the platform has no store (every purchase then fails).
    Store(platform::StoreService* service, platform::AlertPresenter& alerts, AddHints addHints,
          platform::NotificationCenter& center = platform::NotificationCenter::shared());
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The four products with their default titles, for setting up a store.
    static std::vector<std::pair<std::string, std::string>> productCatalogue();
    // Hints a product gives; none for an id that is not ours.
    static std::optional<std::uint32_t> hintsForProduct(const std::string& productIdentifier);

    // Start-up, once the game state is loaded: transactions that arrived
    // before are delivered now.
    void gameStateLoaded();

    void requestProductDataForContentID(const std::string& productIdentifier);
    void productsRequest(const std::vector<platform::StoreProduct>& products, std::optional<platform::StoreError> error);
    void makePurchase();
    void paymentQueue(const std::vector<platform::PaymentTransaction>& transactions);
    void completeTransaction(const platform::PaymentTransaction& transaction);
    void restoreTransaction(const platform::PaymentTransaction& transaction);
    void failedTransaction(const platform::PaymentTransaction& transaction);
    // Whether hints were given.
    bool provideContent(const std::string& productIdentifier);
    void recordTransaction(const platform::PaymentTransaction&) {}
    void showAlert();
    void hideAlert();

    bool isWaiting() const { return m_alert.has_value(); }
    const std::string& currentPurchase() const { return m_currentPurchase; }

private:
    void showMessage(const std::string& keyPrefix);
    void finish(const platform::PaymentTransaction& transaction);

    platform::StoreService* m_service;
    platform::AlertPresenter& m_alerts;
    AddHints m_addHints;
    platform::NotificationCenter& m_center;
    std::string m_currentPurchase;
    std::optional<platform::StoreProduct> m_currentProduct;
    std::optional<platform::AlertPresenter::AlertId> m_alert;
    bool m_gameStateLoaded = false;
    std::vector<platform::PaymentTransaction> m_held;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace progress
