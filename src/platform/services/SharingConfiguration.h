// The sharing package's configuration: what its sharers (the microblog one)
// ask for when they sign in and post. The game installs its own subclass at
// launch; until then these defaults answer, and they hold no credentials.
#pragma once

#include "platform/data/Secret.h"

#include <memory>
#include <string>

namespace platform {

class SharingConfiguration {
public:
    virtual ~SharingConfiguration() = default;

    // The installed configuration (the defaults when none was installed).
    static std::shared_ptr<const SharingConfiguration> shared();
    // An empty pointer goes back to the defaults.
    static void setShared(std::shared_ptr<const SharingConfiguration> configuration);

    // The microblog application's OAuth pair.
    virtual Secret microblogConsumerKey() const { return {}; }
    virtual Secret microblogConsumerSecret() const { return {}; }
    // Where the microblog's sign-in page sends the player back.
    virtual std::string microblogCallbackUrl() const { return {}; }
    // A user name to sign in with (none: the player types it).
    virtual std::string microblogUserName() const { return {}; }
    // Older systems signed in through the web page even where the system had an account.
    virtual bool forcePreSystem5MicroblogAccess() const { return false; }
    virtual bool microblogUseXAuth() const { return false; }
};

} // namespace platform
