/*
 * Closures gather in a vector behind a mutex until drain takes the whole batch and runs it in
 * posting order on the calling thread.
 */
#include "platform/host/MainQueue.h"

namespace platform {

MainQueue& MainQueue::shared()
{
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

std::size_t MainQueue::drain()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping under the lock and running outside it lets a task call post without
        // deadlocking.
        batch.swap(m_tasks);
    }
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t MainQueue::pending() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

} // namespace platform
