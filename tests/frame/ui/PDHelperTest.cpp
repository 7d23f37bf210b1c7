/*
 * Checks the device helpers under five screen profiles, then UUIDs, actions run over a node tree,
 * and alerts. The device tests take a row of expected values, switch to its profile with
 * useProfile and compare the results, so each runs once per row. The profile must be set before
 * any name, key or size is asked for, since the answers depend on it. The remaining tests use the
 * plain fixture and need no row.
 */
#include "FrameFixture.h"

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "engine/render/TextureCache.h"
#include "frame/ui/PDHelper.h"

#include <regex>

namespace {

// One profile with the answers expected from it. The flags are independent: tablet-retina sets two
// of them, and the tall phone is also a retina device.
struct DeviceRow {
    const char* profile;
    bool tablet, retina, tall;
    const char* forcedFrame;      // "hud_button_back" with the force flag
    // Tablets count one point per pixel and phones one per two, whether retina or not: 1024 pixels
    // give 1024 or 512 points.
    float pointsOf1024;
    // On the tall phone half the extra width is added: (568 - 480) / 2 = 44, so 100 becomes 144.
    // Elsewhere the value is unchanged.
    float shiftedX100;            // getWidthForiPhoneWithShift(100)
    // Here the position is scaled instead of moved: 240 is the middle of 480 and becomes 284, the
    // middle of 568.
    float stretchedX240;          // getWidthForiPhone(240)
};

// The five editions the desktop build plays.
const DeviceRow kDevices[] = {
    {"tablet", true, false, false, "hud_button_back.png", 1024, 100, 240},
    {"tablet-retina", true, true, false, "hud_button_back-hd.png", 1024, 100, 240},
    {"phone", false, false, false, "hud_button_back.png", 512, 100, 240},
    {"phone-retina", false, true, false, "hud_button_back-hd.png", 512, 100, 240},
    {"phone-568", false, true, true, "hud_button_back-hd.png", 512, 144, 240.0f / 480.0f * 568.0f},
};

// Joins the frame fixture with the row parameter. GetParam() is valid only in TEST_P bodies of
// this suite.
class DeviceVariants : public FrameTest, public ::testing::WithParamInterface<DeviceRow> {};

} // namespace

TEST_P(DeviceVariants, KindsNamesAndConversionsFollowTheProfile)
{
    const DeviceRow& row = GetParam();
    useProfile(row.profile);
    EXPECT_EQ(PDHelper::currentDeviceIsiPad(), row.tablet);
    EXPECT_EQ(PDHelper::isRetinaDisplay(), row.retina);
    EXPECT_EQ(PDHelper::currentDeviceIsiPhone5(), row.tall);

    EXPECT_EQ(PDHelper::convertImageFilenameForCurrentDevice("hud_button_back", true), row.forcedFrame);
    // Without the force flag the name gets only its extension, even on retina profiles. A name
    // that already has an extension comes back as it is.
    EXPECT_EQ(PDHelper::convertImageFilenameForCurrentDevice("hud_button_back"), "hud_button_back.png");
    EXPECT_EQ(PDHelper::convertImageFilenameForCurrentDevice("label_loading.png"), "label_loading.png");

    EXPECT_FLOAT_EQ(PDHelper::convertPixelsToPoints(1024), row.pointsOf1024);
    engine::Vec2 p = PDHelper::convertPixelsCoordinatesToPointsCoordinates({300, 100});
    EXPECT_FLOAT_EQ(p.x, row.tablet ? 300 : 150);
    EXPECT_FLOAT_EQ(p.y, row.tablet ? 100 : 50);
    EXPECT_FLOAT_EQ(PDHelper::getWidthForiPhoneWithShift(100), row.shiftedX100);
    EXPECT_FLOAT_EQ(PDHelper::getWidthForiPhone(240), row.stretchedX240);
    // The extra shift only applies on the tall phone.
    EXPECT_FLOAT_EQ(PDHelper::getWidthForiPhoneWithShift(100, 6.0f), row.shiftedX100 + (row.tall ? 6 : 0));
    // The extra is added after the scaling and is not stretched itself: on the tall phone 240
    // becomes 284, then 290.
    EXPECT_FLOAT_EQ(PDHelper::getWidthForiPhone(240, 6.0f), row.stretchedX240 + (row.tall ? 6 : 0));
}

TEST_P(DeviceVariants, RetinaCacheKeyDropsHdExceptInOriginalAtlasAndHd5Names)
{
    const DeviceRow& row = GetParam();
    useProfile(row.profile);
    auto& cache = engine::TextureCache::shared();
    // The second name is the key expected on retina profiles. On the others, the key is the name
    // itself.
    struct KeyCase {
        const char* name;
        const char* retinaKey;
    };
    const KeyCase cases[] = {
        {"button-hd.png", "button.png"},
        {"dir-hd/pic-hd.png", "dir-hd/pic.png"},          // only the last component changes
        {"a-hd-b-hd.png", "a-b.png"},                     // every occurrence
        {"photo-original-hd.png", "photo-original-hd.png"},
        {"sheet_atlas-hd.png", "sheet_atlas-hd.png"},
        {"background_desk_architect_01-hd5.jpg", "background_desk_architect_01-hd5.jpg"},
        {"plain.png", "plain.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(cache.keyFor(c.name), row.retina ? c.retinaKey : c.name) << c.name;
}

TEST_P(DeviceVariants, PlainAndHdNamesShareOneTextureOnlyOnRetina)
{
    const DeviceRow& row = GetParam();
    useProfile(row.profile);
    // The pictures differ in size and colour, so they are separate files whose only link is the
    // name.
    writePicture("pic.png", 4, 4, {255, 0, 0, 255});
    writePicture("pic-hd.png", 8, 8, {0, 255, 0, 255});
    auto& cache = engine::TextureCache::shared();
    auto plain = cache.addImage("pic.png");
    auto hd = cache.addImage("pic-hd.png");
    ASSERT_TRUE(plain && hd);
    // On retina both names reduce to the key "pic.png", so the second addImage returns the texture
    // already stored. Elsewhere the keys differ and there are two textures.
    EXPECT_EQ(plain == hd, row.retina);
    // The tall phone's background part stays its own entry under its whole name.
    auto tall = cache.addImage("background_desk_architect_01-hd5.jpg");
    ASSERT_TRUE(tall);
    EXPECT_EQ(cache.textureForKey("background_desk_architect_01-hd5.jpg"), tall);
    // The short name must not lead to the tall picture, or a background asking for the ordinary
    // part would get the wrong one.
    EXPECT_NE(cache.textureForKey("background_desk_architect_01.jpg"), tall);
}

// Runs each TEST_P above for every row and names the run after its profile.
INSTANTIATE_TEST_SUITE_P(AllProfiles, DeviceVariants, ::testing::ValuesIn(kDevices),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "phone-568" becomes "phone_568".
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

using PDHelperTest = FrameTest;

TEST_F(PDHelperTest, ForcedSuffixKeepsOnlyTheFirstTwoPartsOfADottedName)
{
    // A retina profile is needed here, because without one the force flag adds no suffix.
    useProfile("tablet-retina");
    EXPECT_EQ(PDHelper::convertImageFilenameForCurrentDevice("frame.png", true), "frame-hd.png");
    // The name is split at its dots: "sheet" gets the suffix, "pvr" is kept as the extension and
    // "ccz" is dropped.
    EXPECT_EQ(PDHelper::convertImageFilenameForCurrentDevice("sheet.pvr.ccz", true), "sheet-hd.pvr");
}

TEST_F(PDHelperTest, UuidsAreNewStandardStrings)
{
    std::string a = PDHelper::generateUUID(), b = PDHelper::generateUUID();
    EXPECT_NE(a, b);
    // regex_match must cover the whole string, so braces, spaces or lower-case digits would fail.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << a;
}

TEST_F(PDHelperTest, ActionsRunAndStopDepthFirstOnEveryNode)
{
    auto root = engine::Node::create();
    auto child = engine::Node::create();
    auto grandchild = engine::Node::create();
    child->addChild(grandchild);
    root->addChild(child);
    // The tree is in no scene, so it is entered by hand to let its actions advance with the
    // frames.
    root->onEnter();
    std::vector<engine::Node*> order;
    int made = 0;
    // Takes a function that makes an action, not an action, because a running action keeps the
    // state of a single target. Three nodes therefore mean three calls.
    PDHelper::runAction(
        [&] {
            ++made;
            return engine::MoveBy::create(1.0f, {10, 0});
        },
        *root);
    EXPECT_EQ(made, 3);
    for (auto* n : {root.get(), child.get(), grandchild.get()}) EXPECT_EQ(n->numberOfRunningActions(), 1u);
    // 30 frames are half of the one-second move, so each node has gone 5 of its 10 points. The
    // tolerance of 0.2 is slightly more than one frame's step of 0.17.
    frames(30);
    // Each node moved by its own copy.
    for (auto* n : {root.get(), child.get(), grandchild.get()}) EXPECT_NEAR(n->getPositionX(), 5.0f, 0.2f);
    PDHelper::stopAllActionsOnObjectAndAllItsChildren(*root);
    for (auto* n : {root.get(), child.get(), grandchild.get()}) EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // Balances the onEnter above, which no scene will undo.
    root->onExit();
}

namespace {
class PressRecorder final : public platform::AlertViewDelegate {
public:
    // -1 is neither the tag nor a button index used here, so a press that never arrived shows up
    // in the checks.
    int tag = -1, button = -1;
    void clickedButtonAtIndex(platform::AlertView& alert, int index) override
    {
        tag = alert.tag();
        button = index;
    }
};
} // namespace

TEST_F(PDHelperTest, AlertsShowTheirButtonsCancelFirstAndTellTheDelegate)
{
    auto& alerts = platform::AlertCenter::shared();
    PDHelper::showAlertMessageWithTitle("Title", "Message", "OK");
    ASSERT_EQ(alerts.count(), 1u);
    EXPECT_EQ(alerts.frontAlert()->buttonTitles(), std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts.frontAlert()->cancelButtonIndex(), 0);
    ASSERT_TRUE(alerts.pressAlertButton(0));
    // Lets the first alert go before the next is shown, so that frontAlert() below is the second
    // one.
    frames(1);
    auto recorder = std::make_shared<PressRecorder>();
    // The cancel title comes first and gets index 0, so "Yes" is button 1. The tag 7 travels with
    // the alert and lets a delegate tell alerts apart.
    PDHelper::showAlertMessageWithTitle("T2", "M2", "No", "Yes", 7, recorder);
    ASSERT_TRUE(alerts.frontAlert());
    EXPECT_EQ(alerts.frontAlert()->title(), "T2");
    EXPECT_EQ(alerts.frontAlert()->buttonTitles(), (std::vector<std::string>{"No", "Yes"}));
    ASSERT_TRUE(alerts.pressAlertButton(1));
    // No frame runs after the press, so the delegate must have been told within pressAlertButton
    // itself.
    EXPECT_EQ(recorder->tag, 7);
    EXPECT_EQ(recorder->button, 1);
}
