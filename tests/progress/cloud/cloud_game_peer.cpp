// One headless run of the game's progress and cloud sync, for the two-process
// test: it loads the game state from its data folder, does what its
// arguments say against a shared cloud folder, saves and prints the result
// as one JSON line.
//
//   cloud_game_peer DATA CLOUD ACTION...
//   actions: consent | answer-yes | answer-no | complete P L SECONDS SCORE |
//            trophy N | music-off | upload | active | save
#include "fakes/RecordingAlertPresenter.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/data/Files.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/state/GameStateFile.h"
#include "progress/cloud/PDCloudHelper.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <vector>

using namespace progress;

namespace {

// Three packs of three levels, and the two special packs.
LevelPackList catalogue()
{
    // The three ordinary packs get the same three level names. The special packs further down get
    // an id but no levels, and come after the ordinary ones.
    LevelPackList packs;
    for (std::uint32_t id = 1; id <= 3; ++id) {
        auto pack = LevelPack::create();
        pack->setLevelPackID(id);
        pack->setLevels(std::vector<std::string>{"a", "b", "c"});
        packs.push_back(pack);
    }
    for (auto id : {LevelPack::DownloadedLevelsPackID, LevelPack::SavedLevelsPackID}) {
        auto pack = LevelPack::create();
        pack->setLevelPackID(id);
        packs.push_back(pack);
    }
    return packs;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name, DATA and CLOUD make three arguments. Exit code 2 stands for a bad command
    // line, here and for an unknown action, and 3 for a failed save.
    if (argc < 3) return 2;
    const std::filesystem::path data = argv[1];
    const std::filesystem::path cloud = argv[2];
    // The folder, the level packs and the archive classes are in place before the load, so keep
    // this order.
    platform::Files::setDocumentsFolder(data);
    GameData::setLevelPacks(catalogue());
    GameStateFile::registerArchiveClasses();
    GameStateFile::loadGameState();

    fakes::RecordingAlertPresenter alerts;
    GameStateCloudState local(GameStateCloudState::Hooks{nullptr, nullptr, [] { return true; }});
    // The local copy lies in DATA, so each peer has its own, while CLOUD is shared. The third
    // argument is the last part of the DATA path: "/tmp/a" gives "a", but "/tmp/a/" gives an empty
    // name.
    auto store = std::make_shared<platform::CloudKeyValueStore>(cloud, data / platform::CloudKeyValueStore::kLocalCopyFileName,
                                                                data.filename().string());
    PDCloudHelper helper(store, local, alerts);
    helper.initCloud();
    helper.applicationDidBecomeActive();  // the first activation after start-up

    auto state = GameData::getGameState();
    // Counted before the first action runs, so the number covers only the consent questions of the
    // start-up, not those an action brings up.
    int questions = 0;
    for (const auto& shown : alerts.history()) questions += shown.content.tag == PDCloudHelper::kConsentAlertTag;
    std::vector<std::string> args(argv + 3, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "consent") helper.enableCloud();
        else if (a == "answer-yes") alerts.press(PDCloudHelper::kConsentYesButton);
        else if (a == "answer-no") alerts.press(0);
        else if (a == "complete" && i + 4 < args.size()) {
            // "complete 0 1 25 4000" at i = 0 needs i + 4 = 4 to be below the 5 arguments. With
            // fewer it falls through to the unknown action. It marks level 1 of pack 0, stores
            // 4000 points and 25 seconds, and opens level 2.
            int p = std::stoi(args[i + 1]), l = std::stoi(args[i + 2]);
            float seconds = std::stof(args[i + 3]);
            auto score = static_cast<std::uint32_t>(std::stoul(args[i + 4]));
            // The state takes the level before the pack, the reverse of the command line.
            state->markAsCompletedLevelWithID(l, p, false, false, false);
            state->setScore(score, seconds, l, p);
            state->unblockLevelWithID(l + 1, p);
            i += 4;
        } else if (a == "trophy" && i + 1 < args.size()) {
            state->setTrophy(static_cast<TrophyID>(std::stoi(args[++i])), true);
        } else if (a == "music-off") state->setMusicMute(true);
        else if (a == "upload") helper.uploadGameState();
        else if (a == "active") helper.applicationDidBecomeActive();
        else if (a == "save") {
            // A failed save ends the run before any JSON is printed, so the reader must check the
            // exit code first.
            if (!GameStateFile::saveGameState()) return 3;
        } else {
            std::cerr << "unknown action " << a << "\n";
            return 2;
        }
    }

    nlohmann::json out;
    out["questions"] = questions;
    out["useCloudSync"] = state->useCloudSync();
    out["askedToUseCloud"] = state->askedToUseCloud();
    out["musicMute"] = state->musicMute();
    // Made an array explicitly: a default json value is null, and with no trophy unlocked the
    // output would then say null instead of [].
    nlohmann::json trophies = nlohmann::json::array();
    for (int t = 1; t <= 15; ++t)
        if (state->isTrophyUnlocked(t)) trophies.push_back(t);
    out["trophies"] = trophies;
    nlohmann::json levels = nlohmann::json::array();
    // The list is flat, pack by pack, so level l of pack p is entry p * 3 + l: level 1 of pack 2
    // is entry 7.
    for (int p = 0; p < 3; ++p)
        for (int l = 0; l < 3; ++l)
            levels.push_back({{"completed", state->isLevelWIthIDcompleted(l, p)},
                              {"open", state->isLevelWithIDunblocked(l, p)},
                              {"time", state->getPlayTimeForLevelWithID(l, p)},
                              {"score", state->getScoreForLevelWithID(l, p)}});
    out["levels"] = levels;
    std::cout << out.dump() << std::endl;
    return 0;
}
