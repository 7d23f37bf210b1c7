// Signs requests to the S3-style object store with AWS Signature Version 4,
// path-style (endpoint/bucket/key), so any endpoint host works, local ones
// included.
#pragma once

#include "platform/net/HttpRequest.h"

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// Where levels are stored and the key pair that may write there. Filled
// from the settings; the secret is never logged.
struct StorageConfig final {
    std::string endpoint;   // scheme and host[:port], e.g. "https://s3.amazonaws.com"; a path is dropped
    std::string region = "us-east-1";
    std::string bucket;
    std::string accessKeyId;
    std::string secretAccessKey;
};

// One request as signing sees it.
struct SigningInput final {
    std::string method;        // "GET", "PUT", ...
    std::string canonicalUri;  // the path exactly as sent (already encoded)
    HttpHeaders query;         // raw names and values, any order
    HttpHeaders headers;       // every header to sign, the host included
    std::string payloadHash;   // hex SHA-256 of the body
};

struct SignatureParts final {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signedHeaders;
    std::string signature;
    std::string authorization;  // the Authorization header value
};

class S3RequestSigner final {
public:
    using Clock = std::chrono::system_clock;
    static constexpr const char* kService = "s3";
    static constexpr const char* kAlgorithm = "AWS4-HMAC-SHA256";

    explicit S3RequestSigner(StorageConfig config);

    // A signed PUT of body under key; acl ("public-read") and content type
    // are sent and signed when not empty.
    HttpRequest putObject(const std::string& key, std::string body, const std::string& acl = {},
                          const std::string& contentType = {},
                          Clock::time_point now = Clock::now()) const;
    HttpRequest getObject(const std::string& key, Clock::time_point now = Clock::now()) const;

    // endpoint/bucket/key with the key encoded as signing expects.
    std::string objectUrl(const std::string& key) const;
    // The endpoint's host[:port].
    std::string host() const;

    // The algorithm itself, for any service.
    static SignatureParts sign(const SigningInput& input, const std::string& accessKeyId,
                               const std::string& secretAccessKey, const std::string& region,
                               const std::string& service, const std::string& amzDate);

    static std::string amzDate(Clock::time_point time);  // "20130524T000000Z"
    static std::string sha256Hex(std::string_view data);
    // Percent-encodes all but A-Z a-z 0-9 - . _ ~ (and '/' when keepSlash).
    static std::string uriEncode(std::string_view text, bool keepSlash);

private:
    std::string canonicalObjectPath(const std::string& key) const;
    HttpRequest signedRequest(HttpRequest::Method method, const std::string& key,
                              std::string body, HttpHeaders extra, Clock::time_point now) const;

    StorageConfig m_config;
};

} // namespace platform
