/*
 * Keeps one sharing configuration for the whole process behind a mutex, and builds the default one
 * when a request finds none installed.
 */
#include "platform/services/SharingConfiguration.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;

std::shared_ptr<const SharingConfiguration>& installed()
{
    static std::shared_ptr<const SharingConfiguration> c;
    return c;
}

} // namespace

std::shared_ptr<const SharingConfiguration> SharingConfiguration::shared()
{
    std::lock_guard lock(g_mutex);
    if (!installed()) installed() = std::make_shared<SharingConfiguration>();
    // Callers share ownership, so a configuration in use outlives its replacement.
    return installed();
}

void SharingConfiguration::setShared(std::shared_ptr<const SharingConfiguration> configuration)
{
    std::lock_guard lock(g_mutex);
    installed() = std::move(configuration);
}

} // namespace platform
