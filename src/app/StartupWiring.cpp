#include "app/StartupWiring.h"

#include "editor/lineart/PDImageFilters.h"
#include "editor/scene/EditorScenes.h"
#include "editor/sharing/PDSharingConfigurator.h"
#include "frame/startup/AppDelegateHooks.h"
#include "platform/picker/PhotoAlbum.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/startup/Options.h"
#include "menus/common/MenuScenes.h"
#include "menus/main/AdditionalMenuButton.h"
#include "menus/modes/GameModeSelection.h"
#include "platform/host/DeviceProfile.h"
#include "play/game/Game.h"
#include "play/trophy/HUDTrophyAnimation.h"
#include "play/puzzle/PlayProgress.h"
#include "play/puzzle/PlayRandom.h"
#include "play/snow/SnowAnimation.h"
#include "play/tutorial/Tutorial.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"
#include "progress/services/ProgressServices.h"
#include "progress/services/ServicesStartup.h"

namespace {

// The sound and music switches of the live game state.
class GameStateSoundSettings final : public Options::SettingsAccess {
public:
    float soundMute() const override { return progress::GameData::getGameState()->soundMute(); }
    void setSoundMute(float value) override { progress::GameData::getGameState()->setSoundMute(value); }
    bool musicMute() const override { return progress::GameData::getGameState()->musicMute(); }
    void setMusicMute(bool value) override { progress::GameData::getGameState()->setMusicMute(value); }
};

int g_languageListener = 0;

} // namespace

void StartupWiring::install()
{
    progress::ProgressServices::shared().isTablet = platform::DeviceProfile::current().isTablet();

    auto& hooks = AppDelegateHooks::shared();
    hooks.initLevelPacks = [] {
        progress::GameStateFile::registerArchiveClasses();
        progress::GameData::initLevelPacks();
    };
    // An unreadable file is moved aside and the default state installed.
    hooks.loadGameState = [] { progress::GameStateFile::loadGameState(); };
    hooks.saveGameStateFile = [] { progress::GameStateFile::saveGameState(); };
    hooks.storedLanguage = [] { return progress::GameData::getGameState()->currentLang(); };

    // Every language change, the start-up choice included, is kept in the game state.
    if (g_languageListener) LocalizationHelper::removeLanguageListener(g_languageListener);
    g_languageListener = progress::GameData::observeLanguageChanges();

    Options::setSettingsAccess(std::make_shared<GameStateSoundSettings>());

    // Levels read the player's mode, rotation factor and speed from the game state.
    play::PlayProgress::install();
    // The game scene is the router's target 6.
    play::Game::registerWithRouter();
    // The trophy ceremony and the Christmas snow the game scene stages.
    play::HUDTrophyAnimation::install();
    play::SnowAnimation::install();
    // The overlay that teaches the controls on the tutorial levels.
    play::Tutorial::install();

    // Store, game service, rating prompt and cloud sync; after the game
    // state's own entries, since the store delivers right after it loads. A
    // mode from the cloud goes through the game-mode screen's rule, so a
    // level being played keeps its mode.
    progress::GameStateCloudState::Hooks cloudHooks;
    cloudHooks.changeGameModeFromCloud = GameModeSelection::changeGameModeFromiCloud;
    progress::ServicesStartup::installAppDelegateHooks(std::move(cloudHooks));
    // The main menu, the level packs, the level grid, the trophy room and the game modes.
    MenuScenes::registerTargetScenes();
    // The level editor, and the sharing package's configuration for its microblog posts.
    EditorScenes::registerTargetScenes();
    hooks.installSharingConfiguration = [] { PDSharingConfigurator::install(); };
    // Camera shots are kept in the photo album, as the camera would keep them.
    PDImageFilters::sharedImageFilters().setPhotoAlbumWriter(
        [](const engine::Image& photo) { platform::PhotoAlbum::save(photo); });
}

void StartupWiring::seedRandomSources(std::uint32_t seed)
{
    play::PlayRandom::shared().seed(seed);
    AdditionalMenuButton::seedShuffle(seed);
}
