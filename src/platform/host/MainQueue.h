// Work handed to the main thread: workers post closures, the frame loop
// drains them once per frame. Everything that touches the game state or the
// scene graph runs there.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainQueue final {
public:
    static MainQueue& shared();

    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // Safe from any thread.
    void post(std::function<void()> task);

    // Runs what was posted before the call; tasks posted meanwhile wait for
    // the next drain, so a task that reposts itself cannot stall a frame.
    // Returns how many ran.
    std::size_t drain();

    std::size_t pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

} // namespace platform
