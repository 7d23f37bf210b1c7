/*
 * Locates the writable and the bundled folder and does the file work of the platform layer. Both
 * folders are worked out on first use, then cached until a setter replaces them. A write goes to a
 * hidden temporary file beside its target, is flushed, and is renamed over it, so a reader finds
 * either the old content or the new. The name builder, isTemporaryName() and the sweep rely on one
 * name pattern and must change together.
 */
#include "platform/data/Files.h"

#include "engine/base/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Guards the three globals below, which may be read and set from different threads.
std::mutex g_mutex;
std::optional<fs::path> g_documents;
std::optional<fs::path> g_bundle;
std::function<bool(const fs::path&)> g_failBeforeRename;

// Reads errno, so it must be called before another system call can overwrite it.
std::string errnoText(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

fs::path executableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Falls back to the current folder when the link cannot be read.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor over and leaves -1 behind, so the destructor closes nothing.
    int release() { int fd = m_fd; m_fd = -1; return fd; }

private:
    int m_fd;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // write() may take only part of the data: if 4 of 10 bytes go out, the pointer moves on by
        // 4 and the loop continues with 6. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr const char* kTemporaryMark = ".tmp-";
constexpr int kMaxAsideAttempts = 100;

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool allDigits(std::string_view text)
{
    // all_of is true for an empty range, hence the separate test for empty text.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string temporarySuffix()
{
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    // The generator is shared and not thread-safe. The process id keeps processes apart, the
    // random number keeps writes within one process apart.
    std::lock_guard lock(mutex);
    return kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000ull);
}

} // namespace

fs::path Files::defaultDocumentsFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as it would depend on the current folder.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / kDataFolderName;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / kDataFolderName;
}

fs::path Files::documentsFolder()
{
    std::lock_guard lock(g_mutex);
    // The lock is held during this call, and the mutex is not recursive, so
    // defaultDocumentsFolder() must not call back into documentsFolder().
    if (!g_documents) g_documents = defaultDocumentsFolder();
    return *g_documents;
}

void Files::setDocumentsFolder(Path folder)
{
    std::lock_guard lock(g_mutex);
    g_documents = std::move(folder);
}

fs::path Files::documentsPath(const std::string& name)
{
    return documentsFolder() / name;
}

fs::path Files::bundleFolder()
{
    std::lock_guard lock(g_mutex);
    if (!g_bundle) g_bundle = executableFolder() / kBundleFolderName;
    return *g_bundle;
}

void Files::setBundleFolder(Path folder)
{
    std::lock_guard lock(g_mutex);
    g_bundle = std::move(folder);
}

fs::path Files::bundlePath(const std::string& name)
{
    return bundleFolder() / name;
}

std::optional<fs::path> Files::resolveBundlePath(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    fs::path path = bundlePath(name);
    if (!fs::is_regular_file(path)) return std::nullopt;
    return path;
}

bool Files::exists(const Path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::isDirectory(const Path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Status Files::createDirectory(const Path& path, bool createIntermediate)
{
    std::error_code ec;
    // A folder that is already there counts as success.
    if (fs::is_directory(path, ec)) return Status::success();
    if (createIntermediate)
        fs::create_directories(path, ec);
    else
        fs::create_directory(path, ec);
    if (ec) return Status::failure("cannot create folder " + path.string() + ": " + ec.message());
    return Status::success();
}

std::vector<std::string> Files::listDirectory(const Path& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the walk, so an unreadable folder gives an empty list.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Status Files::remove(const Path& path)
{
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone can still be removed.
    if (!fs::exists(fs::symlink_status(path, ec))) return Status::failure("no such file: " + path.string());
    // A folder goes with its whole content; for a link only the link goes.
    fs::remove_all(path, ec);
    if (ec) return Status::failure("cannot remove " + path.string() + ": " + ec.message());
    return Status::success();
}

std::optional<Date> Files::creationDate(const Path& path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return std::nullopt;
    // Not every file system records a birth time; the modification time then takes its place.
    const auto& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return Date::fromUnixSeconds(static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9);
}

Result<Files::Bytes> Files::readFile(const Path& path, std::size_t maxBytes)
{
    auto bytes = engine::RegularFile::read(path.string(), maxBytes);
    if (!bytes) return Result<Bytes>::failure(bytes.error());
    return Result<Bytes>::success(std::move(bytes.value()));
}

Status Files::writeFileAtomically(const Path& path, std::span<const std::uint8_t> bytes)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Kept in the target's own folder because rename() cannot cross file systems.
    const fs::path temporary = folder / ("." + path.filename().string() + temporarySuffix());

    // O_EXCL makes the call fail on a name already taken, so another writer's temporary is not
    // overwritten.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Status::failure(errnoText("cannot create", temporary));
    // Callers build the error text before this runs, so the unlink cannot change the errno they
    // report.
    auto discard = [&](std::string error) {
        ::unlink(temporary.c_str());
        return Status::failure(std::move(error));
    };
    if (!writeAll(fd.get(), bytes.data(), bytes.size())) return discard(errnoText("cannot write", temporary));
    // Flushed before the rename; otherwise a power cut could leave the target's name on incomplete
    // data.
    if (::fsync(fd.get()) != 0) return discard(errnoText("cannot flush", temporary));
    // Closed by hand to see a late write error; release() keeps the destructor from closing the
    // same number again.
    if (::close(fd.release()) != 0) return discard(errnoText("cannot close", temporary));

    std::function<bool(const fs::path&)> hook;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it, so the hook may itself use functions that
        // take the lock.
        hook = g_failBeforeRename;
    }
    if (hook && hook(path)) return discard("write of " + path.string() + " interrupted before the rename");

    if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(errnoText("cannot replace", path));
    // The target is already replaced at this point, so a failure to open or flush the folder is
    // not reported.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());  // the rename itself reaches the disk
    return Status::success();
}

Status Files::writeFileAtomically(const Path& path, const std::string& text)
{
    return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<fs::path> Files::moveAside(const Path& file)
{
    const std::string base = file.string() + kDamagedMark + timeStamp();
    for (int attempt = 0; attempt < kMaxAsideAttempts; ++attempt) {
        // The first try has no number; taken names then get -1, -2 and so on.
        const fs::path target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(file.c_str(), target.c_str()) == 0) return target;
        // Only a taken name leads to another try; a failed rename gives up at once.
        return std::nullopt;
    }
    return std::nullopt;
}

bool Files::isTemporaryName(const std::string& name)
{
    // "." + target name + ".tmp-<pid>-<random>"
    if (name.size() < 2 || name[0] != '.') return false;
    // Searches from the end, so a target name that contains the mark itself still works. For
    // ".save.tmp-42-7" the mark is at 5 and the tail is "42-7", digits on both sides of the dash.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark < 2) return false;
    const std::string_view tail = std::string_view(name).substr(mark + std::strlen(kTemporaryMark));
    const std::size_t dash = tail.find('-');
    return dash != std::string_view::npos && allDigits(tail.substr(0, dash)) && allDigits(tail.substr(dash + 1));
}

int Files::sweepStaleTemporaries(const Path& folder, double minimumAge)
{
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name)) continue;
        std::error_code statError;
        // Links and folders with a matching name are left alone.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statError))) continue;
        const auto changed = fs::last_write_time(it->path(), statError);
        // The file may have been renamed or removed since it was listed.
        if (statError) continue;
        const double age = std::chrono::duration<double>(now - changed).count();
        // A young temporary may belong to a write still in progress.
        if (age < minimumAge) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

void Files::setFailBeforeRenameHookForTesting(std::function<bool(const Path&)> hook)
{
    std::lock_guard lock(g_mutex);
    // An empty function switches the hook off.
    g_failBeforeRename = std::move(hook);
}

} // namespace platform
