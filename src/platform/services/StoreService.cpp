/*
 * Guards the process-wide store with a mutex; shared returns null until one is installed, and its
 * raw pointer carries no ownership.
 */
#include "platform/services/StoreService.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::shared_ptr<StoreService> g_service;
} // namespace

StoreService* StoreService::shared()
{
    std::lock_guard lock(g_mutex);
    return g_service.get();
}

void StoreService::setShared(std::shared_ptr<StoreService> service)
{
    std::lock_guard lock(g_mutex);
    g_service = std::move(service);
}

} // namespace platform
