// The edition and screen the desktop build plays: tablet or phone idiom,
// content scale, screen size in points; the system version the version
// checks compare with; the player's preferred language.
#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class InterfaceIdiom { Pad, Phone };

class DeviceProfile final {
public:
    static constexpr const char* kDefaultName = "tablet";

    // The system version we report, and the thresholds the game compares
    // it with (numerically, component by component).
    static constexpr const char* kSystemVersion = "6.1";
    static constexpr const char* kGameServiceMinimumVersion = "4.1";
    static constexpr const char* kPaymentWithProductMinimumVersion = "5.0";
    static constexpr const char* kMicroblogMinimumVersion = "5.0";
    static constexpr const char* kImageReencodeMinimumVersion = "4.0";
    static constexpr const char* kOrientationMaskMinimumVersion = "6.0";

    // tablet, tablet-retina, phone, phone-retina, phone-568.
    static std::optional<DeviceProfile> named(const std::string& name);
    static const std::vector<std::string>& names();

    // The profile of this run (tablet until set from --device).
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);

    const std::string& name() const { return m_name; }
    InterfaceIdiom idiom() const { return m_idiom; }
    bool isTablet() const { return m_idiom == InterfaceIdiom::Pad; }
    float contentScale() const { return m_scale; }
    bool isRetina() const { return m_scale == 2.0f; }
    // Landscape, as the game is held: width above height.
    engine::Size screenSize() const { return m_size; }
    // The screen's bounds as the system reports them, portrait.
    engine::Size portraitBounds() const { return {m_size.height, m_size.width}; }
    engine::Size pixelSize() const { return {m_size.width * m_scale, m_size.height * m_scale}; }

    // "4.10" is above "4.9"; missing components count as 0.
    static int compareVersions(const std::string& a, const std::string& b);
    static bool systemVersionAtLeast(const std::string& version);
    // The version reported (kSystemVersion unless a test emulates another
    // system; an empty text goes back to it).
    static std::string systemVersion();
    static void setSystemVersionForTesting(const std::string& version);

    // The player's first preferred language, read from LC_ALL, LC_MESSAGES,
    // LANG and LANGUAGE as a desktop program reads them, as the code the
    // game's platform reports: the bare language ("de_AT.UTF-8" gives "de"),
    // except "en-GB" and "pt-PT", which keep their region; "C", "POSIX" or
    // nothing gives "en".
    static std::string preferredLanguage();
    static std::string languageCodeFromLocale(const std::string& locale);

private:
    DeviceProfile(std::string name, InterfaceIdiom idiom, float scale, engine::Size size)
        : m_name(std::move(name)), m_idiom(idiom), m_scale(scale), m_size(size) {}

    std::string m_name;
    InterfaceIdiom m_idiom;
    float m_scale;
    engine::Size m_size;
};

} // namespace platform
