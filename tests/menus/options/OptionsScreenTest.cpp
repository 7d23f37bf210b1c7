// The options screen driven by touches: the switches, the speed slider, the
// reset behind its confirmation, the buttons that appear only with their
// services, and the ways out through the router.
#include "SettingsFixture.h"

#include "engine/input/MenuItemToggle.h"
#include "menus/options/OptionsBodyButton.h"
#include "menus/options/OptionsScreen.h"
#include "progress/cloud/PDCloudGameSettingsHandler.h"

#include <cmath>

namespace {

// The track covers the speeds 0.5 to 1.5, so a knob x points from the left end stands for 0.5 + x
// / 266; the middle, 133, is normal speed.
constexpr float kTabletTrack = 266;  // the knob's travel on a tablet
// The tests release at 114 and 152, one point within this distance, and expect exactly 1.0. A
// release at 159 lies outside it and keeps its own value.
constexpr float kSnap = 20;          // a release this close to the middle snaps

} // namespace

class OptionsScreenTest : public SettingsTest {
protected:
    // A missing screen is reported here but still returned, so callers have to stop on a null
    // result themselves.
    OptionsScreenRef openOptions()
    {
        open(2);
        auto options = screen<OptionsScreen>();
        EXPECT_TRUE(options);
        return options;
    }
    engine::MenuItemRef item(const OptionsScreenRef& options, int tag)
    {
        auto menu = options->mainMenu();
        return menu ? menu->getChildByTag<engine::MenuItem>(tag) : nullptr;
    }
    // Index 0 is the switch turned on and 1 turned off. For a missing switch 99 is returned, which
    // matches neither, so the caller's comparison fails instead of a null pointer being followed.
    unsigned switchIndex(const OptionsScreenRef& options, int tag)
    {
        auto toggle = std::dynamic_pointer_cast<engine::MenuItemToggle>(item(options, tag));
        EXPECT_TRUE(toggle);
        return toggle ? toggle->getSelectedIndex() : 99;
    }
    // The knob's centre on the window.
    engine::Vec2 knobAt(const OptionsScreenRef& options) { return options->speedKnob()->getParent()->convertToWorldSpace(options->speedKnob()->getPosition()); }
    // The "gameSettings" dictionary the store holds, once synchronised.
    platform::PlistValue uploadedSettings() const
    {
        // The store may hold no such dictionary yet. An empty value is returned then, so callers
        // can ask for a key without testing a pointer first.
        auto settings = cloudStore()->dictionaryForKey(progress::PDCloudHelper::kGameSettingsKey);
        return settings ? platform::PlistValue(*settings) : platform::PlistValue();
    }
};

TEST_F(OptionsScreenTest, SoundSwitchMutesStoresUploadsAndUnmutesAgain)
{
    // Syncing is turned on before the switch is pressed, since the test expects each press to
    // reach the store as well as the state.
    turnCloudSyncOn();
    auto options = openOptions();
    ASSERT_TRUE(options);
    EXPECT_TRUE(logged("Options - Open options screen"));
    EXPECT_EQ(switchIndex(options, OptionsScreen::kSoundTag), 0u);

    tapNode(item(options, OptionsScreen::kSoundTag));
    EXPECT_EQ(switchIndex(options, OptionsScreen::kSoundTag), 1u);
    EXPECT_TRUE(recordingAudio->areEffectsMuted());
    // The stored number runs against its name: 0 means muted and 1 means audible, and the uploaded
    // value follows it. The music flag is different, a bool that is true when muted.
    EXPECT_EQ(state()->soundMute(), 0.0f);
    EXPECT_TRUE(logged("Options - Click button", "button", "Sound button"));
    EXPECT_TRUE(logged("Usage - Disable sound"));
    EXPECT_EQ(uploadedSettings().get(progress::PDCloudGameSettingsHandler::kSoundMuteKey).asDouble(), 0.0);

    // The second press has to undo the first in all four places: the switch, the audio engine, the
    // state and the store.
    tapNode(item(options, OptionsScreen::kSoundTag));
    EXPECT_EQ(switchIndex(options, OptionsScreen::kSoundTag), 0u);
    EXPECT_FALSE(recordingAudio->areEffectsMuted());
    EXPECT_EQ(state()->soundMute(), 1.0f);
    EXPECT_TRUE(logged("Usage - Enable sound"));
    EXPECT_EQ(uploadedSettings().get(progress::PDCloudGameSettingsHandler::kSoundMuteKey).asDouble(), 1.0);
}

TEST_F(OptionsScreenTest, MusicSwitchMutesAndUploadsButYieldsToAnotherApplicationsMusic)
{
    turnCloudSyncOn();
    auto options = openOptions();
    ASSERT_TRUE(options);
    tapNode(item(options, OptionsScreen::kMusicTag));
    EXPECT_EQ(switchIndex(options, OptionsScreen::kMusicTag), 1u);
    EXPECT_TRUE(recordingAudio->isBackgroundMusicMuted());
    // Here true does mean muted, unlike the number kept for the sound effects.
    EXPECT_TRUE(state()->musicMute());
    EXPECT_TRUE(logged("Usage - Disable music"));
    EXPECT_TRUE(uploadedSettings().get(progress::PDCloudGameSettingsHandler::kMusicMuteKey).asBool());

    // Another application's music: the press changes nothing and logs nothing.
    recordingAudio->otherAudioPlaying = true;
    // The first press has already logged this event, so asking whether it was logged would prove
    // nothing. The count before and after shows that the refused press added none.
    int clicks = countLogged("Options - Click button", "button", "Music button");
    tapNode(item(options, OptionsScreen::kMusicTag));
    EXPECT_EQ(switchIndex(options, OptionsScreen::kMusicTag), 1u);
    EXPECT_TRUE(state()->musicMute());
    EXPECT_EQ(countLogged("Options - Click button", "button", "Music button"), clicks);

    // Back from the background the switch shows what the engine says.
    recordingAudio->setBackgroundMusicMuted(false);
    // The engine was unmuted without the screen's knowledge. The switch is read straight after the
    // notification, with no frame between, so the screen has to update while the notification is
    // being delivered.
    platform::NotificationCenter::shared().postNotification("resumeGame");
    EXPECT_EQ(switchIndex(options, OptionsScreen::kMusicTag), 0u);
}

TEST_F(OptionsScreenTest, SpeedKnobSnapsToTheMiddleAndStoresThreeSpeeds)
{
    turnCloudSyncOn();
    auto options = openOptions();
    ASSERT_TRUE(options);
    // The start position is the left end of the track, and the release points and expected knob
    // positions below are measured from it.
    engine::Vec2 start = options->speedKnob()->startPosition();
    struct Case {
        float releaseAt;  // from the track's left end
        float speed;
        const char* logged;
    };
    // The cases cover both ends, both sides of the snap and releases beyond the track. A release
    // at 466 is held at 266 and gives 1.5; one at -200 is held at 0 and gives 0.5. The order moves
    // the knob to a different place in each round, so no result can be left over from the round
    // before.
    for (const Case& c : {Case{0, 0.5f, "0.50"}, Case{kTabletTrack / 2 + kSnap - 1, 1.0f, "1.00"},
                          Case{kTabletTrack, 1.5f, "1.50"}, Case{kTabletTrack / 2 - kSnap + 1, 1.0f, "1.00"},
                          Case{kTabletTrack + 200, 1.5f, "1.50"}, Case{-200, 0.5f, "0.50"}}) {
        SCOPED_TRACE(c.releaseAt);
        // Each drag begins where the last one left the knob. The finger ends 30 points off the
        // track's line to show that only the horizontal distance counts.
        drag(knobAt(options), {start.x + c.releaseAt, start.y + 30});
        // An exact comparison works because 0.5, 1.0 and 1.5 have exact float values, and the snap
        // must give 1.0 itself, not a value near it.
        EXPECT_EQ(state()->rotationSpeed(), c.speed);
        EXPECT_TRUE(logged("Options - Change rotation speed in options screen", "rotation_speed", c.logged));
        EXPECT_EQ(uploadedSettings().get(progress::PDCloudGameSettingsHandler::kRotationSpeedKey).asFloat(), c.speed);
        // The knob stays on its track.
        EXPECT_NEAR(options->speedKnob()->getPositionX(), start.x + kTabletTrack * (c.speed - 0.5f), 0.01f);
        EXPECT_EQ(options->speedKnob()->getPositionY(), start.y);
    }
    // Just outside the snap the value is where the finger let go.
    drag(knobAt(options), {start.x + kTabletTrack / 2 + kSnap + 6, start.y});
    // The release is 26 points right of the middle, so the speed is 1 + 26 / 266, about 1.098.
    // This one is not exact in binary and needs a tolerance.
    EXPECT_NEAR(state()->rotationSpeed(), 1.0f + (kSnap + 6) / kTabletTrack, 1e-4f);
}

TEST_F(OptionsScreenTest, ATapOnTheKnobStillStoresAndLogsTheSpeed)
{
    // The speed is set before the screen opens, so the knob already stands at the right end and a
    // tap without movement has to leave it there.
    state()->setRotationSpeed(1.5f);
    auto options = openOptions();
    ASSERT_TRUE(options);
    tap(knobAt(options));
    EXPECT_TRUE(logged("Options - Change rotation speed in options screen", "rotation_speed", "1.50"));
    EXPECT_EQ(state()->rotationSpeed(), 1.5f);
}

TEST_F(OptionsScreenTest, ResetAsksFirstAndNoLeavesEverything)
{
    // The trophy stands for the player's progress: it must survive the answer No.
    state()->unlockTrophy(3);
    auto options = openOptions();
    ASSERT_TRUE(options);
    float knobX = options->speedKnob()->getPositionX();
    tapNode(item(options, OptionsScreen::kResetTag));
    EXPECT_TRUE(options->isResetPanelShown());
    EXPECT_FALSE(options->getChildByTag(OptionsScreen::kMainPanelTag)->isVisible());
    EXPECT_TRUE(logged("Options - Open reset game popup"));
    // Nothing of the hidden panel answers: switches, buttons, the knob.
    for (int tag : {OptionsScreen::kSoundTag, OptionsScreen::kMusicTag, OptionsScreen::kCreditsTag,
                    OptionsScreen::kResetTag, OptionsScreen::kLanguagesTag, OptionsScreen::kCloudTag})
        EXPECT_FALSE(item(options, tag)->isEnabled()) << tag;
    // The knob is no menu item, so disabling the menu does not cover it. The drag goes to the
    // place where the hidden knob still is, and it must neither move nor log a speed.
    drag(knobAt(options), {knobX + 100, options->speedKnob()->getPositionY()});
    EXPECT_EQ(options->speedKnob()->getPositionX(), knobX);
    EXPECT_FALSE(logged("Options - Change rotation speed in options screen"));

    tapNode(options->resetMenu()->getChildByTag(OptionsScreen::kNoTag));
    EXPECT_TRUE(logged("Options - Click button", "button", "No button (reset game screen)"));
    EXPECT_FALSE(options->isResetPanelShown());
    EXPECT_TRUE(state()->isTrophyUnlocked(3));
    for (int tag : {OptionsScreen::kSoundTag, OptionsScreen::kCreditsTag, OptionsScreen::kCloudTag})
        EXPECT_TRUE(item(options, tag)->isEnabled()) << tag;
    // The game-service button was off before and stays off.
    EXPECT_FALSE(item(options, OptionsScreen::kGameServiceTag)->isEnabled());
    // Closing the panel has to disable its own buttons again, or the invisible Yes could still
    // take a touch meant for the options and reset the game.
    EXPECT_FALSE(options->resetMenu()->getChildByTag<engine::MenuItem>(OptionsScreen::kYesTag)->isEnabled());
    // The same drag as before now takes effect, which shows that the open panel was what held the
    // knob.
    drag(knobAt(options), {knobX + 100, options->speedKnob()->getPositionY()});
    EXPECT_TRUE(logged("Options - Change rotation speed in options screen"));
}

TEST_F(OptionsScreenTest, YesResetsAndTheScreenShowsTheStateAfterTheReset)
{
    state()->unlockTrophy(3);
    // The flag is set before the screen is built, so the cloud button starts with its "on" text
    // and the reset has something to change.
    state()->setUseCloudSync(true);
    auto options = openOptions();
    ASSERT_TRUE(options);
    // The player mutes both and turns the speed up before resetting.
    tapNode(item(options, OptionsScreen::kSoundTag));
    tapNode(item(options, OptionsScreen::kMusicTag));
    engine::Vec2 start = options->speedKnob()->startPosition();
    drag(knobAt(options), {start.x + kTabletTrack, start.y});
    // The changes made by touch are asserted first. If they had not taken hold, finding the
    // defaults after the reset would prove nothing.
    ASSERT_EQ(state()->rotationSpeed(), 1.5f);
    ASSERT_TRUE(recordingAudio->areEffectsMuted());
    auto cloud = std::dynamic_pointer_cast<OptionsCloudButton>(item(options, OptionsScreen::kCloudTag));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->text(), "icloud_menu_button_on");

    // The count is taken after the switches and the slider have been used, so the single save
    // expected below belongs to the reset.
    int before = saves;
    tapNode(item(options, OptionsScreen::kResetTag));
    tapNode(options->resetMenu()->getChildByTag(OptionsScreen::kYesTag));
    EXPECT_TRUE(logged("Options - Click button", "button", "Yes button (reset game screen)"));
    EXPECT_EQ(saves, before + 1);
    EXPECT_FALSE(state()->isTrophyUnlocked(3));
    EXPECT_FALSE(options->isResetPanelShown());
    // Defaults everywhere: stored, played and shown.
    EXPECT_EQ(state()->rotationSpeed(), 1.0f);
    EXPECT_FALSE(recordingAudio->areEffectsMuted());
    EXPECT_FALSE(recordingAudio->isBackgroundMusicMuted());
    EXPECT_EQ(switchIndex(options, OptionsScreen::kSoundTag), 0u);
    EXPECT_EQ(switchIndex(options, OptionsScreen::kMusicTag), 0u);
    // The knob's value runs from 0 to 1 and is the speed less 0.5, so the default speed of 1.0
    // stands at 0.5, the middle of the track.
    EXPECT_FLOAT_EQ(options->speedKnob()->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(options->speedKnob()->getPositionX(), start.x + kTabletTrack / 2);
    // This is the button found before the reset. The open screen has to refresh it in place,
    // without being built again.
    EXPECT_EQ(cloud->text(), "icloud_menu_button_off");
    EXPECT_TRUE(item(options, OptionsScreen::kSoundTag)->isEnabled());
}

TEST_F(OptionsScreenTest, ACloudSyncMovesSwitchesAndKnobAndKeepsTheKnobOnItsTrack)
{
    auto options = openOptions();
    ASSERT_TRUE(options);
    engine::Vec2 start = options->speedKnob()->startPosition();
    struct Case {
        float mergedSpeed;
        float knobValue;
    };
    // The knob's value is the merged speed less 0.5, held between 0 and 1: 1.25 gives 0.75, 7.0
    // would give 6.5 and becomes 1, and -3.0 would give -3.5 and becomes 0. A speed from another
    // device can lie outside the slider's range, and the knob must not leave its track for it.
    for (const Case& c : {Case{1.25f, 0.75f}, Case{7.0f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(c.mergedSpeed);
        state()->setRotationSpeed(c.mergedSpeed);
        recordingAudio->setEffectsMuted(true);
        recordingAudio->setBackgroundMusicMuted(true);
        // No real synchronisation runs. The state and the engine are set as a merge would leave
        // them, and the notification alone has to make the screen read them again.
        platform::NotificationCenter::shared().postNotification(progress::PDCloudHelper::kSyncFinishedNotification);
        EXPECT_FLOAT_EQ(options->speedKnob()->getValue(), c.knobValue);
        EXPECT_FLOAT_EQ(options->speedKnob()->getPositionX(), start.x + kTabletTrack * c.knobValue);
        EXPECT_EQ(switchIndex(options, OptionsScreen::kSoundTag), 1u);
        EXPECT_EQ(switchIndex(options, OptionsScreen::kMusicTag), 1u);
        recordingAudio->setEffectsMuted(false);
        recordingAudio->setBackgroundMusicMuted(false);
    }
}

TEST_F(OptionsScreenTest, TheGameServiceButtonShowsOnlyWhenASignInIsPossible)
{
    struct Case {
        bool service;
        bool shown;
        float trackY;  // the slider group moves down without the button
    };
    // The knob's line lies 57 points above the group's own position, so it is expected at 500
    // without the button and at 520 with it.
    for (const Case& c : {Case{false, false, 443}, Case{true, true, 463}}) {
        SCOPED_TRACE(c.service);
        // The service is installed before the screen opens, because both the button and the place
        // of the slider group depend on it.
        installGameService(c.service);
        auto options = openOptions();
        ASSERT_TRUE(options);
        auto button = item(options, OptionsScreen::kGameServiceTag);
        // The button is found in both cases. Without a service it is hidden and disabled but still
        // in the menu, whereas the cloud button is left out altogether.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), c.shown);
        EXPECT_EQ(button->isEnabled(), c.shown);
        EXPECT_EQ(options->gameServiceButtonShown(), c.shown);
        EXPECT_FLOAT_EQ(options->speedKnob()->startPosition().y, c.trackY + 57);
        if (c.shown) {
            tapNode(button);
            EXPECT_TRUE(logged("Options - Click button", "button", "GameCenter button"));
            EXPECT_EQ(screenName(), "OptionsScreen");
        }
    }
}

TEST_F(OptionsScreenTest, TheCloudButtonExistsOnlyWithACloudStore)
{
    auto options = openOptions();
    ASSERT_TRUE(options);
    auto cloud = std::dynamic_pointer_cast<OptionsCloudButton>(item(options, OptionsScreen::kCloudTag));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->text(), "icloud_menu_button_off");

    installCloud(false);
    // The screen open until now was built with a store, so a new one is needed to see the menu
    // without it.
    options = openOptions();
    ASSERT_TRUE(options);
    EXPECT_FALSE(item(options, OptionsScreen::kCloudTag));
    // The other slots keep their places.
    EXPECT_EQ(item(options, OptionsScreen::kLanguagesTag)->getPosition(), (engine::Vec2{345, 254}));
}

TEST_F(OptionsScreenTest, EveryButtonLeavesThroughTheRouter)
{
    struct Case {
        int tag;
        const char* button;
        const char* screen;
    };
    // Tag 0 marks the back button, which is found by its type and not by a tag in the main menu.
    // Each round opens the options again, since the one before has left them.
    for (const Case& c : {Case{OptionsScreen::kCreditsTag, "Credits button", "Credits"},
                          Case{OptionsScreen::kLanguagesTag, "Language button", "LanguageChange"},
                          Case{OptionsScreen::kCloudTag, "iCloud button", "CloudSettings"},
                          Case{0, "Back button", "PDMainMenuScene"}}) {
        SCOPED_TRACE(c.button);
        auto options = openOptions();
        ASSERT_TRUE(options);
        int before = saves;
        if (c.tag) tapNode(item(options, c.tag));
        else tapNode(all<BackButton>(options).front());
        settle();
        EXPECT_TRUE(logged("Options - Click button", "button", c.button));
        EXPECT_EQ(screenName(), c.screen);
        // Every way out has to save exactly once, including the back button; the count was taken
        // after the screen had opened.
        EXPECT_EQ(saves, before + 1);
    }
}

TEST_F(OptionsScreenTest, PhoneLayoutTakesTheWideScreenShift)
{
    for (const char* profile : {"phone", "phone-568"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);
        // Only the 568-point-wide profile moves its contents, by 44 points to the right; the
        // heights are the same on both phones.
        float shift = std::string(profile) == "phone-568" ? 44 : 0;
        auto options = openOptions();
        ASSERT_TRUE(options);
        EXPECT_EQ(item(options, OptionsScreen::kSoundTag)->getPosition(), (engine::Vec2{332 + shift, 233}));
        // The height 101 is 233 - 3 * 44, three rows below the sound switch.
        EXPECT_EQ(item(options, OptionsScreen::kLanguagesTag)->getPosition(), (engine::Vec2{157 + shift, 101}));
        EXPECT_EQ(options->speedKnob()->startPosition(), (engine::Vec2{90 + shift, 218}));
        // The phone's track is half as long: the right end is a speed of 1.5.
        engine::Vec2 start = options->speedKnob()->startPosition();
        drag(knobAt(options), {start.x + 133, start.y});
        EXPECT_EQ(state()->rotationSpeed(), 1.5f);
    }
}
