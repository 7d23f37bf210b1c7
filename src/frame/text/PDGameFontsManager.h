// The bitmap font of each layout element, and how much three alerts shrink
// their system font in the longer languages.
#pragma once

#include <string>

class PDGameFontsManager final {
public:
    PDGameFontsManager() = delete;

    static constexpr const char* kNoFontFound = "NO FONT FOUND!";

    static std::string getFontFilenameForLabel(int layoutElementID);
    // By the current language; callers multiply an alert's font size by it.
    static float getFontModifierForCurrentLanguageForAlertWithID(int alertID);
    static float getFontModifierForLanguageForAlertWithID(const std::string& language, int alertID);
};
