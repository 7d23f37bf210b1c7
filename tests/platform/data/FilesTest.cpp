/*
 * Runs the static file operations of Files against real folders on disk: atomic replacement,
 * listing and removal, size-limited reads, folder lookup, setting damaged files aside and sweeping
 * old temporaries. Most tests make their own TempFolder, write into it with writeFileAtomically
 * and then look at the outcome through contents, exists or listDirectory. The rename hook and the
 * documents and bundle folders are static state of Files, so the code that changes them also puts
 * them back.
 */
#include "EnvironmentOverride.h"
#include "TempFolder.h"

#include "platform/data/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sys/stat.h>

using platform::Files;

namespace {

// A failed read becomes the text "<unreadable>", so a comparison fails with a telling value. The
// string is built from the byte range, so zero bytes inside the file are kept.
std::string contents(const std::filesystem::path& path)
{
    auto bytes = Files::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

// While an object of this class lives, the hook answers true for every path and writes fail before
// their rename. The destructor clears the hook, which would otherwise make later tests fail too.
class FailBeforeRename final {
public:
    FailBeforeRename()
    {
        Files::setFailBeforeRenameHookForTesting([](const Files::Path&) { return true; });
    }
    ~FailBeforeRename() { Files::setFailBeforeRenameHookForTesting(nullptr); }
};

} // namespace

TEST(FilesAtomicWrite, ReplacesTheWholeFile)
{
    TempFolder folder;
    const auto path = folder / "pd_gameState_132.dat";
    // The first version is the longer one, so an overwrite in place that forgot to truncate would
    // leave its tail behind "second".
    ASSERT_TRUE(Files::writeFileAtomically(path, std::string("a much longer first version")));
    ASSERT_TRUE(Files::writeFileAtomically(path, std::string("second")));
    EXPECT_EQ(contents(path), "second");
    // A single entry also shows that no temporary file is left next to the target.
    EXPECT_EQ(Files::listDirectory(folder.path()), std::vector<std::string>{"pd_gameState_132.dat"});
}

TEST(FilesAtomicWrite, AnInterruptedWriteLeavesTheOldFileByteForByte)
{
    TempFolder folder;
    const auto path = folder / "pd_gameState_132.dat";
    std::string old;
    // 7 and 256 share no factor, so i * 7 cut to one byte takes all 256 values, sixteen times over
    // in 4096 steps. Zeros and line ends are among them.
    for (int i = 0; i < 4096; ++i) old += static_cast<char>(i * 7);
    ASSERT_TRUE(Files::writeFileAtomically(path, old));

    // Declared outside the block so that the result outlives the hook, which is gone again before
    // the checks run.
    platform::Status status = platform::Status::success();
    {
        FailBeforeRename interrupt;
        status = Files::writeFileAtomically(path, std::string("new and shorter"));
    }
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("interrupted"), std::string::npos) << status.error();
    EXPECT_EQ(contents(path), old);
    // The temporary file is gone too.
    EXPECT_EQ(Files::listDirectory(folder.path()), std::vector<std::string>{"pd_gameState_132.dat"});
}

TEST(FilesAtomicWrite, AWriteIntoAMissingFolderFailsAndSaysWhere)
{
    TempFolder folder;
    const auto path = folder / "missing" / "file.dat";
    auto status = Files::writeFileAtomically(path, std::string("x"));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("missing"), std::string::npos) << status.error();
    EXPECT_FALSE(Files::exists(path));
}

TEST(FilesFolders, CreateListAndRemove)
{
    TempFolder folder;
    const auto custom = folder / "CustomLevels";
    EXPECT_FALSE(Files::createDirectory(folder / "a" / "b", false).ok());  // no intermediate folders
    ASSERT_TRUE(Files::createDirectory(custom, false));
    ASSERT_TRUE(Files::createDirectory(custom, false));  // already there
    ASSERT_TRUE(Files::createDirectory(folder / "deep" / "er", true));
    for (const char* name : {"level-2.pdlevel", "level-10.pdlevel", "notes.txt"})
        ASSERT_TRUE(Files::writeFileAtomically(custom / name, std::string(name)));
    // Names are expected in plain character order, not by number: "level-10" comes before
    // "level-2" because '1' sorts before '2'.
    EXPECT_EQ(Files::listDirectory(custom),
              (std::vector<std::string>{"level-10.pdlevel", "level-2.pdlevel", "notes.txt"}));
    EXPECT_TRUE(Files::listDirectory(folder / "absent").empty());
    EXPECT_TRUE(Files::isDirectory(custom));
    EXPECT_FALSE(Files::isDirectory(custom / "notes.txt"));

    ASSERT_TRUE(Files::remove(custom / "notes.txt"));
    EXPECT_FALSE(Files::exists(custom / "notes.txt"));
    ASSERT_TRUE(Files::remove(custom));  // with its contents
    EXPECT_FALSE(Files::exists(custom));
    // Removing something that is already gone is an error, unlike creating a folder that already
    // exists.
    EXPECT_FALSE(Files::remove(custom).ok());
}

TEST(FilesFolders, CreationDatesOrderFilesByAge)
{
    TempFolder folder;
    ASSERT_TRUE(Files::writeFileAtomically(folder / "older", std::string("1")));
    const auto older = Files::creationDate(folder / "older");
    ASSERT_TRUE(older.has_value());
    ASSERT_TRUE(Files::writeFileAtomically(folder / "newer", std::string("2")));
    const auto newer = Files::creationDate(folder / "newer");
    ASSERT_TRUE(newer.has_value());
    // Less or equal, because two files written in quick succession can carry the same timestamp.
    EXPECT_LE(*older, *newer);
    EXPECT_FALSE(Files::creationDate(folder / "absent").has_value());
}

TEST(FilesFolders, ReadingRefusesFilesOverTheLimit)
{
    TempFolder folder;
    ASSERT_TRUE(Files::writeFileAtomically(folder / "big", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes pass a limit of 100 and are refused at 99.
    EXPECT_TRUE(Files::readFile(folder / "big", 100).ok());
    auto refused = Files::readFile(folder / "big", 99);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("too large"), std::string::npos);
    EXPECT_FALSE(Files::readFile(folder.path()).ok());  // a folder is not a file
}

TEST(FilesLocations, DocumentsFolderFollowsTheEnvironment)
{
    const struct {
        // nullopt stands for an unset variable and differs from one set to an empty string; both
        // must fall back to the folder under HOME.
        std::optional<std::string> xdgDataHome;
        std::string expected;
    } cases[] = {
        {std::string("/srv/data"), "/srv/data/plandrel3d"},
        {std::nullopt, "/home/player/.local/share/plandrel3d"},
        {std::string(""), "/home/player/.local/share/plandrel3d"},
        {std::string("relative/dir"), "/home/player/.local/share/plandrel3d"},  // only absolute paths count
    };
    for (const auto& c : cases) {
        EnvironmentOverride env;
        env.set("HOME", std::string("/home/player"));
        env.set("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Files::defaultDocumentsFolder(), std::filesystem::path(c.expected)) << c.xdgDataHome.value_or("unset");
    }
}

TEST(FilesLocations, SetFoldersResolveNames)
{
    TempFolder folder;
    // Both folders are remembered here and set again at the end, since the temporary ones vanish
    // with this test while the static settings live on.
    const auto previousDocuments = Files::documentsFolder();
    const auto previousBundle = Files::bundleFolder();
    Files::setDocumentsFolder(folder / "docs");
    Files::setBundleFolder(folder / "bundle");
    ASSERT_TRUE(Files::createDirectory(folder / "bundle"));
    ASSERT_TRUE(Files::writeFileAtomically(folder / "bundle" / "LevelsPacks.plist", std::string("x")));

    // The docs folder was never created, so documentsPath just joins names without looking at the
    // disk. resolveBundlePath gives a path only for an entry that exists.
    EXPECT_EQ(Files::documentsPath("UserDefaults.plist"), folder / "docs" / "UserDefaults.plist");
    EXPECT_EQ(Files::resolveBundlePath("LevelsPacks.plist"), folder / "bundle" / "LevelsPacks.plist");
    EXPECT_FALSE(Files::resolveBundlePath("absent.png").has_value());
    // Joined to the bundle folder, an empty name would give the folder itself, which exists, so an
    // existence check alone would not turn it down.
    EXPECT_FALSE(Files::resolveBundlePath("").has_value());

    Files::setDocumentsFolder(previousDocuments);
    Files::setBundleFolder(previousBundle);
}

TEST(FilesReading, AFifoOrDeviceIsRefusedAtOnceInsteadOfWaitedOn)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    // No writer ever opens the FIFO: a blocking open would never return and the test would time out.
    for (const auto& path : {folder / "fifo", std::filesystem::path("/dev/null"), folder.path()}) {
        auto read = Files::readFile(path);
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_NE(read.error().find("not a regular file"), std::string::npos) << read.error();
    }
}

TEST(FilesAside, ADamagedFileIsKeptUnderTheTimeAndACounterWhenTaken)
{
    TempFolder folder;
    const auto file = folder / "UserDefaults.plist";
    std::vector<std::string> kept;
    for (const char* content : {"first\x01", "second\x02", "third\x03"}) {
        ASSERT_TRUE(Files::writeFileAtomically(file, std::string(content)));
        auto aside = Files::moveAside(file);
        ASSERT_TRUE(aside);
        // The original name is free again after the move, which lets the next round write a new
        // file there.
        EXPECT_FALSE(Files::exists(file));
        EXPECT_EQ(contents(*aside), content);
        kept.push_back(aside->filename().string());
    }
    // Within one second the names differ only by their counter.
    const std::string base = "UserDefaults.plist" + std::string(Files::kDamagedMark);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    for (const auto& name : kept) EXPECT_EQ(name.rfind(base, 0), 0u) << name;
    // A set drops duplicates, so equal sizes mean that no damaged file took the name of an earlier
    // one.
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), kept.size());
    EXPECT_FALSE(Files::moveAside(folder / "missing"));
}

TEST(FilesTemporaries, OnlyOurStaleTemporaryFilesAreSwept)
{
    TempFolder folder;
    // Twice the stale age keeps these files well past the threshold, however long the test itself
    // takes.
    const auto old = std::filesystem::file_time_type::clock::now() -
                     std::chrono::seconds(static_cast<int>(2 * Files::kStaleTemporaryAgeSeconds));
    // A swept name has a leading dot, a base name, ".tmp-" and two numbers. The kept ones each
    // break one part: "x" is no number, "12" lacks the second number, one has no leading dot and
    // ".tmp-1-2" has no base name.
    const struct {
        const char* name;
        bool old;
        bool swept;
    } cases[] = {
        {".UserDefaults.plist.tmp-123-456789", true, true},
        {".a.tmp-1-2", true, true},
        {".GameService.plist.tmp-5-6", false, false},  // a write going on now
        {".notes.tmp-x-2", true, false},
        {".notes.tmp-12", true, false},
        {"UserDefaults.plist.tmp-1-2", true, false},
        {".tmp-1-2", true, false},
        {"UserDefaults.plist", true, false},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        std::ofstream(path) << "partial";
        // Files not marked old keep the time of their creation just now, so age alone protects
        // them.
        if (c.old) std::filesystem::last_write_time(path, old);
    }
    int swept = 0;
    for (const auto& c : cases) swept += c.swept ? 1 : 0;
    // Two rows are marked as swept, so the returned count must be 2; the loop below then checks
    // which files went.
    EXPECT_EQ(Files::sweepStaleTemporaries(folder.path()), swept);
    for (const auto& c : cases) EXPECT_EQ(Files::exists(folder / c.name), !c.swept) << c.name;
    // A sub-folder of that name is left alone too.
    ASSERT_TRUE(Files::createDirectory(folder / ".b.tmp-1-2"));
    // The folder is aged as well, so that its being a folder is the only reason left for keeping
    // it.
    std::filesystem::last_write_time(folder / ".b.tmp-1-2", old);
    EXPECT_EQ(Files::sweepStaleTemporaries(folder.path()), 0);
    EXPECT_TRUE(Files::isDirectory(folder / ".b.tmp-1-2"));
}
