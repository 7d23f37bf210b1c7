/*
 * Checks text lookup, language switching and the fallback to English against small string tables
 * written to a temporary directory. Each test starts from a reset helper, switches language where
 * it needs to, and reads back texts, listener calls, analytics events or log lines. The helper,
 * the analytics client and the log sink are all process-wide, so the fixture and the log collector
 * undo what they install.
 */
#include "fakes/RecordingAnalyticsClient.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/Log.h"

#include <cmath>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class LocalizationHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep apart tests that run at the same time, so none deletes
        // another's tables.
        bundle = fs::temp_directory_path() / ("loc-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        write("en", "Localizable", "\"loading_label\" = \"Loading...\";\n\"hint_button\" = \"Solve (%d)\";\n");
        // The German hint text deliberately takes %@ where the English takes %d; the format
        // fallback test depends on that mismatch.
        write("de", "Localizable",
              "/* German */\n\"loading_label\" = \"Wird geladen...\";\n\"hint_button\" = \"Lösen (%@)\";\n");
        // LevelNames exists in German only, which lets a test ask for a table that English lacks.
        write("de", "LevelNames", "\"arch_01\" = \"Brücke\";\n");
        // The reset comes before the path is set, since afterwards it could undo the setting.
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(bundle.string());
        log = &fakes::RecordingAnalyticsClient::install();
    }
    void TearDown() override
    {
        LocalizationHelper::reset();
        platform::AnalyticsClient::setShared(nullptr);
        fs::remove_all(bundle);
    }
    void write(const std::string& lang, const std::string& table, const std::string& text)
    {
        fs::create_directories(bundle / (lang + ".lproj"));
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // when write() returns. Writing the same table again replaces it.
        std::ofstream(bundle / (lang + ".lproj") / (table + ".strings")) << text;
    }

    fs::path bundle;
    fakes::RecordingAnalyticsClient::Log* log = nullptr;
};

} // namespace

TEST_F(LocalizationHelperTest, SwitchingLanguageChangesTextsAtOnce)
{
    EXPECT_EQ(LocalizationHelper::localizeString("loading_label"), "Loading...");
    LocalizationHelper::changeLanguageTo("de");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
    EXPECT_EQ(LocalizationHelper::localizeString("loading_label"), "Wird geladen...");
    // Empty braces in the language argument mean the current language.
    EXPECT_EQ(LocalizationHelper::localizeString("arch_01", {}, "LevelNames"), "Brücke");
    // English on request, without switching.
    EXPECT_EQ(LocalizationHelper::localizeString("loading_label", "en"), "Loading...");
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
}

// There are two kinds of failure. A missing key, or a missing table in a known language, shows the
// key itself; a language with no directory at all gives an empty string.
TEST_F(LocalizationHelperTest, MissingKeyGivesTheKeyAndMissingLanguageGivesNothing)
{
    EXPECT_EQ(LocalizationHelper::localizeString("no_such_key"), "no_such_key");
    EXPECT_EQ(LocalizationHelper::localizeString("arch_01", "en", "LevelNames"), "arch_01");
    EXPECT_EQ(LocalizationHelper::localizeString("loading_label", "ru"), "");
}

TEST_F(LocalizationHelperTest, ChangeIsStoredThenReportedThenTextsAreSet)
{
    std::vector<std::string> order;
    // The Texts listener is registered first on purpose: the expected order shows that the stage
    // decides who runs first, not the order of registration.
    LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Texts,
                                            [&](const std::string& c) { order.push_back("texts " + c); });
    LocalizationHelper::addLanguageListener(LocalizationHelper::ListenerStage::Store, [&](const std::string& c) {
        order.push_back("store " + c);
        // A count of 0 here proves that the language is stored before the change is reported.
        order.push_back("events so far " + std::to_string(log->events.size()));
    });

    LocalizationHelper::changeLanguageTo("de");
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].name, "Usage - Change language");
    EXPECT_EQ(*log->events[0].parameters, (platform::AnalyticsParameters{{"language_id", "de"}}));
    EXPECT_EQ(order, (std::vector<std::string>{"store de", "events so far 0", "texts de"}));

    order.clear();
    LocalizationHelper::changeLanguageTo("en", false);
    EXPECT_EQ(log->events.size(), 1u) << "a silent change logs nothing";
    EXPECT_EQ(order.front(), "store en") << "but the language is still stored";
}

TEST_F(LocalizationHelperTest, FormatFallsBackToEnglishForABadTranslation)
{
    // "%@" does not match the integer that English declares, so the whole English text is used: 3
    // gives "Solve (3)", not a German text with a converted value.
    LocalizationHelper::changeLanguageTo("de", false);
    // The German text asks for a string where English has an integer.
    EXPECT_EQ(LocalizationHelper::localizeFormat("hint_button", {3LL}), "Solve (3)");
}

namespace {

// Collects the log lines while alive.
class CapturedLog final {
public:
    CapturedLog()
    {
        // The sink keeps a pointer to this object, so it has to be removed in the destructor,
        // before lines is gone.
        platform::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { platform::setLogSink(nullptr); }
    bool contains(const std::string& text) const
    {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

} // namespace

// The first three rows have a position or precision too large for an int, so the German text is
// rejected and English prints the 2. In the other three the format is valid but NaN, 1e300 or
// minus infinity has no integer form; English fails as well, and its raw text is shown.
TEST_F(LocalizationHelperTest, ABadFormatInATableFallsBackToEnglishAndIsLogged)
{
    struct Case {
        const char* german;
        std::vector<LocalizedFormat::Argument> args;
        const char* expected;
    };
    const Case cases[] = {
        // An index past any int once ended the process in the number conversion.
        {"L\xC3\xB6sen (%233333333333352$s)", {LocalizedFormat::Argument{2LL}}, "Solve (2)"},
        {"L\xC3\xB6sen (%99999999999999999999d)", {LocalizedFormat::Argument{2LL}}, "Solve (2)"},
        {"L\xC3\xB6sen (%.99999999999d)", {LocalizedFormat::Argument{2LL}}, "Solve (2)"},
        // A number that is no integer cannot be shown by %d, in either language.
        {"L\xC3\xB6sen (%d)", {LocalizedFormat::Argument{std::nan("")}}, "Solve (%d)"},
        {"L\xC3\xB6sen (%d)", {LocalizedFormat::Argument{1e300}}, "Solve (%d)"},
        {"L\xC3\xB6sen (%d)", {LocalizedFormat::Argument{-HUGE_VAL}}, "Solve (%d)"},
    };
    for (const auto& c : cases) {
        write("de", "Localizable", std::string("\"hint_button\" = \"") + c.german + "\";\n");
        // Setting the path again after rewriting the file keeps a table loaded for an earlier row
        // from answering for this one.
        LocalizationHelper::setBundlePath(bundle.string());
        LocalizationHelper::changeLanguageTo("de");
        // Collecting starts after the language switch, so only lines from the formatting call
        // count. The name hides the fixture's analytics log.
        CapturedLog log;
        EXPECT_EQ(LocalizationHelper::localizeFormat("hint_button", c.args), c.expected) << c.german;
        EXPECT_FALSE(log.lines.empty()) << c.german;
    }
}

TEST_F(LocalizationHelperTest, AMissingTableIsLogged)
{
    CapturedLog log;
    LocalizationHelper::changeLanguageTo("de");
    EXPECT_EQ(LocalizationHelper::localizeString("title", {}, "NoSuchTable"), "title");
    EXPECT_TRUE(log.contains("NoSuchTable.strings")) << ::testing::PrintToString(log.lines);
}
