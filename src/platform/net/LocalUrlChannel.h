// Hands URLs to a game that is already running: the running game listens on
// a local socket in its documents folder; a second start with a URL sends it
// there and ends, as a second launch of a mobile application would reopen
// the first. One URL a line.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace platform {

class LocalUrlChannel final {
public:
    static constexpr const char* kSocketName = "plandrel3d.sock";

    // True when a running game took the URL.
    static bool sendToRunningGame(const std::filesystem::path& socketPath, const std::string& url);

    // Listens at once; each URL received is handed to `onURL` on the main
    // thread (through the main queue). A stale socket file is replaced.
    LocalUrlChannel(std::filesystem::path socketPath, std::function<void(const std::string&)> onURL);
    ~LocalUrlChannel();
    LocalUrlChannel(const LocalUrlChannel&) = delete;
    LocalUrlChannel& operator=(const LocalUrlChannel&) = delete;

    bool isListening() const { return m_fd >= 0; }
    const std::filesystem::path& socketPath() const { return m_path; }

private:
    void acceptLoop();

    std::filesystem::path m_path;
    std::function<void(const std::string&)> m_onURL;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace platform
