// The social-network client: a session with an access token and its expiry,
// a login that ends when the network hands the game a URL of its own scheme,
// and dialogs (the "feed" post). The desktop stand-in talks to no network:
// the login is completed by opening "fb<app id>://authorize#access_token=...
// &expires_in=..." (as the script's `open` does), and each dialog is written
// to the outbox folder of the documents folder.
#pragma once

#include "platform/data/Date.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The session's owner hears how logins and logouts end.
class SocialSessionDelegate {
public:
    virtual ~SocialSessionDelegate() = default;
    virtual void socialDidLogin() {}
    virtual void socialDidNotLogin(bool cancelled) {}
    virtual void socialDidLogout() {}
};

// Whoever opened a dialog hears how it ended.
class SocialDialogDelegate {
public:
    virtual ~SocialDialogDelegate() = default;
    virtual void socialDialogDidComplete(const std::string& action) {}
    virtual void socialDialogDidFail(const std::string& action, const std::string& error) {}
};

class SocialNetworkClient {
public:
    using Parameters = std::map<std::string, std::string>;
    using Factory = std::function<std::unique_ptr<SocialNetworkClient>(const std::string& applicationID,
                                                                       std::weak_ptr<SocialSessionDelegate>)>;

    // Made through the installed factory (the outbox stand-in by default).
    static std::unique_ptr<SocialNetworkClient> create(const std::string& applicationID,
                                                       std::weak_ptr<SocialSessionDelegate> delegate);
    // Tests install a recording fake; an empty factory goes back to the default.
    static void setFactory(Factory factory);

    virtual ~SocialNetworkClient() = default;

    virtual const std::string& accessToken() const = 0;
    virtual std::optional<Date> expirationDate() const = 0;
    virtual void setAccessToken(const std::string& token) = 0;
    virtual void setExpirationDate(std::optional<Date> date) = 0;
    // A token whose expiry has not passed.
    virtual bool isSessionValid() const = 0;
    // Starts a login with no extra permissions; it ends through handleOpenURL.
    virtual void authorize() = 0;
    // A URL of the client's scheme completes a login; answers whether it was one.
    virtual bool handleOpenURL(const std::string& url) = 0;
    virtual void logout() = 0;
    virtual void dialog(const std::string& action, const Parameters& parameters,
                        std::weak_ptr<SocialDialogDelegate> delegate) = 0;
};

class OutboxSocialNetworkClient final : public SocialNetworkClient {
public:
    static constexpr const char* kOutboxFolder = "outbox";

    OutboxSocialNetworkClient(std::string applicationID, std::weak_ptr<SocialSessionDelegate> delegate,
                              std::filesystem::path outbox);

    const std::string& accessToken() const override { return m_token; }
    std::optional<Date> expirationDate() const override { return m_expiry; }
    void setAccessToken(const std::string& token) override { m_token = token; }
    void setExpirationDate(std::optional<Date> date) override { m_expiry = date; }
    bool isSessionValid() const override;
    void authorize() override;
    bool handleOpenURL(const std::string& url) override;
    void logout() override;
    void dialog(const std::string& action, const Parameters& parameters,
                std::weak_ptr<SocialDialogDelegate> delegate) override;

    // "fb" and the application id: the scheme of the login's return URL.
    std::string urlScheme() const { return "fb" + m_applicationID; }
    bool isAuthorizing() const { return m_authorizing; }

private:
    std::string m_applicationID;
    std::weak_ptr<SocialSessionDelegate> m_delegate;
    std::filesystem::path m_outbox;
    std::string m_token;
    std::optional<Date> m_expiry;
    bool m_authorizing = false;
};

} // namespace platform
