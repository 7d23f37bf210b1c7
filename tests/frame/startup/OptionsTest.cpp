/*
 * Checks how the sound and music options move between the stored settings, the audio engine and
 * analytics. Each test gets a fresh in-memory settings object, installed as the one Options reads
 * and writes, so both directions can be inspected. Restoring only applies stored values, while the
 * mute and unmute switches also store the new value and log an event. The last test covers finding
 * the options screen through the loading scene's registry.
 */
#include "FrameFixture.h"

#include "frame/startup/Options.h"

namespace {

class StoredSettings final : public Options::SettingsAccess {
public:
    // Starts at 1, which means audible; zero means muted.
    float sound = 1.0f;
    bool music = false;
    float soundMute() const override { return sound; }
    void setSoundMute(float v) override { sound = v; }
    bool musicMute() const override { return music; }
    void setMusicMute(bool v) override { music = v; }
};

class OptionsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        settings = std::make_shared<StoredSettings>();
        // The fixture keeps its own pointer to the same object, so tests can change stored values
        // and see what Options writes.
        Options::setSettingsAccess(settings);
    }
    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (auto& e : analytics->events) names.push_back(e.name);
        return names;
    }
    std::shared_ptr<StoredSettings> settings;
};

} // namespace

TEST_F(OptionsTest, RestoringAppliesTheStoredSettingsSilently)
{
    struct Row {
        float sound;
        bool music;
        bool effectsMuted, musicMuted;
    };
    // Sound counts as muted at zero or below, so 0.5 still plays and -1 does not. Music is a plain
    // flag and does not depend on the sound value.
    for (Row row : {Row{1.0f, false, false, false}, Row{0.0f, false, true, false}, Row{0.5f, true, false, true},
                    Row{-1.0f, true, true, true}}) {
        settings->sound = row.sound;
        settings->music = row.music;
        Options::restoreSoundAndMusicSettings();
        EXPECT_EQ(Options::isSoundMuted(), row.effectsMuted) << row.sound;
        EXPECT_EQ(Options::isMusicMuted(), row.musicMuted) << row.music;
        EXPECT_EQ(settings->sound, row.sound);  // nothing stored
    }
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(OptionsTest, SwitchesLogMuteAndStore)
{
    Options::muteSound();
    EXPECT_TRUE(Options::isSoundMuted());
    // Muting stores 0 and unmuting stores 1, so a level in between, such as 0.5, is not brought
    // back by switching sound off and on.
    EXPECT_EQ(settings->sound, 0.0f);
    Options::unmuteSound();
    EXPECT_FALSE(Options::isSoundMuted());
    EXPECT_EQ(settings->sound, 1.0f);
    Options::muteMusic();
    EXPECT_TRUE(Options::isMusicMuted());
    EXPECT_TRUE(settings->music);
    Options::unmuteMusic();
    EXPECT_FALSE(Options::isMusicMuted());
    EXPECT_FALSE(settings->music);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"Usage - Disable sound", "Usage - Enable sound",
                                                      "Usage - Disable music", "Usage - Enable music"}));
}

TEST_F(OptionsTest, MutedEffectsMakeButtonsSilent)
{
    Options::muteSound();
    platform::AudioEngine::shared().playEffect("button_click.mp3");
    // The muted effect is stopped before it reaches the audio backend, so callers such as buttons
    // need no check of their own.
    EXPECT_TRUE(audio->effectsPlayed.empty());
}

TEST_F(OptionsTest, TheScreenIsWhateverTheMenusRegisteredForTargetTwo)
{
    // With nothing registered for the target the result is null, so a caller has to be ready for
    // that.
    EXPECT_FALSE(Options::scene());
    auto screen = engine::Scene::create();
    // The factory returns the very scene it captured, so the comparison below proves that Options
    // goes through the registry instead of building a screen itself.
    LoadingScene::registerTargetScene(2, [screen](const LoadingScene::Parameters&) { return screen; });
    EXPECT_EQ(Options::scene(), screen);
}
