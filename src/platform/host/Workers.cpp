/*
 * Worker threads share one job queue and sleep on m_wake until there is a job or the pool is
 * stopping. Jobs run outside the lock, and m_running counts those in progress, so idle means an
 * empty queue and a zero count.
 */
#include "platform/host/Workers.h"

namespace platform {

Workers::Workers(std::size_t threads, MainQueue& queue) : m_queue(queue)
{
    if (threads == 0) threads = 1;
    for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { run(); });
}

Workers::~Workers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    // All workers must wake to see m_stopping, or join would wait forever on a sleeping one.
    m_wake.notify_all();
    for (auto& thread : m_threads) thread.join();
}

void Workers::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void Workers::cancelPending()
{
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    // With no job running, no worker would come by to wake waitIdle.
    if (m_running == 0) m_idle.notify_all();
}

std::size_t Workers::pending() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void Workers::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

void Workers::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Counted under the same lock as the pop, so waitIdle cannot see an empty queue while
            // a job is in hand.
            ++m_running;
        }
        job();
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            if (m_jobs.empty() && m_running == 0) m_idle.notify_all();
        }
    }
}

} // namespace platform
