// The real program, headless, driven by a script: the main menu's Create
// button opens the editor on its first step, and the editor's menu leads
// back to the main menu.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class EditorRobot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-scratch" / (std::string("editor-robot.") + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::vector<nlohmann::json> run(const std::string& script)
    {
        auto scriptFile = root / "robot.script";
        std::ofstream(scriptFile) << script;
        auto output = root / "robot.out";
        std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                              (std::filesystem::path(PLANDREL_BINARY_DIR) / "plandrel3d").string() +
                              " --headless --seed 7 --device tablet --bundle " + std::string(PLANDREL_BUNDLE_DIR) +
                              " --data-dir " + (root / "data").string() + " --script - < " + scriptFile.string() +
                              " > " + output.string() + " 2> " + (root / "robot.err").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<nlohmann::json> dumps;
        std::ifstream in(output);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
    static const nlohmann::json* find(const nlohmann::json& node, const std::string& cls)
    {
        if (node.value("class", "") == cls) return &node;
        if (node.contains("children"))
            for (const auto& c : node["children"])
                if (auto* f = find(c, cls)) return f;
        return nullptr;
    }
    // The centre of the first node of a class, in script points (origin top-left).
    static std::pair<int, int> tapPoint(const nlohmann::json& dump, const std::string& cls)
    {
        const nlohmann::json* n = find(dump["root"], cls);
        if (!n) return {-1, -1};
        const auto& w = (*n)["world"];
        float cx = (*n)["size"][0].get<float>() / 2, cy = (*n)["size"][1].get<float>() / 2;
        float x = w[0].get<float>() * cx + w[4].get<float>() * cy + w[12].get<float>();
        float y = w[1].get<float>() * cx + w[5].get<float>() * cy + w[13].get<float>();
        return {static_cast<int>(x), static_cast<int>(768 - y)};
    }

    std::filesystem::path root;
};

TEST_F(EditorRobot, CreateOnTheMainMenuOpensTheEditor)
{
    auto first = run("wait 120\ndump\nquit\n");
    ASSERT_EQ(first.size(), 1u);
    auto create = tapPoint(first[0], "PDEditorButton");
    ASSERT_GE(create.first, 0) << "no Create button on the main menu";

    std::string tapCreate = "tap " + std::to_string(create.first) + " " + std::to_string(create.second) + "\n";
    auto dumps = run("wait 120\n" + tapCreate + "wait 150\ndump\n" + "tap 40 30\nwait 40\ndump\nquit\n");
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json* editor = find(dumps[0]["root"], "PDEditor");
    ASSERT_TRUE(editor) << "the editor did not open";
    const nlohmann::json* manager = find(dumps[0]["root"], "PDEditorStepsManager");
    ASSERT_TRUE(manager);
    EXPECT_EQ((*manager)["state"]["currentStepTag"], 101);
    EXPECT_EQ((*editor)["state"]["themeID"], 1);
    // The menu button in the top-left corner opens the editor's pause menu.
    const nlohmann::json* menu = find(dumps[1]["root"], "PDEditorMenu");
    ASSERT_TRUE(menu);
    const nlohmann::json* items = find(*menu, "IngameMenuItems");
    ASSERT_TRUE(items);
    EXPECT_TRUE((*items)["visible"].get<bool>());
}

} // namespace
