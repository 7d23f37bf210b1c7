/*
 * Looks up texts by language, table and key, and switches the current language. A lookup checks
 * the language folder, then takes the table from a cache that reads each strings file on first
 * use. A change of language sets the current code first and then runs the listeners in two stages
 * around the analytics report. All of it works on one shared state without a lock, so callers on
 * several threads would have to take turns.
 */
#include "frame/text/LocalizationHelper.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "platform/host/Log.h"
#include "platform/data/StringsTable.h"

#include <filesystem>
#include <map>
#include <optional>

namespace {

struct State {
    std::string bundlePath = ".";
    std::string current = "en";
    // language + "/" + table -> table; nullopt when the file is missing.
    std::map<std::string, std::optional<platform::StringsTable>> tables;
    struct Listener {
        int id;
        LocalizationHelper::ListenerStage stage;
        LocalizationHelper::LanguageListener call;
    };
    std::vector<Listener> listeners;
    // Not set back by reset(), so an id kept from before a reset cannot remove a listener added
    // later.
    int nextListenerId = 1;
};

State& state()
{
    static State s;
    return s;
}

// Null when the table is missing or unreadable. The pointer stays good while other tables load,
// since map entries do not move, but setBundlePath() and reset() destroy what it points to.
const platform::StringsTable* tableFor(const std::string& language, const std::string& table)
{
    State& s = state();
    std::string key = language + "/" + table;
    auto it = s.tables.find(key);
    if (it == s.tables.end()) {
        std::filesystem::path path = std::filesystem::path(s.bundlePath) / (language + ".lproj") / (table + ".strings");
        std::optional<platform::StringsTable> loaded;
        if (std::filesystem::exists(path)) {
            auto result = platform::StringsTable::load(path.string());
            if (result.table)
                loaded = std::move(result.table);
            else
                PDLog("%s", result.error.c_str());
        } else {
            PDLog("string table %s missing", path.c_str());
        }
        // A failed load is stored too, so the file is not tried, nor the failure logged, on each
        // lookup; a file added later is seen after the cache is cleared.
        it = s.tables.emplace(key, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool languageFolderExists(const std::string& language)
{
    return std::filesystem::is_directory(std::filesystem::path(state().bundlePath) / (language + ".lproj"));
}

} // namespace

void LocalizationHelper::setBundlePath(const std::string& path)
{
    state().bundlePath = path;
    state().tables.clear();
}

const std::string& LocalizationHelper::getCurrentLanguage() { return state().current; }

std::string LocalizationHelper::localizeString(const std::string& key, const std::string& language,
                                               const std::string& table)
{
    const std::string& lang = language.empty() ? state().current : language;
    // Tells an unknown language, which gives an empty text, from a missing table or key, which
    // gives the key.
    if (!languageFolderExists(lang)) return {};
    if (const platform::StringsTable* t = tableFor(lang, table))
        if (auto value = t->find(key)) return *value;
    return key;
}

std::string LocalizationHelper::localizeFormat(const std::string& key,
                                               const std::vector<LocalizedFormat::Argument>& args,
                                               const std::string& table)
{
    // The English text is fetched even when English is current, because the formatter needs it as
    // reference. A key missing from both tables serves as its own format and reference.
    std::string english = localizeString(key, "en", table);
    std::string local = localizeString(key, {}, table);
    return LocalizedFormat::format(local, english, args);
}

void LocalizationHelper::changeLanguageTo(const std::string& code, bool reportToEventsLog)
{
    State& s = state();
    // Set before any listener runs, so one that looks up a text already gets the new language. The
    // code is not checked against the shipped languages.
    s.current = code;
    // Listeners may add or remove listeners; call a snapshot.
    auto listeners = s.listeners;
    // Because of the snapshot, a listener removed during the change is still called this time, and
    // one added during it waits for the next change.
    for (auto& l : listeners)
        if (l.stage == ListenerStage::Store) l.call(code);
    if (reportToEventsLog) LogAPIHelper::logEvent(analytics::kUsageChangeLanguage, {{"language_id", code}});
    for (auto& l : listeners)
        if (l.stage == ListenerStage::Texts) l.call(code);
}

int LocalizationHelper::addLanguageListener(ListenerStage stage, LanguageListener listener)
{
    int id = state().nextListenerId++;
    state().listeners.push_back({id, stage, std::move(listener)});
    return id;
}

void LocalizationHelper::removeLanguageListener(int id)
{
    auto& l = state().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.id == id; });
}

void LocalizationHelper::reset()
{
    // The bundle path is kept, so lookups go on in the same folders.
    State& s = state();
    s.current = "en";
    s.tables.clear();
    s.listeners.clear();
}
