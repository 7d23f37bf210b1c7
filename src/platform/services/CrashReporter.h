// Writes a report when the game dies: an uncaught exception is reported to
// analytics at once ("Uncaught", "Crash!"); a fatal signal only writes its
// report (nothing else is safe in a signal handler), and the report is sent
// at the next start.
#pragma once

#include <string>

namespace platform {

class CrashReporter final {
public:
    CrashReporter() = delete;

    static constexpr const char* kUncaughtErrorName = "Uncaught";
    static constexpr const char* kUncaughtMessage = "Crash!";

    // Installs the terminate and fatal-signal handlers; reports go to `folder`
    // (created when missing). `identifier` names the edition in each report.
    static void start(const std::string& folder, const std::string& identifier);

    // Sends reports that earlier runs left unsent (signal deaths) to the
    // analytics client and marks them sent. Returns how many were sent.
    static int sendPendingReports();

    // Removes the handlers again (tests).
    static void stop();
};

} // namespace platform
