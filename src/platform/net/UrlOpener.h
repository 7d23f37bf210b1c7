// Hands a link to the desktop (the browser or the store's page). The default
// runs xdg-open with the link as its only argument, never through a shell;
// tests install a recording fake.
#pragma once

#include <memory>
#include <string>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Whether the link was handed over (only http and https links are).
    virtual bool openURL(const std::string& url) = 0;

    static UrlOpener& shared();
    static void setShared(std::shared_ptr<UrlOpener> opener);

    // Links we hand to the desktop: http or https, no control characters.
    static bool isOpenableLink(const std::string& url);
};

class XdgUrlOpener final : public UrlOpener {
public:
    static constexpr const char* kProgram = "xdg-open";
    bool openURL(const std::string& url) override;
};

} // namespace platform
