// A moment in time as Foundation counts it: seconds since 2001-01-01 00:00:00 UTC.
#pragma once

#include <chrono>
#include <compare>

namespace platform {

class Date final {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kReferenceToUnixSeconds = 978307200.0;

    constexpr Date() = default;
    static constexpr Date fromSecondsSince2001(double seconds) { return Date(seconds); }
    static constexpr Date fromUnixSeconds(double seconds) { return Date(seconds - kReferenceToUnixSeconds); }
    static Date fromTimePoint(std::chrono::system_clock::time_point point);
    // The wall clock: for stamping files, never for game decisions.
    static Date now();

    constexpr double secondsSince2001() const { return m_seconds; }
    constexpr double unixSeconds() const { return m_seconds + kReferenceToUnixSeconds; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(double seconds) : m_seconds(seconds) {}

    double m_seconds = 0.0;
};

} // namespace platform
