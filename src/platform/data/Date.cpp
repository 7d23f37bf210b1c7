/*
 * Turns system clock times into Date values by way of Unix seconds, keeping microseconds and
 * cutting off anything finer.
 */
#include "platform/data/Date.h"

namespace platform {

Date Date::fromTimePoint(std::chrono::system_clock::time_point point)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch()).count();
    return fromUnixSeconds(static_cast<double>(micros) / 1e6);
}

Date Date::now()
{
    return fromTimePoint(std::chrono::system_clock::now());
}

} // namespace platform
