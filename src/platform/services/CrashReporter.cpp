/*
 * Handles two ways of dying. A fatal signal leaves a file ending in ".pending", which
 * sendPendingReports() later logs to analytics and renames. An uncaught exception is logged on the
 * spot and its file never gets that suffix, so the sender passes it over. start() has to run
 * first: it sets the folder both ways use and prepares the buffers the signal handler reads.
 */
#include "platform/services/CrashReporter.h"

#include "platform/services/AnalyticsClient.h"
#include "platform/data/Files.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kPendingSuffix = ".pending";

std::string g_folder;
std::string g_identifier;
std::terminate_handler g_previousTerminate = nullptr;
bool g_started = false;
// Prepared before any crash, so the signal handler only copies bytes.
char g_signalReportPath[4096];
char g_signalReportHeader[512];
// Set by the first fatal signal; another one arriving while the report is being written skips the
// report and goes straight to dying.
volatile std::sig_atomic_t g_inHandler = 0;

std::string stamp()
{
    std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&now));
    return buf;
}

// Loops because write() may accept only part of the text; gives up at the first error or zero-byte
// write.
void writeAll(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void onFatalSignal(int sig)
{
    if (!g_inHandler) {
        g_inHandler = 1;
        // The file is created only here, so a run that meets no fatal signal leaves no pending
        // report.
        int fd = ::open(g_signalReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            writeAll(fd, g_signalReportHeader);
            writeAll(fd, "signal: ");
            const char* name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGBUS ? "SIGBUS" : sig == SIGFPE ? "SIGFPE"
                             : sig == SIGILL ? "SIGILL" : sig == SIGABRT ? "SIGABRT" : "fatal signal";
            writeAll(fd, name);
            writeAll(fd, "\n");
            ::fsync(fd);
            ::close(fd);
        }
    }
    // Die of the same signal, as the system would have.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onTerminate()
{
    // Stays as it is when terminate was called without an active exception, or with one not
    // derived from std::exception.
    std::string what = "unknown exception";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
    }
    AnalyticsClient::shared().logError(CrashReporter::kUncaughtErrorName, CrashReporter::kUncaughtMessage, what);
    std::error_code ec;
    fs::create_directories(g_folder, ec);
    // The temporary stream closes at the end of this statement, so the text is handed to the file
    // before abort().
    std::ofstream(fs::path(g_folder) / ("crash-" + stamp() + "-uncaught.txt"))
        << "edition: " << g_identifier << "\nuncaught exception: " << what << "\nsent: yes\n";
    // The report is written and sent: the abort must not write a second one.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

void CrashReporter::start(const std::string& folder, const std::string& identifier)
{
    g_folder = folder;
    g_identifier = identifier;
    std::error_code ec;
    fs::create_directories(folder, ec);

    // Gives "crash-<time>-<pid>-signal.txt.pending". The time is that of start(), not of the
    // death, because the name must be ready beforehand.
    std::string path = (fs::path(folder) / ("crash-" + stamp() + "-" + std::to_string(::getpid()) + "-signal.txt"))
                           .string() + kPendingSuffix;
    std::snprintf(g_signalReportPath, sizeof g_signalReportPath, "%s", path.c_str());
    std::snprintf(g_signalReportHeader, sizeof g_signalReportHeader, "edition: %s\n", identifier.c_str());

    // Guarded so that a second start() does not record onTerminate as the previous handler, which
    // stop() would then put back.
    if (!g_started) g_previousTerminate = std::set_terminate(onTerminate);
    for (int sig : kFatalSignals) std::signal(sig, onFatalSignal);
    g_started = true;
}

int CrashReporter::sendPendingReports()
{
    if (g_folder.empty() || !fs::is_directory(g_folder)) return 0;
    int sent = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_folder, ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != kPendingSuffix) continue;
        auto bytes = Files::readFile(p);
        if (!bytes) continue;  // not a report of ours (a FIFO, a folder)
        const std::string text(bytes.value().begin(), bytes.value().end());
        // Logged before the rename: a death between the two sends the report again instead of
        // losing it. Once renamed to "...-signal.txt" it fails the extension test above.
        AnalyticsClient::shared().logError(kUncaughtErrorName, kUncaughtMessage, text);
        fs::path done = p;
        done.replace_extension();  // drop ".pending"
        fs::rename(p, done, ec);
        ++sent;
    }
    return sent;
}

void CrashReporter::stop()
{
    if (!g_started) return;
    std::set_terminate(g_previousTerminate);
    for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
    g_started = false;
}

} // namespace platform
