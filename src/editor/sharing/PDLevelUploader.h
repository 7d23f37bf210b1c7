// Publishes a level: a signed, publicly readable PUT of its bytes to the
// S3-compatible store, then a form POST to the short-link service for the
// product-site address that carries the level link. Everything it needs is a
// setting; the key pair and the account password stay Secrets and are never
// logged. All reports arrive on the main thread through the HTTP client.
#pragma once

#include "platform/data/Secret.h"
#include "platform/data/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/S3RequestSigner.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PDLevelUploader final {
public:
    // Settings keys.
    static constexpr const char* kEndpointKey = "storage.endpoint";
    static constexpr const char* kRegionKey = "storage.region";
    static constexpr const char* kBucketKey = "storage.bucket";
    static constexpr const char* kAccessKeyIdKey = "storage.accessKeyId";
    static constexpr const char* kSecretKeyKey = "storage.secretKey";
    static constexpr const char* kSiteKey = "site.address";
    static constexpr const char* kShortLinkUserKey = "shortLink.user";
    static constexpr const char* kShortLinkPasswordKey = "shortLink.password";
    static constexpr const char* kTimeoutKey = "sharing.timeoutSeconds";

    static constexpr const char* kDefaultRegion = "us-east-1";
    static constexpr std::int64_t kDefaultTimeoutSeconds = 30;

    static constexpr const char* kKeyFolder = "uploaded-levels";
    static constexpr const char* kLevelExtension = ".pdlevel";
    static constexpr const char* kLinkScheme = "pd3dlevel";
    static constexpr const char* kLongAddressField = "level";
    static constexpr const char* kShortLinkPath = "/i/yourls-api.php";
    static constexpr const char* kPublicRead = "public-read";
    static constexpr const char* kContentType = "application/octet-stream";
    // A "shorturl" must be longer than this to count as a link.
    static constexpr std::size_t kMinShortLinkLength = 3;

    struct Config {
        platform::StorageConfig storage;
        std::string siteAddress;  // scheme and host of the product site (a path is kept)
        std::string shortLinkUser;
        platform::Secret shortLinkPassword;
        std::chrono::milliseconds timeout{kDefaultTimeoutSeconds * 1000};
    };

    struct Callbacks {
        std::function<void(float)> onProgress;                    // the upload's fraction
        std::function<void(const std::string&)> onShortLink;      // success
        std::function<void(const std::string&)> onFailed;         // a readable reason (no secrets)
    };

    // None while any of them is missing.
    static std::optional<Config> configFromSettings(const platform::Settings& settings);

    // "uploaded-levels/<editor id>/<file name without extension>-<uuid>.pdlevel".
    static std::string objectKey(const std::string& editorId, const std::string& levelFileName,
                                 const std::string& uuid);
    // "pd3dlevel://<storage host>/<bucket>/<key>".
    static std::string levelLink(const platform::StorageConfig& storage, const std::string& key);
    // "<site>?level=<link>", the link not encoded.
    static std::string longAddress(const std::string& siteAddress, const std::string& link);
    static std::string shortLinkEndpoint(const std::string& siteAddress);
    // The form fields, in the order the service is sent them.
    static platform::HttpHeaders shortLinkFields(const Config& config, const std::string& longAddress);
    // The "shorturl" of a JSON object reply when it is a string long enough.
    static std::optional<std::string> shortLinkFromReply(const std::string& body);

    PDLevelUploader(Config config, platform::HttpClient& client, Callbacks callbacks);
    ~PDLevelUploader();  // cancels
    PDLevelUploader(const PDLevelUploader&) = delete;
    PDLevelUploader& operator=(const PDLevelUploader&) = delete;

    // Puts the bytes under `key`; the short-link request follows the upload.
    void start(std::string bytes, const std::string& key);
    // Nothing is reported afterwards.
    void cancel();
    bool running() const { return m_request != 0; }

private:
    void uploadFinished(const platform::HttpResponse& response, const std::string& key);
    void shortLinkReplied(const platform::HttpResponse& response);
    void fail(const std::string& reason);

    Config m_config;
    platform::HttpClient& m_client;
    Callbacks m_callbacks;
    platform::HttpClient::RequestId m_request = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // reports stop with the uploader
};
