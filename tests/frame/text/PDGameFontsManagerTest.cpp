/*
 * Pins two lookup tables, the font of each card label and the font scale of alerts per language,
 * including what unlisted entries give.
 */
#include "frame/text/PDGameFontsManager.h"

#include <gtest/gtest.h>

TEST(PDGameFontsManager, FontsOfTheCardElements)
{
    struct Case {
        int id;
        const char* font;
    };
    // The last three ids have no font. Two of them, 1003 and 1015, lie inside the range of listed
    // ids, so the range alone does not tell whether a font exists.
    const Case cases[] = {
        {1001, "myriadpro_plandrel_64.fnt"}, {1006, "myriadpro_white_24.fnt"},
        {1009, "levelpack_scores_font.fnt"}, {1013, "myriadpro_white_24.fnt"},
        {1014, "levelpack_scores_font.fnt"}, {1018, "myriadpro_plandrel_64.fnt"},
        {1019, "myriadpro_bold_brown_72.fnt"},
        {1003, "NO FONT FOUND!"}, {1015, "NO FONT FOUND!"}, {42, "NO FONT FOUND!"},
    };
    for (const auto& c : cases) EXPECT_EQ(PDGameFontsManager::getFontFilenameForLabel(c.id), c.font) << c.id;
}

TEST(PDGameFontsManager, AlertFontModifiersPerLanguage)
{
    struct Case {
        const char* lang;
        float rating, hint, mainMenu;
    };
    // The columns belong to alert ids 1, 2 and 3. The regional code "pt-PT" gets the values of
    // "pt", and the unlisted "zh" stays at 1.
    const Case cases[] = {
        {"de", 1.0f, 1.0f, 1.0f}, {"ru", 0.8f, 1.0f, 0.9f}, {"es", 0.8f, 1.0f, 1.0f},
        {"pt", 0.8f, 1.0f, 1.0f}, {"pt-PT", 0.8f, 1.0f, 1.0f}, {"it", 0.9f, 1.0f, 1.0f},
        {"fr", 0.9f, 1.0f, 0.9f}, {"en", 1.0f, 1.0f, 1.0f}, {"zh", 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForLanguageForAlertWithID(c.lang, 1), c.rating) << c.lang;
        EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForLanguageForAlertWithID(c.lang, 2), c.hint) << c.lang;
        EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForLanguageForAlertWithID(c.lang, 3), c.mainMenu) << c.lang;
        // An alert id outside the table leaves the font unscaled in every language, even in
        // Russian, which shrinks two others.
        EXPECT_FLOAT_EQ(PDGameFontsManager::getFontModifierForLanguageForAlertWithID(c.lang, 9), 1.0f) << c.lang;
    }
}
