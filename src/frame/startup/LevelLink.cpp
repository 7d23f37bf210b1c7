/*
 * Decides which outside URLs may open a shared level, and gives an accepted one its file name and
 * download address. The strict test checks length, characters and scheme, then leaves the host and
 * name to fileName, which cuts out the path, decodes its last segment and checks the result. The
 * looser claim test also accepts malformed links, so callers ask it after the strict one has
 * failed.
 */
#include "frame/startup/LevelLink.h"

#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = "://";

// "host", "host:port", "[v6]:port": letters, digits and the few marks a
// host and port are written with; "@" (user info) and "%" are not among them.
bool isPlainAuthority(std::string_view authority)
{
    if (authority.empty()) return false;
    for (char c : authority)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    // A leading colon would be a port without a host, as in ":80".
    return authority.front() != ':';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" gives 4 * 16 + 1 = 65, the letter "A". One malformed escape makes the whole text fail.
std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: in "a%4" the "%" is at 1, and 1 + 2 reaches the size of 3, so
        // there is no result.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// The path of an absolute URL, without query and fragment; none when the
// URL has no "scheme://authority" or its authority is not plain.
std::optional<std::string_view> pathOf(std::string_view url)
{
    const auto separator = url.find(kSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    std::string_view rest = url.substr(separator + kSeparator.size());
    const auto end = rest.find_first_of("/?#");
    if (!isPlainAuthority(rest.substr(0, end))) return std::nullopt;
    // A plain host without a path gives an empty view, not a missing one; fileName refuses both.
    // The views point into the caller's text, which must outlive them.
    if (end == std::string_view::npos || rest[end] != '/') return std::string_view{};
    std::string_view path = rest.substr(end);
    return path.substr(0, path.find_first_of("?#"));
}

} // namespace

bool LevelLink::isPlainLevelFileName(const std::string& name)
{
    const std::string_view extension = kExtension;
    // The name needs at least one character before the extension, so ".pdlevel" alone fails.
    if (name.size() <= extension.size() || name.size() > kMaxFileNameLength) return false;
    if (name.front() == '.' || !name.ends_with(extension)) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool LevelLink::isLevelLink(const std::string& url)
{
    if (url.size() > kMaxLinkLength) return false;
    // Refuses spaces, control characters and bytes outside ASCII; the cast keeps high bytes from
    // comparing as negative.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
    if (!url.starts_with(std::string(kScheme) + std::string(kSeparator))) return false;
    return fileName(url).has_value();
}

bool LevelLink::claimsToBeLevelLink(const std::string& url)
{
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string_view text = url;
    if (lower(text.substr(0, text.find(':'))) == kScheme) return true;
    return lower(text.substr(0, text.find_first_of("?#"))).ends_with(kExtension);
}

std::string LevelLink::downloadAddress(const std::string& url)
{
    const std::string_view from = kScheme, to = kTransportScheme;
    std::string out;
    std::size_t start = 0;
    for (auto at = url.find(from); at != std::string::npos; at = url.find(from, start)) {
        out.append(url, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(url, start);
    return out;
}

std::optional<std::string> LevelLink::fileName(const std::string& url)
{
    const auto path = pathOf(url);
    if (!path || path->empty()) return std::nullopt;
    // Decoded after the split at the last slash, so an escaped slash, "%2F", ends up inside the
    // name and is refused by the name check.
    const auto decoded = percentDecoded(path->substr(path->rfind('/') + 1));
    if (!decoded || !isPlainLevelFileName(*decoded)) return std::nullopt;
    return decoded;
}
