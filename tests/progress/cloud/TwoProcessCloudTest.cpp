// Two headless game processes, each with its own data folder, sharing one
// cloud folder: each run loads and saves its game state as the game does.
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

class TwoProcesses : public ::testing::Test {
protected:
    // Runs the peer for one data folder and returns its JSON answer.
    nlohmann::json run(const std::string& name, const std::string& actions)
    {
        const std::string command = std::string("'") + CLOUD_GAME_PEER + "' '" + (m_root / name).string() + "' '" +
                                    (m_root / "cloud").string() + "' " + actions;
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe) return {};
        std::string text;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << actions;
        auto json = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << text;
        return json;
    }
    static const nlohmann::json& level(const nlohmann::json& answer, int p, int l) { return answer["levels"][p * 3 + l]; }

    TempFolder m_root;
};

} // namespace

TEST_F(TwoProcesses, ProgressMadeInOneArrivesInTheOtherAfterOneQuestion)
{
    auto a = run("a", "consent complete 1 0 25 4000 trophy 5 music-off upload save");
    EXPECT_TRUE(a["useCloudSync"]);
    EXPECT_EQ(level(a, 1, 0)["completed"], 1);

    // B's first start: the question, answered yes; B had solved the level faster.
    auto b = run("b", "complete 1 0 20 4500 answer-yes save");
    EXPECT_EQ(b["questions"], 1);
    EXPECT_TRUE(b["useCloudSync"]);
    EXPECT_EQ(level(b, 1, 0)["time"], 20.0);
    EXPECT_EQ(level(b, 1, 0)["score"], 4500);
    EXPECT_TRUE(level(b, 1, 1)["open"]);
    EXPECT_EQ(b["trophies"], nlohmann::json::array({5}));
    EXPECT_TRUE(b["musicMute"]);

    // B's next start asks nothing and uploads its better result; A takes it when it starts.
    b = run("b", "upload save");
    EXPECT_EQ(b["questions"], 0);
    a = run("a", "save");
    EXPECT_EQ(level(a, 1, 0)["time"], 20.0);
    EXPECT_EQ(level(a, 1, 0)["score"], 4500);

    // C says no: asked once, never again, and nothing of A's arrives.
    auto c = run("c", "answer-no save");
    EXPECT_EQ(c["questions"], 1);
    EXPECT_FALSE(c["useCloudSync"]);
    run("a", "trophy 7 upload save");
    c = run("c", "active save");
    EXPECT_EQ(c["questions"], 0);
    EXPECT_TRUE(c["askedToUseCloud"]);
    EXPECT_EQ(level(c, 1, 0)["completed"], 0);
    EXPECT_EQ(c["trophies"], nlohmann::json::array());
}
