/*
 * Builds request values for the common kinds of call, encodes form bodies, checks a URL's scheme
 * and turns byte counts into fractions. Nothing here touches the network: a builder starts from
 * the default request and fills in only what differs. Form fields go through formEncode, which
 * escapes names and values with one shared percent encoder.
 */
#include "platform/net/HttpRequest.h"

#include <cctype>

namespace platform {
namespace {

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works on unsigned bytes so that the shift and isalnum get no negative value: byte 0xE9 splits
// into 14 and 9 and becomes %E9. A space becomes %20, not '+'.
std::string percentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

HttpRequest HttpRequest::get(std::string url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::download(std::string url, std::string path)
{
    HttpRequest request = get(std::move(url));
    request.downloadPath = std::move(path);
    return request;
}

HttpRequest HttpRequest::put(std::string url, std::string body, HttpHeaders headers)
{
    HttpRequest request;
    request.method = Method::Put;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

HttpRequest HttpRequest::form(std::string url, const HttpHeaders& fields)
{
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = formEncode(fields);
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::string HttpRequest::formEncode(const HttpHeaders& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        // After the first field out holds at least '=', so even an empty name gets its separator:
        // (a, "1 2"), (b, "") gives a=1%202&b=.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

bool HttpRequest::hasAllowedScheme(const std::string& url)
{
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += char(std::tolower((unsigned char)c));
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

double HttpProgress::uploadFraction() const
{
    return uploadTotal ? double(uploaded) / double(uploadTotal) : 0.0;
}

double HttpProgress::downloadFraction() const
{
    return downloadTotal ? double(downloaded) / double(downloadTotal) : 0.0;
}

} // namespace platform
