/*
 * Guards the installed service with a mutex; shared() returns a bare pointer, which does not keep
 * a replaced service alive.
 */
#include "platform/services/GameService.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::shared_ptr<GameService> g_service;
} // namespace

GameService* GameService::shared()
{
    std::lock_guard lock(g_mutex);
    return g_service.get();
}

void GameService::setShared(std::shared_ptr<GameService> service)
{
    std::lock_guard lock(g_mutex);
    g_service = std::move(service);
}

} // namespace platform
