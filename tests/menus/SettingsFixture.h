// The menu fixture with the settings screens' art, their real screens in the
// router's table, an audio engine that keeps its mute flags, the sound
// switches storing into the game state, and a cloud store in a scratch folder.
#pragma once

#include "MenusFixture.h"

#include "engine/nodes/LabelBMFont.h"
#include "fakes/RecordingAudioEngine.h"
#include "frame/ui/BackButton.h"
#include "frame/startup/Options.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/services/LocalGameService.h"
#include "platform/ui/AlertPresenter.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/services/GameKitHelper.h"

class SettingsTest : public MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        addSettingsArt();
        // The real screens, not the stand-ins the menu fixture records.
        MenuScenes::registerTargetScenes();
        recordingAudio = fakes::RecordingAudioEngine::install();
        Options::setSettingsAccess(std::make_shared<StateSoundSettings>());
        installGameService(false);
        installCloud(true);
    }

    void TearDown() override
    {
        progress::PDCloudHelper::installShared(nullptr);
        progress::GameKitHelper::installShared(nullptr);
        m_cloudLocal.reset();
        m_store.reset();
        m_gameService.reset();
        Options::setSettingsAccess(nullptr);
        MenusTest::TearDown();
    }

    // A game service that is there but not signed in, or none at all.
    void installGameService(bool available)
    {
        progress::GameKitHelper::installShared(nullptr);
        if (available)
            m_gameService = std::make_unique<platform::LocalGameService>(
                root / "GameService.plist", std::vector<platform::GameServiceAchievementDescription>{});
        else
            m_gameService.reset();
        progress::GameKitHelper::installShared(std::make_unique<progress::GameKitHelper>(
            m_gameService.get(), documents / "achievements.archive", progress::GameKitHelper::BannerNotifier{},
            platform::AlertPresenter::shared()));
    }

    // The cloud helper of the run, with a store (consent off) or without one.
    void installCloud(bool withStore)
    {
        progress::PDCloudHelper::installShared(nullptr);
        progress::GameStateCloudState::Hooks hooks;
        hooks.restoreSoundAndMusicSettings = [] { Options::restoreSoundAndMusicSettings(); };
        m_cloudLocal = std::make_unique<progress::GameStateCloudState>(hooks);
        m_store.reset();
        if (withStore) {
            std::filesystem::create_directories(root / "cloud");
            m_store = std::make_shared<platform::CloudKeyValueStore>(root / "cloud", documents / "cloud-local.plist",
                                                                     "this-machine");
        }
        progress::PDCloudHelper::installShared(std::make_unique<progress::PDCloudHelper>(
            m_store, *m_cloudLocal, platform::AlertPresenter::shared()));
    }
    // Sync on, with the store's data merged once, so uploads go through.
    void turnCloudSyncOn()
    {
        state()->setUseCloudSync(true);
        progress::PDCloudHelper::sharedCloudHelper().applyCloudData();
    }
    std::shared_ptr<platform::CloudKeyValueStore> cloudStore() const { return m_store; }

    // Starts the game on the router's target and lets both fades run.
    void open(int target, int packID = 0)
    {
        LoadingScene::Parameters p;
        p.targetScene = target;
        p.levelPackID = packID;
        engine::Director::shared().runWithScene(LoadingScene::buildTargetScene(p));
        settle();
    }
    // The running screen's class, as the dumps name it.
    std::string screenName() const
    {
        const auto& scene = engine::Director::shared().getRunningScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->className();
    }
    // A finger pressed on `from`, moved in steps to `to`, lifted there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5)
    {
        touch(engine::TouchPhase::Began, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touch(engine::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            frames(1);
        }
        touch(engine::TouchPhase::Ended, to);
        frames(1);
    }
    // All label texts under a node, in tree order.
    static std::vector<std::string> texts(const engine::NodeRef& node)
    {
        std::vector<std::string> out;
        for (const auto& label : all<engine::LabelBMFont>(node)) out.push_back(label->getString());
        return out;
    }
    static bool hasText(const engine::NodeRef& node, const std::string& text)
    {
        for (const auto& t : texts(node))
            if (t == text) return true;
        return false;
    }
    // A string table for one language (keys and texts).
    void writeStrings(const std::string& language, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string table;
        for (const auto& [k, v] : entries) table += "\"" + k + "\" = \"" + v + "\";\n";
        writeText(language + ".lproj/Localizable.strings", table);
    }

    std::shared_ptr<fakes::RecordingAudioEngine> recordingAudio;

private:
    class StateSoundSettings final : public Options::SettingsAccess {
    public:
        float soundMute() const override { return progress::GameData::getGameState()->soundMute(); }
        void setSoundMute(float v) override { progress::GameData::getGameState()->setSoundMute(v); }
        bool musicMute() const override { return progress::GameData::getGameState()->musicMute(); }
        void setMusicMute(bool v) override { progress::GameData::getGameState()->setMusicMute(v); }
    };

    void addSettingsArt()
    {
        for (const char* font : {"myriadpro_bold_greygb_72.fnt", "myriadpro_bold_semitransp_24.fnt",
                                 "myriadpro_bold_semitransp_36.fnt", "myriadpro_bold_semitransp_60.fnt",
                                 "myriadpro_36.fnt", "trophies_hud_title.fnt"})
            copyEngineData("testfont.fnt", font);
        for (const char* base : {"background_desk_wooden", "moregames_promotion"})
            for (const char* part : {"_01", "_02", "_01-hd5", "_02-hd5"})
                copyEngineData("photo.jpg", std::string(base) + part + ".jpg");
        writePicture("card_architect.png", 860, 640);
        writePicture("credits_cover_top.png", 1024, 160);
        writePicture("credits_cover_bottom.png", 1024, 160);
        writePicture("button_appstore.png", 200, 60);
        writePicture("button_appstore_rollover.png", 200, 60);
        // The options sheet: the body button, the knob and the track.
        struct Frame {
            const char* name;
            int x, w, h;
        };
        const Frame frames[] = {{"options_button_body.png", 0, 300, 76},
                                {"options_button_scroller.png", 300, 48, 48},
                                {"options_rotationspeed.png", 348, 340, 80}};
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (const Frame& f : frames) {
            std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
            plist += std::string("<key>") + f.name + "</key><dict><key>frame</key><string>{{" + std::to_string(f.x) +
                     ",0}," + size + "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string><key>sourceSize</key><string>" +
                     size + "</string></dict>";
        }
        plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
        writeText("options_elements.plist", plist);
        writePicture("options_elements.png", 700, 80, {90, 120, 200, 255});
    }

    std::unique_ptr<platform::LocalGameService> m_gameService;
    std::unique_ptr<progress::GameStateCloudState> m_cloudLocal;
    std::shared_ptr<platform::CloudKeyValueStore> m_store;
};
