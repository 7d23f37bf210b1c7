/*
 * Forwards one content request to the shared cross-promotion service and turns a failed answer
 * into a delegate call. The request starts in loadMoreGamesSection, the service's callback leads
 * to requestFailed, and that logs the error and tells the delegate.
 */
#include "menus/moregames/PDCrossPromotionHelper.h"

#include "frame/startup/AppDelegate.h"
#include "platform/host/Log.h"
#include "platform/services/CrossPromotionService.h"

platform::Secret PDCrossPromotionHelper::getAppToken() { return AppDelegate::editionSecret(kTokenSetting); }

platform::Secret PDCrossPromotionHelper::getAppSecret() { return AppDelegate::editionSecret(kSecretSetting); }

std::string PDCrossPromotionHelper::serviceName() { return platform::CrossPromotionService::shared().serviceName(); }

void PDCrossPromotionHelper::loadMoreGamesSection()
{
    if (!canUseCrossPromotionAPI()) return;
    // The answer may come after this helper's owner has gone: then nobody hears it.
    std::weak_ptr<PDCrossPromotionHelper> weak = weak_from_this();
    // weak_from_this is empty unless a shared_ptr owns this helper, so one not made through create
    // would drop its failures silently.
    platform::CrossPromotionService::shared().requestContent(kPlacement, [weak](bool ok, const std::string& error) {
        if (ok) return;
        if (auto helper = weak.lock()) helper->requestFailed(error);
    });
}

void PDCrossPromotionHelper::requestFailed(const std::string& error)
{
    PDLog("more games could not be loaded: %s", error.c_str());
    if (auto delegate = m_delegate.lock()) delegate->crossPromotionLoadingFailed();
}
