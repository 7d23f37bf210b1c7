// Shared set-up for the progress tests: a catalogue built in code, a
// temporary documents folder, and the live state reset between tests.
#pragma once

#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"
#include "progress/services/ProgressServices.h"

#include "platform/data/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace progresstest {

// Normal packs with the given level counts (ids 1, 2, ...), then the two
// special packs.
inline progress::LevelPackList catalogue(const std::vector<int>& levelCounts, bool withSpecialPacks = true)
{
    progress::LevelPackList packs;
    for (std::size_t i = 0; i < levelCounts.size(); ++i) {
        auto pack = progress::LevelPack::create();
        // Ids start at 1 while list positions start at 0, so the pack at index 0 has id 1 and its
        // first level is named pack1_1.
        pack->setLevelPackID(static_cast<std::uint32_t>(i + 1));
        std::vector<std::string> names;
        for (int l = 0; l < levelCounts[i]; ++l) names.push_back("pack" + std::to_string(i + 1) + "_" + std::to_string(l + 1));
        pack->setLevels(names);
        pack->setLeaderboard("Plandrel_Leaderboard_Pack" + std::to_string(i + 1));
        packs.push_back(pack);
    }
    if (withSpecialPacks) {
        // The downloaded pack comes before the saved one. After the eight standard packs they
        // stand at indices 8 and 9, which tests rely on. Neither gets any levels here.
        for (auto id : {progress::LevelPack::DownloadedLevelsPackID, progress::LevelPack::SavedLevelsPackID}) {
            auto pack = progress::LevelPack::create();
            pack->setLevelPackID(id);
            packs.push_back(pack);
        }
    }
    return packs;
}

// Eight normal packs (the totals read pack indices 1 to 7), three levels each.
inline std::vector<int> standardCounts() { return {4, 3, 3, 3, 3, 3, 3, 3}; }

// Catalogue, game state, services and documents folder are reached through static calls, so what
// one test leaves would be seen by the next. A derived fixture that overrides SetUp or TearDown
// has to call these versions too.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep test processes that run side by side out
        // of each other's folders.
        documents = std::filesystem::temp_directory_path()
            / ("progress-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an interrupted run with the same process id may have left, so that each test
        // starts with an empty folder.
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        platform::Files::setDocumentsFolder(documents);
        progress::ProgressServices::shared() = progress::ProgressServices{};
        // Has to come before the default state is made, since that state takes its packs from the
        // catalogue set at that moment.
        progress::GameData::setLevelPacks(catalogue(standardCounts()));
        progress::GameData::setGameState(progress::GameState::defaultGameState());
        progress::GameStateFile::registerArchiveClasses();
    }
    void TearDown() override
    {
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
        progress::ProgressServices::shared() = progress::ProgressServices{};
        std::filesystem::remove_all(documents);
    }

    // Dereferences the live state, so it must not be called after a test has set the state to
    // nullptr.
    progress::GameState& state() { return *progress::GameData::getGameState(); }

    std::filesystem::path documents;
};

} // namespace progresstest
