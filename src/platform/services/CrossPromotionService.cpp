/*
 * Holds one replaceable service, creating the offline one on demand. Replacing it destroys the
 * previous service, so a reference from shared() must not be kept across setShared().
 */
#include "platform/services/CrossPromotionService.h"

#include "platform/host/Log.h"
#include "platform/host/MainQueue.h"

namespace platform {
namespace {
std::unique_ptr<CrossPromotionService>& slot()
{
    static std::unique_ptr<CrossPromotionService> s;
    return s;
}
} // namespace

CrossPromotionService& CrossPromotionService::shared()
{
    if (!slot()) slot() = std::make_unique<OfflineCrossPromotionService>();
    return *slot();
}

void CrossPromotionService::setShared(std::unique_ptr<CrossPromotionService> service) { slot() = std::move(service); }

void OfflineCrossPromotionService::sendOpenRequest(const Secret&, const Secret&)
{
    m_requests.push_back("open");
}

void OfflineCrossPromotionService::requestContent(const std::string& placement, ContentCallback done)
{
    // Recorded even without a callback. The failure is posted, so the callback does not run inside
    // this call.
    m_requests.push_back("content " + placement);
    if (!done) return;
    MainQueue::shared().post([done = std::move(done)] { done(false, kOfflineError); });
}

} // namespace platform
