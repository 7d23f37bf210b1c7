/*
 * Two fixed lookups for text display: a layout element's number gives its font file, and an
 * alert's number with a language gives a size factor. The factor for the current language is read
 * from LocalizationHelper at each call, so a caller must ask again after a language change.
 */
#include "frame/text/PDGameFontsManager.h"

#include "frame/text/LocalizationHelper.h"

#include <map>

namespace {

constexpr int kRatingPromptAlert = 1;
constexpr int kGameHintAlert = 2;
constexpr int kMainMenuBuyHintsAlert = 3;

// Built on the first call and shared afterwards. Several elements may name the same font, but each
// number appears once.
const std::map<int, const char*>& fontTable()
{
    static const std::map<int, const char*> table{
        {1001, "myriadpro_plandrel_64.fnt"},   // pack card title
        {1006, "myriadpro_white_24.fnt"},      // progress caption
        {1007, "myriadpro_white_24.fnt"},      // progress value
        {1008, "myriadpro_white_24.fnt"},      // stars caption
        {1009, "levelpack_scores_font.fnt"},   // stars value
        {1011, "myriadpro_white_24.fnt"},      // score caption
        {1012, "levelpack_scores_font.fnt"},   // score value
        {1013, "myriadpro_white_24.fnt"},      // time caption
        {1014, "levelpack_scores_font.fnt"},   // time value
        {1018, "myriadpro_plandrel_64.fnt"},   // more-games card title
        {1019, "myriadpro_bold_brown_72.fnt"}, // coming-soon card title
    };
    return table;
}

} // namespace

std::string PDGameFontsManager::getFontFilenameForLabel(int layoutElementID)
{
    auto it = fontTable().find(layoutElementID);
    // Callers must be ready for kNoFontFound, the answer for any number not in the table.
    return it == fontTable().end() ? kNoFontFound : it->second;
}

float PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(int alertID)
{
    return getFontModifierForLanguageForAlertWithID(LocalizationHelper::getCurrentLanguage(), alertID);
}

// Codes are compared whole, which is why "pt" and "pt-PT" are both listed; a code such as "pt-BR"
// gets 1.0, as does an unknown alert.
float PDGameFontsManager::getFontModifierForLanguageForAlertWithID(const std::string& lang, int alertID)
{
    if (alertID == kRatingPromptAlert) {
        if (lang == "ru" || lang == "es" || lang == "pt" || lang == "pt-PT") return 0.8f;
        if (lang == "it" || lang == "fr") return 0.9f;
        return 1.0f;
    }
    if (alertID == kMainMenuBuyHintsAlert) {
        if (lang == "ru" || lang == "fr") return 0.9f;
        return 1.0f;
    }
    (void)kGameHintAlert;  // the hint alerts never change size
    return 1.0f;
}
