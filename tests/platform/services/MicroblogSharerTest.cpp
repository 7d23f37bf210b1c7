// The desktop's microblog sharer: there from system 5.0, a sent post lands
// in the outbox with its text and never the application's credentials, and
// each scripted outcome reaches the delegate once.
#include "TempFolder.h"

#include "platform/data/Files.h"
#include "platform/host/DeviceProfile.h"
#include "platform/services/MicroblogSharer.h"
#include "platform/services/SharingConfiguration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace platform;

namespace {

// Runs the microblog sharer against a scratch documents folder and a configuration with known
// credentials, then checks both what the delegate heard and what was written. share() makes one
// post from start to end and returns the delegate's events, and posts() lists the outbox folder
// afterwards. The configuration, the system version and the sharer's scripted outcome are static
// state, so a test that changes one relies on TearDown to reset it.
constexpr const char* kKey = "Ab3dEf6hIj9kLm2nOp5qRs";
constexpr const char* kSecret = "Zy3sPs2zSm7qPm3fBh2zIu7xLt0vJa2cWn1RaZfBgKm";

class TestConfiguration final : public SharingConfiguration {
public:
    Secret microblogConsumerKey() const override { return Secret(kKey); }
    Secret microblogConsumerSecret() const override { return Secret(kSecret); }
    std::string microblogCallbackUrl() const override { return "https://site.example/back_to_app"; }
};

// Records each callback as a word in the order it came, so one list comparison checks which
// callbacks fired, their order and that none came twice. The text of an error is dropped.
struct Heard : MicroblogShareDelegate {
    std::vector<std::string> events;
    void sharerStartedSending(MicroblogSharer&) override { events.push_back("started"); }
    void sharerFinishedSending(MicroblogSharer&) override { events.push_back("finished"); }
    void sharerCancelled(MicroblogSharer&) override { events.push_back("cancelled"); }
    void sharerFailedWithError(MicroblogSharer&, const std::string&) override { events.push_back("failed"); }
    void sharerShowBadCredentialsAlert(MicroblogSharer&) override { events.push_back("bad credentials"); }
    void sharerShowOtherAuthorizationErrorAlert(MicroblogSharer&) override { events.push_back("authorisation"); }
};

class MicroblogSharerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest builds a new fixture for each test, so each one points Files at a TempFolder
        // of its own.
        Files::setDocumentsFolder(folder.path());
        SharingConfiguration::setShared(std::make_shared<TestConfiguration>());
    }
    void TearDown() override
    {
        MicroblogSharer::resetForTesting();
        SharingConfiguration::setShared(nullptr);
        // An empty version lifts the override: systemVersion() then gives kSystemVersion again, as
        // the last test checks.
        DeviceProfile::setSystemVersionForTesting("");
    }
    std::vector<std::string> posts() const
    {
        std::vector<std::string> out;
        for (const auto& name : Files::listDirectory(folder / MicroblogSharer::kOutboxFolderName)) out.push_back(name);
        return out;
    }
    // The events are read as soon as share() returns, so this counts on the outcome being
    // delivered inside that call; one that came later would be missing from the list. The local
    // pointer keeps the delegate alive throughout.
    std::vector<std::string> share(const std::string& text)
    {
        auto heard = std::make_shared<Heard>();
        auto sharer = MicroblogSharer::create();
        sharer->setText(text);
        sharer->setShareDelegate(heard);
        sharer->share();
        return heard->events;
    }
    TempFolder folder;
};

} // namespace

TEST_F(MicroblogSharerTest, ASentPostKeepsItsTextAndNoCredentials)
{
    EXPECT_EQ(share("Can you solve it? https://s.example/ab12"), (std::vector<std::string>{"started", "finished"}));
    const auto written = posts();
    // Must stop the test on failure, because written[0] is used below.
    ASSERT_EQ(written.size(), 1u);
    // rfind with position 0 can only match at the very start, so this is a starts-with check: 0
    // when the prefix is there, npos otherwise.
    EXPECT_EQ(written[0].rfind(MicroblogSharer::kFilePrefix, 0), 0u) << written[0];
    auto bytes = Files::readFile(folder / MicroblogSharer::kOutboxFolderName / written[0]);
    ASSERT_TRUE(bytes);
    const std::string text(bytes.value().begin(), bytes.value().end());
    auto post = nlohmann::json::parse(text);
    EXPECT_EQ(post["text"], "Can you solve it? https://s.example/ab12");
    EXPECT_EQ(post["callback"], "https://site.example/back_to_app");
    // Searches the raw file and not the parsed fields, so a credential written under whatever key
    // would be found. Both values are plain letters and digits, which JSON writes unescaped.
    EXPECT_EQ(text.find(kKey), std::string::npos);
    EXPECT_EQ(text.find(kSecret), std::string::npos);
}

TEST_F(MicroblogSharerTest, EachScriptedOutcomeReachesTheDelegateAndOnlyASendWrites)
{
    struct Case {
        MicroblogShareOutcome outcome;
        std::vector<std::string> events;
    };
    // Of these four, only Failed gets as far as "started"; the other three end before any sending
    // begins.
    const Case cases[] = {
        {MicroblogShareOutcome::Cancelled, {"cancelled"}},
        {MicroblogShareOutcome::Failed, {"started", "failed"}},
        {MicroblogShareOutcome::BadCredentials, {"bad credentials"}},
        {MicroblogShareOutcome::AuthorizationError, {"authorisation"}},
    };
    for (const Case& c : cases) {
        MicroblogSharer::setNextOutcomeForTesting(c.outcome);
        EXPECT_EQ(share("text"), c.events) << static_cast<int>(c.outcome);
    }
    EXPECT_TRUE(posts().empty());
    // A scripted outcome holds for one post only.
    EXPECT_EQ(share("text"), (std::vector<std::string>{"started", "finished"}));
}

TEST_F(MicroblogSharerTest, WithoutTheApplicationsPairTheSignInIsRefused)
{
    SharingConfiguration::setShared(nullptr);  // the package's defaults: no credentials
    // The same event as the scripted BadCredentials, here reached with no outcome scripted.
    EXPECT_EQ(share("text"), (std::vector<std::string>{"bad credentials"}));
    EXPECT_TRUE(posts().empty());
}

TEST_F(MicroblogSharerTest, ThereFromSystemFiveOn)
{
    // Pairs on both sides of the boundary. 4.9.9 has larger later parts than 5.0 and is still
    // older, so the first part must decide; "5" has no second part and must count as 5.0.
    const std::pair<const char*, bool> systems[] = {{"4.3", false}, {"4.9.9", false}, {"5.0", true}, {"5", true},
                                                    {"5.1", true},  {"6.1", true}};
    for (auto [version, available] : systems) {
        DeviceProfile::setSystemVersionForTesting(version);
        EXPECT_EQ(MicroblogSharer::isAvailable(), available) << version;
        // Where the sharer is unavailable the failure comes without a "started", unlike the
        // scripted Failed.
        if (!available) EXPECT_EQ(share("text"), (std::vector<std::string>{"failed"})) << version;
    }
    DeviceProfile::setSystemVersionForTesting("");
    EXPECT_EQ(DeviceProfile::systemVersion(), DeviceProfile::kSystemVersion);
}
