// A record another installation put in the shared cloud folder, on any
// bytes: written there by a store, read by ours, merged into a game state.
// The first byte picks which of the synced keys it is.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "platform/data/PlistReader.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/ui/AlertPresenter.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/services/ProgressServices.h"
#include "progress/state/GameState.h"

namespace {

using progress::PDCloudHelper;

// The first input byte, modulo the six entries, picks the key, so a byte of 8 gives index 2, the
// trophies key. Changing the order changes what a stored input tests.
constexpr const char* kKeys[] = {PDCloudHelper::kLevelsProgressKey, PDCloudHelper::kGameModesKey,
                                 PDCloudHelper::kTrophiesKey,        PDCloudHelper::kAchievementsKey,
                                 PDCloudHelper::kGameSettingsKey,    PDCloudHelper::kUploadDateKey};
constexpr int kPacks = 3;
constexpr int kLevelsAPack = 4;

// Every alert answered with its first button: the player agrees.
class AgreeingAlerts final : public platform::AlertPresenter {
public:
    AlertId show(platform::AlertContent, Answer answer) override
    {
        // The answer is given inside show, before the id is returned, so the caller's callback
        // runs while it still has no id for this alert.
        if (answer) answer(PDCloudHelper::kConsentYesButton);
        return ++m_last;
    }
    void dismiss(AlertId) override {}

private:
    AlertId m_last = 0;
};

void setUpOnce()
{
    platform::setLogSink([](const std::string&) {});
    progress::LevelPackList packs;
    for (int id = 1; id <= kPacks; ++id) {
        // Packs 1 to 3 each get level_1 to level_4, so the game state has a small, fixed catalogue
        // to merge against.
        auto pack = progress::LevelPack::create();
        pack->setLevelPackID(static_cast<std::uint32_t>(id));
        std::vector<std::string> levels;
        for (int level = 1; level <= kLevelsAPack; ++level) levels.push_back("level_" + std::to_string(level));
        pack->setLevels(std::move(levels));
        packs.push_back(pack);
    }
    progress::GameData::setLevelPacks(std::move(packs));
    auto& services = progress::ProgressServices::shared();
    // Both achievement hooks are answered here: a status is a default value and a report is
    // dropped.
    services.achievementStatus = [](const std::string&) { return progress::ProgressServices::AchievementStatus{}; };
    services.reportAchievement = [](const std::string&, double) {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once, on the first call, so the catalogue and hooks are set up a
    // single time for the whole process.
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    static fuzzing::Scratch scratch;
    if (size < 1) return 0;
    const std::string key = kKeys[data[0] % std::size(kKeys)];
    auto value = platform::PlistReader::read(fuzzing::bytesOf(data + 1, size - 1));
    if (!value) return 0;

    const auto cloud = scratch.path() / "cloud";
    std::error_code ec;
    // The folder is emptied for each input, so no record or local store file from an earlier one
    // can affect this run. The cloud folder is then made again.
    std::filesystem::remove_all(scratch.path(), ec);
    std::filesystem::create_directories(cloud, ec);
    platform::NotificationCenter center;
    {
        // The other installation shares the cloud folder but has its own local file and name. It
        // must synchronise and go out of scope before our store is made, so that the record is
        // already waiting there.
        platform::CloudKeyValueStore other(cloud, scratch.path() / "other.plist", "other", center);
        other.setObject(key, value.value());
        other.synchronize();
    }
    // The game state is global, so it is reset here; otherwise merges from earlier inputs would
    // add up and a result could not be repeated from one input.
    progress::GameData::setGameState(progress::GameState::defaultGameState());
    progress::GameStateCloudState local(progress::GameStateCloudState::Hooks{nullptr, nullptr, [] { return true; }});
    AgreeingAlerts alerts;
    auto store = std::make_shared<platform::CloudKeyValueStore>(cloud, scratch.path() / "ours.plist", "ours", center);
    PDCloudHelper helper(store, local, alerts, center);
    helper.initCloud();
    helper.enableCloud();
    helper.applyCloudData();
    helper.uploadGameState();
    return 0;
}
