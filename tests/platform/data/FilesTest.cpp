#include "EnvironmentOverride.h"
#include "TempFolder.h"

#include "platform/data/Files.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Files;

namespace {

std::string contents(const std::filesystem::path& path)
{
    auto bytes = Files::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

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
    ASSERT_TRUE(Files::writeFileAtomically(path, std::string("a much longer first version")));
    ASSERT_TRUE(Files::writeFileAtomically(path, std::string("second")));
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(Files::listDirectory(folder.path()), std::vector<std::string>{"pd_gameState_132.dat"});
}

TEST(FilesAtomicWrite, AnInterruptedWriteLeavesTheOldFileByteForByte)
{
    TempFolder folder;
    const auto path = folder / "pd_gameState_132.dat";
    std::string old;
    for (int i = 0; i < 4096; ++i) old += static_cast<char>(i * 7);
    ASSERT_TRUE(Files::writeFileAtomically(path, old));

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
    EXPECT_EQ(Files::listDirectory(custom),
              (std::vector<std::string>{"level-10.pdlevel", "level-2.pdlevel", "notes.txt"}));
    EXPECT_TRUE(Files::listDirectory(folder / "absent").empty());
    EXPECT_TRUE(Files::isDirectory(custom));
    EXPECT_FALSE(Files::isDirectory(custom / "notes.txt"));

    ASSERT_TRUE(Files::remove(custom / "notes.txt"));
    EXPECT_FALSE(Files::exists(custom / "notes.txt"));
    ASSERT_TRUE(Files::remove(custom));  // with its contents
    EXPECT_FALSE(Files::exists(custom));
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
    EXPECT_LE(*older, *newer);
    EXPECT_FALSE(Files::creationDate(folder / "absent").has_value());
}

TEST(FilesFolders, ReadingRefusesFilesOverTheLimit)
{
    TempFolder folder;
    ASSERT_TRUE(Files::writeFileAtomically(folder / "big", std::string(100, 'x')));
    EXPECT_TRUE(Files::readFile(folder / "big", 100).ok());
    auto refused = Files::readFile(folder / "big", 99);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("too large"), std::string::npos);
    EXPECT_FALSE(Files::readFile(folder.path()).ok());  // a folder is not a file
}

TEST(FilesLocations, DocumentsFolderFollowsTheEnvironment)
{
    const struct {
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
    const auto previousDocuments = Files::documentsFolder();
    const auto previousBundle = Files::bundleFolder();
    Files::setDocumentsFolder(folder / "docs");
    Files::setBundleFolder(folder / "bundle");
    ASSERT_TRUE(Files::createDirectory(folder / "bundle"));
    ASSERT_TRUE(Files::writeFileAtomically(folder / "bundle" / "LevelsPacks.plist", std::string("x")));

    EXPECT_EQ(Files::documentsPath("UserDefaults.plist"), folder / "docs" / "UserDefaults.plist");
    EXPECT_EQ(Files::resolveBundlePath("LevelsPacks.plist"), folder / "bundle" / "LevelsPacks.plist");
    EXPECT_FALSE(Files::resolveBundlePath("absent.png").has_value());
    EXPECT_FALSE(Files::resolveBundlePath("").has_value());

    Files::setDocumentsFolder(previousDocuments);
    Files::setBundleFolder(previousBundle);
}
