/*
 * Forks child processes that crash on purpose with the reporter installed, then examines from the
 * parent what they left on disk. Each test works in a folder of its own, where analytics.jsonl
 * receives what was sent and crash-reports holds the report files. An uncaught exception reaches
 * the analytics before the child dies, whereas a fatal signal leaves only a pending report. The
 * parent then plays the next start and sends that report, so it has to stop the reporter and drop
 * the shared client afterwards.
 */
#include "platform/services/CrashReporter.h"
#include "platform/services/JsonlAnalyticsClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const char* name)
{
    // The process id keeps test runs going on at the same time apart; whatever an earlier process
    // with the same id left is removed first.
    fs::path p = fs::temp_directory_path() / ("crash-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `die` in a child that has the reporter installed; returns its wait status.
template <typename F>
int runChild(const fs::path& folder, F die)
{
    // The child works on a copy of the parent's memory, so the client and the handlers it installs
    // don't exist in the parent.
    pid_t pid = ::fork();
    if (pid == 0) {
        platform::AnalyticsClient::setShared(
            std::make_unique<platform::JsonlAnalyticsClient>((folder / "analytics.jsonl").string()));
        platform::CrashReporter::start((folder / "crash-reports").string(), "tablet-edition");
        // Should this return, the child leaves through _exit with status 0, without running the
        // remaining tests or any exit handlers, and the caller's WIFSIGNALED check fails.
        die();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<fs::path> reports(const fs::path& folder)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder / "crash-reports")) out.push_back(e.path());
    return out;
}

} // namespace

TEST(CrashReporter, UncaughtExceptionIsReportedAsUncaughtCrashAndWritten)
{
    fs::path folder = freshFolder("uncaught");
    // Thrown on a thread of its own, so nothing (not even the test framework) catches it.
    int status = runChild(folder, [] { std::thread([] { throw std::runtime_error("level index out of range"); }).join(); });
    ASSERT_TRUE(WIFSIGNALED(status));
    // An uncaught exception ends in std::terminate, which by default aborts, hence SIGABRT.
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    std::string analytics = readAll(folder / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"error\":\"Uncaught\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"message\":\"Crash!\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("level index out of range"), std::string::npos) << analytics;

    auto files = reports(folder);
    ASSERT_EQ(files.size(), 1u) << "one report, not a second one for the abort";
    EXPECT_NE(readAll(files[0]).find("level index out of range"), std::string::npos);
    fs::remove_all(folder);
}

TEST(CrashReporter, FatalSignalWritesAReportThatTheNextStartSends)
{
    fs::path folder = freshFolder("signal");
    int status = runChild(folder, [] { std::raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV) << "the process still dies of its signal";

    auto files = reports(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".pending");
    EXPECT_NE(readAll(files[0]).find("SIGSEGV"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl")) << "nothing is sent from inside the handler";

    // The next start.
    platform::AnalyticsClient::setShared(
        std::make_unique<platform::JsonlAnalyticsClient>((folder / "analytics.jsonl").string()));
    // Given the same folder as the child, so the report left there counts as pending for this
    // start.
    platform::CrashReporter::start((folder / "crash-reports").string(), "tablet-edition");
    EXPECT_EQ(platform::CrashReporter::sendPendingReports(), 1);
    EXPECT_EQ(platform::CrashReporter::sendPendingReports(), 0) << "a report is sent once";
    platform::CrashReporter::stop();
    platform::AnalyticsClient::setShared(nullptr);

    std::string analytics = readAll(folder / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"error\":\"Uncaught\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("SIGSEGV"), std::string::npos) << analytics;
    fs::remove_all(folder);
}
