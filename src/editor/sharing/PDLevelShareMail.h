// The level-share e-mail: the bundle's "editor-email.html" template (stored
// as UTF-16) with its four placeholders filled. The short link comes from a
// server, so it goes into the HTML only when it is a plain http or https
// address with nothing that could leave its attribute, and escaped; every
// text is escaped, and the template is filled in one pass, so no replaced
// text is ever scanned for placeholders again.
#pragma once

#include "platform/data/Result.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PDLevelShareMail final {
public:
    static constexpr const char* kTemplateName = "editor-email";
    static constexpr const char* kTemplateType = "html";
    static constexpr const char* kBackgroundPlaceholder = "[background-url]";
    static constexpr const char* kButtonPlaceholder = "[button-url]";
    static constexpr const char* kLevelPlaceholder = "[level-url]";
    static constexpr const char* kMessagePlaceholder = "[message]";
    // Far above any short link; a longer "link" is not one.
    static constexpr std::size_t kMaxLinkLength = 2048;

    using Replacements = std::vector<std::pair<std::string, std::string>>;

    PDLevelShareMail() = delete;

    // The template from the bundle, decoded.
    static platform::Result<std::string> readTemplate();
    // Each placeholder replaced where it stands in `text`; the inserted texts
    // are not searched.
    static std::string fillTemplate(std::string_view text, const Replacements& replacements);
    // http:// or https://, a host, and no white space, control characters,
    // quotes or angle brackets.
    static bool isSafeLink(std::string_view link);
    static std::string escapeHtml(std::string_view text);
    // The HTML body for a link, with the localised texts; a failure when the
    // link is not safe.
    static platform::Result<std::string> bodyWithLink(std::string_view templateText, const std::string& link);
};
