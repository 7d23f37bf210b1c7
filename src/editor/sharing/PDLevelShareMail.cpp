/*
 * Builds the HTML body of the mail that shares a level. readTemplate() loads the bundled page and
 * turns it from UTF-16 into UTF-8, and the caller hands that text to bodyWithLink(). There the
 * link is checked first, then the link and the localised texts are escaped, and fillTemplate()
 * puts them in place of the placeholders. Nothing is kept between calls, and failures come back as
 * Result values with a readable reason.
 */
#include "editor/sharing/PDLevelShareMail.h"

#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"
#include "platform/data/TextEncoding.h"

#include <cctype>

namespace {

// A template is a page of HTML; anything much larger is not ours.
constexpr std::size_t kMaxTemplateBytes = 1024 * 1024;

// Only `text` is lowered, so `prefix` has to be given in lower case or it can never match.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

platform::Result<std::string> PDLevelShareMail::readTemplate()
{
    const std::string name = std::string(kTemplateName) + "." + kTemplateType;
    auto bytes = platform::Files::readFile(platform::Files::bundlePath(name), kMaxTemplateBytes);
    if (!bytes) return platform::Result<std::string>::failure(name + ": " + bytes.error());
    auto text = platform::TextEncoding::utf8FromUtf16(bytes.value());
    if (!text) return platform::Result<std::string>::failure(name + ": " + text.error());
    return text;
}

std::string PDLevelShareMail::fillTemplate(std::string_view text, const Replacements& replacements)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const auto& [placeholder, value] : replacements) {
            // The first entry that matches wins, so list order matters if one placeholder begins
            // another. An empty placeholder would match everywhere without moving `at`, and the
            // loop would never end.
            if (!placeholder.empty() && text.compare(at, placeholder.size(), placeholder) == 0) {
                out += value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[at++];
    }
    return out;
}

bool PDLevelShareMail::isSafeLink(std::string_view link)
{
    if (link.size() > kMaxLinkLength) return false;
    std::size_t hostStart = 0;
    if (startsWithNoCase(link, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(link, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= link.size() || link[hostStart] == '/' || link[hostStart] == '?' || link[hostStart] == '#')
        return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and fall under the 0x20 test.
    for (unsigned char c : link) {
        if (c <= 0x20 || c == 0x7F) return false;  // spaces, tabs, line breaks, controls
        if (c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' || c == '\\') return false;
    }
    return true;
}

// Works character by character on the input, so the '&' of an entity just written is not escaped
// again: "a&<" gives "a&amp;&lt;".
std::string PDLevelShareMail::escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

platform::Result<std::string> PDLevelShareMail::bodyWithLink(std::string_view templateText, const std::string& link)
{
    if (!isSafeLink(link)) return platform::Result<std::string>::failure("the short link is not a plain web address");
    auto text = [](const char* key) { return escapeHtml(LocalizationHelper::localizeString(key)); };
    const Replacements replacements{
        {kBackgroundPlaceholder, text("editor_email_background_url")},
        {kButtonPlaceholder, text("editor_email_button_url")},
        {kLevelPlaceholder, escapeHtml(link)},
        {kMessagePlaceholder, text("editor_email_text")},
    };
    return platform::Result<std::string>::success(fillTemplate(templateText, replacements));
}
