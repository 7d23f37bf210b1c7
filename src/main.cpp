// Process entry: parse the command line and hand over to the host.
#include "engine/FileUtils.h"
#include "frame/AppDelegate.h"
#include "frame/AppDelegateHooks.h"
#include "menus/MenuScenes.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/DeviceProfile.h"
#include "platform/Files.h"
#include "progress/GameData.h"
#include "progress/GameStateFile.h"

#include <iostream>

int main(int argc, char** argv)
{
    auto parsed = platform::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        (parsed.helpRequested ? std::cout : std::cerr) << parsed.error << "\n";
        return parsed.helpRequested ? 0 : 2;
    }
    const platform::CommandLine& options = *parsed.options;

    auto profile = platform::DeviceProfile::named(options.device);
    platform::DeviceProfile::setCurrent(*profile);

    if (!options.dataDir.empty()) platform::Files::setDocumentsFolder(options.dataDir);
    platform::Files::createDirectory(platform::Files::documentsFolder());
    if (!options.bundleDir.empty()) platform::Files::setBundleFolder(options.bundleDir);
    if (!platform::Files::isDirectory(platform::Files::bundleFolder())) {
        std::cerr << "plandrel3d: no resources at " << platform::Files::bundleFolder()
                  << " (build with `make`, or pass --bundle DIR)\n";
        return 1;
    }
    engine::FileUtils::shared().setBundleRoot(platform::Files::bundleFolder().string());
    engine::FileUtils::shared().setContentScale(profile->contentScale());

    platform::HostConfig host;
    host.points = profile->screenSize();
    host.contentScale = profile->contentScale();
    host.headless = options.headless;
    host.fullscreen = options.fullscreen;
    host.frames = options.frames;
    host.scriptPath = options.scriptPath;
    host.screenshotPath = options.screenshotPath;
    host.dumpScenePath = options.dumpScenePath;
    host.launchUrl = options.openUrl;

    // Start-up steps that live above the frame layer, unless a layer has set them.
    auto& hooks = AppDelegateHooks::shared();
    if (!hooks.initLevelPacks) hooks.initLevelPacks = [] { progress::GameData::initLevelPacks(); };
    if (!hooks.loadGameState) hooks.loadGameState = [] { progress::GameStateFile::loadGameState(); };
    if (!hooks.saveGameStateFile) hooks.saveGameStateFile = [] { progress::GameStateFile::saveGameState(); };
    MenuScenes::registerTargetScenes();

    platform::Application app(host);
    AppDelegate delegate(AppDelegate::Config{options.lang});
    return app.run(delegate);
}
