#include "platform/host/DeviceProfile.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

constexpr engine::Size kTabletPoints{1024, 768};
constexpr engine::Size kPhonePoints{480, 320};
constexpr engine::Size kWidePhonePoints{568, 320};
constexpr const char* kFallbackLanguage = "en";


std::mutex g_mutex;

std::vector<long> versionParts(const std::string& version)
{
    std::vector<long> parts;
    std::size_t at = 0;
    while (at <= version.size()) {
        const std::size_t dot = version.find('.', at);
        const std::string part = version.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        parts.push_back(std::strtol(part.c_str(), nullptr, 10));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return parts;
}

} // namespace

std::optional<DeviceProfile> DeviceProfile::named(const std::string& name)
{
    static const std::vector<DeviceProfile> all = {
        DeviceProfile("tablet", InterfaceIdiom::Pad, 1.0f, kTabletPoints),
        DeviceProfile("tablet-retina", InterfaceIdiom::Pad, 2.0f, kTabletPoints),
        DeviceProfile("phone", InterfaceIdiom::Phone, 1.0f, kPhonePoints),
        DeviceProfile("phone-retina", InterfaceIdiom::Phone, 2.0f, kPhonePoints),
        DeviceProfile("phone-568", InterfaceIdiom::Phone, 2.0f, kWidePhonePoints),
    };
    for (const auto& profile : all)
        if (profile.name() == name) return profile;
    return std::nullopt;
}

const std::vector<std::string>& DeviceProfile::names()
{
    static const std::vector<std::string> list = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
    return list;
}

namespace {
DeviceProfile& currentProfile()
{
    static DeviceProfile profile = *DeviceProfile::named(DeviceProfile::kDefaultName);
    return profile;
}
} // namespace

const DeviceProfile& DeviceProfile::current()
{
    std::lock_guard lock(g_mutex);
    return currentProfile();
}

void DeviceProfile::setCurrent(const DeviceProfile& profile)
{
    std::lock_guard lock(g_mutex);
    currentProfile() = profile;
}

int DeviceProfile::compareVersions(const std::string& a, const std::string& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const long l = i < left.size() ? left[i] : 0;
        const long r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

bool DeviceProfile::systemVersionAtLeast(const std::string& version)
{
    return compareVersions(kSystemVersion, version) >= 0;
}

std::string DeviceProfile::languageTagFromLocale(const std::string& locale)
{
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return kFallbackLanguage;
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

std::string DeviceProfile::preferredLanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string text = value;
        // LANGUAGE is a colon-separated list in order of preference.
        if (std::string(variable) == "LANGUAGE") {
            const std::size_t start = text.find_first_not_of(':');
            if (start == std::string::npos) continue;
            text = text.substr(start, text.find(':', start) - start);
        }
        return languageTagFromLocale(text);
    }
    return kFallbackLanguage;
}

} // namespace platform
