// Process entry: parse the command line and hand over to the host.
#include "app/StartupWiring.h"
#include "engine/base/FileUtils.h"
#include "frame/startup/AppDelegate.h"
#include "platform/host/Application.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/data/SpriteSheetReader.h"
#include "platform/net/LocalUrlChannel.h"

#include <filesystem>
#include <iostream>
#include <random>

namespace {
constexpr const char* kPhoneEditionFolder = "phone";
}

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
    // Writes cut off by a kill leave their temporary files behind.
    if (const int swept = platform::Files::sweepStaleTemporaries(platform::Files::documentsFolder()))
        std::cerr << "plandrel3d: removed " << swept << " stale temporary files\n";
    // Absolute: the engine resolves names found in the bundle a second time.
    if (!options.bundleDir.empty()) platform::Files::setBundleFolder(std::filesystem::absolute(options.bundleDir));
    if (!platform::Files::isDirectory(platform::Files::bundleFolder())) {
        std::cerr << "plandrel3d: no resources at " << platform::Files::bundleFolder()
                  << " (build with `make`, or pass --bundle DIR)\n";
        return 1;
    }
    engine::FileUtils::shared().setBundleRoot(platform::Files::bundleFolder().string());
    platform::SpriteSheetReader::install();
    engine::FileUtils::shared().setContentScale(profile->contentScale());
    // The phone edition's smaller pictures live in their own folder of the bundle.
    if (!profile->isTablet()) engine::FileUtils::shared().setEditionFolders({kPhoneEditionFolder});

    // A game already running on this documents folder takes the URL; this
    // start then ends, as a second launch would reopen the first.
    if (!options.openUrl.empty() &&
        platform::LocalUrlChannel::sendToRunningGame(
            platform::Files::documentsPath(platform::LocalUrlChannel::kSocketName), options.openUrl)) {
        std::cout << "plandrel3d: handed " << options.openUrl << " to the running game\n";
        return 0;
    }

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

    StartupWiring::install();
    // Repeatable with --seed; otherwise no two games start alike.
    StartupWiring::seedRandomSources(options.seed ? *options.seed : std::random_device{}());
    platform::Application app(host);
    AppDelegate delegate(AppDelegate::Config{options.lang});
    return app.run(delegate);
}
