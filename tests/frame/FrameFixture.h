// A small bundle and a fresh engine for each frame test: fixture fonts under
// the game's font names, plain pictures, JPEG background parts, string
// tables; the tablet profile; recording analytics and audio.
#pragma once

#include "fakes/DeviceProfileSetup.h"
#include "fakes/TestStage.h"
#include "fakes/TouchInput.h"

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "fakes/CallLog.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "fakes/RecordingAudioEngine.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/startup/Options.h"
#include "frame/ui/PDHelper.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "platform/ui/AlertCenter.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Gives each test a scratch folder holding a small bundle and an empty documents folder, an engine
// that reads and writes there, and recorders for analytics and audio. The bundle's files are
// written before the engine is reset over them, and the tablet profile is applied after that.
// Tests then add files with the write and copy helpers, send touches and move time on with frames.
// Shared objects outlive a test, so SetUp and TearDown both reset them; a derived fixture should
// call this SetUp first and this TearDown last.
class FrameTest : public ::testing::Test {
protected:
    // Every one of these becomes a copy of the same test font, so a test can tell which font was
    // asked for by its file name but not by its glyphs.
    static constexpr const char* kFonts[] = {"myriadpro_white_36_bold.fnt", "myriadpro_white_24.fnt",
                                             "myriadpro_white_30pts.fnt", "myriadpro_white_15pts.fnt",
                                             "myriadpro_plandrel_64.fnt"};

    void SetUp() override
    {
        root = fakes::freshScratchFolder("frame");
        bundle = root / "bundle";
        documents = root / "documents";
        // The scratch helper only deletes the old folder and returns its path; creating these two
        // also creates the root above them.
        std::filesystem::create_directories(bundle);
        std::filesystem::create_directories(documents);
        buildBundle();

        fakes::freshEngine(bundle, documents);
        useProfile("tablet");

        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(bundle.string());
        PDUserInterfaceHelper::sharedUIHelper().setLayoutFileForTesting(std::nullopt);
        LoadingScene::unregisterAllTargetScenes();
        AppDelegateHooks::shared() = AppDelegateHooks{};
        Options::setSettingsAccess(nullptr);
        platform::AlertCenter::shared().reset();
        // Installed after the engine and profile are ready; the call log is then cleared, so
        // set-up calls don't show up in a test's expectations.
        analytics = &fakes::RecordingAnalyticsClient::install();
        audio = fakes::RecordingAudioEngine::install();
        fakes::callLog().clear();
    }

    void TearDown() override
    {
        // Waits for late picture loads and drains queued results, so it has to come before the
        // folder those loads read from is deleted.
        fakes::clearStage();
        // Hooks set by a derived fixture can capture that fixture, so they must not stay in the
        // shared object once the test is over.
        AppDelegateHooks::shared() = AppDelegateHooks{};
        Options::setSettingsAccess(nullptr);
        platform::AudioEngine::setShared(nullptr);
        std::filesystem::remove_all(root);
    }

    // The device, its window and its content scale, as the host sets them.
    void useProfile(const std::string& name) { ASSERT_TRUE(fakes::useDeviceProfile(name)) << name; }

    // Steps the director only. Work posted to the main queue is not drained here; a test that
    // waits for it needs fakes::hostFrames.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(engine::kFrameStep);
    }

    // A touch at a window point with the origin at the bottom-left.
    void touch(engine::TouchPhase phase, engine::Vec2 glPoint, int id = 0)
    {
        // The y axis is flipped on the way: in a view 768 high, a point at y 100 is sent as 668.
        fakes::sendTouch(phase, glPoint, id);
    }

    void writeText(const std::string& name, const std::string& text) const
    {
        // The name may contain a folder, as in "en.lproj/Localizable.strings", so the parent is
        // created first. Binary mode keeps line ends as written, and the temporary stream closes
        // the file at the end of its statement, ready to be read.
        auto path = bundle / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Fills the whole picture with one colour. A failed ASSERT returns from this helper only, so
    // the caller carries on in a test already marked as failed.
    void writePicture(const std::string& name, int w, int h, engine::Color4B colour) const
    {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixelAt(x, y, colour);
        ASSERT_TRUE(image.writePng((bundle / name).string()));
    }

    // Overwriting is allowed so that a test can replace a file buildBundle has put there; without
    // the option copy_file throws when the target exists.
    void copyData(const std::string& from, const std::string& to) const
    {
        std::filesystem::copy_file(std::filesystem::path(FRAME_TEST_ENGINE_DATA) / from, bundle / to,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path root, bundle, documents;
    // Not owned by the fixture: it refers to the log of the client installed in SetUp, and
    // TearDown removes that client.
    fakes::RecordingAnalyticsClient::Log* analytics = nullptr;
    std::shared_ptr<fakes::RecordingAudioEngine> audio;

private:
    void buildBundle()
    {
        // The page pictures keep their own names because a .fnt file refers to its pages by name;
        // only the .fnt itself is copied under the game's names.
        copyData("testfont.png", "testfont.png");
        copyData("testfont_1.png", "testfont_1.png");
        for (const char* font : kFonts) copyData("testfont.fnt", font);
        writePicture("label_loading.png", 64, 32, {255, 255, 255, 255});
        writePicture("halloween_eyes.png", 32, 16, {255, 200, 0, 255});
        writePicture("transparent.png", 10, 10, {0, 0, 0, 0});
        // Two backgrounds with four parts each make eight files, such as
        // "background_desk_architect_01-hd5.jpg", all the same photo.
        for (const char* base : {"background_desk_architect", "pack_background_halloween"})
            for (const char* part : {"_01", "_02", "_01-hd5", "_02-hd5"})
                copyData("photo.jpg", std::string(base) + part + ".jpg");
        // The loading-screen tests rely on these texts: they expect exactly 25 letters A in
        // English and check the width the label is fitted to, and "BBBB" in German.
        writeText("en.lproj/Localizable.strings",
                  "\"loading_label\" = \"AAAAAAAAAAAAAAAAAAAAAAAAA\";\n\"hud_global_back_button\" = \"ABC\";\n");
        writeText("de.lproj/Localizable.strings", "\"loading_label\" = \"BBBB\";\n");
    }
};
