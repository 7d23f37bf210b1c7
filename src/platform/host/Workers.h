// Work off the main thread: a few worker threads take jobs in order and hand
// each result back to the main thread through the MainQueue. The result goes
// to its owner only if the owner still lives when the main thread gets to
// it; a late result for a scene that has gone is dropped.
#pragma once

#include "platform/host/MainQueue.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

class Workers final {
public:
    explicit Workers(std::size_t threads = 1, MainQueue& queue = MainQueue::shared());
    // Drops jobs not yet started and waits for the running ones.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // job() runs on a worker; done(owner, result) runs later on the main
    // thread, unless the owner is gone by then. done takes (Owner&, R).
    template <typename Owner, typename Job, typename Done>
    void submit(std::weak_ptr<Owner> owner, Job job, Done done)
    {
        enqueue(wrap(std::move(owner), std::move(job), std::move(done), m_queue));
    }
    template <typename Owner, typename Job, typename Done>
    void submit(const std::shared_ptr<Owner>& owner, Job job, Done done)
    {
        submit(std::weak_ptr<Owner>(owner), std::move(job), std::move(done));
    }
    // A job with nothing to hand back.
    void submit(std::function<void()> job) { enqueue(std::move(job)); }

    void cancelPending();
    std::size_t pending() const;
    // Blocks until every job taken so far has finished (tests, shutdown).
    void waitIdle();

    // A new detached thread for one job that nobody waits for.
    template <typename Owner, typename Job, typename Done>
    static void detach(const std::shared_ptr<Owner>& owner, Job job, Done done, MainQueue& queue = MainQueue::shared())
    {
        std::thread(wrap(std::weak_ptr<Owner>(owner), std::move(job), std::move(done), queue)).detach();
    }

private:
    template <typename Owner, typename Job, typename Done>
    static std::function<void()> wrap(std::weak_ptr<Owner> owner, Job job, Done done, MainQueue& queue)
    {
        using R = std::invoke_result_t<Job&>;
        return [owner = std::move(owner), job = std::move(job), done = std::move(done), &queue]() mutable {
            // Held by pointer so move-only results pass through std::function.
            auto result = std::make_shared<R>(job());
            queue.post([owner, done, result]() mutable {
                if (auto alive = owner.lock()) done(*alive, std::move(*result));
            });
        };
    }

    void enqueue(std::function<void()> job);
    void run();

    MainQueue& m_queue;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace platform
