// The language screen: seven buttons in two columns, each switching the
// language at once and returning to the options screen in that language.
#include "SettingsFixture.h"

#include "menus/options/LanguageChange.h"
#include "menus/options/OptionsBodyButton.h"
#include "menus/options/OptionsLanguageButton.h"
#include "menus/options/OptionsScreen.h"

class LanguageChangeTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        writeStrings("en", {{"options_title", "Options"}, {"options_button_credits", "Credits"},
                            {"options_button_sound_on", "Sound: on"}, {"options_language_title", "Language"},
                            {"options_button_language_en", "English"}, {"options_button_language_de", "Deutsch"},
                            {"hud_global_back_button", "Back"}});
        // The last word is written as two literals because `c` is a hexadecimal digit: in one
        // literal it would be read as part of the escape before it. The texts checked on the
        // options screen differ between the two tables, so a label that was not refreshed shows
        // up.
        writeStrings("de", {{"options_title", "Optionen"}, {"options_button_credits", "Mitwirkende"},
                            {"options_button_sound_on", "Ton: an"}, {"options_language_title", "Sprache"},
                            {"options_button_language_en", "Englisch"}, {"options_button_language_de", "Deutsch"},
                            {"hud_global_back_button", "Zur\xC3\xBC" "ck"}});
        // The string files have to exist before the helper is pointed at them. The listener is
        // added before English is chosen, and its id is kept because TearDown needs it for the
        // removal.
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(bundle.string());
        languageListener = progress::GameData::observeLanguageChanges();
        LocalizationHelper::changeLanguageTo("en", false);
    }
    void TearDown() override
    {
        // The listener is removed before the base fixture goes, so it does not carry over into the
        // next test.
        LocalizationHelper::removeLanguageListener(languageListener);
        SettingsTest::TearDown();
    }
    // The tags run on from kFirstLanguageTag in the order of kLanguages, so `i` is the place in
    // that table: 0 is English, 1 German, 6 Russian.
    engine::NodeRef languageButton(const LanguageChangeRef& screen, std::size_t i)
    {
        return screen->getChildByTag(LanguageChange::kMenuTag)
            ->getChildByTag(LanguageChange::kFirstLanguageTag + static_cast<int>(i));
    }
    int languageListener = 0;
};

TEST_F(LanguageChangeTest, SevenLanguagesFourAColumnInTheOptionsSlots)
{
    open(11);
    auto languages = screen<LanguageChange>();
    ASSERT_TRUE(languages);
    EXPECT_TRUE(logged("Language Screen - Open language screen"));
    const char* codes[] = {"en", "de", "fr", "it", "es", "pt", "ru"};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(codes[i]);
        // The order of the table is checked as well as the codes, since both the tags and the
        // places on the card follow from the index.
        EXPECT_STREQ(LanguageChange::kLanguages[i].code, codes[i]);
        auto button = std::dynamic_pointer_cast<OptionsLanguageButton>(languageButton(languages, i));
        ASSERT_TRUE(button);
        // The whole-number division is meant: the columns fill from top to bottom, four buttons in
        // the first and three in the second. Portuguese, at index 5, has column 1 and row 1, which
        // puts it at 345 + 350 = 695 and 530 - 92 = 438.
        float column = static_cast<float>(i / 4), row = static_cast<float>(i % 4);
        EXPECT_EQ(button->getPosition(), (engine::Vec2{345 + 350 * column, 530 - 92 * row}));
        // The expected text comes from the same lookup, so the languages without an entry in this
        // fixture's tables are compared by whatever the lookup gives for them.
        EXPECT_EQ(button->text(), LocalizationHelper::localizeString(std::string("options_button_language_") + codes[i]));
    }
    EXPECT_TRUE(hasText(languages, "Language"));
}

TEST_F(LanguageChangeTest, GermanRelabelsTheOptionsScreenAndIsStored)
{
    open(2);
    ASSERT_TRUE(hasText(screen<OptionsScreen>(), "Options"));
    tapNode(screen<OptionsScreen>()->mainMenu()->getChildByTag(OptionsScreen::kLanguagesTag));
    settle();
    auto languages = screen<LanguageChange>();
    ASSERT_TRUE(languages);
    // Opening the screens may have saved already, so the count is taken just before the tap.
    // Choosing a language and returning must save once together, not once each.
    int before = saves;
    tapNode(languageButton(languages, 1));
    settle();
    EXPECT_TRUE(logged("Language Screen - Click button", "button", "German button"));
    // Nothing taps the back button here. Choosing a language leaves by the same way, so one tap
    // logs both events.
    EXPECT_TRUE(logged("Language Screen - Click button", "button", "Back button"));
    EXPECT_TRUE(logged("Usage - Change language", "language_id", "de"));
    EXPECT_EQ(state()->currentLang(), "de");
    EXPECT_EQ(saves, before + 1);
    // The options screen is looked up afresh, because the one found at the start was left for the
    // language screen.
    auto options = screen<OptionsScreen>();
    ASSERT_TRUE(options);
    // Every text is the German one; none of the English ones is left.
    for (const char* german : {"Optionen", "Mitwirkende", "Ton: an", "Zur\xC3\xBC" "ck"}) EXPECT_TRUE(hasText(options, german)) << german;
    for (const char* english : {"Options", "Credits", "Sound: on", "Back"}) EXPECT_FALSE(hasText(options, english)) << english;
}

TEST_F(LanguageChangeTest, TheLanguageInUseIsChosenAgainAndBackLeavesIt)
{
    // SetUp has already made English the active language. With another value in the state, the
    // "en" found below can only have been stored by the tap, which proves that choosing the active
    // language is not skipped.
    state()->setCurrentLang("none");
    open(11);
    tapNode(languageButton(screen<LanguageChange>(), 0));
    settle();
    EXPECT_TRUE(logged("Language Screen - Click button", "button", "English button"));
    EXPECT_EQ(state()->currentLang(), "en");
    EXPECT_EQ(screenName(), "OptionsScreen");

    // The second visit leaves by the back button without a choice and must end on the same screen
    // with the language unchanged.
    open(11);
    tapNode(all<BackButton>(screen<LanguageChange>()).front());
    settle();
    EXPECT_EQ(screenName(), "OptionsScreen");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "en");
}

TEST_F(LanguageChangeTest, TheWidePhoneMovesBothColumns)
{
    useProfile("phone-568");
    open(11);
    auto languages = screen<LanguageChange>();
    ASSERT_TRUE(languages);
    // The added 44 is the sideways shift of the wide phone. In the next check the 44 taken from
    // 233 is the distance between rows: index 6 is column 1, row 2, so it sits at 376 and 145.
    // Only the horizontal position shifts.
    EXPECT_EQ(languageButton(languages, 0)->getPosition(), (engine::Vec2{157 + 44, 233}));
    EXPECT_EQ(languageButton(languages, 6)->getPosition(), (engine::Vec2{332 + 44, 233 - 2 * 44}));
}
