/*
 * Covers the life of the save file: the first start, saving and loading, damaged files, failed
 * writes and a process killed in the middle of a save. Tests place bytes at the save path or save
 * a real state, then load and look at the state, the folder and the log lines. The state, the log
 * sink and the write hook are shared by the whole process, so each test must start from known
 * values and put the hooks back. A save counts as sound only if the file at the save path can be
 * read in full.
 */
#include "ArchiveTestSupport.h"
#include "ProgressTestSupport.h"

#include "platform/data/KeyedArchiver.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/PlistWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace progress;
namespace fs = std::filesystem;

namespace {

class StateFile : public progresstest::ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        platform::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        // The sink refers to this fixture and would outlive it. The write hook is cleared as well,
        // or every later save in the process would fail.
        platform::setLogSink(nullptr);
        platform::Files::setFailBeforeRenameHookForTesting(nullptr);
        ProgressTest::TearDown();
    }
    // A file that cannot be read gives no bytes, the same as an empty file.
    static platform::Files::Bytes bytesOf(const fs::path& file)
    {
        auto bytes = platform::Files::readFile(file);
        return bytes ? bytes.value() : platform::Files::Bytes{};
    }
    std::vector<fs::path> asideFiles() const
    {
        std::vector<fs::path> found;
        // Matches the start of the name only, because what follows the mark differs from one
        // damaged file to the next.
        for (const auto& entry : fs::directory_iterator(documents))
            if (entry.path().filename().string().starts_with(std::string(GameStateFile::kFileName) + GameStateFile::kDamagedMark))
                found.push_back(entry.path());
        return found;
    }
    platform::Files::Bytes validFileBytes()
    {
        auto s = GameState::defaultGameState();
        progresstest::fillState(*s, documents, 3);
        auto data = GameStateFile::archive(*s);
        EXPECT_TRUE(data);
        return data.value();
    }
    static void writeRaw(const fs::path& file, const platform::Files::Bytes& bytes)
    {
        ASSERT_TRUE(platform::Files::writeFileAtomically(file, bytes));
    }

    std::vector<std::string> logLines;
};

TEST_F(StateFile, NoFileGivesANewGame)
{
    // Clears the state first, so that having one afterwards proves loading created it.
    GameData::setGameState(nullptr);
    GameStateFile::loadGameState();
    ASSERT_TRUE(GameData::hasGameState());
    EXPECT_EQ(state().hintsLeft(), 5u);
    EXPECT_EQ(state().levelPacks().size(), 8u);
    // Loading alone writes nothing; the file appears with the first save.
    EXPECT_FALSE(fs::exists(GameStateFile::path()));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StateFile, SavedStateIsLoadedAtStartUp)
{
    progresstest::fillState(state(), documents, 4);
    // Keeps the old state alive for the comparison after the shared one is cleared.
    auto saved = GameData::getGameState();
    ASSERT_TRUE(GameStateFile::saveGameState());
    EXPECT_EQ(GameStateFile::path(), documents / "pd_gameState_132.dat");
    GameData::setGameState(nullptr);
    GameStateFile::loadGameState();
    // Must be a different object, otherwise the comparison would test the state against itself.
    ASSERT_NE(GameData::getGameState(), saved);
    progresstest::expectSameState(*saved, state());
}

TEST_F(StateFile, SavingCreatesTheDocumentsFolder)
{
    const auto nested = documents / "not" / "yet";
    platform::Files::setDocumentsFolder(nested);
    ASSERT_TRUE(GameStateFile::saveGameState());
    EXPECT_TRUE(GameStateFile::read(nested / GameStateFile::kFileName));
}

TEST_F(StateFile, UnreadableFileIsKeptAsideAndANewGameStarts)
{
    const auto valid = validFileBytes();
    // A sound archive under the right key, but its root is a pack and not a game state.
    auto wrongRoot = platform::KeyedArchiver::archivedDataWithRootObject(
        *LevelPackState::levelPackWithLevels(2, 1), GameStateFile::kRootKey);
    auto otherKey = platform::KeyedArchiver::archivedDataWithRootObject(*GameState::init(), "somethingElse");
    // A readable plist with none of an archive's structure.
    auto plainList = platform::PlistWriter::write(platform::PlistValue(platform::PlistValue::Dictionary{{"a", 1}}));
    auto xmlArchive = GameStateFile::archive(*GameState::init(), platform::PlistWriter::Format::Xml);
    ASSERT_TRUE(wrongRoot && otherKey && plainList && xmlArchive);

    struct Case {
        const char* what;
        platform::Files::Bytes bytes;
    };
    const Case cases[] = {
        {"garbage", platform::Files::Bytes(300, 0x5A)},
        {"truncated binary", platform::Files::Bytes(valid.begin(), valid.begin() + valid.size() / 2)},
        {"tail missing", platform::Files::Bytes(valid.begin(), valid.end() - 8)},
        {"empty", {}},
        {"truncated XML", platform::Files::Bytes(xmlArchive.value().begin(), xmlArchive.value().begin() + 200)},
        {"not an archive", plainList.value()},
        {"no state under the root key", otherKey.value()},
        {"another record at the root", wrongRoot.value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the files of earlier cases, so that exactly one is expected below.
        for (const auto& f : asideFiles()) fs::remove(f);
        logLines.clear();
        writeRaw(GameStateFile::path(), c.bytes);
        GameData::setGameState(nullptr);

        GameStateFile::loadGameState();
        ASSERT_TRUE(GameData::hasGameState());
        // 5 hints mark a new game; an archive with missing keys would read as 0.
        EXPECT_EQ(state().hintsLeft(), 5u);
        EXPECT_EQ(state().levelPacks().size(), 8u);
        EXPECT_FALSE(fs::exists(GameStateFile::path()));
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(bytesOf(aside[0]), c.bytes); // nothing lost
        ASSERT_EQ(logLines.size(), 1u);
        // The log line must name the kept file, so that it can be found again.
        EXPECT_NE(logLines[0].find(aside[0].filename().string()), std::string::npos) << logLines[0];

        ASSERT_TRUE(GameStateFile::saveGameState()); // the next save leaves the old file alone
        EXPECT_EQ(bytesOf(aside[0]), c.bytes);
        EXPECT_TRUE(GameStateFile::read(GameStateFile::path()));
    }
}

TEST_F(StateFile, SecondDamagedFileDoesNotReplaceTheFirst)
{
    writeRaw(GameStateFile::path(), platform::Files::Bytes(10, 1));
    GameStateFile::loadGameState();
    writeRaw(GameStateFile::path(), platform::Files::Bytes(10, 2));
    GameStateFile::loadGameState();
    auto aside = asideFiles();
    // Both loads follow each other at once, so the names must differ even for files set aside at
    // nearly the same moment.
    ASSERT_EQ(aside.size(), 2u);
    std::sort(aside.begin(), aside.end());
    EXPECT_NE(bytesOf(aside[0]), bytesOf(aside[1]));
}

TEST_F(StateFile, FailedSaveLeavesTheOldFile)
{
    state().setHintsLeft(11);
    ASSERT_TRUE(GameStateFile::saveGameState());
    const auto before = bytesOf(GameStateFile::path());
    // Returning true makes the write fail at the last point before the new file takes the old
    // one's place.
    platform::Files::setFailBeforeRenameHookForTesting([](const fs::path&) { return true; });
    state().setHintsLeft(12);
    EXPECT_FALSE(GameStateFile::saveGameState());
    EXPECT_EQ(bytesOf(GameStateFile::path()), before);
}

// A child saves over and over and is killed at random moments, and once right
// between writing the new data and putting it in place.
TEST_F(StateFile, KillDuringSaveNeverLeavesADamagedFile)
{
    // Many custom levels make the file larger and each save longer, which gives the kill more
    // chance to land inside one.
    progresstest::fillState(state(), documents, 64);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(GameStateFile::saveGameState());
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // Kill anywhere within the first few saves of the child.
    std::mt19937 random(1234);
    // The range follows the measured save: if one took 2000 microseconds, the kill comes between 0
    // and 9000.
    std::uniform_int_distribution<long> delayMicros(0, 4 * oneSave.count() + 1000);
    constexpr int kRounds = 24;
    int newerFiles = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const bool killBeforeRename = round == 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it saves until it is killed, so it cannot go on to
        // run the rest of the test.
        if (child == 0) {
            platform::setLogSink([](const std::string&) {});
            if (killBeforeRename)
                platform::Files::setFailBeforeRenameHookForTesting([](const fs::path&) {
                    ::kill(::getpid(), SIGKILL);
                    return false;
                });
            for (std::uint32_t i = 0;; ++i) {
                // The child counts from 1000, far above the parent's 17, so the value read back
                // tells who wrote the file.
                state().setHintsLeft(1000 + i);
                GameStateFile::saveGameState();
            }
        }
        if (!killBeforeRename) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the child died from a signal and did not end in some other way.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto read = GameStateFile::read(GameStateFile::path());
        ASSERT_TRUE(read) << read.error();
        // 64 levels plus the one outside the folder; a cut-off file could not give the full
        // number.
        EXPECT_EQ(read.value()->customLevels().size(), 65u);
        if (killBeforeRename) EXPECT_EQ(read.value()->hintsLeft(), 17u); // the parent's own save
        else EXPECT_GE(read.value()->hintsLeft(), 17u);
        // Also counts a file left by an earlier round's child, since the file stays in place
        // between rounds.
        if (read.value()->hintsLeft() >= 1000) ++newerFiles;
    }
    EXPECT_GT(newerFiles, 0) << "the child never finished a save, so nothing was tested";
}

TEST_F(StateFile, SaveEventWritesTheFileThenRunsTheUpload)
{
    std::vector<std::string> order;
    // The callback stands for the upload and notes whether the file exists when it runs. It refers
    // to a local list, so the observer is removed before the test ends.
    const auto id = GameStateFile::observeSaveEvents([&] {
        order.push_back(fs::exists(GameStateFile::path()) ? "upload after file" : "upload before file");
    });
    state().setHintsLeft(42);
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
    platform::NotificationCenter::shared().removeObserverById(id);
    // Read straight after posting, so the save and the upload must both have run within the post.
    EXPECT_EQ(order, std::vector<std::string>{"upload after file"});
    auto read = GameStateFile::read(GameStateFile::path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value()->hintsLeft(), 42u);
}

} // namespace
