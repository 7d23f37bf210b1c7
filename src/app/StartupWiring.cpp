#include "app/StartupWiring.h"

#include "frame/AppDelegateHooks.h"
#include "frame/LocalizationHelper.h"
#include "frame/Options.h"
#include "menus/MenuScenes.h"
#include "platform/DeviceProfile.h"
#include "play/Game.h"
#include "play/HUDTrophyAnimation.h"
#include "play/PlayProgress.h"
#include "play/SnowAnimation.h"
#include "play/Tutorial.h"
#include "progress/GameData.h"
#include "progress/GameStateFile.h"
#include "progress/ProgressServices.h"
#include "progress/ServicesStartup.h"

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
    // state's own entries, since the store delivers right after it loads.
    progress::ServicesStartup::installAppDelegateHooks();
    // The main menu, the level packs and the level grid.
    MenuScenes::registerTargetScenes();
}
