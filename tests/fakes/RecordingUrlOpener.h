// Test double of the desktop link opener: keeps the links instead of opening them.
#pragma once

#include "platform/net/UrlOpener.h"

#include <string>
#include <vector>

namespace fakes {

class RecordingUrlOpener final : public platform::UrlOpener {
public:
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return isOpenableLink(url);
    }
    std::vector<std::string> opened;
};

} // namespace fakes
