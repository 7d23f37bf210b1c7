/*
 * Runs a login session and its dialogs through URLs and files. A client comes from the installed
 * factory, or else is the outbox one. authorize only raises a flag and logs the awaited URL;
 * handleOpenURL later parses that URL, stores token and expiry, and tells the session delegate.
 * Delegates are held weakly and locked when there is something to report, so a listener that is
 * gone is skipped.
 */
#include "platform/services/SocialNetworkClient.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/Uuid.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

SocialNetworkClient::Factory& factory()
{
    static SocialNetworkClient::Factory f;
    return f;
}

// "a=1&b=2" after the first '#' or '?'.
std::map<std::string, std::string> urlParameters(const std::string& url)
{
    std::map<std::string, std::string> out;
    auto start = url.find_first_of("#?");
    if (start == std::string::npos) return out;
    std::string query = url.substr(start + 1);
    std::size_t pos = 0;
    // For "x#a=1&b" the query is "a=1&b", which gives a = "1" and b = "". The bound includes
    // size() so that a trailing '&' yields one last empty pair, which is skipped. A repeated name
    // keeps its last value.
    while (pos <= query.size()) {
        auto amp = query.find('&', pos);
        std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        auto eq = pair.find('=');
        if (!pair.empty()) out[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}

} // namespace

std::unique_ptr<SocialNetworkClient> SocialNetworkClient::create(const std::string& applicationID,
                                                                 std::weak_ptr<SocialSessionDelegate> delegate)
{
    if (factory()) return factory()(applicationID, std::move(delegate));
    return std::make_unique<OutboxSocialNetworkClient>(
        applicationID, std::move(delegate), Files::documentsPath(OutboxSocialNetworkClient::kOutboxFolder));
}

void SocialNetworkClient::setFactory(Factory f) { factory() = std::move(f); }

OutboxSocialNetworkClient::OutboxSocialNetworkClient(std::string applicationID,
                                                     std::weak_ptr<SocialSessionDelegate> delegate,
                                                     std::filesystem::path outbox)
    : m_applicationID(std::move(applicationID)), m_delegate(std::move(delegate)), m_outbox(std::move(outbox))
{
}

bool OutboxSocialNetworkClient::isSessionValid() const
{
    // Token and expiry can be set separately, so both must be present; an expiry equal to the
    // current time no longer counts.
    return !m_token.empty() && m_expiry && m_expiry->secondsSince2001() > Date::now().secondsSince2001();
}

void OutboxSocialNetworkClient::authorize()
{
    m_authorizing = true;
    PDLog("social login started; it completes when %s://authorize#access_token=...&expires_in=... is opened",
          urlScheme().c_str());
}

bool OutboxSocialNetworkClient::handleOpenURL(const std::string& url)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // other URLs leave the session untouched.
    if (url.rfind(urlScheme() + "://", 0) != 0) return false;
    m_authorizing = false;
    auto parameters = urlParameters(url);
    auto delegate = m_delegate.lock();
    auto token = parameters.find("access_token");
    if (token == parameters.end() || token->second.empty()) {
        // A return without a token counts as cancelled when it names no error or "access_denied";
        // "error=server_error" reports a failure instead.
        bool cancelled = parameters.count("error") == 0 || parameters["error"] == "access_denied";
        if (delegate) delegate->socialDidNotLogin(cancelled);
        return true;
    }
    // A missing entry is created here as an empty string, which strtod reads as 0, so it passes
    // the finite check and gets the long lifetime below.
    const std::string& lifetime = parameters["expires_in"];
    char* end = nullptr;
    double seconds = std::strtod(lifetime.c_str(), &end);
    // "nan" or "inf" would make a date that compares false with every other.
    if (!std::isfinite(seconds)) {
        PDLog("social login refused: expiry \"%s\" is not a number of seconds", lifetime.c_str());
        if (delegate) delegate->socialDidNotLogin(false);
        return true;
    }
    // Stored only once the lifetime is accepted, so a refused login keeps the earlier session.
    m_token = token->second;
    // No lifetime given: the token does not expire for a long time.
    constexpr double kLongLifetime = 60.0 * 24 * 3600;
    // 60 * 24 * 3600 is 5,184,000 seconds, or 60 days.
    if (seconds <= 0) seconds = kLongLifetime;
    m_expiry = Date::fromSecondsSince2001(Date::now().secondsSince2001() + seconds);
    if (delegate) delegate->socialDidLogin();
    return true;
}

void OutboxSocialNetworkClient::logout()
{
    m_token.clear();
    m_expiry.reset();
    if (auto delegate = m_delegate.lock()) delegate->socialDidLogout();
}

void OutboxSocialNetworkClient::dialog(const std::string& action, const Parameters& parameters,
                                       std::weak_ptr<SocialDialogDelegate> delegate)
{
    nlohmann::json post = {{"dialog", action}, {"app", m_applicationID}, {"parameters", parameters}};
    auto file = m_outbox / (action + "-" + Uuid::generateString() + ".json");
    Status written = Files::createDirectory(m_outbox);
    // Written only if the folder is there, so the error reported is that of the first step that
    // failed.
    if (written) written = Files::writeFileAtomically(file, post.dump(1) + "\n");
    auto listener = delegate.lock();
    if (!written) {
        PDLog("could not write %s: %s", file.string().c_str(), written.error().c_str());
        if (listener) listener->socialDialogDidFail(action, written.error());
        return;
    }
    if (listener) listener->socialDialogDidComplete(action);
}

} // namespace platform
