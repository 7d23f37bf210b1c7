// The level browsers on a scratch documents folder filled with real level
// files; reads run on the browsers' own workers, and their results reach
// the screen only when the test drains the main queue, so every step of
// the reading can be looked at.
#pragma once

#include "../EditorFixture.h"
#include "../level/LevelPictures.h"

#include "editor/browsers/PDLoadLevel.h"
#include "editor/level/PDLevelFile.h"
#include "frame/router/TargetScene.h"

#include <chrono>
#include <fstream>
#include <thread>

class BrowserTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        EditorScenes::registerTargetScenes();
        // Where the browsers lead is recorded, not built.
        for (int target : {TargetScene::kMainMenu, TargetScene::kEditor, TargetScene::kLevelPackSelection,
                           TargetScene::kGameModeSelection, TargetScene::kCustomLevelGame})
            LoadingScene::registerTargetScene(target, [this, target](const LoadingScene::Parameters& p) {
                visits.push_back({target, p});
                return engine::Scene::create();
            });
    }

    std::filesystem::path folder(const std::string& name = progress::GameData::kSavedLevelsFolder) const
    {
        return documents / name;
    }

    // Level files made in this order (each created after the one before).
    std::vector<std::string> saveLevels(int count, const std::string& folderName = progress::GameData::kSavedLevelsFolder)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) paths.push_back(saveLevel("Level " + std::to_string(i + 1), 1, folderName));
        return paths;
    }
    std::string saveLevel(const std::string& name, std::int64_t theme = 1,
                          const std::string& folderName = progress::GameData::kSavedLevelsFolder)
    {
        PDLevelFile::SaveRequest r;
        r.levelName = name;
        r.authorName = "Ann";
        r.canvasImage = leveltest::lineArt(kCanvasWidth, kCanvasHeight);
        r.theme = theme;
        r.date = platform::Date::now();
        std::filesystem::create_directories(folder(folderName));
        // Creation dates a little apart, so the order is the order of saving.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int number = PDLevelFile::saveLevel(folder(folderName), r);
        EXPECT_GT(number, 0) << name;
        return (folder(folderName) / PDLevelFile::fileNameForLevel(number)).string();
    }
    std::string writeJunk(const std::string& fileName, const std::string& folderName = progress::GameData::kSavedLevelsFolder)
    {
        std::filesystem::create_directories(folder(folderName));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto path = folder(folderName) / fileName;
        std::ofstream(path) << "not a level";
        return path.string();
    }

    template <class Browser = PDLoadLevel>
    std::shared_ptr<Browser> running() const
    {
        const auto& scene = engine::Director::shared().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto b = std::dynamic_pointer_cast<Browser>(child)) return b;
        return nullptr;
    }
    // Taken from the new scene before any frame, so no read has come back yet.
    template <class Browser = PDLoadLevel>
    static std::shared_ptr<Browser> browserIn(const engine::SceneRef& scene)
    {
        for (const auto& child : scene->getChildren())
            if (auto b = std::dynamic_pointer_cast<Browser>(child)) return b;
        return nullptr;
    }
    PDLoadLevelRef openLoadLevel()
    {
        auto scene = PDLoadLevel::scene();
        engine::Director::shared().runWithScene(scene);
        return browserIn(scene);
    }

    // Lets every read come back, one main-queue turn at a time, and checks
    // the limit at each turn.
    void readAll(PDLoadLevel& browser)
    {
        for (int turn = 0; turn < 100; ++turn) {
            EXPECT_LE(browser.loadingThumbnails().size(), PDLoadLevel::kMaxReads);
            if (browser.loadingThumbnails().empty()) break;
            browser.waitForReads();
            frames(1);
        }
        EXPECT_TRUE(browser.loadingThumbnails().empty());
    }
    // Once every read is back and the cards have faded in, taps the level at
    // `index` on the page and lets the router lead on.
    void tapLevelOnceRead(PDLoadLevel& browser, std::size_t index)
    {
        readAll(browser);
        frames(40);
        const auto levels = browser.getThumbnails();
        ASSERT_LT(index, levels.size());
        tap(centreOf(*levels[index]));
        settle();
    }
    static int count(const std::vector<PDLoadLevelThumbnailRef>& list, bool (PDLoadLevelThumbnail::*flag)() const)
    {
        int n = 0;
        for (const auto& t : list) n += ((*t).*flag)() ? 1 : 0;
        return n;
    }
    static int withPicture(const std::vector<PDLoadLevelThumbnailRef>& list)
    {
        int n = 0;
        for (const auto& t : list) n += t->getPicture() ? 1 : 0;
        return n;
    }

    void longPress(const PDLoadLevelThumbnailRef& thumbnail)
    {
        const engine::Vec2 at = centreOf(*thumbnail);
        touch(engine::TouchPhase::Began, at);
        frames(static_cast<int>(PDInvisibleButton::kHoldSeconds * 60) + 10);
        touch(engine::TouchPhase::Ended, at);
        frames(1);
    }

    void TearDown() override
    {
        if (auto b = running()) b->waitForReads();
        EditorTest::TearDown();
    }

    // A small canvas keeps the files quick to write; the thumbnail is a tenth of it.
    static constexpr int kCanvasWidth = 160, kCanvasHeight = 120;
};
