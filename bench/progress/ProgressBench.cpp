// Cost of writing and reading a finished game: every level of a large
// catalogue completed in all three modes, 64 custom levels; optionally with
// unfinished play saved in every slot (the largest file the game can make).
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"

#include "platform/data/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace progress;

namespace {

constexpr int kNormalPacks = 12;
constexpr int kLevelsPerPack = 24;
constexpr int kCustomLevels = 64;

PlandrelStateList poses(int count, float seed)
{
    PlandrelStateList list;
    for (int g = 0; g < count; ++g) {
        auto state = PlandrelState::create();
        state->setRotation2D(seed + static_cast<float>(g));
        std::vector<int> pieces;
        for (int p = 0; p < 12; ++p) pieces.push_back(g * 12 + p);
        state->setPiecesIDs(pieces);
        std::vector<float> m(16);
        for (int i = 0; i < 16; ++i) m[static_cast<std::size_t>(i)] = std::cos(seed * static_cast<float>(i + 1));
        state->setModelViewMatrix(m);
        list.push_back(state);
    }
    return list;
}

struct Setup {
    std::filesystem::path documents;

    explicit Setup(bool withProgress)
    {
        documents = std::filesystem::temp_directory_path() / ("bench-progress-" + std::to_string(::getpid()));
        std::filesystem::create_directories(documents);
        platform::Files::setDocumentsFolder(documents);
        LevelPackList catalogue;
        for (int p = 0; p < kNormalPacks; ++p) {
            auto pack = LevelPack::create();
            pack->setLevelPackID(static_cast<std::uint32_t>(p + 1));
            pack->setLevels(std::vector<std::string>(kLevelsPerPack, "level"));
            catalogue.push_back(pack);
        }
        GameData::setLevelPacks(catalogue);
        auto state = GameState::defaultGameState();
        for (int p = 0; p < kNormalPacks; ++p)
            for (int l = 0; l < kLevelsPerPack; ++l) {
                const float time = 4.0f + static_cast<float>(l);
                state->markAsCompletedLevelWithID(l, p, false, false, false);
                state->markAsCompletedLevelWithID(l, p, true, false, false);
                state->markAsCompletedLevelWithID(l, p, false, true, false);
                state->setScore(6000, time, l, p);
                state->unblockLevelWithID(l, p);
                if (withProgress) {
                    auto progress = state->getSavedProgressForLevelWithID(l, p);
                    progress->saveProgressForGameMode(1, poses(1, time), time);
                    progress->saveProgressForGameMode(2, poses(1, time + 1), time);
                    progress->saveProgressForGameMode(3, poses(3, time + 2), time);
                }
            }
        for (int c = 0; c < kCustomLevels; ++c) {
            const auto path = (documents / "CustomLevels" / ("level" + std::to_string(c) + ".pdlevel")).string();
            state->addLevelToCustomStatsWithFilename(path);
            state->markAsCompletedLevelWithFilename(path, true, true, false);
            state->setScore(5000, 12.0f, path);
        }
        GameData::setGameState(state);
        GameStateFile::registerArchiveClasses();
    }
    ~Setup() { std::filesystem::remove_all(documents); }
};

void BM_ArchiveGameState(benchmark::State& st)
{
    Setup setup(st.range(0) != 0);
    const auto& state = *GameData::getGameState();
    std::size_t bytes = 0;
    for (auto _ : st) {
        auto data = GameStateFile::archive(state);
        bytes = data.value().size();
        benchmark::DoNotOptimize(data);
    }
    st.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_UnarchiveGameState(benchmark::State& st)
{
    Setup setup(st.range(0) != 0);
    const auto data = GameStateFile::archive(*GameData::getGameState()).value();
    for (auto _ : st) {
        auto state = GameStateFile::unarchive(data);
        if (!state) st.SkipWithError(state.error().c_str());
        benchmark::DoNotOptimize(state);
    }
    st.counters["file_bytes"] = static_cast<double>(data.size());
}

// What every scene change costs: archive, then an atomic write with fsync.
void BM_SaveGameState(benchmark::State& st)
{
    Setup setup(st.range(0) != 0);
    for (auto _ : st) {
        auto status = GameStateFile::saveGameState();
        if (!status) st.SkipWithError(status.error().c_str());
    }
}

// A save up to the point where it waits for the disk: archive, then write the
// bytes to a file without flushing them.
void BM_SaveGameStateBeforeSync(benchmark::State& st)
{
    Setup setup(st.range(0) != 0);
    const auto file = setup.documents / "unsynced.dat";
    for (auto _ : st) {
        auto data = GameStateFile::archive(*GameData::getGameState());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.value().data()), static_cast<std::streamsize>(data.value().size()));
        if (!out) st.SkipWithError("cannot write");
    }
}

// Archiving against reading back, at both sizes, in one run so the two are
// measured under the same load: "archive_over_read" (and its value for the
// largest state) should stay at or below 1.5, and so should "growth_over_size",
// the ratio of the two archiving times over the ratio of the two sizes.
void BM_ArchiveAgainstReadBack(benchmark::State& st)
{
    using Clock = std::chrono::steady_clock;
    struct Cost {
        double archive = 0, read = 0;
        std::size_t bytes = 0;
    };
    auto measure = [](bool withProgress, int rounds, Cost& cost) {
        Setup setup(withProgress);
        const auto& state = *GameData::getGameState();
        const auto data = GameStateFile::archive(state).value();
        cost.bytes = data.size();
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(GameStateFile::archive(state));
        const auto archived = Clock::now();
        for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(GameStateFile::unarchive(data));
        const auto read = Clock::now();
        cost.archive += std::chrono::duration<double>(archived - start).count() / rounds;
        cost.read += std::chrono::duration<double>(read - archived).count() / rounds;
    };
    Cost realistic, largest;
    for (auto _ : st) {
        measure(false, 20, realistic);
        measure(true, 2, largest);
    }
    st.counters["archive_over_read"] = realistic.archive / realistic.read;
    st.counters["archive_over_read_largest"] = largest.archive / largest.read;
    st.counters["growth_over_size"] =
        (largest.archive / realistic.archive) / (static_cast<double>(largest.bytes) / static_cast<double>(realistic.bytes));
}

// What start-up costs: read the file, rebuild and migrate the state.
void BM_LoadGameState(benchmark::State& st)
{
    Setup setup(st.range(0) != 0);
    GameStateFile::saveGameState();
    for (auto _ : st) GameStateFile::loadGameState();
}

} // namespace

// Argument: 0 = all completed, 1 = also unfinished play in every slot.
BENCHMARK(BM_ArchiveGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnarchiveGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameStateBeforeSync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveAgainstReadBack)->Unit(benchmark::kMillisecond);
