/*
 * Turns an object key and optional body into an HttpRequest signed with AWS Signature Version 4.
 * putObject and getObject both go through signedRequest, which hashes the body, collects the
 * headers, has sign compute the signature over them and then adds the Authorization header. One
 * timestamp feeds the date header, the scope and the string to sign, and one path function feeds
 * both the URL and the signature, so what is sent and what is signed agree. Methods change no
 * state after construction; the time is passed in, so equal input gives an equal request.
 */
#include "platform/net/S3RequestSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

namespace platform {
namespace {

std::string toHex(const unsigned char* data, std::size_t size)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += hex[data[i] >> 4];
        out += hex[data[i] & 15];
    }
    return out;
}

// Returns the 32 raw bytes of the digest, not hex, because the result serves as the key of the
// next step in sign.
std::string hmac(std::string_view key, std::string_view data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &size);
    return std::string(reinterpret_cast<char*>(out), size);
}

std::string lower(std::string text)
{
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

// Header values are signed trimmed, inner runs of spaces folded to one.
std::string foldSpaces(const std::string& value)
{
    std::string out;
    bool space = false;
    for (char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered, and written when a further character follows. Leading
            // blanks are forgotten because out is still empty, trailing ones because nothing
            // follows: "  a \t b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

S3RequestSigner::S3RequestSigner(StorageConfig config) : m_config(std::move(config))
{
    // Only scheme and host count; a path would not be part of what is signed.
    const std::string& e = m_config.endpoint;
    auto start = e.find("://");
    auto end = e.find('/', start == std::string::npos ? 0 : start + 3);
    if (end != std::string::npos) m_config.endpoint.erase(end);
}

std::string S3RequestSigner::host() const
{
    const std::string& e = m_config.endpoint;
    auto start = e.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = e.find('/', start);
    return e.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Slashes in the key stay as separators, while one in the bucket name would be escaped: bucket "b"
// and key "x y/z" give "/b/x%20y/z". The same string is signed and requested; encoding it
// differently in one place would break the signature.
std::string S3RequestSigner::canonicalObjectPath(const std::string& key) const
{
    return "/" + uriEncode(m_config.bucket, false) + "/" + uriEncode(key, true);
}

std::string S3RequestSigner::objectUrl(const std::string& key) const
{
    return m_config.endpoint + canonicalObjectPath(key);
}

HttpRequest S3RequestSigner::putObject(const std::string& key, std::string body,
                                       const std::string& acl, const std::string& contentType,
                                       Clock::time_point now) const
{
    HttpHeaders extra;
    // Extra headers join the signed set, so they must not be altered after signing.
    if (!acl.empty()) extra.emplace_back("x-amz-acl", acl);
    if (!contentType.empty()) extra.emplace_back("Content-Type", contentType);
    return signedRequest(HttpRequest::Method::Put, key, std::move(body), std::move(extra), now);
}

HttpRequest S3RequestSigner::getObject(const std::string& key, Clock::time_point now) const
{
    return signedRequest(HttpRequest::Method::Get, key, {}, {}, now);
}

HttpRequest S3RequestSigner::signedRequest(HttpRequest::Method method, const std::string& key,
                                           std::string body, HttpHeaders extra,
                                           Clock::time_point now) const
{
    const std::string date = amzDate(now);
    // Taken before body is moved into the request below. A GET hashes the empty body, so the
    // header is present there too.
    const std::string payloadHash = sha256Hex(body);

    HttpHeaders headers{{"Host", host()},
                        {"x-amz-content-sha256", payloadHash},
                        {"x-amz-date", date}};
    headers.insert(headers.end(), extra.begin(), extra.end());

    SigningInput input;
    input.method = method == HttpRequest::Method::Put ? "PUT" : "GET";
    input.canonicalUri = canonicalObjectPath(key);
    // Copied, since the list is extended and moved into the request afterwards. No query is set,
    // matching objectUrl, which adds none.
    input.headers = headers;
    input.payloadHash = payloadHash;
    SignatureParts parts = sign(input, m_config.accessKeyId, m_config.secretAccessKey,
                                m_config.region, kService, date);
    // Added after signing: the signature cannot cover the header that carries it.
    headers.emplace_back("Authorization", parts.authorization);

    HttpRequest request;
    request.method = method;
    request.url = objectUrl(key);
    request.headers = std::move(headers);
    request.body = std::move(body);
    return request;
}

// Works only from its arguments and constants, in four steps: canonical request, string to sign,
// derived key, signature. The intermediate texts are returned as well, which helps to find where a
// mismatch with the server begins.
SignatureParts S3RequestSigner::sign(const SigningInput& input, const std::string& accessKeyId,
                                     const std::string& secretAccessKey, const std::string& region,
                                     const std::string& service, const std::string& amzDate)
{
    SignatureParts parts;

    std::vector<std::pair<std::string, std::string>> query;
    for (const auto& [name, value] : input.query)
        query.emplace_back(uriEncode(name, false), uriEncode(value, false));
    // Sorted after encoding, because the order must be that of the encoded bytes; equal names are
    // ordered by value.
    std::sort(query.begin(), query.end());
    std::string canonicalQuery;
    for (const auto& [name, value] : query) {
        if (!canonicalQuery.empty()) canonicalQuery += '&';
        canonicalQuery += name + "=" + value;
    }

    // Same-named headers are signed as one, their values joined by commas.
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : input.headers) {
        // The map keeps the lowercase names sorted, so the header block and the signedHeaders list
        // come out in the same order, whatever order the caller used.
        std::string& slot = headers[lower(name)];
        if (!slot.empty()) slot += ',';
        slot += foldSpaces(value);
    }
    std::string canonicalHeaders;
    for (const auto& [name, value] : headers) {
        canonicalHeaders += name + ":" + value + "\n";
        if (!parts.signedHeaders.empty()) parts.signedHeaders += ';';
        parts.signedHeaders += name;
    }

    // Each canonical header already ends in a newline, so the one added after them makes the blank
    // line the format requires. An empty query still takes up its own line.
    parts.canonicalRequest = input.method + "\n" + input.canonicalUri + "\n" + canonicalQuery +
                             "\n" + canonicalHeaders + "\n" + parts.signedHeaders + "\n" +
                             input.payloadHash;

    // The first eight characters of the timestamp are year, month and day. The scope and the first
    // key step must use this same day.
    const std::string day = amzDate.substr(0, 8);
    const std::string scope = day + "/" + region + "/" + service + "/aws4_request";
    parts.stringToSign = std::string(kAlgorithm) + "\n" + amzDate + "\n" + scope + "\n" +
                         sha256Hex(parts.canonicalRequest);

    // Each result keys the next HMAC, so the final key holds only for this day, region and
    // service. The order is fixed by the scheme, and changing it gives a different signature.
    std::string key = hmac("AWS4" + secretAccessKey, day);
    key = hmac(key, region);
    key = hmac(key, service);
    key = hmac(key, "aws4_request");
    std::string raw = hmac(key, parts.stringToSign);
    parts.signature = toHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());

    parts.authorization = std::string(kAlgorithm) + " Credential=" + accessKeyId + "/" + scope +
                          ", SignedHeaders=" + parts.signedHeaders +
                          ", Signature=" + parts.signature;
    return parts;
}

// Formats in UTC, as the closing Z states; local time would shift the hour and, near midnight, the
// day in the scope. Fractions of a second are lost.
std::string S3RequestSigner::amzDate(Clock::time_point time)
{
    std::time_t t = Clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

std::string S3RequestSigner::sha256Hex(std::string_view data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), out, &size, EVP_sha256(), nullptr);
    return toHex(out, size);
}

// Escapes every byte outside letters, digits and "-._~", in uppercase hex as the signing scheme
// requires. keepSlash decides about '/': "a/b" stays as it is when true and becomes "a%2Fb" when
// false. Text that is already encoded would be encoded again, its '%' turning into "%25".
std::string S3RequestSigner::uriEncode(std::string_view text, bool keepSlash)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (keepSlash && c == '/')) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace platform
