// Keeps the links the game hands to the desktop instead of opening them.
#pragma once

#include "platform/net/UrlOpener.h"

#include <memory>
#include <string>
#include <vector>

class MenuRecordingUrlOpener final : public platform::UrlOpener {
public:
    static std::shared_ptr<MenuRecordingUrlOpener> install()
    {
        auto opener = std::make_shared<MenuRecordingUrlOpener>();
        platform::UrlOpener::setShared(opener);
        return opener;
    }
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return isOpenableLink(url);
    }
    std::vector<std::string> opened;
};
