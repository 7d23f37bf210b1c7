// Every text of the game in the current language, looked up directly in the
// bundle's language folders so the language can change while the game runs.
#pragma once

#include "frame/text/LocalizedFormat.h"

#include <functional>
#include <string>
#include <vector>

class LocalizationHelper final {
public:
    LocalizationHelper() = delete;

    static constexpr const char* kDefaultTable = "Localizable";
    static constexpr const char* kLevelNamesTable = "LevelNames";
    static constexpr const char* kShippedLanguages[] = {"en", "de", "fr", "it", "es", "pt", "ru"};

    // Where the "<code>.lproj" folders are. Clears the loaded tables.
    static void setBundlePath(const std::string& path);

    static const std::string& getCurrentLanguage();

    // The text for the key; the key itself when the table does not hold it; empty
    // when the language has no folder. An empty language means the current one.
    static std::string localizeString(const std::string& key, const std::string& language = {},
                                      const std::string& table = kDefaultTable);

    // A localised format filled with typed arguments; a translation whose
    // specifiers differ from the English text's falls back to the English text.
    static std::string localizeFormat(const std::string& key, const std::vector<LocalizedFormat::Argument>& args,
                                      const std::string& table = kDefaultTable);

    // Makes the code current, tells the listeners (the game state keeps it, the
    // rating prompt takes its texts) and, when reporting, logs the change.
    static void changeLanguageTo(const std::string& code, bool reportToEventsLog = true);

    // Called with the new code on every change; registered at start-up by the
    // layers that keep the language (so this one needs to know none of them).
    // Store listeners run before the change is reported (the game state keeps
    // the code), text listeners after it (the rating prompt's texts).
    enum class ListenerStage { Store, Texts };
    using LanguageListener = std::function<void(const std::string& code)>;
    static int addLanguageListener(ListenerStage stage, LanguageListener listener);
    static void removeLanguageListener(int id);

    // Back to "en", no tables, no listeners (tests).
    static void reset();
};
