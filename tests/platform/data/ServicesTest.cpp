/*
 * Covers stored user values, layered settings, unique identifiers, device profiles and background
 * jobs. The storage tests work in a temporary folder and often open the same file through a second
 * object, so that what is checked comes from disk and not from memory. Several tests change
 * process-wide state, namely the log sink, the documents folder and environment variables, so the
 * order of setup and restoration matters. The worker tests control timing with a held mutex and
 * the count of pending jobs rather than with sleeps.
 */
#include "EnvironmentOverride.h"
#include "TempFolder.h"

#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/Settings.h"
#include "platform/data/UserDefaults.h"
#include "platform/data/Uuid.h"
#include "platform/host/Workers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace platform;

namespace {

// Collects every log line while alive.
class LogCapture final {
public:
    LogCapture()
    {
        // The callback holds this, so the object must stay where it is until the destructor
        // detaches it. Lines may come from another thread, hence the lock.
        setLogSink([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_text += line + "\n";
        });
    }
    ~LogCapture() { setLogSink(nullptr); }
    std::string text() const
    {
        // Returns a copy made under the lock, so the caller can search it while further lines
        // arrive.
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

} // namespace

TEST(UserDefaults, ValuesSurviveSynchronizeAndReload)
{
    TempFolder folder;
    // The "docs" folder is not created here, so synchronize has to make it.
    const auto file = folder / "docs" / UserDefaults::kFileName;
    {
        UserDefaults defaults(file);
        defaults.set("FBAccessTokenKey", "abc");
        defaults.set("FBExpirationDateKey", Date::fromSecondsSince2001(500000000.0));
        defaults.set("launches", 3);
        EXPECT_FALSE(Files::exists(file));  // nothing written before synchronize
        ASSERT_TRUE(defaults.synchronize());
        // Set after the save and then dropped with the object: the check further down shows that
        // destruction does not write pending changes.
        defaults.set("unsaved", true);
    }
    UserDefaults again(file);
    EXPECT_EQ(again.getString("FBAccessTokenKey"), "abc");
    EXPECT_EQ(again.getDate("FBExpirationDateKey"), Date::fromSecondsSince2001(500000000.0));
    EXPECT_EQ(again.getInt("launches"), 3);
    EXPECT_FALSE(again.contains("unsaved"));
    EXPECT_EQ(again.getString("absent", "none"), "none");

    again.remove("FBAccessTokenKey");
    again.set("launches", PlistValue());  // none removes
    ASSERT_TRUE(again.synchronize());
    // Reads the file itself, because the object in memory would report the keys as gone even if
    // the save had kept them.
    auto stored = PlistReader::readFile(file);
    ASSERT_TRUE(stored.ok());
    EXPECT_FALSE(stored->contains("FBAccessTokenKey"));
    EXPECT_FALSE(stored->contains("launches"));
    EXPECT_TRUE(stored->contains("FBExpirationDateKey"));
}

TEST(UserDefaults, ADamagedFileStartsEmptyInsteadOfFailing)
{
    TempFolder folder;
    const auto file = folder / UserDefaults::kFileName;
    // The text has the binary header and no valid contents, so the failure comes from parsing and
    // not from a missing file.
    ASSERT_TRUE(Files::writeFileAtomically(file, std::string("bplist00 garbage")));
    LogCapture log;
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.contains("anything"));
    EXPECT_NE(log.text().find("unreadable"), std::string::npos);
    defaults.set("editor_UUID", "X");
    // Saving must replace the damaged file; the temporary object below loads it anew to prove
    // that.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(file).getString("editor_UUID"), "X");
}

TEST(UserDefaults, StandardFollowsTheDocumentsFolder)
{
    TempFolder folder;
    // The documents folder is shared by the whole process. It is put back at the end, and the
    // check in between is an EXPECT, which carries on after a failure, so the restoring line is
    // still reached.
    const auto previous = Files::documentsFolder();
    Files::setDocumentsFolder(folder.path());
    EXPECT_EQ(UserDefaults::standard().file(), folder / "UserDefaults.plist");
    Files::setDocumentsFolder(previous);
}

// gtest builds a new fixture for each test, so files and overrides are not shared between them.
// The folder must be declared before the path, whose initializer uses it.
class SettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    EnvironmentOverride env;
    std::filesystem::path file = folder / "settings.json";

    // A failing ASSERT here leaves this helper and not the test that called it, so the test goes
    // on and fails at its later checks.
    void write(const std::string& json) { ASSERT_TRUE(Files::writeFileAtomically(file, json)); }
};

TEST_F(SettingsTest, EnvironmentBeatsTheFileWhichBeatsTheDefault)
{
    write(R"({"storage.region": "eu-west-1", "storage.bucket": "levels", "rotationFactor": 2.5,
              "uploads": true, "retries": 3})");
    env.set("PLANDREL_STORAGE_BUCKET", std::string("from-env"));
    env.set("PLANDREL_RETRIES", std::string("7"));
    env.set("PLANDREL_UPLOADS", std::string("off"));
    // Clears the variable, so that a value set on the machine running the test cannot hide the one
    // from the file.
    env.set("PLANDREL_STORAGE_REGION", std::nullopt);
    Settings settings(file);

    EXPECT_EQ(settings.getString("storage.region", "x"), "eu-west-1");   // file
    EXPECT_EQ(settings.getString("storage.bucket", "x"), "from-env");    // environment
    EXPECT_EQ(settings.getString("storage.endpoint", "default"), "default");
    // Environment values are text and are parsed on request: "7" replaces the file's number 3, and
    // "off" below counts as false against the file's true.
    EXPECT_EQ(settings.getInt("retries", 1), 7);
    EXPECT_FALSE(settings.getBool("uploads", true));
    EXPECT_EQ(settings.getDouble("rotationFactor", 1.0), 2.5);
    EXPECT_EQ(settings.getInt("storage.region", 5), 5);  // not a number: the default
}

// Dots and hyphens become underscores, and a capital after a small letter starts a new word, so
// secretKey gives SECRET_KEY. A run of capitals stays together: analyticsApiKeyHD ends in KEY_HD
// and not KEY_H_D.
TEST_F(SettingsTest, EnvironmentNamesFromKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"storage.region", "PLANDREL_STORAGE_REGION"},
        {"storage.secretKey", "PLANDREL_STORAGE_SECRET_KEY"},
        {"analyticsApiKeyHD", "PLANDREL_ANALYTICS_API_KEY_HD"},
        {"short-link.login", "PLANDREL_SHORT_LINK_LOGIN"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Settings::environmentName(key), name) << key;
}

TEST_F(SettingsTest, SecretsAreNeverLoggedOrDescribed)
{
    const std::string kSecret = "wJalrXUtnFEMI-K7MDENG-bPxRfiCYEXAMPLEKEY";
    const std::string kAccount = "hunter2-account-pass";
    write(R"({"storage.secretKey": ")" + kSecret + R"(", "shortLink.apiLogin": ")" + kAccount +
          R"(", "storage.region": "us-east-1"})");
    // Starts before the settings are loaded, so messages from the first load are searched as well.
    LogCapture log;
    Settings settings(file);
    // The first key counts as secret without being declared in this test; this one has to be
    // named, since the checks below expect its value to be withheld.
    settings.declareSecret("shortLink.apiLogin");

    EXPECT_EQ(settings.getSecret("storage.secretKey").reveal(), kSecret);
    // Asking for a secret as plain text acts as if the key were absent: the fallback comes back
    // although the file has a value. getSecret followed by reveal is the way to read it.
    EXPECT_EQ(settings.getString("storage.secretKey", "fallback"), "fallback");  // not as plain text
    EXPECT_EQ(settings.getString("shortLink.apiLogin"), "");
    const std::string described = settings.describe();
    EXPECT_NE(described.find("storage.region = us-east-1"), std::string::npos) << described;
    EXPECT_NE(described.find("<secret>"), std::string::npos);

    // A broken file whose damage sits right next to the secret.
    write(R"({"storage.secretKey": ")" + kSecret + R"(" "oops": })");
    settings.reload();
    EXPECT_NE(log.text().find("not valid JSON"), std::string::npos);
    for (const std::string& text : {described, log.text()}) {
        EXPECT_EQ(text.find(kSecret), std::string::npos) << text;
        EXPECT_EQ(text.find(kAccount), std::string::npos) << text;
    }
}

TEST(Uuid, UpperCaseFoundationFormAndUnique)
{
    // The fixed 4 is the version of a random UUID, and 8, 9, A or B in the next group is its
    // standard variant. The classes allow capitals only, so lower-case output fails.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = Uuid::generateString();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 100 means that no two were equal.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(DeviceProfile, TheFiveEditions)
{
    const struct {
        const char* name;
        InterfaceIdiom idiom;
        float scale;
        engine::Size points;
    } cases[] = {
        {"tablet", InterfaceIdiom::Pad, 1, {1024, 768}},
        {"tablet-retina", InterfaceIdiom::Pad, 2, {1024, 768}},
        {"phone", InterfaceIdiom::Phone, 1, {480, 320}},
        {"phone-retina", InterfaceIdiom::Phone, 2, {480, 320}},
        {"phone-568", InterfaceIdiom::Phone, 2, {568, 320}},
    };
    // Ties the table to the list of names: an edition added without a row here fails at this line.
    ASSERT_EQ(DeviceProfile::names().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = DeviceProfile::named(c.name);
        ASSERT_TRUE(profile.has_value());
        EXPECT_EQ(profile->idiom(), c.idiom);
        EXPECT_EQ(profile->contentScale(), c.scale);
        EXPECT_EQ(profile->screenSize(), c.points);
        // Sizes are given in landscape, and the portrait bounds swap them: 1024 by 768 becomes 768
        // by 1024. Pixels are points times scale, so the 568 by 320 phone at scale 2 has 1136 by
        // 640.
        EXPECT_EQ(profile->portraitBounds(), engine::Size(c.points.height, c.points.width));
        EXPECT_EQ(profile->pixelSize(), engine::Size(c.points.width * c.scale, c.points.height * c.scale));
    }
    EXPECT_FALSE(DeviceProfile::named("phone-4k").has_value());
    EXPECT_EQ(DeviceProfile::current().name(), "tablet");
}

// Parts are compared as numbers, so 4.10 is above 4.9 although it sorts before it as text. Missing
// parts count as zero, which makes "4" equal to "4.0.0", and an earlier part decides before a
// later one: 5.0 beats 4.3.5.
TEST(DeviceProfile, VersionsCompareNumerically)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"4.1", "4.1", 0}, {"4.10", "4.9", 1}, {"5.0", "4.3.5", 1}, {"4", "4.0.0", 0}, {"3.2", "4.1", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceProfile::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_TRUE(DeviceProfile::systemVersionAtLeast(DeviceProfile::kGameServiceMinimumVersion));
    EXPECT_TRUE(DeviceProfile::systemVersionAtLeast(DeviceProfile::kMicroblogMinimumVersion));
    EXPECT_TRUE(DeviceProfile::systemVersionAtLeast(DeviceProfile::kOrientationMaskMinimumVersion));
    // Pins the reported version below 7.0, while the three minimums above must be met.
    EXPECT_FALSE(DeviceProfile::systemVersionAtLeast("7.0"));
}

// The locale comes from the first non-empty of LC_ALL, LC_MESSAGES and LANG. LANGUAGE then takes
// precedence, unless that locale is "C" or unset. It is a colon-separated list whose first
// non-empty entry counts: ":ru_RU:en" gives "ru" with LANG set to en_US, but "en" with no locale
// at all.
TEST(DeviceProfile, PreferredLanguageIsReadAsADesktopProgramReadsTheLocale)
{
    using Env = std::optional<std::string>;
    // Codes as the game's platform reports them: the bare language, except
    // "en-GB" and "pt-PT".
    const struct {
        Env language, lcAll, lcMessages, lang;
        const char* expected;
    } cases[] = {
        {{}, {}, {}, {"pt_PT.UTF-8"}, "pt-PT"},
        {{}, {}, {}, {"pt_BR.UTF-8"}, "pt"},
        {{}, {}, {}, {"de_DE@euro"}, "de"},
        {{}, {}, {}, {"de_AT.UTF-8"}, "de"},
        {{}, {}, {}, {"en_US.UTF-8"}, "en"},
        {{}, {}, {}, {"C"}, "en"},
        {{}, {}, {}, {"POSIX"}, "en"},
        {{}, {}, {}, {}, "en"},
        {{}, {}, {}, {""}, "en"},
        {{"fr:en_GB"}, {"de_DE.UTF-8"}, {}, {"es_ES.UTF-8"}, "fr"},
        {{":ru_RU:en"}, {}, {}, {"en_US.UTF-8"}, "ru"},
        {{"en_GB:de"}, {}, {}, {"de_DE.UTF-8"}, "en-GB"},
        // LANGUAGE is ignored while messages are untranslated ("C").
        {{":ru_RU:en"}, {}, {}, {}, "en"},
        {{"fr"}, {"C.UTF-8"}, {}, {"de_DE.UTF-8"}, "en"},
        {{""}, {"it_IT.UTF-8"}, {"es_ES"}, {"de_DE"}, "it"},
        {{}, {}, {"en_GB.UTF-8"}, {"de_DE"}, "en-GB"},
        {{}, {"C.UTF-8"}, {}, {"de_DE"}, "en"},
        {{}, {}, {}, {"zh_CN.GB2312"}, "zh"},
        {{}, {}, {}, {"sr_RS@latin"}, "sr"},
    };
    for (const auto& c : cases) {
        EnvironmentOverride env;
        // All four variables are set in every row, with an empty optional for an unset one, so
        // neither the machine's own locale nor the previous row can affect the result.
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        // The message shows "-" for an unset variable, which keeps it apart from one set to an
        // empty string.
        EXPECT_EQ(DeviceProfile::preferredLanguage(), c.expected)
            << c.language.value_or("-") << " " << c.lcAll.value_or("-") << " " << c.lcMessages.value_or("-") << " "
            << c.lang.value_or("-");
    }
}

namespace {
// Stands in for the owner of a job: results are appended here, so the vector shows which were
// delivered and in what order.
struct Scene {
    std::vector<int> received;
};
} // namespace

TEST(Workers, ResultsArriveOnTheDrainingThreadAndLateOnesAreDropped)
{
    // Declared before the workers that refer to it, so it is destroyed after them.
    MainQueue queue;
    Workers workers(2, queue);
    auto alive = std::make_shared<Scene>();
    auto gone = std::make_shared<Scene>();
    // Watches the second scene without owning it, to show at the end that neither the job nor the
    // queue kept it alive.
    std::weak_ptr<Scene> goneWatch = gone;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id jobThread;
    std::thread::id deliveryThread;

    workers.submit(alive, [&] { jobThread = std::this_thread::get_id(); return 6 * 7; },
                   [&](Scene& scene, int value) { deliveryThread = std::this_thread::get_id(); scene.received.push_back(value); });
    workers.submit(gone, [] { return 1; }, [](Scene& scene, int value) { scene.received.push_back(value); });
    // Returns once the jobs have run, with their results waiting in the queue. The thread id is
    // written by a worker, so it is read only after this point.
    workers.waitIdle();
    EXPECT_NE(jobThread, mainThread);
    EXPECT_TRUE(alive->received.empty());  // nothing before the main thread drains
    gone.reset();                          // the scene left before its result came

    // The dropped result still counts: drain reports two entries handled, though one of them had
    // no owner left to receive it. The 42 arrives on this thread because the drain runs here.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(alive->received, std::vector<int>{42});
    EXPECT_EQ(deliveryThread, mainThread);
    EXPECT_TRUE(goneWatch.expired());
}

TEST(Workers, MoveOnlyResultsAndCancelledJobs)
{
    MainQueue queue;
    auto owner = std::make_shared<Scene>();
    {
        Workers workers(1, queue);
        std::mutex gate;
        // Holding the mutex from the start makes the first job block as soon as it runs, which
        // keeps the later jobs queued behind it.
        std::unique_lock hold(gate);
        workers.submit([&] { std::lock_guard wait(gate); });  // keeps the one worker busy
        // A unique_ptr cannot be copied, so the result has to be moved from the worker through the
        // queue into the callback.
        workers.submit(owner, [] { return std::make_unique<int>(5); },
                       [](Scene& scene, std::unique_ptr<int> value) { scene.received.push_back(*value); });
        workers.submit(owner, [] { return 9; }, [](Scene& scene, int value) { scene.received.push_back(value); });
        while (workers.pending() == 3) std::this_thread::yield();  // the blocker has started
        // Must come before waitIdle; the blocked job would otherwise wait for this thread while
        // this thread waits for it.
        hold.unlock();
        workers.waitIdle();
        queue.drain();
        // With a single worker the jobs run in the order they were submitted, so 5 comes before 9.
        EXPECT_EQ(owner->received, (std::vector<int>{5, 9}));

        hold.lock();
        // Blocks the worker again. The loop below waits until no job is pending, which means this
        // one has started and cannot be cancelled by the call that follows.
        workers.submit([&] { std::lock_guard wait(gate); });
        while (workers.pending() != 0) std::this_thread::yield();
        workers.submit(owner, [] { return 100; }, [](Scene& scene, int value) { scene.received.push_back(value); });
        // Drops the job that would have returned 100, the only one still waiting for the worker.
        workers.cancelPending();
        hold.unlock();
    }  // joins
    // A cancelled job leaves nothing to deliver, so the list is the same as before the second
    // round.
    queue.drain();
    EXPECT_EQ(owner->received, (std::vector<int>{5, 9}));
}
