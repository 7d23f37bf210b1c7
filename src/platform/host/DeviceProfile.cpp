/*
 * Holds the table of device profiles, the profile and system version in force, and the reading of
 * the player's language from the environment. The profile and the emulated version are
 * process-wide state behind one mutex, each created on first use. Version checks go through
 * systemVersion(), so an emulated version affects them too. The language code is worked out afresh
 * on each call and needs no lock.
 */
#include "platform/host/DeviceProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

constexpr engine::Size kTabletPoints{1024, 768};
constexpr engine::Size kPhonePoints{480, 320};
constexpr engine::Size kWidePhonePoints{568, 320};
constexpr const char* kFallbackLanguage = "en";
constexpr const char* kRegionalCodes[] = {"en-GB", "pt-PT"};


// Guards the current profile and the emulated version. It isn't recursive, so code holding it must
// not call current(), setCurrent() or systemVersion().
std::mutex g_mutex;

// Splits at the dots and reads each piece as a number: "6.1" gives {6, 1}. A piece without leading
// digits counts as 0, so an empty text gives {0} and "6." gives {6, 0}.
std::vector<long> versionParts(const std::string& version)
{
    std::vector<long> parts;
    std::size_t at = 0;
    // The bound includes size() so that an empty text, or the empty piece after a final dot, still
    // adds a component.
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
    // Has to list the same names as the table in named(), since neither is built from the other.
    static const std::vector<std::string> list = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
    return list;
}

namespace {
DeviceProfile& currentProfile()
{
    // The optional is dereferenced unchecked, so kDefaultName must stay in the table of named().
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
    // Assigns into the one static object, so references handed out earlier by current() show the
    // new profile.
    currentProfile() = profile;
}

int DeviceProfile::compareVersions(const std::string& a, const std::string& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    // Runs to the longer of the two, and the first difference decides: "6" equals "6.0", while
    // "6.0.1" is above "6".
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const long l = i < left.size() ? left[i] : 0;
        const long r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

namespace {
std::string& emulatedSystemVersion()
{
    // Empty means that no version is emulated.
    static std::string v;
    return v;
}
} // namespace

std::string DeviceProfile::systemVersion()
{
    std::lock_guard lock(g_mutex);
    return emulatedSystemVersion().empty() ? std::string(kSystemVersion) : emulatedSystemVersion();
}

void DeviceProfile::setSystemVersionForTesting(const std::string& version)
{
    std::lock_guard lock(g_mutex);
    emulatedSystemVersion() = version;
}

bool DeviceProfile::systemVersionAtLeast(const std::string& version)
{
    // The lock is taken and released inside systemVersion(), which returns a copy; the comparison
    // runs without it.
    return compareVersions(systemVersion(), version) >= 0;
}

std::string DeviceProfile::languageCodeFromLocale(const std::string& locale)
{
    // "language[_territory][.codeset][@modifier]"
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Either separator is accepted, so "pt_PT.UTF-8" and "pt-PT" both give "pt" here.
    const std::string language = name.substr(0, name.find_first_of("_-"));
    if (language.empty() || language == "C" || language == "POSIX") return kFallbackLanguage;
    std::string code = language;
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The system reports a language with its region only for these two.
    const std::string territory = name.size() > language.size() ? name.substr(language.size() + 1) : "";
    // Only the language was lowercased; the territory must match as written. "pt_PT" becomes
    // "pt-PT", while "pt_BR" and "pt_pt" give plain "pt".
    for (const char* regional : kRegionalCodes)
        if (code + "-" + territory == regional) return regional;
    return code;
}

std::string DeviceProfile::preferredLanguage()
{
    // As gettext reads them: the locale of messages is the first of LC_ALL,
    // LC_MESSAGES and LANG that is set; LANGUAGE, a colon-separated list in
    // order of preference, overrides it unless that locale is "C".
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // The codeset is already cut off, so "C.UTF-8" counts as "C" too. With no locale set, LANGUAGE
    // is ignored and the result is "en".
    const bool untranslated = name.empty() || name == "C" || name == "POSIX";
    if (const char* list = std::getenv("LANGUAGE"); list && !untranslated) {
        const std::string text = list;
        // Skips empty entries at the front: ":de:fr" starts at 1 and gives "de". A list of nothing
        // but colons falls back to the locale.
        const std::size_t start = text.find_first_not_of(':');
        if (start != std::string::npos) return languageCodeFromLocale(text.substr(start, text.find(':', start) - start));
    }
    return languageCodeFromLocale(locale);
}

} // namespace platform
