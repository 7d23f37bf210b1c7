/*
 * Supplies the sharing package with the microblog's key pair and the sign-in return address, read
 * from the settings on each call. install() declares the pair secret first and then publishes a
 * configurator over the shared settings; both getters go through checked(), which lets only
 * well-formed values out.
 */
#include "editor/sharing/PDSharingConfigurator.h"

#include "editor/sharing/PDLevelUploader.h"
#include "platform/host/Log.h"

#include <algorithm>
#include <cctype>

// Only a reference is kept, so the settings must outlive this object.
PDSharingConfigurator::PDSharingConfigurator(const platform::Settings& settings) : m_settings(settings) {}

void PDSharingConfigurator::install()
{
    auto& settings = platform::Settings::shared();
    // The key is no less private than the secret: neither may reach a log line.
    settings.declareSecret(kConsumerKeySetting);
    settings.declareSecret(kConsumerSecretSetting);
    platform::SharingConfiguration::setShared(std::make_shared<PDSharingConfigurator>(settings));
}

bool PDSharingConfigurator::isWellFormed(std::string_view value, std::size_t length)
{
    // The length must match exactly. The unsigned parameter matters because std::isalnum is
    // undefined for negative values.
    return value.size() == length &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

platform::Secret PDSharingConfigurator::checked(const char* setting, std::size_t length) const
{
    platform::Secret value = m_settings.getSecret(setting);
    // An unset value is returned quietly, while a malformed one is logged by setting name and
    // expected length, without the value. The caller sees an empty Secret in both cases.
    if (value.empty()) return value;
    if (!isWellFormed(value.reveal(), length)) {
        PDLog("setting %s is not %zu letters and digits; the microblog sign-in will be refused", setting, length);
        return {};
    }
    return value;
}

platform::Secret PDSharingConfigurator::microblogConsumerKey() const
{
    return checked(kConsumerKeySetting, kConsumerKeyLength);
}

platform::Secret PDSharingConfigurator::microblogConsumerSecret() const
{
    return checked(kConsumerSecretSetting, kConsumerSecretLength);
}

std::string PDSharingConfigurator::microblogCallbackUrl() const
{
    std::string site = m_settings.getString(PDLevelUploader::kSiteKey);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site.empty() ? std::string() : site + kCallbackPath;
}
