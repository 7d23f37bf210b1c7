// The game's command line: what to run on, where to keep data, and the
// headless test controls (frames, scripts, screenshots, scene dumps).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    std::string device = "tablet";
    std::string dataDir;       // empty: the default documents folder
    std::string bundleDir;     // empty: beside the binary
    std::string lang;          // empty: from the environment
    std::string openUrl;       // the launch URL
    bool headless = false;
    bool fullscreen = false;
    int frames = -1;           // -1: run until quit
    std::string scriptPath;    // "-" reads standard input
    std::string screenshotPath;
    std::string dumpScenePath;
    // The game's random sources; without one they are seeded from the system,
    // so no two games start alike.
    std::optional<std::uint32_t> seed;

    static constexpr const char* kUsage =
        "usage: plandrel3d [--device PROFILE] [--data-dir DIR] [--bundle DIR] [--lang CODE]\n"
        "                  [--open URL] [--headless] [--frames N] [--script FILE|-]\n"
        "                  [--screenshot FILE] [--dump-scene FILE] [--fullscreen] [--seed N]\n"
        "  PROFILE: tablet (default), tablet-retina, phone, phone-retina, phone-568";

    struct Result;
    static Result parse(const std::vector<std::string>& args);
};

struct CommandLine::Result {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
    bool helpRequested = false;
};

} // namespace platform
