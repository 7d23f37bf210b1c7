/*
 * Uploads a level and then obtains a short link for it, as two HTTP requests in sequence. start()
 * signs and sends the PUT; uploadFinished() builds the level link from the same key, wraps it in
 * the site address and posts that to the short-link service; shortLinkReplied() reads the JSON
 * answer. Both requests share m_request, so cancel() and running() work in either stage. A failure
 * at either stage ends the run through fail(). The static helpers build the addresses and fields
 * and hold no state.
 */
#include "editor/sharing/PDLevelUploader.h"

#include "platform/data/JsonObject.h"

namespace {

// Cuts at the last dot only: "cave.v2.pdlevel" gives "cave.v2". A name whose only dot comes first,
// such as ".pdlevel", is kept whole, since cutting it would leave nothing.
std::string withoutExtension(const std::string& name)
{
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string trimmedSlash(std::string text)
{
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace

std::optional<PDLevelUploader::Config> PDLevelUploader::configFromSettings(const platform::Settings& settings)
{
    Config c;
    c.storage.endpoint = settings.getString(kEndpointKey);
    c.storage.region = settings.getString(kRegionKey, kDefaultRegion);
    c.storage.bucket = settings.getString(kBucketKey);
    c.storage.accessKeyId = settings.getString(kAccessKeyIdKey);
    c.storage.secretAccessKey = std::string(settings.getSecret(kSecretKeyKey).reveal());
    c.siteAddress = trimmedSlash(settings.getString(kSiteKey));
    c.shortLinkUser = settings.getString(kShortLinkUserKey);
    c.shortLinkPassword = settings.getSecret(kShortLinkPasswordKey);
    // Zero or a negative number in the settings falls back to the default instead of becoming the
    // timeout.
    const auto seconds = settings.getInt(kTimeoutKey, kDefaultTimeoutSeconds);
    c.timeout = std::chrono::seconds(seconds > 0 ? seconds : kDefaultTimeoutSeconds);
    // It is all or nothing: one empty value yields no Config, so a caller never gets a half-filled
    // one.
    if (c.storage.endpoint.empty() || c.storage.bucket.empty() || c.storage.accessKeyId.empty() ||
        c.storage.secretAccessKey.empty() || c.siteAddress.empty() || c.shortLinkUser.empty() ||
        c.shortLinkPassword.empty() || c.storage.region.empty())
        return std::nullopt;
    // Both addresses are the target of a request, the endpoint for the upload and the site for the
    // short link, so both need a scheme the HTTP layer allows.
    if (!platform::HttpRequest::hasAllowedScheme(c.storage.endpoint) ||
        !platform::HttpRequest::hasAllowedScheme(c.siteAddress))
        return std::nullopt;
    return c;
}

std::string PDLevelUploader::objectKey(const std::string& editorId, const std::string& levelFileName,
                                       const std::string& uuid)
{
    // With editor id "e1", file "cave.pdlevel" and uuid "u7" the key is
    // "uploaded-levels/e1/cave-u7.pdlevel". The uuid keeps uploads of the same file name apart.
    return std::string(kKeyFolder) + "/" + editorId + "/" + withoutExtension(levelFileName) + "-" + uuid +
           kLevelExtension;
}

std::string PDLevelUploader::levelLink(const platform::StorageConfig& storage, const std::string& key)
{
    // The host comes from a signer over the same storage settings that start() signs with, so link
    // and upload agree on it.
    return std::string(kLinkScheme) + "://" + platform::S3RequestSigner(storage).host() + "/" + storage.bucket +
           "/" + key;
}

std::string PDLevelUploader::longAddress(const std::string& siteAddress, const std::string& link)
{
    return siteAddress + "?" + kLongAddressField + "=" + link;
}

std::string PDLevelUploader::shortLinkEndpoint(const std::string& siteAddress)
{
    // Trimmed again because a Config can also be filled by hand, without configFromSettings(); the
    // path already begins with a slash.
    return trimmedSlash(siteAddress) + kShortLinkPath;
}

platform::HttpHeaders PDLevelUploader::shortLinkFields(const Config& config, const std::string& longAddress)
{
    return {{"url", longAddress},
            {"format", "json"},
            {"action", "shorturl"},
            {"username", config.shortLinkUser},
            {"password", std::string(config.shortLinkPassword.reveal())}};
}

std::optional<std::string> PDLevelUploader::shortLinkFromReply(const std::string& body)
{
    auto reply = platform::JsonObject::parse(body);
    if (!reply) return std::nullopt;
    auto link = reply.value().getString("shorturl");
    // A "shorturl" of three characters is refused and one of four is accepted. The content is not
    // examined here, only the length.
    if (!link || link.value().size() <= kMinShortLinkLength) return std::nullopt;
    return link.value();
}

PDLevelUploader::PDLevelUploader(Config config, platform::HttpClient& client, Callbacks callbacks)
    : m_config(std::move(config)), m_client(client), m_callbacks(std::move(callbacks))
{
}

PDLevelUploader::~PDLevelUploader() { cancel(); }

void PDLevelUploader::cancel()
{
    // Zero means that no request is in flight, so calling this twice, or before start(), does
    // nothing.
    if (m_request) m_client.cancel(m_request);
    m_request = 0;
}

void PDLevelUploader::start(std::string bytes, const std::string& key)
{
    // One uploader runs one publication at a time: a new start() drops the request still in
    // flight, whichever stage it has reached.
    cancel();
    platform::S3RequestSigner signer(m_config.storage);
    auto request = signer.putObject(key, std::move(bytes), kPublicRead, kContentType);
    request.timeout = m_config.timeout;
    platform::HttpClient::Callbacks callbacks;
    // The key is captured by value because the level link is built from it long after start() has
    // returned. `this` is captured raw, which is why the destructor cancels and m_alive goes along
    // with the request.
    callbacks.onFinished = [this, key](const platform::HttpResponse& r) { uploadFinished(r, key); };
    callbacks.onProgress = [this](const platform::HttpProgress& p) {
        if (m_callbacks.onProgress) m_callbacks.onProgress(float(p.uploadFraction()));
    };
    m_request = m_client.start(std::move(request), std::move(callbacks), m_alive);
}

void PDLevelUploader::uploadFinished(const platform::HttpResponse& response, const std::string& key)
{
    // The finished request's id is cleared before anything is reported, so an onFailed handler
    // already sees running() as false.
    m_request = 0;
    if (!response.isSuccess()) {
        fail(response.completed() ? "upload refused with status " + std::to_string(response.status)
                                  : "upload failed: " + response.message);
        return;
    }
    // Reports the upload as complete even if the last progress report stopped short of 1. The
    // short-link request has no progress handler, so its own progress does not move the fraction
    // again.
    if (m_callbacks.onProgress) m_callbacks.onProgress(1.0f);
    const auto address = longAddress(m_config.siteAddress, levelLink(m_config.storage, key));
    auto request =
        platform::HttpRequest::form(shortLinkEndpoint(m_config.siteAddress), shortLinkFields(m_config, address));
    request.timeout = m_config.timeout;
    platform::HttpClient::Callbacks callbacks;
    callbacks.onFinished = [this](const platform::HttpResponse& r) { shortLinkReplied(r); };
    m_request = m_client.start(std::move(request), std::move(callbacks), m_alive);
}

void PDLevelUploader::shortLinkReplied(const platform::HttpResponse& response)
{
    m_request = 0;
    if (!response.isSuccess()) {
        fail(response.completed() ? "short link refused with status " + std::to_string(response.status)
                                  : "short link failed: " + response.message);
        return;
    }
    auto link = shortLinkFromReply(response.body);
    if (!link) {
        fail("short-link reply without a usable link");
        return;
    }
    if (m_callbacks.onShortLink) m_callbacks.onShortLink(*link);
}

void PDLevelUploader::fail(const std::string& reason)
{
    if (m_callbacks.onFailed) m_callbacks.onFailed(reason);
}
