// The real program with the shipped bundle, headless, driven by taps and
// drags: every settings screen reached from the main menu and left again,
// and the more-games page when the cross-promotion answer fails.
#include "MenusFixture.h"
#include "fakes/ScriptedRun.h"

#include "platform/data/PlistReader.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

class SettingsRobot : public MenusTest {
protected:
    // Runs the game on the script (standard input) and returns every dump.
    std::vector<nlohmann::json> run(const std::string& script, const std::string& device = "tablet")
    {
        return fakes::runScript(root, "--device " + device + " --bundle " PLANDREL_BUNDLE_DIR " --data-dir " + documents.string(),
                                script);
    }
    static const nlohmann::json& screenOf(const nlohmann::json& dump) { return dump["root"]["children"][0]; }
    static std::string nameOf(const nlohmann::json& dump) { return screenOf(dump).value("class", ""); }
    static nlohmann::json stateOf(const nlohmann::json& dump) { return screenOf(dump).value("state", nlohmann::json::object()); }
    static void collectTexts(const nlohmann::json& node, std::vector<std::string>& out)
    {
        if (node.contains("text")) out.push_back(node["text"].get<std::string>());
        if (node.contains("children"))
            for (const auto& c : node["children"]) collectTexts(c, out);
    }
    static bool shows(const nlohmann::json& dump, const std::string& text)
    {
        std::vector<std::string> texts;
        collectTexts(dump["root"], texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The shipped string table's text of a key.
    static std::string shipped(const std::string& language, const std::string& key)
    {
        std::ifstream in(std::string(PLANDREL_BUNDLE_DIR) + "/" + language + ".lproj/Localizable.strings");
        std::string line, prefix = "\"" + key + "\" = \"";
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size(), line.rfind("\";") - prefix.size());
        return {};
    }
};

// Window points, origin top-left, of the tablet: the main menu's options
// button; the options screen's buttons (the game service signs in on the
// main menu, so its button is gone and the slider sits low); the yes and no
// of the reset panel and the cloud screen; the back button.
namespace {
constexpr const char* kOptions = "734 548";
constexpr const char* kSound = "695 238";
constexpr const char* kMusic = "695 330";
constexpr const char* kCredits = "695 422";
constexpr const char* kReset = "695 514";
constexpr const char* kLanguages = "345 514";
constexpr const char* kCloud = "345 422";
constexpr const char* kYes = "365 478";
constexpr const char* kNo = "716 478";
constexpr const char* kBack = "60 30";
constexpr const char* kGerman = "345 330";
std::string tapAt(const char* at, int wait = 100) { return "tap " + std::string(at) + "\nwait " + std::to_string(wait) + "\n"; }
} // namespace

TEST_F(SettingsRobot, EverySettingsScreenIsReachedAndLeftByItsBackButton)
{
    auto dumps = run("wait 100\n" + tapAt(kOptions) + "dump\n" +
                     // sound off, the knob dragged to the right end, reset asked and confirmed
                     tapAt(kSound, 5) + "dump\n" +
                     "down 0 344 268\nwait 1\nmove 0 420 268\nwait 1\nmove 0 520 268\nwait 1\nmove 0 700 268\nwait 1\nup 0 700 268\nwait 5\ndump\n" +
                     tapAt(kReset, 5) + "dump\n" + tapAt(kYes, 5) + "dump\n" +
                     // credits scroll and start again after 42 s
                     tapAt(kCredits) + "dump\nwait 2500\ndump\n" + tapAt(kBack) + "dump\n" +
                     // German everywhere at once
                     tapAt(kLanguages) + "dump\n" + tapAt(kGerman) + "dump\n" +
                     // cloud sync on, then a switch uploads at once, then sync off
                     tapAt(kCloud) + "dump\n" + tapAt(kYes) + "dump\n" + tapAt(kMusic, 5) + tapAt(kCloud) + tapAt(kNo) + "dump\n" +
                     // the language screen and the cloud screen left by their back buttons
                     tapAt(kLanguages) + tapAt(kBack) + "dump\n" + tapAt(kCloud) + tapAt(kBack) + "dump\n" +
                     tapAt(kBack) + "dump\nquit\n");
    ASSERT_EQ(dumps.size(), 16u) << std::ifstream(root / "robot.err").rdbuf();
    EXPECT_EQ(nameOf(dumps[0]), "OptionsScreen");
    EXPECT_FALSE(stateOf(dumps[0])["soundMuted"].get<bool>());
    EXPECT_TRUE(stateOf(dumps[1])["soundMuted"].get<bool>());
    EXPECT_EQ(stateOf(dumps[2])["rotationSpeed"].get<float>(), 1.5f);
    EXPECT_TRUE(stateOf(dumps[3])["resetPanelShown"].get<bool>());
    // After the reset the screen shows the defaults it stored.
    EXPECT_FALSE(stateOf(dumps[4])["resetPanelShown"].get<bool>());
    EXPECT_FALSE(stateOf(dumps[4])["soundMuted"].get<bool>());
    EXPECT_EQ(stateOf(dumps[4])["rotationSpeed"].get<float>(), 1.0f);

    EXPECT_EQ(nameOf(dumps[5]), "Credits");
    EXPECT_EQ(stateOf(dumps[5])["passesWatched"], 0);
    EXPECT_EQ(stateOf(dumps[6])["passesWatched"], 1);
    EXPECT_GT(stateOf(dumps[6])["textY"].get<float>(), stateOf(dumps[5])["textY"].get<float>() - 256 - 1);
    EXPECT_EQ(nameOf(dumps[7]), "OptionsScreen");

    EXPECT_EQ(nameOf(dumps[8]), "LanguageChange");
    EXPECT_TRUE(shows(dumps[8], shipped("de", "options_button_language_de")));
    EXPECT_EQ(nameOf(dumps[9]), "OptionsScreen");
    for (const char* key : {"options_title", "options_button_credits", "options_button_reset", "options_button_language",
                            "options_button_sound_on", "options_rotation_speed_header", "hud_global_back_button"}) {
        SCOPED_TRACE(key);
        ASSERT_FALSE(shipped("de", key).empty());
        EXPECT_TRUE(shows(dumps[9], shipped("de", key)));
        EXPECT_FALSE(shows(dumps[9], shipped("en", key)));
    }

    EXPECT_EQ(nameOf(dumps[10]), "CloudSettings");
    EXPECT_FALSE(stateOf(dumps[10])["useCloudSync"].get<bool>());
    EXPECT_EQ(nameOf(dumps[11]), "OptionsScreen");
    EXPECT_TRUE(shows(dumps[11], shipped("de", "icloud_menu_button_on")));
    EXPECT_TRUE(shows(dumps[12], shipped("de", "icloud_menu_button_off")));
    EXPECT_EQ(nameOf(dumps[13]), "OptionsScreen");
    EXPECT_EQ(nameOf(dumps[14]), "OptionsScreen");
    EXPECT_EQ(nameOf(dumps[15]), "PDMainMenuScene");

    // The music switch, pressed while sync was on, went to the cloud store at once.
    auto cloudFile = root / "plandrel3d-cloud" / "gameSettings.plist";
    ASSERT_TRUE(std::filesystem::exists(cloudFile));
    auto file = platform::Files::readFile(cloudFile);
    ASSERT_TRUE(file);
    auto stored = platform::PlistReader::read(file.value());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored.value().get("value").get("musicMute").asBool());
    // The game state on disk keeps the choices.
    auto saved = progress::GameStateFile::unarchive(platform::Files::readFile(documents / progress::GameStateFile::kFileName).value());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value()->currentLang(), "de");
    EXPECT_TRUE(saved.value()->musicMute());
    EXPECT_FALSE(saved.value()->useCloudSync());
}

TEST_F(SettingsRobot, MoreGamesFallsBackToTheLocalPageAndReturnsToTheFirstPackPage)
{
    auto dumps = run("wait 100\n" + tapAt("512 348") +
                     "down 0 300 600\nwait 1\nmove 0 450 600\nwait 1\nmove 0 600 600\nwait 1\nmove 0 750 600\nwait 1\nup 0 750 600\nwait 60\ndump\n" +
                     tapAt("512 384") + "dump\n" + tapAt(kBack) + "dump\nquit\n");
    ASSERT_EQ(dumps.size(), 3u) << std::ifstream(root / "robot.err").rdbuf();
    EXPECT_EQ(nameOf(dumps[0]), "PDLevelpackSelectionScene");
    EXPECT_EQ(stateOf(dumps[0])["currentPage"], 0);
    EXPECT_EQ(nameOf(dumps[1]), "MoreGames");
    EXPECT_EQ(nameOf(dumps[2]), "PDLevelpackSelectionScene");
    EXPECT_EQ(stateOf(dumps[2])["currentPage"], 0);
    // The events went to the analytics file in order.
    std::ifstream events(documents / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(events, line);)
        if (!line.empty()) names.push_back(nlohmann::json::parse(line).value("name", ""));
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("More Games - Open more games screen"), at("More Games - Failed to load HousePromo"));
    EXPECT_LT(at("More Games - Failed to load HousePromo"), static_cast<long>(names.size()));
}

TEST_F(SettingsRobot, ThePhoneSliderIsDraggedLikeAFinger)
{
    // Phone points: options (278 + 0, 320 - 79); the knob starts at
    // (90, 218) with its track of 133 points, the middle at 156.5.
    auto dumps = run("wait 100\ntap 353 241\nwait 100\ndump\n"
                     "down 0 157 102\nwait 1\nmove 0 120 102\nwait 1\nmove 0 60 102\nwait 1\nup 0 60 102\nwait 5\ndump\n"
                     "down 0 90 102\nwait 1\nmove 0 140 102\nwait 1\nmove 0 165 102\nwait 1\nup 0 165 102\nwait 5\ndump\nquit\n",
                     "phone");
    ASSERT_EQ(dumps.size(), 3u) << std::ifstream(root / "robot.err").rdbuf();
    ASSERT_EQ(nameOf(dumps[0]), "OptionsScreen");
    EXPECT_EQ(stateOf(dumps[1])["rotationSpeed"].get<float>(), 0.5f);
    // Let go 8.5 points right of the middle: it snaps to exactly 1.0.
    EXPECT_EQ(stateOf(dumps[2])["rotationSpeed"].get<float>(), 1.0f);
}

TEST_F(SettingsRobot, ACloudSyncWhileTheOptionsShowMovesTheSwitchesAndTheKnob)
{
    // This installation turns cloud sync on once.
    ASSERT_EQ(run("wait 100\n" + tapAt(kOptions) + tapAt(kCloud) + tapAt(kYes) + "dump\nquit\n").size(), 1u);

    // It starts again and opens the options; it waits on its input meanwhile.
    auto output = root / "waiting.out";
    std::string command = "ALSOFT_DRIVERS=null " + (std::filesystem::path(PLANDREL_BINARY_DIR) / "plandrel3d").string() +
                          " --headless --device tablet --bundle " PLANDREL_BUNDLE_DIR " --data-dir " + documents.string() +
                          " --script - > " + output.string() + " 2> " + (root / "waiting.err").string();
    FILE* waiting = popen(command.c_str(), "w");
    ASSERT_TRUE(waiting);
    auto send = [&](const std::string& lines) {
        std::fputs(lines.c_str(), waiting);
        std::fflush(waiting);
    };
    auto dumpsSoFar = [&] {
        std::vector<nlohmann::json> dumps;
        std::ifstream in(output);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    };
    auto waitForDumps = [&](std::size_t n) {
        for (int i = 0; i < 600 && dumpsSoFar().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return dumpsSoFar();
    };
    send("wait 100\n" + tapAt(kOptions) + "dump\n");
    auto before = waitForDumps(1);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(nameOf(before[0]), "OptionsScreen");
    EXPECT_EQ(stateOf(before[0])["rotationSpeed"].get<float>(), 1.0f);

    // Another installation beside it agrees to sync, mutes the sound and turns the speed up.
    auto other = root / "other";
    std::filesystem::create_directories(other);
    std::string otherScript = "wait 100\nalert 1\nwait 10\n" + tapAt(kOptions) + tapAt(kSound, 5) +
                              "down 0 344 268\nwait 1\nmove 0 500 268\nwait 1\nmove 0 700 268\nwait 1\nup 0 700 268\nwait 5\n"
                              "dump\nquit\n";
    std::ofstream(root / "other.script") << otherScript;
    std::string otherCommand = "ALSOFT_DRIVERS=null " + (std::filesystem::path(PLANDREL_BINARY_DIR) / "plandrel3d").string() +
                               " --headless --device tablet --bundle " PLANDREL_BUNDLE_DIR " --data-dir " + other.string() +
                               " --script - < " + (root / "other.script").string() + " > " + (root / "other.out").string() +
                               " 2> " + (root / "other.err").string();
    ASSERT_EQ(std::system(otherCommand.c_str()), 0);

    // Back in front, the first one syncs: its options screen shows the merged settings.
    send("event resign\nevent active\nwait 5\ndump\nquit\n");
    int rc = pclose(waiting);
    EXPECT_EQ(rc, 0) << std::ifstream(root / "waiting.err").rdbuf();
    auto after = dumpsSoFar();
    ASSERT_EQ(after.size(), 2u);
    ASSERT_EQ(nameOf(after[1]), "OptionsScreen");
    EXPECT_EQ(stateOf(after[1])["rotationSpeed"].get<float>(), 1.5f);
    EXPECT_TRUE(stateOf(after[1])["soundMuted"].get<bool>());
    const nlohmann::json* knob = fakes::findInDump(after[1]["root"], "OptionsScrollButton");
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->at("state")["value"].get<float>(), 1.0f);
    const nlohmann::json* sound = fakes::findInDump(after[1]["root"], "OptionsSoundMuteButton");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->at("state")["selectedIndex"], 1);
}

TEST_F(SettingsRobot, EscapeLeavesEachSettingsScreenAsItsBackButtonDoes)
{
    std::string escape = "key Escape\nwait 100\ndump\n";
    auto dumps = run("wait 100\n" + tapAt(kOptions) + tapAt(kCredits) + escape + tapAt(kLanguages) + escape +
                     tapAt(kCloud) + escape + tapAt(kReset, 5) + escape +
                     // the more-games page, from the pack chooser's first page
                     tapAt("512 348") +
                     "down 0 300 600\nwait 1\nmove 0 450 600\nwait 1\nmove 0 600 600\nwait 1\nmove 0 750 600\nwait 1\nup 0 750 600\nwait 60\n" +
                     tapAt("512 384") + escape + "quit\n");
    ASSERT_EQ(dumps.size(), 5u) << std::ifstream(root / "robot.err").rdbuf();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nameOf(dumps[i]), "OptionsScreen") << i;
    // With the reset panel open, Escape still leaves the screen, as its back button does.
    EXPECT_EQ(nameOf(dumps[3]), "PDMainMenuScene");
    EXPECT_EQ(nameOf(dumps[4]), "PDLevelpackSelectionScene");
    EXPECT_EQ(stateOf(dumps[4])["currentPage"], 0);
}
