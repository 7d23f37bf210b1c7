// Start-up joined to the real catalogue and game state.
#include "AppDelegateFixture.h"

#include "app/StartupWiring.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "platform/EnvironmentOverride.h"
#include "platform/host/MainQueue.h"
#include "platform/services/StoreService.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameStateFile.h"

namespace {

// Runs each test with the installed start-up wiring and a copy of the source tree's
// LevelsPacks.plist. The game state and the delegate hooks are shared by the whole process, so
// they are reset by hand; a leftover state could otherwise pass for one that launch() made.
class WiredStartupTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(PLANDREL_SOURCE_DIR) / "tests/progress/data/LevelsPacks.plist",
                                   bundle / "LevelsPacks.plist");
        progress::GameData::setGameState(nullptr);
        // The hooks return to their defaults before install(); the other order would wipe out
        // whatever it had set there.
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
    // A start changes the language in memory only. The file appears once the save notification is
    // posted, so this check has to come before it.
    EXPECT_FALSE(std::filesystem::exists(stateFile()));
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
    auto saved = progress::GameStateFile::read(stateFile());
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value()->currentLang(), "en");
}

TEST_F(WiredStartupTest, TheDesktopLocaleChoosesTheLanguageOfAFirstStart)
{
    // LANGUAGE is a preference list that outranks LANG, so "de:en" gives German on an English
    // desktop. Under the plain C locale it is ignored, which is why the last row stays English.
    // Chinese ends in English too.
    const struct {
        const char* lang;
        const char* language;  // LANGUAGE, or null
        const char* played;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, "de"}, {"fr_FR.UTF-8", nullptr, "fr"}, {"fr_CA.UTF-8", nullptr, "fr"},
        {"es_ES.UTF-8", nullptr, "es"}, {"es_MX.UTF-8", nullptr, "es"}, {"it_IT.UTF-8", nullptr, "it"},
        {"ru_RU.UTF-8", nullptr, "ru"}, {"pt_BR.UTF-8", nullptr, "pt"}, {"pt_PT.UTF-8", nullptr, "pt"},
        {"en_GB.UTF-8", nullptr, "en"}, {"en_US.UTF-8", nullptr, "en"}, {"zh_CN.UTF-8", nullptr, "en"},
        {"C.UTF-8", nullptr, "en"},     {"en_US.UTF-8", "de:en", "de"}, {"C", "de", "en"},
    };
    const std::string smallPack = "Plandrel3DHD_Hint_SmallPack";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " LANGUAGE=" + (c.language ? c.language : "-"));
        EnvironmentOverride env;
        // LC_ALL and LC_MESSAGES outrank LANG, so values from the machine running the test would
        // hide the row's own.
        env.set("LC_ALL", std::nullopt);
        env.set("LC_MESSAGES", std::nullopt);
        env.set("LANG", std::string(c.lang));
        env.set("LANGUAGE", c.language ? std::optional<std::string>(c.language) : std::nullopt);
        // A different title per language shows which one the store used: a German start must yield
        // "5 hints de".
        for (const char* code : LocalizationHelper::kShippedLanguages)
            env.set(platform::Settings::environmentName("store." + smallPack + ".title." + code),
                    std::string("5 hints ") + code);
        // Each row has to be a first start. A language stored by the row before would win over the
        // locale, and its events would spoil the exact comparison below.
        std::filesystem::remove(stateFile());
        progress::GameData::setGameState(nullptr);
        analytics->events.clear();

        launch("");  // no --lang: the desktop's own language
        EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), c.played);
        EXPECT_EQ(progress::GameData::getGameState()->currentLang(), c.played);
        EXPECT_EQ(eventsNamed("Usage - Change language"), std::vector<std::string>{c.played});
        // The hint store, made before the language is chosen, names its products in it.
        std::string title;
        ASSERT_TRUE(platform::StoreService::shared());
        // The callback fills title by reference, so the queue is drained while title is still in
        // scope. An empty product list leaves it empty and fails the comparison.
        platform::StoreService::shared()->requestProducts({smallPack}, [&](auto products, auto, auto) {
            if (!products.empty()) title = products.front().localizedTitle;
        });
        platform::MainQueue::shared().drain();
        EXPECT_EQ(title, std::string("5 hints ") + c.played);
        delegate.reset();
    }
}

TEST_F(WiredStartupTest, AStoredLanguageWinsOverTheDevice)
{
    auto state = progress::GameState::defaultGameState();
    state->setCurrentLang("de");
    // The file has to exist before launch(), which is when the stored "de" is preferred to the
    // "fr" passed in.
    ASSERT_TRUE(progress::GameStateFile::write(*state, stateFile()));
    launch("fr");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
    EXPECT_EQ(eventsNamed("Usage - Change language"), std::vector<std::string>{"de"});
}

TEST_F(WiredStartupTest, AnUnreadableStateFileIsKeptAsideAndANewGameStarts)
{
    // The path climbs out of the directory writeText() starts from and into documents. If this
    // name did not match kFileName, the start would find no state and nothing would be kept aside.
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
    // The two setters run in opposite senses: a soundMute of 0.0 means silent and 1.0 audible,
    // while musicMute is a plain flag. Unmuting through Options therefore has to leave 1.0 in the
    // live state.
    state->setSoundMute(0.0f);
    state->setMusicMute(true);
    ASSERT_TRUE(progress::GameStateFile::write(*state, stateFile()));
    launch();
    EXPECT_TRUE(Options::isSoundMuted());
    EXPECT_TRUE(Options::isMusicMuted());
    Options::unmuteSound();
    EXPECT_EQ(progress::GameData::getGameState()->soundMute(), 1.0f);
}

TEST_F(WiredStartupTest, EveryRouterTargetHasAScreenOfItsOwn)
{
    // None falls back to the main menu in the player's game.
    for (int target : TargetScene::kAll) EXPECT_TRUE(LoadingScene::hasTargetScene(target)) << target;
}
