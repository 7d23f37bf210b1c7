// The cross-promotion service: a session "open" request at launch and on
// every return to the foreground, and the content of a placement (the
// more-games page). The desktop stand-in is offline: it records its requests
// and every placement answer fails.
#pragma once

#include "platform/data/Secret.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class CrossPromotionService {
public:
    // ok false: `contentOrError` is the reason.
    using ContentCallback = std::function<void(bool ok, const std::string& contentOrError)>;

    virtual ~CrossPromotionService() = default;

    // The name the service is known by (analytics, the more-games page).
    virtual std::string serviceName() const = 0;
    // Builds the open request with the edition's token and secret and sends it.
    virtual void sendOpenRequest(const Secret& token, const Secret& secret) = 0;
    // The answer arrives on the main thread.
    virtual void requestContent(const std::string& placement, ContentCallback done) = 0;

    static CrossPromotionService& shared();
    // nullptr goes back to the offline stand-in.
    static void setShared(std::unique_ptr<CrossPromotionService> service);
};

// The offline stand-in.
class OfflineCrossPromotionService final : public CrossPromotionService {
public:
    static constexpr const char* kName = "HousePromo";
    static constexpr const char* kOfflineError = "offline";

    std::string serviceName() const override { return kName; }
    void sendOpenRequest(const Secret& token, const Secret& secret) override;
    void requestContent(const std::string& placement, ContentCallback done) override;

    // What was asked, in order ("open", "content <placement>"); no secret is kept.
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    std::vector<std::string> m_requests;
};

} // namespace platform
