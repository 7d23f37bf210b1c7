// The cloud settings screen: yes turns sync on, no turns it off, back
// changes nothing; each returns to the options screen.
#include "SettingsFixture.h"

#include "menus/cloud/CloudSettings.h"
#include "menus/options/OptionsBodyButton.h"
#include "menus/options/OptionsScreen.h"

// Opens the screen by number, taps one button and, once the screens settle, reads the outcome from
// the game state. The first test runs a table of cases on one fixture, so each pass clears the
// event log and sets the starting flag itself. It then compares the flag, the cloud helper and the
// options button with the same expected value. The second test fills the store before the tap and
// checks that a setting arrives.
TEST_F(SettingsTest, CloudSettingsSwitchSyncOnAndOffAndReturnToTheOptions)
{
    struct Case {
        bool before;
        int tag;  // 0: the back button
        const char* button;
        bool after;
        const char* event;  // logged by the cloud helper, or none
    };
    // Yes from on and No from off are cases too: the flag stays as it was, but the event is still
    // logged. In both back rows before equals after and no event is expected.
    for (const Case& c : {Case{false, CloudSettings::kYesTag, "Yes button", true, "iCloud - Enable iCloud"},
                          Case{true, CloudSettings::kYesTag, "Yes button", true, "iCloud - Enable iCloud"},
                          Case{true, CloudSettings::kNoTag, "No button", false, "iCloud - Disable iCloud"},
                          Case{false, CloudSettings::kNoTag, "No button", false, "iCloud - Disable iCloud"},
                          Case{true, 0, "Back button", true, nullptr}, Case{false, 0, "Back button", false, nullptr}}) {
        SCOPED_TRACE(std::string(c.button) + (c.before ? " from on" : " from off"));
        // Without this, the enable event of the first rows would still be in the log and fail the
        // back rows.
        analytics->events.clear();
        // Must come before opening, as the state label is expected to show this value at once.
        state()->setUseCloudSync(c.before);
        open(17);
        auto cloud = screen<CloudSettings>();
        ASSERT_TRUE(cloud);
        EXPECT_TRUE(logged("iCloud Settings - Open iCloud settings screen"));
        auto stateLabel = cloud->getChildByTag<engine::LabelBMFont>(CloudSettings::kStateTag);
        ASSERT_TRUE(stateLabel);
        EXPECT_EQ(stateLabel->getString(), c.before ? "icloud_menu_button_on" : "icloud_menu_button_off");

        auto menu = cloud->getChildByTag(CloudSettings::kMenuTag);
        // Tag 0 stands for no menu tag; the back button is found by its type instead.
        if (c.tag) tapNode(menu->getChildByTag(c.tag));
        else tapNode(all<BackButton>(cloud).front());
        settle();
        EXPECT_TRUE(logged("iCloud Settings - Click button", "button", c.button));
        if (c.event) EXPECT_TRUE(logged(c.event));
        else EXPECT_FALSE(logged("iCloud - Enable iCloud") || logged("iCloud - Disable iCloud"));
        EXPECT_EQ(state()->useCloudSync(), c.after);
        EXPECT_EQ(progress::PDCloudHelper::isiCloudEnabled(), c.after);
        auto options = screen<OptionsScreen>();
        ASSERT_TRUE(options);
        auto button = options->mainMenu()->getChildByTag<OptionsCloudButton>(OptionsScreen::kCloudTag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), c.after ? "icloud_menu_button_on" : "icloud_menu_button_off");
    }
}

TEST_F(SettingsTest, CloudSettingsYesMergesTheStoresData)
{
    // Another installation left a slower speed in the store.
    std::filesystem::create_directories(root / "cloud");
    // Shares only the cloud folder; its own local file and machine name make it a separate
    // installation.
    platform::CloudKeyValueStore other(root / "cloud", root / "other-local.plist", "other-machine");
    platform::PlistValue::Dictionary settings;
    settings["rotationSpeed"] = platform::PlistValue(0.75);
    other.setObject(progress::PDCloudHelper::kGameSettingsKey, platform::PlistValue(settings));
    // The value has to reach the folder before Yes is tapped, or there is nothing to merge.
    ASSERT_TRUE(other.synchronize());

    open(17);
    tapNode(screen<CloudSettings>()->getChildByTag(CloudSettings::kMenuTag)->getChildByTag(CloudSettings::kYesTag));
    settle();
    EXPECT_FLOAT_EQ(state()->rotationSpeed(), 0.75f);
}
