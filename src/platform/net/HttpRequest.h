// What the HTTP client is asked to do and what it reports back: plain values,
// so callers and tests can build and inspect them without a transfer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest final {
    enum class Method { Get, Put, Post };

    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};
    // Level files are a few hundred kilobytes; nothing we fetch comes near this.
    static constexpr std::size_t kDefaultMaxBytes = 32u * 1024u * 1024u;

    Method method = Method::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;           // sent by PUT and POST
    // Empty: the reply body is kept in memory. Otherwise a 2xx body is stored
    // there whole (an earlier file stays on any failure); other replies come
    // back in memory and leave the file alone.
    std::string downloadPath;
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds timeout = kDefaultTimeout;  // the whole transfer
    std::size_t maxBytes = kDefaultMaxBytes;              // of the reply body

    static HttpRequest get(std::string url);
    static HttpRequest download(std::string url, std::string path);
    static HttpRequest put(std::string url, std::string body, HttpHeaders headers = {});
    // URL-encoded form; the fields go out in the order given.
    static HttpRequest form(std::string url, const HttpHeaders& fields);

    // "application/x-www-form-urlencoded" body of the fields, in order.
    static std::string formEncode(const HttpHeaders& fields);
    // Only http and https are ever fetched.
    static bool hasAllowedScheme(const std::string& url);
};

struct HttpProgress final {
    std::uint64_t uploaded = 0;
    std::uint64_t uploadTotal = 0;    // 0 when unknown
    std::uint64_t downloaded = 0;
    std::uint64_t downloadTotal = 0;  // 0 when unknown

    // 0 to 1; 0 while the total is unknown.
    double uploadFraction() const;
    double downloadFraction() const;
};

struct HttpResponse final {
    enum class Error {
        None,         // the exchange completed; look at the status
        BadScheme,    // refused before any transfer
        BadRequest,   // malformed URL or request
        Connect,      // could not reach the server
        Timeout,
        TooLarge,     // the reply body passed maxBytes
        File,         // the download file could not be written
        Transport,    // any other network failure
    };

    long status = 0;       // HTTP status, 0 when no reply came
    Error error = Error::None;
    std::string message;   // readable reason when error != None
    std::string body;      // reply body, unless it was stored in a file
    std::string downloadPath;  // where the body was stored (successful downloads)

    bool completed() const { return error == Error::None; }
    bool isSuccess() const { return completed() && status >= 200 && status < 300; }
};

} // namespace platform
