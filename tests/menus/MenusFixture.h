// A small bundle, a catalogue of seven packs and the two special ones, a
// fresh game state and a fresh engine for each menu test; input goes
// through the touch dispatcher and time through the director's frame step.
#pragma once

#include "fakes/DeviceProfileSetup.h"
#include "fakes/TestStage.h"
#include "fakes/TouchInput.h"

#include "MenuRecordingAudio.h"
#include "MenuRecordingUrlOpener.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "menus/main/AdditionalMenuButton.h"
#include "menus/common/MenuScenes.h"
#include "platform/ui/AlertCenter.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/services/MailComposer.h"
#include "platform/host/MainQueue.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Gives a menu test a complete small game built on disk and in memory, so real screens can run
// without the shipped data. SetUp writes the bundle into a scratch folder, points the engine at
// it, puts recorders in place of analytics, sound and link opening, and then installs the
// catalogue and the router's targets. A test taps or swipes, steps frames, and reads the outcome
// from the running scene or from the shared records: visits, saves, analytics, audio and urls.
// TearDown takes the same global state down again, the stage first and the folder last.
class MenusTest : public ::testing::Test {
protected:
    // The normal packs hold positions 0 to 6 and the two special ones 7 and 8, so loops over the
    // whole catalogue run to kNormalPacks + 2.
    static constexpr int kNormalPacks = 7;
    static constexpr int kLevelsPerPack = 20;
    // Pack positions in the catalogue: the special packs stand last, as shipped.
    static constexpr int kSavedPosition = kNormalPacks;
    static constexpr int kDownloadedPosition = kNormalPacks + 1;
    // This pack's card picture is missing from the bundle.
    static constexpr int kPackWithoutCardPicture = 3;
    // This pack's thumbnail is missing from the bundle.
    static constexpr int kPackWithoutThumbnail = 4;

    // One arrival at a target outside the menus, with the parameters the router handed over.
    struct RouterVisit {
        int target;
        LoadingScene::Parameters parameters;
    };

    void SetUp() override
    {
        // Everything the fixture writes lies under this one folder, which lets TearDown remove it
        // in a single call.
        root = fakes::freshScratchFolder("menus");
        bundle = root / "bundle";
        documents = root / "documents";
        std::filesystem::create_directories(bundle);
        std::filesystem::create_directories(documents);

        // The engine is given the two folders before the profile is chosen and the bundle filled,
        // so both must exist by now.
        fakes::freshEngine(bundle, documents);
        useProfile("tablet");
        buildBundle();

        // The strings file was written by buildBundle, so the bundle path can be set and the
        // language chosen only from here on.
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(bundle.string());
        LocalizationHelper::changeLanguageTo("en", false);
        PDUserInterfaceHelper::sharedUIHelper().setLayoutFileForTesting(std::nullopt);
        platform::AlertCenter::shared().reset();
        platform::MailComposer::resetOutboxFolder();
        analytics = &fakes::RecordingAnalyticsClient::install();
        // The installed recorders are kept as members because tests read afterwards what the
        // screens asked them to do.
        audio = MenuRecordingAudio::install();
        urls = MenuRecordingUrlOpener::install();
        // A fixed seed makes the shuffle come out the same in each run, so a test may rely on its
        // order.
        AdditionalMenuButton::seedShuffle(1);

        // The game state is made from the packs inside this call. The save observer is added after
        // it and counts only the saves that follow.
        installCatalogue();
        progress::GameStateFile::registerArchiveClasses();
        // The callback holds this fixture by its bare address, so TearDown has to remove it before
        // the fixture is destroyed.
        m_saveObserver = progress::GameStateFile::observeSaveEvents([this] { ++saves; });

        // Targets live in a global table. Clearing it first keeps registrations of an earlier
        // test, whose callbacks point to a fixture that is gone, from being called.
        LoadingScene::unregisterAllTargetScenes();
        MenuScenes::registerTargetScenes();
        // Screens of other parts of the game: the visit is recorded, a plain scene shown.
        for (int target : {2, 6, 7, 8, 10, 12, 14, 15, 17})
            LoadingScene::registerTargetScene(target, [this, target](const LoadingScene::Parameters& p) {
                // The target number is captured by value, so one callback body serves all nine
                // targets and each visit still tells which one was reached.
                visits.push_back({target, p});
                return engine::Scene::create();
            });
    }

    void TearDown() override
    {
        // The screens go first, while the sound, the game state and the packs they may use on
        // their way out are still in place.
        fakes::clearStage();
        platform::NotificationCenter::shared().removeObserverById(m_saveObserver);
        platform::MailComposer::resetOutboxFolder();
        platform::UrlOpener::setShared(nullptr);
        platform::AudioEngine::setShared(nullptr);
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
        // Last, once the stage is cleared and nothing on it needs a file from the bundle any more.
        std::filesystem::remove_all(root);
    }

    // A failed ASSERT returns from this helper only, so the calling test runs on after the failure
    // has been recorded.
    void useProfile(const std::string& name) { ASSERT_TRUE(fakes::useDeviceProfile(name)) << name; }

    engine::Size win() const { return engine::Director::shared().getWinSize(); }

    void frames(int n) { fakes::hostFrames(n); }
    // Through the router's fade and build (1 s is more than both fades).
    void settle() { frames(90); }

    // ---- input, in engine points (origin bottom-left) ----
    void touch(engine::TouchPhase phase, engine::Vec2 p, int id = 0)
    {
        fakes::sendTouch(phase, p, id);
    }
    void tap(engine::Vec2 p) { fakes::tap(p); }
    // The centre of a node on the window.
    static engine::Vec2 centreOf(const engine::Node& node) { return fakes::centreOf(node); }
    // The point is worked out at the time of the call. A node that is still moving should be left
    // to settle first, or the tap lands where it was.
    void tapNode(const engine::NodeRef& node)
    {
        ASSERT_TRUE(node);
        tap(centreOf(*node));
    }
    // A finger dragged horizontally by dx in steps, then lifted (or cancelled).
    void swipe(float dx, bool cancel = false, float y = 200) { fakes::swipe({win().width / 2, y}, dx, cancel); }

    // ---- the running screen ----
    template <class T>
    std::shared_ptr<T> screen() const
    {
        // Looks only at the direct children of the running scene and returns the first that is a T
        // or derived from it. During a change of scenes, or with no scene at all, the result is
        // null, so tests check it before use.
        const auto& scene = engine::Director::shared().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto s = std::dynamic_pointer_cast<T>(child)) return s;
        return nullptr;
    }
    // Walks the tree depth first and adds a parent before its children, so the order in `out`
    // follows the order of the tree. Results are appended, and whatever `out` held before stays.
    static void collect(const engine::NodeRef& node, const std::function<bool(const engine::NodeRef&)>& pick,
                        std::vector<engine::NodeRef>& out)
    {
        // A null node ends the walk quietly, so a search under a screen that was not found gives
        // an empty list.
        if (!node) return;
        if (pick(node)) out.push_back(node);
        for (const auto& c : node->getChildren()) collect(c, pick, out);
    }
    // Finds the nodes of type T at any depth, the root itself included. Visibility is not looked
    // at, so hidden nodes are in the result too.
    template <class T>
    static std::vector<std::shared_ptr<T>> all(const engine::NodeRef& root)
    {
        std::vector<engine::NodeRef> found;
        // collect hands back plain node references, so the cast is made twice: here to choose a
        // node and below to give it its type.
        collect(root, [](const engine::NodeRef& n) { return std::dynamic_pointer_cast<T>(n) != nullptr; }, found);
        std::vector<std::shared_ptr<T>> out;
        for (auto& n : found) out.push_back(std::dynamic_pointer_cast<T>(n));
        return out;
    }

    // ---- analytics ----
    bool logged(const std::string& name, const std::string& key = {}, const std::string& value = {}) const
    {
        // With only a name, any event of that name will do, even one without parameters. With a
        // key, one parameter must match both key and value: an event with pack=1 and mode=2 does
        // not answer to pack=2.
        for (const auto& e : analytics->events) {
            if (e.name != name) continue;
            if (key.empty()) return true;
            if (!e.parameters) continue;
            for (const auto& [k, v] : *e.parameters)
                if (k == key && v == value) return true;
        }
        return false;
    }
    // Counts matching parameters where logged stops at the first, for tests that need something
    // logged exactly once. An event without parameters adds nothing.
    int countLogged(const std::string& name, const std::string& key, const std::string& value) const
    {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == name && e.parameters)
                for (const auto& [k, v] : *e.parameters) n += (k == key && v == value);
        // A comparison adds 1 when true and 0 when false, so n grows only for a pair that matches
        // in both parts.
        return n;
    }

    // Asks for the current state each time, so it stays right after a test has replaced the state.
    progress::GameStateRef state() const { return progress::GameData::getGameState(); }

    // ---- the bundle ----
    void writeText(const std::string& name, const std::string& text) const
    {
        auto path = bundle / name;
        // Names may contain a folder, as en.lproj/Localizable.strings does, and an output stream
        // does not create folders itself.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that is closed at the end of the statement, so the text is on
        // disk before the next step reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A picture of one flat colour. The size is what matters to the screens, since layout and
    // touch areas are taken from it.
    void writePicture(const std::string& name, int w, int h, engine::Color4B colour = {200, 200, 200, 255}) const
    {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixelAt(x, y, colour);
        ASSERT_TRUE(image.writePng((bundle / name).string()));
    }
    // Reuses the engine tests' pictures and font under the names the menus ask for. An existing
    // target is overwritten.
    void copyEngineData(const std::string& from, const std::string& to) const
    {
        std::filesystem::copy_file(std::filesystem::path(PLANDREL_SOURCE_DIR) / "tests/engine/render/data" / from,
                                   bundle / to, std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path root, bundle, documents;
    // Points into the recording client and is not owned here. It is set anew in each SetUp.
    fakes::RecordingAnalyticsClient::Log* analytics = nullptr;
    std::shared_ptr<MenuRecordingAudio> audio;
    std::shared_ptr<MenuRecordingUrlOpener> urls;
    std::vector<RouterVisit> visits;
    // Save events seen since the end of installCatalogue. A test compares it before and after an
    // action.
    int saves = 0;

private:
    void buildBundle()
    {
        // The font's two page pictures keep their own names, while its descriptor is copied below
        // under the eleven font names. All menu fonts therefore have the same glyphs and sizes in
        // these tests.
        copyEngineData("testfont.png", "testfont.png");
        copyEngineData("testfont_1.png", "testfont_1.png");
        for (const char* font :
             {"myriadpro_bold_48.fnt", "myriadpro_white_24.fnt", "myriadpro_white_24_bold.fnt",
              "myriadpro_bold_greygb_60.fnt", "myriadpro_big.fnt", "myriadpro_small.fnt", "levelselect_stats_font.fnt",
              "levelpack_scores_font.fnt", "myriadpro_white_30pts.fnt", "myriadpro_white_15pts.fnt",
              "myriadpro_white_36_bold.fnt"})
            copyEngineData("testfont.fnt", font);
        // Four backgrounds of four files each, two halves in two sizes, for example
        // pack_background_a_01.jpg and pack_background_a_02-hd5.jpg.
        for (const char* base : {"background_desk_architect", "background_architect", "pack_background_a",
                                 "pack_background_halloween"})
            for (const char* part : {"_01", "_02", "_01-hd5", "_02-hd5"}) copyEngineData("photo.jpg", std::string(base) + part + ".jpg");

        struct Picture {
            const char* name;
            int w, h;
        };
        for (const Picture& p : std::initializer_list<Picture>{
                 {"transparent.png", 10, 10}, {"label_loading.png", 64, 32}, {"game_logo.png", 400, 150},
                 {"menu_button_play.png", 240, 90},
                 {"menu_button_trophies.png", 128, 128}, {"menu_button_achievements.png", 128, 128},
                 {"menu_button_options.png", 128, 128}, {"menu_button_leaderboards.png", 128, 128},
                 {"facebook_button.png", 80, 80}, {"icloud_menu_button.png", 90, 60},
                 {"icloud_menu_button_icon-on.png", 20, 20}, {"label_menu_copyrights.png", 200, 20},
                 {"Architecture_thumbnail_card_noimage.png", 150, 110}, {"levelpack_info_panel.png", 150, 40},
                 {"levelpack_info_panel_icon_star.png", 16, 16}, {"levelpack_info_panel_icon_arrow.png", 16, 16},
                 {"card_moregames.png", 600, 450}, {"card_comingsoon.png", 600, 450},
                 {"button_giftapp_new.png", 260, 64}, {"level_button.png", 128, 128},
                 {"level_button_lock_icon.png", 40, 40}, {"level_button_complete_icon.png", 30, 30},
                 {"level_button_complete_icon_silver.png", 30, 30}, {"level_button_complete_icon_gold.png", 30, 30},
                 {"level_button_cheated_icon.png", 30, 30}, {"level_button_inprogress_icon.png", 30, 30},
                 {"level_status_star_empty.png", 16, 16}, {"level_status_star_full.png", 16, 16},
                 {"halloween_eyes.png", 32, 16}})
            writePicture(p.name, p.w, p.h);
        // Covers positions 0 to 8. Left out on purpose are card_3 and thumb_4, so the screens must
        // cope with a pack whose picture cannot be loaded.
        for (int i = 0; i < kNormalPacks + 2; ++i) {
            std::string n = std::to_string(i);
            if (i != kPackWithoutThumbnail) writePicture("thumb_" + n + ".png", 150, 110, {100, 150, 200, 255});
            if (i != kPackWithoutCardPicture) writePicture("card_" + n + ".png", 600, 450, {220, 220, 180, 255});
            writePicture("icon_" + n + ".png", 120, 120, {90, 90, 90, 255});
        }
        buildSheets();
        writeLayoutTable();
        // The shipped mail template.
        std::filesystem::copy_file(std::filesystem::path(PLANDREL_SOURCE_DIR) / "assets/email/recommend-email.html",
                                   bundle / "recommend-email.html");
        // Holds just the texts the menu tests look at. The message text takes two strings and a
        // number, in that order, and pack_0 is the key that the first pack of the catalogue uses
        // as its title.
        writeText("en.lproj/Localizable.strings",
                  "\"levelpack_selection_title\" = \"Level packs\";\n"
                  "\"iap_button_cancel\" = \"Cancel\";\n"
                  "\"levelpack_gift_this_app\" = \"Gift\";\n"
                  "\"levelpack_recommend_this_app\" = \"Recommend\";\n"
                  "\"recommend_email_subject\" = \"Try Plandrel 3D \xE2\x80\x93 it is great\";\n"
                  "\"recommend_email_app_link_hd\" = \"https://store.example/plandrel3d-hd\";\n"
                  "\"recommend_email_app_link\" = \"https://store.example/plandrel3d\";\n"
                  "\"recommend_email_app_icon_hd\" = \"https://media.example/icon-hd.png\";\n"
                  "\"recommend_email_app_icon\" = \"https://media.example/icon.png\";\n"
                  "\"recommend_email_app_title_hd\" = \"Plandrel 3D HD\";\n"
                  "\"recommend_email_app_title\" = \"Plandrel 3D\";\n"
                  "\"recommend_email_message_text\" = \"Get <a href=\\\"%@\\\">%@</a>! My score: %d\";\n"
                  "\"recommend_email_error_title\" = \"No mail\";\n"
                  "\"recommend_email_error_text\" = \"Set up mail first\";\n"
                  "\"recommend_email_error_button_ok\" = \"OK\";\n"
                  "\"pack_0\" = \"Tutorial\";\n");
    }

    // The card's buttons apart from one another, the whole-card area clear of the close button.
    void writeLayoutTable()
    {
        // The position and the scale of one element, found by its id. The anchor is not listed
        // because it is the centre for all of them.
        struct Element {
            int id;
            float x, y, sx, sy;
        };
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Scenes</key>"
                            "<dict><key>LevelpackSelection.PackCard</key><array>";
        for (const Element& e : {Element{1015, 225, -190, 0.9f, 0.9f}, Element{1016, 0, 0, 36, 27},
                                 Element{1017, 330, 240, 1, 1}, Element{1003, -190, 10, 1, 1}}) {
            // std::to_string writes six decimals, so 0.9f becomes 0.900000 in the table.
            auto num = [](float v) { return "<real>" + std::to_string(v) + "</real>"; };
            plist += "<dict><key>id</key><integer>" + std::to_string(e.id) +
                     "</integer><key>anchorPoint</key><dict><key>x</key>" + num(0.5f) + "<key>y</key>" + num(0.5f) +
                     "</dict><key>position</key><dict><key>x</key>" + num(e.x) + "<key>y</key>" + num(e.y) +
                     "</dict><key>scale</key><dict><key>x</key>" + num(e.sx) + "<key>y</key>" + num(e.sy) + "</dict></dict>";
        }
        plist += "</array></dict></dict></plist>\n";
        writeText("UserInterface.plist", plist);
    }

    // Every sheet the menu screens load carries all their frames (which sheet
    // holds which frame does not matter to these tests).
    void buildSheets()
    {
        const char* frames[] = {"levelselect_button_next.png", "levelselect_button_prev.png",
                                "levelpack_navigation_dot.png", "levelpack_loading_background.png",
                                "levelpack_loading_spinning_circle.png", "levelpack_progressbar_empty.png",
                                "levelpack_progressbar_full.png", "levelpack_star.png",
                                "levelpack_card_button_close.png", "levelselect_modewitch_1.png",
                                "levelselect_modewitch_2.png", "levelselect_modewitch_3.png",
                                "levelselect_statswitch_1.png", "levelselect_statswitch_2.png",
                                "levelselect_statswitch_3.png", "menubutton_frame1.png", "menubutton_frame2.png",
                                "menubutton_frame3.png", "menubutton_frame4.png", "menubutton_frame5.png",
                                "hud_button_back.png", "hud_button_hint.png", "levelpack_total_stars.png", "levelpack_total_stars_icon.png"};
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        // Left edge of the next frame. After the loop it is the total width, which is then used
        // for the sheet's picture.
        int x = 0;
        for (const char* f : frames) {
            // Frames are 60 wide and start 64 apart, at 0, 64, 128 and so on, which leaves a gap
            // of 4 pixels between neighbours.
            std::string r = "{{" + std::to_string(x) + ",0},{60,60}}";
            plist += std::string("<key>") + f + "</key><dict><key>frame</key><string>" + r +
                     "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceColorRect</key><string>{{0,0},{60,60}}</string><key>sourceSize</key><string>{60,60}</string></dict>";
            x += 64;
        }
        plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
        // The same table is written for six sheets, each with a picture as wide as the row: 24
        // frames of 64 give 1536 by 64 pixels.
        for (const char* sheet : {"hud_global", "hud_game", "menubutton_animation", "levelpack_elements",
                                  "levelselect_modeswitch", "levelselect_statsswitch"}) {
            writeText(std::string(sheet) + ".plist", plist);
            writePicture(std::string(sheet) + ".png", x, 64, {180, 120, 60, 255});
        }
    }

    void installCatalogue()
    {
        progress::LevelPackList packs;
        for (int i = 0; i < kNormalPacks + 2; ++i) {
            auto pack = progress::LevelPack::create();
            std::string n = std::to_string(i);
            // The first title is a key of the strings file and is shown as Tutorial. The others,
            // such as Pack 1, have no entry there.
            pack->setTitle(i == 0 ? "pack_0" : "Pack " + n);
            pack->setThumbnail("thumb_" + n);
            pack->setCard("card_" + n);
            pack->setIcon("icon_" + n);
            // One pack, at position 2, gets the halloween background, so both backgrounds occur in
            // the catalogue.
            pack->setCardBackground(i == 2 ? "pack_background_halloween" : "pack_background_a");
            pack->setPlandrelColor({200, 100, 50});
            // The special packs are told apart by their ids and get no levels here.
            if (i == kSavedPosition) pack->setLevelPackID(progress::LevelPack::SavedLevelsPackID);
            else if (i == kDownloadedPosition) pack->setLevelPackID(progress::LevelPack::DownloadedLevelsPackID);
            else {
                // Ids start at 1 while positions start at 0: the pack at position 1 has id 2, and
                // its levels run from level_1_0 to level_1_19.
                pack->setLevelPackID(static_cast<std::uint32_t>(i + 1));
                std::vector<std::string> levels;
                for (int l = 0; l < kLevelsPerPack; ++l) levels.push_back("level_" + n + "_" + std::to_string(l));
                pack->setLevels(levels);
            }
            packs.push_back(pack);
        }
        // The packs are set first, and the state is built from the same list, so its entries match
        // the catalogue by position.
        progress::GameData::setLevelPacks(packs);
        progress::GameData::setGameState(progress::GameState::defaultGameState(packs));
    }

    // Kept only so that TearDown can remove the observer again.
    platform::NotificationCenter::ObserverId m_saveObserver{};
};
