// The host run headless, driven by script lines as an outside program would.
#include "engine/base/Director.h"
#include "engine/render/Image.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "platform/host/Application.h"
#include "platform/host/NotificationCenter.h"
#include "platform/host/ScriptRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

namespace {

// A full-screen layer that notes the touches it is given, in window points.
class TouchLog final : public engine::Layer {
public:
    // One-by-one mode hands over each touch by itself, so every line in the log stands for one
    // touch and the order of lines is the order of arrival.
    static std::shared_ptr<TouchLog> create()
    {
        auto l = std::make_shared<TouchLog>();
        l->setTouchEnabled(true);
        l->setTouchMode(engine::TouchMode::OneByOne);
        return l;
    }
    bool ccTouchBegan(engine::Touch& t, const engine::TouchEvent&) override
    {
        lines.push_back("began " + point(t));
        // True claims the touch; the tests rely on its moves and its end coming here as well.
        return true;
    }
    void ccTouchMoved(engine::Touch& t, const engine::TouchEvent&) override { lines.push_back("moved " + point(t)); }
    void ccTouchEnded(engine::Touch& t, const engine::TouchEvent&) override { lines.push_back("ended " + point(t)); }
    std::string className() const override { return "TouchLog"; }
    std::vector<std::string> lines;

private:
    // Gives "id x,y" with the coordinates cut to whole numbers, which lets the tests compare plain
    // strings.
    static std::string point(engine::Touch& t)
    {
        return std::to_string(t.getId()) + " " + std::to_string(int(t.getLocation().x)) + "," +
               std::to_string(int(t.getLocation().y));
    }
};

// Writes each host callback as a short word into one list, so a test can check the order across
// different callbacks with a single comparison. It also builds the scene that the touch, dump and
// screenshot tests look at.
class RecordingDelegate final : public platform::ApplicationDelegate {
public:
    bool didFinishLaunching(const std::string& url) override
    {
        calls.push_back("launch " + url);
        auto scene = engine::Scene::create();
        // The order of the two children matters: the dump test expects the TouchLog at index 1,
        // and the screenshot test expects this colour in the middle of the picture.
        scene->addChild(engine::LayerColor::create({200, 30, 40, 255}));
        log = TouchLog::create();
        scene->addChild(log);
        engine::Director::shared().runWithScene(scene);
        // False does not fail the launch here: the touch and screenshot tests still expect exit
        // code 0.
        return false;
    }
    void willResignActive() override { calls.push_back("resign"); }
    void didBecomeActive() override { calls.push_back("active"); }
    void didEnterBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
    void willTerminate() override { calls.push_back("terminate"); }
    void didReceiveMemoryWarning() override { calls.push_back("memory"); }
    void significantTimeChange() override { calls.push_back("time"); }
    bool openURL(const std::string& url) override
    {
        calls.push_back("open " + url);
        return true;
    }
    std::vector<std::string> calls;
    // Shared ownership keeps the log readable after runScript has reset the Director and with it
    // the running scene.
    std::shared_ptr<TouchLog> log;
};

// Runs the host headless with `script` on a file; returns the exit code.
int runScript(const std::string& script, RecordingDelegate& delegate, std::string& dumpOut)
{
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's script.
    auto path = std::filesystem::temp_directory_path() / ("host-" + std::to_string(::getpid()) + ".script");
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the host opens the file.
        std::ofstream(path) << script;
    }
    // The Director is shared by the whole process. It is reset before the run so that no scene
    // from an earlier test is left, and again after it so that this run leaves none behind.
    engine::Director::resetShared();
    platform::HostConfig config;
    config.points = {480, 320};
    config.headless = true;
    config.scriptPath = path.string();
    config.launchUrl = "pd3dlevel://host/bucket/a.pdlevel";
    platform::Application app(config);
    // Only the run itself is captured, because the script's dump command without a path writes to
    // standard output and callers parse or compare that text whole.
    testing::internal::CaptureStdout();
    int code = app.run(delegate);
    dumpOut = testing::internal::GetCapturedStdout();
    std::filesystem::remove(path);
    engine::Director::resetShared();
    return code;
}

} // namespace

TEST(ApplicationHeadless, ScriptTouchesArriveInWindowPointsWithTheOriginBottomLeft)
{
    RecordingDelegate delegate;
    std::string out;
    // Script coordinates have y pointing down from the top, while the layer sees y pointing up.
    // With a height of 320, y 20 arrives as 300, 40 as 280 and 300 as 20. A tap is a began and an
    // ended at the same point, with id 0.
    int code = runScript("wait 2\ndown 0 10 20\nmove 0 30 40\nup 0 30 40\ntap 100 300\n", delegate, out);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(delegate.log->lines, (std::vector<std::string>{"began 0 10,300", "moved 0 30,280", "ended 0 30,280",
                                                             "began 0 100,20", "ended 0 100,20"}));
}

TEST(ApplicationHeadless, LifecycleEventsReachTheDelegateInOrder)
{
    RecordingDelegate delegate;
    int foregroundNotices = 0;
    // The delegate's address serves as the owner key. This observer checks that going to the
    // foreground is also posted as a notification, besides the delegate call.
    platform::NotificationCenter::shared().addObserver(
        &delegate, "UIApplicationWillEnterForegroundNotification",
        [&](const platform::Notification&) { ++foregroundNotices; });
    std::string out;
    // "launch" and the first "active" come from the start of the host, before any script line. The
    // quit ends the run ahead of "wait 5", and "terminate" is the last call.
    runScript("event resign\nevent background\nevent foreground\nevent active\nevent memory-warning\n"
              "event time-change\nopen pd3dlevel://h/b/x.pdlevel\nquit\nwait 5\n",
              delegate, out);
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"launch pd3dlevel://host/bucket/a.pdlevel", "active", "resign", "background",
                                        "foreground", "active", "memory", "time", "open pd3dlevel://h/b/x.pdlevel",
                                        "terminate"}));
    EXPECT_EQ(foregroundNotices, 1);
    // The center outlives the test and the handler refers to a local counter, so the observer has
    // to go before this function returns.
    platform::NotificationCenter::shared().removeObserver(&delegate);
}

TEST(ApplicationHeadless, DumpWritesOneJsonLineWithFrameSceneAndTree)
{
    RecordingDelegate delegate;
    std::string out;
    runScript("wait 3\ndump\n", delegate, out);
    // The parser takes the whole captured output and throws on anything after the first JSON
    // value, so stray printing fails the test too.
    auto doc = nlohmann::json::parse(out);
    // Three frames have been waited for, so the dump reports frame 3.
    EXPECT_EQ(doc["frame"], 3);
    EXPECT_EQ(doc["scene"], "Scene");
    EXPECT_TRUE(doc["alerts"].is_array());
    ASSERT_EQ(doc["root"]["children"].size(), 2u);
    EXPECT_EQ(doc["root"]["children"][1]["class"], "TouchLog");
}

TEST(ApplicationHeadless, ScreenshotShowsTheScene)
{
    auto png = std::filesystem::temp_directory_path() / ("host-shot-" + std::to_string(::getpid()) + ".png");
    RecordingDelegate delegate;
    std::string out;
    // The run must end before the picture is loaded, since the file is written by a script line
    // inside it.
    ASSERT_EQ(runScript("wait 1\nscreenshot " + png.string() + "\n", delegate, out), 0);
    auto image = engine::Image::load(png.string());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), 480);
    EXPECT_EQ(image->height(), 320);
    // The middle of a 480 by 320 picture, one pixel per point, shows the background colour layer;
    // the TouchLog above it draws nothing.
    auto p = image->pixelAt(240, 160);
    EXPECT_EQ(p.r, 200);
    EXPECT_EQ(p.g, 30);
    EXPECT_EQ(p.b, 40);
    std::filesystem::remove(png);
}

TEST(ApplicationHeadless, BadScriptLineStopsTheRunWithExitCodeTwo)
{
    RecordingDelegate delegate;
    std::string out;
    // "jump" is no known command. The lines before it still run, the dump after it does not, and
    // exit code 2 sets this case apart from a normal end.
    EXPECT_EQ(runScript("wait 1\njump 3\ndump\n", delegate, out), 2);
    EXPECT_TRUE(out.empty()) << "nothing after the bad line runs";
}
