// The editor on the game's own baked bundle and catalogue, a fresh engine
// and game state and a scratch documents folder for each test; input goes
// through the touch dispatcher and time through the director's frame step.
#pragma once

#include "fakes/DeviceProfileSetup.h"
#include "fakes/TestStage.h"
#include "fakes/TouchInput.h"
#include "fakes/RecordingAnalyticsClient.h"

#include "editor/scene/EditorScenes.h"
#include "editor/scene/PDEditor.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"
#include "platform/host/MainQueue.h"
#include "platform/host/NotificationCenter.h"
#include "platform/ui/AlertCenter.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"
#include "progress/state/GameStateFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class EditorTest : public ::testing::Test {
protected:
    struct RouterVisit {
        int target;
        LoadingScene::Parameters parameters;
    };

    void SetUp() override
    {
        root = fakes::freshScratchFolder("editor");
        documents = root / "documents";
        std::filesystem::create_directories(documents);
        fakes::freshEngine(PLANDREL_BUNDLE_DIR, documents);
        useProfile("tablet");
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::changeLanguageTo("en", false);
        platform::AlertCenter::shared().reset();
        analytics = &fakes::RecordingAnalyticsClient::install();

        progress::GameStateFile::registerArchiveClasses();
        progress::GameData::initLevelPacks();
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));

        LoadingScene::unregisterAllTargetScenes();
        EditorScenes::registerTargetScenes();
        for (int target : {1, 16})
            LoadingScene::registerTargetScene(target, [this, target](const LoadingScene::Parameters& p) {
                visits.push_back({target, p});
                return engine::Scene::create();
            });
    }

    void TearDown() override
    {
        if (auto e = editor()) e->waitForUndoImage();
        fakes::clearStage();
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
        engine::FileUtils::shared().setEditionFolders({});
        std::filesystem::remove_all(root);
    }

    void useProfile(const std::string& name) { ASSERT_TRUE(fakes::useDeviceProfile(name)) << name; }
    // The profile with its edition's art, as the game loads it: a phone's
    // sheets and fonts come from the bundle's phone folder at half the size.
    void useProfileWithItsArt(const std::string& name)
    {
        useProfile(name);
        fakes::useEditionArt();
    }
    engine::Size win() const { return engine::Director::shared().getWinSize(); }

    void frames(int n) { fakes::hostFrames(n); }
    // Longer than any step's hiding and the router's two fades.
    void settle() { frames(120); }
    // Frames until the condition holds, workers and the network given real time.
    template <class Done>
    bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A new editor scene on the profile in the language; the scene before
    // leaves first, taking its sheets with it.
    engine::SceneRef openEditorOn(const std::string& profile, const std::string& language)
    {
        useProfile(profile);
        LocalizationHelper::changeLanguageTo(language, false);
        engine::Director::shared().runWithScene(engine::Scene::create());
        frames(1);
        auto scene = PDEditor::scene();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return scene;
    }

    PDEditorRef open()
    {
        engine::Director::shared().runWithScene(PDEditor::scene());
        frames(2);
        return editor();
    }
    PDEditorRef editor() const
    {
        const auto& scene = engine::Director::shared().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto e = std::dynamic_pointer_cast<PDEditor>(child)) return e;
        return nullptr;
    }

    // ---- input, in engine points (origin bottom-left) ----
    void touch(engine::TouchPhase phase, engine::Vec2 p, int id = 0)
    {
        fakes::sendTouch(phase, p, id);
    }
    void tap(engine::Vec2 p) { fakes::tap(p); }
    static engine::Vec2 centreOf(const engine::Node& node) { return fakes::centreOf(node); }
    void tapNode(const engine::NodeRef& node)
    {
        ASSERT_TRUE(node);
        tap(centreOf(*node));
    }
    void swipe(float dx, float y = 300) { fakes::swipe({win().width / 2, y}, dx); }

    bool logged(const std::string& name) const
    {
        for (const auto& e : analytics->events)
            if (e.name == name) return true;
        return false;
    }

    std::filesystem::path root, documents;
    fakes::RecordingAnalyticsClient::Log* analytics = nullptr;
    std::vector<RouterVisit> visits;
};
