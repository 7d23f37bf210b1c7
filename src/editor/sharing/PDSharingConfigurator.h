// The game's configuration of the sharing package, installed once at
// launch: the microblog application's consumer key and secret come from the
// settings and are secrets (never logged or shown), the sign-in returns to
// the product site's "/back_to_app"; everything else keeps the defaults.
#pragma once

#include "platform/data/Settings.h"
#include "platform/services/SharingConfiguration.h"

class PDSharingConfigurator final : public platform::SharingConfiguration {
public:
    static constexpr const char* kConsumerKeySetting = "microblog.consumerKey";
    static constexpr const char* kConsumerSecretSetting = "microblog.consumerSecret";
    static constexpr const char* kCallbackPath = "/back_to_app";
    // The microblog's own forms of its application pair: letters and digits.
    static constexpr std::size_t kConsumerKeyLength = 22;
    static constexpr std::size_t kConsumerSecretLength = 43;

    // Reads the settings each time it is asked, so a changed file counts.
    explicit PDSharingConfigurator(const platform::Settings& settings);
    // A configurator on the shared settings, installed as the package's configuration.
    static void install();

    platform::Secret microblogConsumerKey() const override;
    platform::Secret microblogConsumerSecret() const override;
    std::string microblogCallbackUrl() const override;
    std::string microblogUserName() const override { return {}; }
    bool forcePreSystem5MicroblogAccess() const override { return false; }
    bool microblogUseXAuth() const override { return false; }

    // A value of the given length made only of letters and digits.
    static bool isWellFormed(std::string_view value, std::size_t length);

private:
    platform::Secret checked(const char* setting, std::size_t length) const;

    const platform::Settings& m_settings;
};
