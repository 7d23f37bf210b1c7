// One language's button on the language screen: the body picture with the
// language's own name, as the current string table gives it.
#pragma once

#include "menus/options/OptionsBodyButton.h"

class OptionsLanguageButton;
using OptionsLanguageButtonRef = std::shared_ptr<OptionsLanguageButton>;

class OptionsLanguageButton final : public OptionsBodyButton {
public:
    static constexpr const char* kTitleKeyFormat = "options_button_language_%@";

    using OptionsBodyButton::OptionsBodyButton;
    static OptionsLanguageButtonRef buttonWithTarget(Callback callback, const std::string& title);
    // The localised title of a language code.
    static std::string titleForLanguage(const std::string& code);

    std::string className() const override { return "OptionsLanguageButton"; }
};
