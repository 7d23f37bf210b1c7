// Start-up joined to the real catalogue and game state.
#include "AppDelegateFixture.h"

#include "app/StartupWiring.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"

namespace {

class WiredStartupTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(PLANDREL_SOURCE_DIR) / "tests/progress/data/LevelsPacks.plist",
                                   bundle / "LevelsPacks.plist");
        progress::GameData::setGameState(nullptr);
        AppDelegateHooks::shared() = AppDelegateHooks{};
        StartupWiring::install();
    }
    void TearDown() override
    {
        progress::GameData::setGameState(nullptr);
        AppDelegateTest::TearDown();
    }
    std::filesystem::path stateFile() const { return documents / progress::GameStateFile::kFileName; }
};

} // namespace

TEST_F(WiredStartupTest, TheChosenLanguageIsKeptInTheGameStateAndSaved)
{
    launch("en-GB");
    EXPECT_EQ(progress::GameData::getGameState()->currentLang(), "en");
    EXPECT_FALSE(std::filesystem::exists(stateFile()));
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
    auto saved = progress::GameStateFile::read(stateFile());
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value()->currentLang(), "en");
}

TEST_F(WiredStartupTest, AStoredLanguageWinsOverTheDevice)
{
    auto state = progress::GameState::defaultGameState();
    state->setCurrentLang("de");
    ASSERT_TRUE(progress::GameStateFile::write(*state, stateFile()));
    launch("fr");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
    EXPECT_EQ(eventsNamed("Usage - Change language"), std::vector<std::string>{"de"});
}

TEST_F(WiredStartupTest, AnUnreadableStateFileIsKeptAsideAndANewGameStarts)
{
    writeText("../documents/pd_gameState_132.dat", "not an archive at all");
    launch("pt-PT");
    EXPECT_EQ(progress::GameData::getGameState()->currentLang(), "pt");
    bool keptAside = false;
    for (const auto& name : platform::Files::listDirectory(documents))
        if (name.rfind(std::string(progress::GameStateFile::kFileName) + ".damaged-", 0) == 0) {
            keptAside = true;
            std::ifstream in(documents / name);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "not an archive at all");
        }
    EXPECT_TRUE(keptAside);
    // The next save writes a good file beside the damaged one.
    delegate->didEnterBackground();
    EXPECT_TRUE(progress::GameStateFile::read(stateFile()));
}

TEST_F(WiredStartupTest, StoredSoundSettingsAreApplied)
{
    auto state = progress::GameState::defaultGameState();
    state->setSoundMute(0.0f);
    state->setMusicMute(true);
    ASSERT_TRUE(progress::GameStateFile::write(*state, stateFile()));
    launch();
    EXPECT_TRUE(Options::isSoundMuted());
    EXPECT_TRUE(Options::isMusicMuted());
    Options::unmuteSound();
    EXPECT_EQ(progress::GameData::getGameState()->soundMute(), 1.0f);
}
