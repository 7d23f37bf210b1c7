// Runs tests/platform/plist_peer.py (Python's plistlib) on a file we wrote;
// it checks the file and writes its own answer.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline int runPlistPeer(const std::string& mode, const std::filesystem::path& in, const std::filesystem::path& out,
                        const std::string& format)
{
    const std::string script = std::string(PLANDREL_SOURCE_DIR) + "/tests/platform/plist_peer.py";
    const std::string command = "python3 '" + script + "' " + mode + " '" + in.string() + "' '" + out.string() + "' " + format;
    return std::system(command.c_str());
}
