// The interstitial-ad service: a session started with the edition's
// application id and signature each time the game becomes active, and its
// more-apps page cached. The desktop stand-in records its requests and shows
// nothing.
#pragma once

#include "platform/data/Secret.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class InterstitialAdService {
public:
    virtual ~InterstitialAdService() = default;

    virtual void startSession(const std::string& applicationID, const Secret& applicationSignature) = 0;
    virtual void cacheMoreApps() = 0;

    static InterstitialAdService& shared();
    // nullptr goes back to the recording stand-in.
    static void setShared(std::unique_ptr<InterstitialAdService> service);
};

class OfflineInterstitialAdService final : public InterstitialAdService {
public:
    void startSession(const std::string& applicationID, const Secret&) override
    {
        m_requests.push_back("session " + applicationID);
    }
    void cacheMoreApps() override { m_requests.push_back("cache more-apps"); }
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    std::vector<std::string> m_requests;
};

} // namespace platform
