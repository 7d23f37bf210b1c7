/*
 * Turns a language code into a string-table key and a title into a button.
 */
#include "menus/options/OptionsLanguageButton.h"

#include "frame/text/LocalizationHelper.h"

OptionsLanguageButtonRef OptionsLanguageButton::buttonWithTarget(Callback callback, const std::string& title)
{
    return buttonWithText<OptionsLanguageButton>(title, std::move(callback));
}

std::string OptionsLanguageButton::titleForLanguage(const std::string& code)
{
    std::string key = kTitleKeyFormat;
    // "de" gives "options_button_language_de". The format must contain "%@", or replace would
    // throw.
    key.replace(key.find("%@"), 2, code);
    return LocalizationHelper::localizeString(key);
}
