// The real program, headless, driven by a script: the main menu's Create
// button opens the editor on its first step, and the editor's menu leads
// back to the main menu.
#include "fakes/ScriptedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test works in a scratch folder of its own; the game's data lives in a "data" folder below
// it, apart from whatever else a run leaves there.
class EditorRobot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name goes into the path, so two tests of this fixture never wipe each
        // other's files.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-scratch" / (std::string("editor-robot.") + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Gives back one JSON tree for each "dump" in the script, in script order. Every call passes
    // the same data folder, so what one run saves is still there for the next unless the test
    // clears it.
    std::vector<nlohmann::json> run(const std::string& script, const std::string& device = "tablet",
                                    const std::string& language = "en")
    {
        // The fixed seed keeps repeated runs alike, which matters because a tap point found in one
        // run is used in another. The bundle folder is joined by literal concatenation, so its
        // macro has to be a string literal.
        return fakes::runScript(root,
                                "--seed 7 --device " + device + " --lang " + language + " --bundle " PLANDREL_BUNDLE_DIR
                                " --data-dir " + (root / "data").string(),
                                script);
    }
    // The centre of the first node of a class, in script points (origin top-left).
    static std::pair<int, int> tapPoint(const nlohmann::json& dump, const std::string& cls, float windowHeight = 768)
    {
        const nlohmann::json* n = fakes::findInDump(dump["root"], cls);
        // A missing node gives a negative point, which callers must check before they put it in a
        // script.
        if (!n) return {-1, -1};
        const auto& w = (*n)["world"];
        float cx = (*n)["size"][0].get<float>() / 2, cy = (*n)["size"][1].get<float>() / 2;
        // The world transform is in column order: 0, 1 and 4, 5 are the x and y axes, 12 and 13
        // the origin. An unscaled 100 by 40 node at (200, 700) has its centre at (250, 720), which
        // the flip below turns into (250, 48) in a window 768 high.
        float x = w[0].get<float>() * cx + w[4].get<float>() * cy + w[12].get<float>();
        float y = w[1].get<float>() * cx + w[5].get<float>() * cy + w[13].get<float>();
        return {static_cast<int>(x), static_cast<int>(windowHeight - y)};
    }

    // Every visible text's box in window points.
    static void texts(const nlohmann::json& node, std::vector<std::pair<std::string, std::array<float, 4>>>& out,
                      bool parentVisible = true)
    {
        // A hidden or fully transparent node hides its whole subtree. A node whose dump lacks
        // these keys counts as visible and opaque.
        bool visible = parentVisible && node.value("visible", true) && node.value("opacity", 255) > 0;
        if (!visible) return;
        if (node.contains("text") && !node["text"].get<std::string>().empty()) {
            const auto& w = node["world"];
            float sw = node["size"][0].get<float>(), sh = node["size"][1].get<float>();
            float xs[2], ys[2];
            // Only two opposite corners are taken, (0, 0) and (width, height), which is enough for
            // text that is moved, scaled or mirrored.
            for (int i = 0; i < 2; ++i) {
                float px = i ? sw : 0, py = i ? sh : 0;
                xs[i] = w[0].get<float>() * px + w[4].get<float>() * py + w[12].get<float>();
                ys[i] = w[1].get<float>() * px + w[5].get<float>() * py + w[13].get<float>();
            }
            // Sorting the corners keeps the box as left, bottom, right, top even when a negative
            // scale swaps them.
            out.push_back({node["text"].get<std::string>(),
                           {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]), std::max(ys[0], ys[1])}});
        }
        if (node.contains("children"))
            for (const auto& c : node["children"]) texts(c, out, visible);
    }
    // Lies outside the scratch folder, so the pictures outlive TearDown.
    static std::filesystem::path screens()
    {
        auto dir = std::filesystem::path(PLANDREL_BINARY_DIR) / "review" / "screens";
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path root;
};

TEST_F(EditorRobot, CreateOnTheMainMenuOpensTheEditor)
{
    // This run only finds out where the button is. The next one starts again from the beginning
    // with the same wait, so the button stands at the same point.
    auto first = run("wait 120\ndump\nquit\n");
    ASSERT_EQ(first.size(), 1u);
    auto create = tapPoint(first[0], "PDEditorButton");
    ASSERT_GE(create.first, 0) << "no Create button on the main menu";

    std::string tapCreate = "tap " + std::to_string(create.first) + " " + std::to_string(create.second) + "\n";
    // Two dumps from one run: the editor just opened, then the same editor after the tap near the
    // top-left corner.
    auto dumps = run("wait 120\n" + tapCreate + "wait 150\ndump\n" + "tap 40 30\nwait 40\ndump\nquit\n");
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json* editor = fakes::findInDump(dumps[0]["root"], "PDEditor");
    ASSERT_TRUE(editor) << "the editor did not open";
    const nlohmann::json* manager = fakes::findInDump(dumps[0]["root"], "PDEditorStepsManager");
    ASSERT_TRUE(manager);
    EXPECT_EQ((*manager)["state"]["currentStepTag"], 101);
    EXPECT_EQ((*editor)["state"]["themeID"], 1);
    // The menu button in the top-left corner opens the editor's pause menu.
    const nlohmann::json* menu = fakes::findInDump(dumps[1]["root"], "PDEditorMenu");
    ASSERT_TRUE(menu);
    const nlohmann::json* items = fakes::findInDump(*menu, "IngameMenuItems");
    ASSERT_TRUE(items);
    EXPECT_TRUE((*items)["visible"].get<bool>());
}

TEST_F(EditorRobot, TheEditorsTextsStayInsideTheWindowOnEveryProfileAndLanguage)
{
    // The size has to be the device's window in points: the height turns tap points over and both
    // sides bound the texts.
    struct Case {
        const char* device;
        float w, h;
        const char* language;
    };
    // A failed ASSERT ends the whole test and skips the cases left, while a failed EXPECT lets the
    // loop go on.
    for (const Case& c : {Case{"tablet", 1024, 768, "de"}, Case{"phone", 480, 320, "ru"}, Case{"phone-568", 568, 320, "fr"},
                          Case{"tablet", 1024, 768, "pt"}, Case{"phone", 480, 320, "es"}, Case{"tablet", 1024, 768, "it"}}) {
        SCOPED_TRACE(std::string(c.device) + " " + c.language);
        // A fresh player: the game keeps the language it last ran in.
        std::filesystem::remove_all(root / "data");
        std::filesystem::create_directories(root / "data");
        auto first = run("wait 120\ndump\nquit\n", c.device, c.language);
        ASSERT_EQ(first.size(), 1u);
        auto create = tapPoint(first[0], "PDEditorButton", c.h);
        ASSERT_GE(create.first, 0);
        std::string prefix = (screens() / (std::string("editor-") + c.device + "-" + c.language)).string();
        // Each case takes three runs, each getting one step further: find Create, find the
        // editor's menu button, open the menu. Every run replays the taps of the one before.
        auto dumps = run("wait 120\ntap " + std::to_string(create.first) + " " + std::to_string(create.second) +
                             "\nwait 150\nscreenshot " + prefix + "-first-step.png\ndump\nquit\n",
                         c.device, c.language);
        ASSERT_EQ(dumps.size(), 1u);
        auto menu = tapPoint(dumps[0], "BackToMenuButton", c.h);
        ASSERT_GE(menu.first, 0);
        dumps = run("wait 120\ntap " + std::to_string(create.first) + " " + std::to_string(create.second) +
                        "\nwait 150\ntap " + std::to_string(menu.first) + " " + std::to_string(menu.second) +
                        "\nwait 40\nscreenshot " + prefix + "-menu.png\ndump\nquit\n",
                    c.device, c.language);
        ASSERT_EQ(dumps.size(), 1u);
        // Makes sure the menu is open, so the boxes checked below include its texts and not just
        // the editor's first step.
        ASSERT_TRUE(fakes::findInDump(dumps[0]["root"], "PDEditorMenu"));
        std::vector<std::pair<std::string, std::array<float, 4>>> shown;
        texts(dumps[0]["root"], shown);
        // Without a least number, a dump with no visible text would pass the loop below unchecked.
        EXPECT_GE(shown.size(), 4u) << "the menu's four buttons";
        for (const auto& [text, box] : shown) {
            // Half a point of slack on each side absorbs rounding in the transforms.
            EXPECT_GE(box[0], -0.5f) << text;
            EXPECT_GE(box[1], -0.5f) << text;
            EXPECT_LE(box[2], c.w + 0.5f) << text;
            EXPECT_LE(box[3], c.h + 0.5f) << text;
        }
    }
}

} // namespace
