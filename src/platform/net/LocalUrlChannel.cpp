/*
 * Passes URLs between two processes over a Unix stream socket. The sending side connects, writes
 * one line and closes; the listening side binds the path in its constructor and runs acceptLoop on
 * its own thread, which reads one client at a time to its end, splits the data into lines and
 * posts each URL to the main queue. The thread reads m_fd, which is set before it starts and
 * closed only after it has been joined; m_stop is the one signal it gets to end.
 */
#include "platform/net/LocalUrlChannel.h"

#include "platform/host/Log.h"
#include "platform/host/MainQueue.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// Also the longest an idle accept loop takes to notice m_stop.
constexpr int kPollMillis = 100;
// A sender writes its lines at once and closes. One that trickles bytes or
// sends more than any URL would keep the next start waiting: dropped.
constexpr auto kConnectionDeadline = std::chrono::milliseconds(1500);
constexpr std::size_t kMaxConnectionBytes = 16 * 1024;

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // An equal length is refused too, because the copy below needs one more byte for the
    // terminating zero.
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Everything the client sends until it closes; false when it misses the
// deadline or exceeds the cap.
bool receiveAll(int client, std::string& data)
{
    const auto deadline = std::chrono::steady_clock::now() + kConnectionDeadline;
    char buffer[1024];
    for (;;) {
        // Recomputed on every round, so the deadline covers the whole connection; a fixed timeout
        // per poll would start afresh with each byte.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd c{client, POLLIN, 0};
        const int ready = ::poll(&c, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // Must not block even if poll reported data that is no longer there, or the deadline would
        // not hold.
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // Checked before appending, so data never passes the cap: with 16000 bytes held, 1024 more
        // make 17024 > 16384 and the sender is dropped.
        if (data.size() + static_cast<std::size_t>(n) > kMaxConnectionBytes) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

bool LocalUrlChannel::sendToRunningGame(const std::filesystem::path& socketPath, const std::string& url)
{
    sockaddr_un address;
    if (!fillAddress(socketPath, address)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string line = url + "\n";
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end this
        // process. A short write counts as not sent.
        sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    }
    ::close(fd);
    return sent;
}

LocalUrlChannel::LocalUrlChannel(std::filesystem::path socketPath, std::function<void(const std::string&)> onURL)
    : m_path(std::move(socketPath)), m_onURL(std::move(onURL))
{
    sockaddr_un address;
    if (!fillAddress(m_path, address)) {
        PDLog("socket path too long, URLs from a second start are not taken: %s", m_path.string().c_str());
        return;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // The socket file outlives its process, so the address can be in use with nobody listening.
    // Connecting tells the two cases apart; a live listener sees the probe as a client that sends
    // nothing, and posts nothing.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE) {
        // Left by a game that died, unless one is still listening there.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0) ::close(probe);
        if (alive) {
            PDLog("another game listens at %s", m_path.string().c_str());
            ::close(fd);
            return;
        }
        ::unlink(m_path.c_str());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
    }
    if (::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    // Set only once listening works, so after any early return isListening() is false and the
    // destructor leaves the path, perhaps another game's, alone.
    m_fd = fd;
    m_thread = std::thread([this] { acceptLoop(); });
}

// Joins before closing, so the loop never polls a closed descriptor. The wait can last as long as
// the sender being read is allowed, about 1.5 seconds.
LocalUrlChannel::~LocalUrlChannel()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

void LocalUrlChannel::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        // A timeout and an error both lead back to the m_stop check.
        if (::poll(&p, 1, kPollMillis) <= 0) continue;
        int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string data;
        if (!receiveAll(client, data)) {
            ::close(client);
            PDLog("dropped a URL sender: too slow or too much (%zu bytes)", data.size());
            continue;
        }
        ::close(client);
        std::size_t start = 0;
        // Splits at newlines, drops a trailing '\r' and skips empty lines; the last line needs no
        // newline. "a\r\nb" yields "a", then "b".
        while (start < data.size()) {
            auto end = data.find('\n', start);
            std::string url = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!url.empty() && url.back() == '\r') url.pop_back();
            // The task holds copies of the callback and the URL, not this object, so it may run
            // after the channel is gone.
            if (!url.empty())
                MainQueue::shared().post([onURL = m_onURL, url] { onURL(url); });
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

} // namespace platform
