/*
 * Opens a path, proves through the open descriptor that it is a regular file, and reads it in
 * chunks up to a byte limit. read() gets its descriptor from openForReading(), and a small owner
 * class closes it on every way out. Failures come back as text that names the path.
 */
#include "engine/base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// Uses the current errno, so call it right after the failing call, before anything else can change
// it.
std::string errnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes its descriptor when it goes out of scope; -1 stands for none. Copying is barred because
// two owners would close the same number twice.
class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { if (m_fd >= 0) ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { int fd = m_fd; m_fd = -1; return fd; }

private:
    int m_fd;
};

} // namespace

int RegularFile::openForReading(const std::string& path, std::string* error)
{
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return -1;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return fail(errnoText("cannot open", path));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(errnoText("cannot read", path));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file: " + path);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Takes away only O_NONBLOCK and keeps the other status flags, so the caller gets ordinary
    // blocking reads.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errnoText("cannot read", path));
    // Gives up ownership; otherwise the destructor would close the descriptor being returned.
    return fd.release();
}

Result<std::vector<std::uint8_t>> RegularFile::read(const std::string& path, std::size_t maxBytes)
{
    using R = Result<std::vector<std::uint8_t>>;
    std::string error;
    Descriptor fd(openForReading(path, &error));
    if (fd.get() < 0) return R::fail(error);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return R::fail(errnoText("cannot read", path));
    // Checked before reserve(), so a huge file cannot cause a huge allocation. A file of exactly
    // maxBytes is accepted.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return R::fail("file too large: " + path);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[kChunkBytes];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return R::fail(errnoText("cannot read", path));
        }
        // Zero means end of file. The loop trusts this and not st_size, so a file that shrank
        // meanwhile gives a shorter result.
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return R::fail("file too large: " + path);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return R::ok(std::move(bytes));
}

} // namespace engine
