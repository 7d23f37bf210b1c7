// Test doubles of the cross-promotion, interstitial-ad and social-network
// services: each call goes to the shared call log; nothing leaves the process.
#pragma once

#include "fakes/CallLog.h"
#include "platform/services/CrossPromotionService.h"
#include "platform/services/InterstitialAdService.h"
#include "platform/services/SocialNetworkClient.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

// Lets a test check the order of service calls in the log and their arguments in fields. The
// promotion and ad doubles hold those fields themselves. The social client is built by a factory
// and handed away, so it reads and writes a record that the test shares. Content requests and
// dialogs are answered before the call returns, so callers must cope with being called back at
// once.
class RecordingCrossPromotionService final : public platform::CrossPromotionService {
public:
    std::string serviceName() const override { return "RecordingPromo"; }
    // Secrets are compared by the test, never written to the log.
    void sendOpenRequest(const platform::Secret& token, const platform::Secret& secret) override
    {
        recordCall("promo.open");
        lastToken = token;
        lastSecret = secret;
    }
    void requestContent(const std::string& placement, ContentCallback done) override
    {
        recordCall("promo.content " + placement);
        // Content never arrives: a callback, if given, gets false and "offline" inside this call.
        if (done) done(false, "offline");
    }
    platform::Secret lastToken, lastSecret;
};

class RecordingInterstitialAdService final : public platform::InterstitialAdService {
public:
    void startSession(const std::string& applicationID, const platform::Secret& signature) override
    {
        recordCall("ads.startSession " + applicationID);
        lastSignature = signature;
    }
    void cacheMoreApps() override { recordCall("ads.cacheMoreApps"); }
    platform::Secret lastSignature;
};

// What the recording social client saw, kept beyond the client's life.
struct SocialRecord {
    std::string applicationID;
    // Weak, so recording does not prolong the delegate's life; lock it and check before use.
    std::weak_ptr<platform::SocialSessionDelegate> delegate;
    // Belongs to the record, not to one client: a second client made by the factory starts with
    // the token the first one left.
    std::string token;
    std::optional<platform::Date> expiry;
    int authorizations = 0;
    std::vector<std::pair<std::string, platform::SocialNetworkClient::Parameters>> dialogs;
    bool sessionValid = false;  // what isSessionValid answers once a token is set
};

class RecordingSocialNetworkClient final : public platform::SocialNetworkClient {
public:
    // Makes every client through the factory record into `record`.
    static void installFactory(std::shared_ptr<SocialRecord> record)
    {
        // The factory captures the shared pointer by value, which keeps the record alive while the
        // factory is installed.
        platform::SocialNetworkClient::setFactory(
            [record](const std::string& id, std::weak_ptr<platform::SocialSessionDelegate> delegate) {
                recordCall("social.create " + id);
                // Each creation overwrites the ID and delegate, so these show the latest client;
                // counts and dialogs carry on.
                record->applicationID = id;
                record->delegate = delegate;
                return std::make_unique<RecordingSocialNetworkClient>(record);
            });
    }

    explicit RecordingSocialNetworkClient(std::shared_ptr<SocialRecord> record) : m_record(std::move(record)) {}

    const std::string& accessToken() const override { return m_record->token; }
    std::optional<platform::Date> expirationDate() const override { return m_record->expiry; }
    void setAccessToken(const std::string& token) override { m_record->token = token; }
    void setExpirationDate(std::optional<platform::Date> date) override { m_record->expiry = date; }
    // Needs both a token and the test's flag. The expiry date is not consulted, so a past date
    // alone does not end the session.
    bool isSessionValid() const override { return !m_record->token.empty() && m_record->sessionValid; }
    void authorize() override
    {
        recordCall("social.authorize");
        // Only counted: no token is set and no delegate is told, so a test that needs a finished
        // login must supply both.
        ++m_record->authorizations;
    }
    bool handleOpenURL(const std::string& url) override
    {
        recordCall("social.handleOpenURL " + url);
        return url.rfind("fb", 0) == 0;
    }
    // The token stays in the record, so a valid session still reads as valid afterwards.
    void logout() override { recordCall("social.logout"); }
    void dialog(const std::string& action, const Parameters& parameters,
                std::weak_ptr<platform::SocialDialogDelegate> delegate) override
    {
        recordCall("social.dialog " + action);
        // Recorded before the delegate is told, so its handler already finds this dialog in the
        // list.
        m_record->dialogs.emplace_back(action, parameters);
        // Every dialog completes at once, with the action name as its result; a delegate that has
        // gone is skipped.
        if (auto d = delegate.lock()) d->socialDialogDidComplete(action);
    }

private:
    std::shared_ptr<SocialRecord> m_record;
};

} // namespace fakes
