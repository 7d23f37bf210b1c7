/*
 * Hands web links to xdg-open as a child process. One shared opener sits behind a mutex and can be
 * swapped; the default one checks the link, spawns the program and leaves a detached thread to
 * collect its exit.
 */
#include "platform/net/UrlOpener.h"

#include "platform/host/Log.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

namespace {
std::mutex g_mutex;
// Built on first use; callers hold g_mutex while they touch it.
std::shared_ptr<UrlOpener>& slot()
{
    static std::shared_ptr<UrlOpener> opener = std::make_shared<XdgUrlOpener>();
    return opener;
}
} // namespace

UrlOpener& UrlOpener::shared()
{
    std::lock_guard lock(g_mutex);
    return *slot();
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener)
{
    std::lock_guard lock(g_mutex);
    // Null puts the default opener back, so shared() always has an object to dereference.
    slot() = opener ? std::move(opener) : std::make_shared<XdgUrlOpener>();
}

bool UrlOpener::isOpenableLink(const std::string& url)
{
    bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; the bound 0x21 refuses the space too.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

bool XdgUrlOpener::openURL(const std::string& url)
{
    if (!isOpenableLink(url)) {
        PDLog("refusing to open a link that is not http or https");
        return false;
    }
    // argv wants writable char pointers, hence the local copies.
    std::string program = kProgram;
    std::string link = url;
    std::vector<char*> argv{program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, kProgram, nullptr, nullptr, argv.data(), environ) != 0) {
        PDLog("could not start %s", kProgram);
        return false;
    }
    // Reap the opener without holding up the frame.
    std::thread([pid] {
        int status = 0;
        // Without the wait the finished child would stay a zombie while the game runs.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace platform
