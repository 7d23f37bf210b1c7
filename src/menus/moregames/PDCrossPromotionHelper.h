// Asks the cross-promotion service for its "moregames" content, which the
// service shows over the game by itself; only a failure comes back here,
// to the delegate (not kept alive: gone owners hear nothing).
#pragma once

#include "platform/data/Secret.h"

#include <memory>
#include <string>

class PDCrossPromotionHelperDelegate {
public:
    virtual ~PDCrossPromotionHelperDelegate() = default;
    virtual void crossPromotionLoadingFailed() = 0;
};

class PDCrossPromotionHelper;
using PDCrossPromotionHelperRef = std::shared_ptr<PDCrossPromotionHelper>;

class PDCrossPromotionHelper final : public std::enable_shared_from_this<PDCrossPromotionHelper> {
public:
    static constexpr const char* kPlacement = "moregames";
    // The edition's identifiers (settings, with ".tablet" or ".phone").
    static constexpr const char* kTokenSetting = "crossPromotionToken";
    static constexpr const char* kSecretSetting = "crossPromotionSecret";

    static PDCrossPromotionHelperRef create() { return std::make_shared<PDCrossPromotionHelper>(); }
    PDCrossPromotionHelper() = default;
    PDCrossPromotionHelper(const PDCrossPromotionHelper&) = delete;
    PDCrossPromotionHelper& operator=(const PDCrossPromotionHelper&) = delete;

    void setDelegate(std::weak_ptr<PDCrossPromotionHelperDelegate> delegate) { m_delegate = std::move(delegate); }
    static bool canUseCrossPromotionAPI() { return true; }
    static std::string getMoreGamesPlacementID() { return kPlacement; }
    static platform::Secret getAppToken();
    static platform::Secret getAppSecret();
    // The service's name, for analytics.
    static std::string serviceName();

    void loadMoreGamesSection();
    // The service's failure report.
    void requestFailed(const std::string& error);

private:
    std::weak_ptr<PDCrossPromotionHelperDelegate> m_delegate;
};
