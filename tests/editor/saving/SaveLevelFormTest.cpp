// The name form: 20 characters a field counted as characters, a whole paste
// or nothing, save enabled exactly while the level name is not empty, and
// the two bar buttons reaching the delegate.
#include "editor/saving/PDEditorSaveLevelHDViewController.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/ui/AlertCenter.h"

#include <gtest/gtest.h>

namespace {

// Drives the save form as a user would, with text and keys sent through the shared AlertCenter to
// the form in front, then reads back field texts, captions, the save state and what the delegate
// received. The AlertCenter outlives each test, so the fixture resets it before and after; a form
// left showing would otherwise take the next test's keys. Captions and titles are compared as
// English text, so the language is set before a controller is built. Field 0 is the level name and
// field 1 the author.
constexpr std::size_t kLimit = 20;  // characters a field takes

struct RecordingDelegate final : PDEditorSaveLevelHDViewControllerDelegate {
    void didFinishEnteringLevelName(const std::string& level, const std::string& author,
                                    PDEditorSaveLevelHDViewController&) override
    {
        // Joins both names so that one comparison checks their values and their order, as in
        // "Tower|Ann".
        finished.push_back(level + "|" + author);
    }
    void canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController&) override { ++cancelled; }
    std::vector<std::string> finished;
    int cancelled = 0;
};

class SaveLevelForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::changeLanguageTo("en", false);
        platform::AlertCenter::shared().reset();
        form = PDEditorSaveLevelHDViewController::controller(true);
        delegate = std::make_shared<RecordingDelegate>();
        form->setDelegate(delegate);
        form->present();
        // Both fields are blanked after presenting, the same order the second presentation uses
        // further down, so each test starts from known counts.
        form->setLevelInfoName("", "");
    }
    void TearDown() override { platform::AlertCenter::shared().reset(); }

    const std::string& text(std::size_t field) const { return form->form().fields()[field].text; }
    const std::string& caption(std::size_t field) const { return form->form().fields()[field].caption; }
    // Builds the English caption, so it matches only while the language is "en".
    static std::string left(std::size_t n) { return std::to_string(n) + " characters left"; }

    platform::AlertCenter& center = platform::AlertCenter::shared();
    std::shared_ptr<PDEditorSaveLevelHDViewController> form;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(SaveLevelForm, OpensEmptyWithTwentyLeftAndSaveDisabled)
{
    ASSERT_EQ(center.frontForm().get(), &form->form());
    EXPECT_EQ(caption(0), left(kLimit));
    EXPECT_EQ(caption(1), left(kLimit));
    EXPECT_FALSE(form->isSaveEnabled());
    // Return must be refused while save is disabled; the false result shows the key did nothing.
    EXPECT_FALSE(center.pressKey("Return"));
    EXPECT_EQ(form->form().focusedField(), PDEditorSaveLevelHDViewController::kLevelNameField);
    EXPECT_EQ(form->form().title(), "Save level");
    EXPECT_EQ(form->form().fields()[1].placeholder, "optional");
}

TEST_F(SaveLevelForm, TwentyCharactersFitAndTheTwentyFirstIsRefused)
{
    // Two-byte and three-byte characters count one each.
    const std::string nineteen = "\xc3\xa9\xe2\x9c\x93" "abcdefghijklmnopq";
    // One two-byte character, one three-byte character and 17 letters make 19 characters in 22
    // bytes, so a limit counted in bytes would already have been passed.
    ASSERT_EQ(platform::TextEntryForm::characterCount(nineteen), kLimit - 1);
    center.typeText(nineteen);
    EXPECT_EQ(caption(0), left(1));
    center.typeText("\xd0\x96");  // the 20th
    EXPECT_EQ(caption(0), left(0));
    // A copy is needed: text() returns a reference to the live field, which would change along
    // with it and make the comparison below meaningless.
    const std::string full = text(0);
    center.typeText("x");
    EXPECT_EQ(text(0), full) << "a 21st character is refused";
    EXPECT_EQ(caption(0), left(0));
}

TEST_F(SaveLevelForm, APasteThatWouldPassTheLimitIsRefusedWhole)
{
    center.typeText("Harbour at ");  // 11
    center.typeText("dawn, in fog");  // 12 more would make 23
    EXPECT_EQ(text(0), "Harbour at ");
    EXPECT_EQ(caption(0), left(kLimit - 11));
    // Four more characters make 15, so the field still accepts input after a refusal.
    center.typeText("dawn");
    EXPECT_EQ(text(0), "Harbour at dawn");
}

TEST_F(SaveLevelForm, SaveIsEnabledExactlyWhileTheNameIsNotEmpty)
{
    center.typeText("A");
    EXPECT_TRUE(form->isSaveEnabled());
    center.pressKey("Tab");
    center.typeText("Bo");
    EXPECT_EQ(caption(1), left(kLimit - 2));
    center.pressKey("Backspace");
    center.pressKey("Backspace");
    EXPECT_TRUE(form->isSaveEnabled()) << "the author may stay empty";
    // Tab on the last field wraps round to the level name, so the next Backspace removes its only
    // letter.
    center.pressKey("Tab");
    center.pressKey("Backspace");
    EXPECT_FALSE(form->isSaveEnabled());
    EXPECT_EQ(caption(0), left(kLimit));
    // With the name empty again, this button must be refused as well, and nothing may reach the
    // delegate.
    EXPECT_FALSE(center.pressAlertButton(1));
    EXPECT_TRUE(delegate->finished.empty());
}

TEST_F(SaveLevelForm, SaveAndCancelReachTheDelegate)
{
    center.typeText("Tower");
    center.pressKey("Tab");
    center.typeText("Ann");
    // One Return has to report the names, close the alert and mark the form as no longer
    // presented.
    EXPECT_TRUE(center.pressKey("Return"));
    EXPECT_EQ(delegate->finished, std::vector<std::string>{"Tower|Ann"});
    EXPECT_FALSE(center.isShowing());
    EXPECT_FALSE(form->isPresented());

    // The same controller is presented a second time, so its names are cleared first. Cancelling
    // must then leave the single earlier save as the only one reported.
    form->present();
    form->setLevelInfoName("", "");
    EXPECT_TRUE(center.pressKey("Escape"));
    EXPECT_EQ(delegate->cancelled, 1);
    EXPECT_EQ(delegate->finished.size(), 1u);
}

TEST_F(SaveLevelForm, SettingTheNamesCutsAtTwentyCharactersAndUpdatesTheCounts)
{
    // Names set by code are cut to fit, unlike typed text, which is refused whole: 25 letters
    // become 20 with none left. The second name is two characters in four bytes, leaving 18.
    form->setLevelInfoName(std::string(25, 'n'), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(text(0), std::string(kLimit, 'n'));
    EXPECT_EQ(caption(0), left(0));
    EXPECT_EQ(caption(1), left(kLimit - 2));
    // Save must follow a name set by code, not only one that was typed.
    EXPECT_TRUE(form->isSaveEnabled());
    form->switchToSharingUI();
    EXPECT_EQ(form->form().confirmTitle(), "Share");
    EXPECT_EQ(form->form().title(), "Share level");
}

// Runs without the fixture, so it sets the bundle path and language itself before building the
// controller. The false argument selects the variant whose placeholders name both fields; the
// other one shows just "optional" for the author.
TEST(SaveLevelFormPhone, BothFieldsCarryPlaceholders)
{
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    LocalizationHelper::changeLanguageTo("en", false);
    auto phone = PDEditorSaveLevelHDViewController::controller(false);
    EXPECT_EQ(phone->form().fields()[0].placeholder, "Level name");
    EXPECT_EQ(phone->form().fields()[1].placeholder, "Author (optional)");
}

} // namespace
