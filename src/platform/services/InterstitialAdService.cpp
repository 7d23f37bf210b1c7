/*
 * Creates the offline service when shared() finds the slot empty; setShared() destroys the
 * previous service, so references to it end there.
 */
#include "platform/services/InterstitialAdService.h"

namespace platform {
namespace {
std::unique_ptr<InterstitialAdService>& slot()
{
    static std::unique_ptr<InterstitialAdService> s;
    return s;
}
} // namespace

InterstitialAdService& InterstitialAdService::shared()
{
    if (!slot()) slot() = std::make_unique<OfflineInterstitialAdService>();
    return *slot();
}

void InterstitialAdService::setShared(std::unique_ptr<InterstitialAdService> service) { slot() = std::move(service); }

} // namespace platform
