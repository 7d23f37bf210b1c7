/*
 * Builds a playable game around one test: a scratch documents folder, the shipped bundle, a device
 * profile, a default game state and recording analytics and audio. The menu targets of the router
 * are replaced by empty scenes that note where the game wanted to go. A test opens a level with
 * openGame(), moves time with frames() and touches nodes with tap(), then reads the recorded lists
 * or the saved file. Nearly all of this sits in process-wide singletons, some with callbacks that
 * hold this object, so the destructor clears them and only one world can be in use at a time.
 */
#include "GameWorld.h"

#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/startup/Options.h"
#include "frame/router/TargetScene.h"
#include "platform/ui/AlertCenter.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/host/MainQueue.h"
#include "platform/host/NotificationCenter.h"
#include "play/puzzle/PlaySettings.h"
#include "play/puzzle/PlaySounds.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"
#include "progress/services/ProgressServices.h"

#include <gtest/gtest.h>

namespace playtest {

namespace {

namespace fs = std::filesystem;

// The sound and music switches of the live game state, as start-up wires them.
class StateSoundSettings final : public Options::SettingsAccess {
public:
    // The game state is fetched at each call and not kept, so the switches follow a state that is
    // set later.
    float soundMute() const override { return progress::GameData::getGameState()->soundMute(); }
    void setSoundMute(float v) override { progress::GameData::getGameState()->setSoundMute(v); }
    bool musicMute() const override { return progress::GameData::getGameState()->musicMute(); }
    void setMusicMute(bool v) override { progress::GameData::getGameState()->setMusicMute(v); }
};

// Only these names are recorded in notifications, in the order they are posted. A test that waits
// for another one has to add it here.
const char* const kWatched[] = {"showMenu", "hideMenu", "eventSaveGameProgress", "registerLevelStart",
                                "UIAlertViewShown", "UIAlertViewHidden", "pauseGame", "resumeGame"};

} // namespace

GameWorld::GameWorld(engine::Renderer* renderer, const std::string& device)
{
    // GoogleTest gives null here when no test is running, so a GameWorld can only be made from
    // within a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_documents = fs::path(PLANDREL_BINARY_DIR) / "test-scratch" /
                  (std::string("game.") + info->test_suite_name() + "." + info->name());
    std::string name = m_documents.filename().string();
    for (char& c : name)
        if (c == '/') c = '_';
    m_documents = m_documents.parent_path() / name;
    // Clears what an earlier run of the same test left, so no old saved game is found. The
    // destructor leaves the folder in place.
    fs::remove_all(m_documents);
    fs::create_directories(m_documents);

    m_world = std::make_unique<PlayTestWorld>(renderer, PlayTestWorld::shippedBundleFolder());
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    auto profile = platform::DeviceProfile::named(device);
    // device must be a name that DeviceProfile knows, because the result is used without a check.
    platform::DeviceProfile::setCurrent(*profile);
    engine::Size points = profile->screenSize();
    engine::Director::shared().setWinSize(points);
    engine::Director::shared().getTouchDispatcher().setViewHeight(points.height);
    platform::Files::setBundleFolder(PlayTestWorld::shippedBundleFolder());
    platform::Files::setDocumentsFolder(m_documents);
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PlayTestWorld::shippedBundleFolder());
    platform::AlertCenter::shared().reset();
    // Back to the defaults first, so no hook of an earlier world stays beside the one set next.
    AppDelegateHooks::shared() = AppDelegateHooks{};
    AppDelegateHooks::shared().buyHintsPack = [this](const std::string& id) { purchases.push_back(id); };
    analytics = &fakes::RecordingAnalyticsClient::install();
    audio = fakes::RecordingAudioEngine::install();

    progress::GameStateFile::registerArchiveClasses();
    progress::GameData::initLevelPacks();
    progress::GameData::setGameState(progress::GameState::defaultGameState());
    state().setGameMode(progress::kGameModeNormal);
    Options::setSettingsAccess(std::make_shared<StateSoundSettings>());
    // Kept by its own id, because the destructor has to remove this observer apart from those
    // registered under this object.
    m_saveObserver = progress::GameStateFile::observeSaveEvents();

    auto& services = progress::ProgressServices::shared();
    // Starts from blank services so that only achievements are wired, and of those only the id is
    // recorded.
    services = progress::ProgressServices{};
    services.reportAchievement = [this](const std::string& id, double) { achievements.push_back(id); };

    LoadingScene::unregisterAllTargetScenes();
    play::Game::registerWithRouter();
    // The menus are not built: each target notes itself and its level pack, then hands back an
    // empty scene to run.
    for (int target : {TargetScene::kMainMenu, TargetScene::kLevelPackSelection, TargetScene::kLevelSelection}) {
        LoadingScene::registerTargetScene(target, [this](const LoadingScene::Parameters& p) {
            routed.emplace_back(p.targetScene, p.levelPackID);
            return engine::Scene::create();
        });
    }
    // Registered last, so notifications posted during the set-up above are not in the list.
    auto& centre = platform::NotificationCenter::shared();
    for (const char* n : kWatched)
        centre.addObserver(this, n, [this](const platform::Notification& note) { notifications.push_back(note.name); });
}

GameWorld::~GameWorld()
{
    // Observers go first, because their callbacks write into this object and taking down the world
    // may still post notifications.
    auto& centre = platform::NotificationCenter::shared();
    centre.removeObserver(this);
    centre.removeObserverById(m_saveObserver);
    m_world.reset();
    // The store was given a bare pointer to the local store, so it has to go before it.
    m_store.reset();
    m_localStore.reset();
    // Runs what is still queued now, and not in the middle of the next test.
    platform::MainQueue::shared().drain();
    LoadingScene::unregisterAllTargetScenes();
    AppDelegateHooks::shared() = AppDelegateHooks{};
    Options::setSettingsAccess(nullptr);
    platform::AlertCenter::shared().reset();
    progress::ProgressServices::shared() = progress::ProgressServices{};
    play::PlaySettings::setProvider({});
    play::PlaySounds::setPlayer({});
    play::GameLevel::setLogDetailsProvider({});
    LocalizationHelper::reset();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
}

void GameWorld::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        m_world->frame();
        // Drained after each frame, so work queued during one frame is done before the next
        // begins.
        platform::MainQueue::shared().drain();
    }
}

void GameWorld::useStore()
{
    // Swaps the purchase recorder for a real store. The hints it grants go to whichever game state
    // is current at that moment.
    m_localStore = platform::LocalStore::openDefault(progress::Store::productCatalogue(), "en");
    m_store = std::make_unique<progress::Store>(m_localStore.get(), platform::AlertPresenter::shared(),
                                                [](std::uint32_t n) { progress::GameData::getGameState()->addHints(n); });
    // Told by hand, because the constructor has already set the game state.
    m_store->gameStateLoaded();
    // Still records the id, as the constructor's hook did, and then passes the request on to the
    // store.
    AppDelegateHooks::shared().buyHintsPack = [this](const std::string& id) {
        purchases.push_back(id);
        m_store->requestProductDataForContentID(id);
    };
}

progress::GameState& GameWorld::state() { return *progress::GameData::getGameState(); }

play::Game* GameWorld::openGame(int pack, int levelNumber)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kGame, LoadingScene::kDefaultBackground);
    router->setLevelPackID(pack);
    router->setLevelID(levelNumber);
    router->replaceRunningScene();
    // Loading takes a varying number of frames, so this steps until the game is there and gives up
    // after 600. The result is then null.
    for (int i = 0; i < 600 && !game(); ++i) frames(1);
    // The fade into the game.
    frames(40);
    return game();
}

play::Game* GameWorld::game() const
{
    const auto& scene = engine::Director::shared().getRunningScene();
    if (!scene) return nullptr;
    // The game has to be a direct child of the running scene. While the loading scene or a menu
    // runs, this finds none and gives null.
    for (const auto& c : scene->getChildren())
        if (auto* g = dynamic_cast<play::Game*>(c.get())) return g;
    return nullptr;
}

play::GameLevelRef GameWorld::level() const
{
    auto* g = game();
    return g ? g->getCurrentLevel() : nullptr;
}

play::HUDLayerRef GameWorld::hud() const
{
    auto* g = game();
    return g ? g->getHUD() : nullptr;
}

void GameWorld::tap(const engine::Node& node)
{
    engine::Size s = node.getContentSize();
    tapAt(node, {s.width / 2, s.height / 2});
}

// Takes a point in the node's own coordinates. World y counts from the bottom and touches from the
// top, so in a window 768 high a world y of 100 is pressed at 668. The frame between down and up
// lets the press be handled before the release.
void GameWorld::tapAt(const engine::Node& node, engine::Vec2 local)
{
    engine::Vec2 w = node.convertToWorldSpace(local);
    float h = engine::Director::shared().getWinSize().height;
    m_world->down(0, w.x, h - w.y);
    frames(1);
    m_world->up(0, w.x, h - w.y);
    frames(1);
}

// Reads the file afresh, so the result is separate from state() and shows what was really saved.
// Null when the file cannot be read.
progress::GameStateRef GameWorld::savedState() const
{
    auto read = progress::GameStateFile::read(m_documents / progress::GameStateFile::kFileName);
    return read ? *read : nullptr;
}

int GameWorld::eventCount(const std::string& name) const
{
    int n = 0;
    for (const auto& e : analytics->events)
        if (e.name == name) ++n;
    return n;
}

const fakes::RecordedEvent* GameWorld::lastEvent(const std::string& name) const
{
    // Searches from the newest back. The pointer leads into the recorded list, so use it before
    // more events are recorded; null means no event had that name.
    for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

} // namespace playtest
