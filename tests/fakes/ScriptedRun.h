// The real program, headless, on a script read from its standard input, as
// the robot tests drive it: the options name the device, language, bundle
// and data folder; the run's script, output and log stay in a folder of the
// test's, to be read when it fails.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fakes {

// Every dump the game wrote, in order; a run that ends badly fails the test.
inline std::vector<nlohmann::json> runScript(const std::filesystem::path& folder, const std::string& options,
                                             const std::string& script)
{
    const auto scriptFile = folder / "robot.script";
    const auto output = folder / "robot.out";
    std::ofstream(scriptFile) << script;
    const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                (std::filesystem::path(PLANDREL_BINARY_DIR) / "plandrel3d").string() + " --headless " +
                                options + " --script - < " + scriptFile.string() + " > " + output.string() + " 2> " +
                                (folder / "robot.err").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<nlohmann::json> dumps;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// The first node of a class in a dumped tree, shown or not, depth first.
inline const nlohmann::json* findInDump(const nlohmann::json& node, const std::string& cls)
{
    if (node.value("class", "") == cls) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (auto* f = findInDump(c, cls)) return f;
    return nullptr;
}

} // namespace fakes
