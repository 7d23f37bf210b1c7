// The sharing-info and social steps in the editor, with the game's own
// application delegate launched for the feed post and the desktop
// stand-ins for mail, feed and microblog writing into the outbox.
#include "EditorFixture.h"
#include "platform/EnvironmentOverride.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/level/PDLevelFile.h"
#include "editor/sharing/PDEditorStepSharingInfo.h"
#include "editor/sharing/PDEditorStepSharingSocial.h"
#include "editor/sharing/PDSharingConfigurator.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/startup/AppDelegate.h"
#include "frame/startup/AppDelegateHooks.h"
#include "platform/data/UserDefaults.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/Log.h"
#include "platform/services/MailComposer.h"
#include "platform/services/MicroblogSharer.h"
#include "platform/services/SharingConfiguration.h"
#include "platform/services/SocialNetworkClient.h"
#include "progress/services/ProgressServices.h"

#include <mutex>
#include <thread>

namespace {

using M = PDEditorStepsManager;
using Social = PDEditorStepSharingSocial;
using platform::MailComposeResult;

// Stands in for the short link that an upload would return. It is the default of
// openOnSocialStep(), and the tests look for it again in the mail's href, in the feed post's link
// and caption, and in the microblog text.
constexpr const char* kLink = "https://s.example/ab12";
// Used twice: SetUp() puts it in the environment, and logInToTheSocialNetwork() builds the URL
// scheme from it. The two have to agree for the delegate to take the login URL as its own.
constexpr const char* kAppID = "123456789012345";
// openOnSocialStep() gives this theme to the editor, and sharedMedia() then expects it as the
// theme id of each share event.
constexpr int kTheme = 3;

// Runs the editor with a real AppDelegate, while what leaves the app ends up where a test can
// look: mails, feed posts and microblog posts as files under the documents folder, achievements in
// `reported`, log lines in m_log, and clicks and shares in the fixture's recorded analytics
// events. A typical test opens the social step, presses a button by its tag and then reads these
// records back.
class SocialStepTest : public EditorTest {
protected:
    // The order matters: the environment is filled before the services that depend on it are
    // reset, and the hooks are in place before the delegate is built and launched. A test that
    // needs another environment or hook has to set it up before the launch at the end.
    void SetUp() override
    {
        EditorTest::SetUp();
        env.set("PLANDREL_SOCIAL_APP_ID", std::string(kAppID));
        env.set("PLANDREL_MICROBLOG_CONSUMER_KEY", std::string("Ab3dEf6hIj9kLm2nOp5qRs"));
        env.set("PLANDREL_MICROBLOG_CONSUMER_SECRET", std::string("Zy3sPs2zSm7qPm3fBh2zIu7xLt0vJa2cWn1RaZfBgKm"));
        env.set("PLANDREL_SITE_ADDRESS", std::string("https://site.example"));
        env.set("PLANDREL_MAIL_OUTBOX", std::nullopt);
        platform::UserDefaults::standard().reload();
        platform::SocialNetworkClient::setFactory({});
        platform::MailComposer::resetOutboxFolder();
        platform::MicroblogSharer::resetForTesting();
        auto& services = progress::ProgressServices::shared();
        services.reportAchievement = [this](const std::string& id, double) { reported.push_back(id); };
        // Answers from the same list that reportAchievement fills, so an achievement reads as
        // completed from its first report on, whatever percentage came with it. Both closures hold
        // `this`, which is why TearDown() empties them.
        services.achievementStatus = [this](const std::string& id) {
            progress::ProgressServices::AchievementStatus s;
            s.completed = std::count(reported.begin(), reported.end(), id) > 0;
            return s;
        };
        // Collects the log as one text with a line break after each line, so tests can search it
        // with find(). The lock covers lines that arrive from another thread while a test is
        // reading.
        platform::setLogSink([this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log += line + "\n";
        });
        // The game's start-up, as far as the feed post and the sharing configuration need it.
        AppDelegateHooks::shared() = AppDelegateHooks{};
        // The hooks start from a fresh default object, and this is the one hook filled in. It must
        // be set before didFinishLaunching(), as the launch is what brings the sharing
        // configuration in.
        AppDelegateHooks::shared().installSharingConfiguration = [] { PDSharingConfigurator::install(); };
        AppDelegate::Config config;
        // No URL listener runs in the test; the login URL is handed straight to openURL() by
        // logInToTheSocialNetwork().
        config.listenForUrls = false;
        config.installDesktopServices = false;
        config.startCrashReporter = [](const std::string&, const std::string&) {};
        app = std::make_unique<AppDelegate>(config);
        app->didFinishLaunching("");
        frames(2);
    }
    // The delegate goes first, while the hooks and the log sink it was launched with still stand.
    // The sink and the service closures point into this fixture, so they are cleared before it is
    // destroyed; otherwise a late log line or report would reach a dead object. The base class
    // comes last, mirroring SetUp().
    void TearDown() override
    {
        engine::FileUtils::shared().setEditionFolders({});
        app.reset();
        platform::setLogSink(nullptr);
        AppDelegateHooks::shared() = AppDelegateHooks{};
        platform::SharingConfiguration::setShared(nullptr);
        platform::MailComposer::resetOutboxFolder();
        platform::MicroblogSharer::resetForTesting();
        platform::DeviceProfile::setSystemVersionForTesting("");
        auto& services = progress::ProgressServices::shared();
        services.reportAchievement = {};
        services.achievementStatus = {};
        EditorTest::TearDown();
    }

    // Another device: its art and its window, from a fresh engine.
    void switchProfile(const std::string& name)
    {
        // The director is dropped before the profile changes, so the next use of the engine starts
        // under the new window. Nodes from an earlier editor must not be used after this call.
        engine::Director::resetShared();
        useProfile(name);
        fakes::useEditionArt();
    }

    // The editor on the social step with a short link and a theme.
    PDEditorRef openOnSocialStep(const std::string& link = kLink)
    {
        // The theme and the link are set before the step is shown, so it finds them ready. The
        // first settle() lets the editor finish opening; the second lets the step finish
        // appearing, which tests on opacity and position rely on.
        auto e = open();
        settle();
        e->setThemeID(kTheme);
        e->setLevelSharingLinkTo(link);
        e->getStepsManager()->showStepWithTag(M::kSharingSocial);
        settle();
        return e;
    }
    // Gives null if the step is missing or of another type, so callers that go on to use it check
    // the result with ASSERT_TRUE first.
    std::shared_ptr<Social> social(const PDEditorRef& e) const
    {
        return std::dynamic_pointer_cast<Social>(e->getStepsManager()->getStepWithTag(M::kSharingSocial));
    }
    // May be null: below system version 5 there is no microblog button, and one test checks
    // exactly that.
    static PDEditorSharingSelectButtonRef button(const std::shared_ptr<Social>& s, int tag) { return s->getButton(tag); }
    // Runs two frames after the tap and does not settle. That is enough for the results checked
    // right after a press, but a test that goes on to tap something newly shown settles first.
    void press(const std::shared_ptr<Social>& s, int tag)
    {
        tapNode(button(s, tag));
        frames(2);
    }
    // A missing button counts as not shown, so a false result does not tell the two apart.
    static bool doneShown(const std::shared_ptr<Social>& s)
    {
        auto done = s->getDoneButton();
        return done && done->isVisible();
    }
    void logInToTheSocialNetwork()
    {
        const std::string url = std::string("fb") + kAppID + "://authorize#access_token=T0KEN&expires_in=3600";
        EXPECT_TRUE(app->openURL(url));
        frames(2);
    }

    // Lists the regular files whose names start with the prefix; the empty default matches any
    // name. A folder that does not exist yet gives an empty list, so "nothing was sent" needs no
    // special case. Directory order is unspecified, so tests assert a size of 1 before they look
    // at the first entry.
    std::vector<std::filesystem::path> outbox(const std::string& prefix = "") const
    {
        std::vector<std::filesystem::path> out;
        const auto folder = documents / "outbox";
        if (!std::filesystem::is_directory(folder)) return out;
        // rfind with position 0 can match at the very start of the name and nowhere else, which
        // makes it a starts-with test: "feed-1.json" passes for "feed-", "old-feed-1.json" does
        // not.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(entry.path());
        return out;
    }
    // A file that cannot be read gives an empty string, so the failure shows up in the check on
    // the contents.
    static std::string read(const std::filesystem::path& file)
    {
        auto bytes = platform::Files::readFile(file);
        return bytes ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
    }
    // Turns the base64 body of a mail back into text so that tests can search it for the link.
    // Headers end at the first empty line; the body after it is wrapped, so line breaks are
    // dropped before decoding.
    static std::string decodeMailBody(const std::string& message)
    {
        const auto start = message.find("\r\n\r\n");
        std::string encoded;
        for (char c : message.substr(start + 4))
            if (c != '\r' && c != '\n') encoded += c;
        static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        unsigned value = 0;
        int bits = 0;
        for (char c : encoded) {
            if (c == '=') break;
            // Each character adds six bits at the low end, and a byte is taken as soon as eight
            // are waiting. For "TWFu": T is 19 and W is 22, so value is 1238 with 12 bits;
            // shifting right by 4 gives 77, "M", and leaves 4 bits. F then completes "a" and u
            // completes "n".
            value = (value << 6) | static_cast<unsigned>(table.find(c));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                // Bits already used are never cleared from value. The mask cuts them off here, and
                // as at most 12 bits are in play at once, it does no harm when older ones run out
                // at the top of the unsigned.
                out += static_cast<char>((value >> bits) & 0xFF);
            }
        }
        return out;
    }

    // Returns the first parameter of that name. An event without parameters, or without this one,
    // gives an empty string, the same as a parameter that is present but empty.
    static std::string param(const fakes::RecordedEvent& event, const std::string& name)
    {
        if (event.parameters)
            for (const auto& [key, value] : *event.parameters)
                if (key == name) return value;
        return {};
    }
    // Maps the achievement's name to its ID, since the ID is what the service closure in SetUp()
    // records. True from the first report on; repeated reports make no difference.
    bool unlocked(const char* name) const
    {
        return std::count(reported.begin(), reported.end(), progress::GameState::achievementIDForName(name)) > 0;
    }
    // Lists the media of the recorded share events in the order they happened, one entry per
    // event. It also checks the theme of each event on the way, so a test that compares the list
    // covers the theme parameters too.
    std::vector<std::string> sharedMedia() const
    {
        std::vector<std::string> out;
        for (const auto& event : analytics->events)
            if (event.name == "Editor - Level shared") {
                EXPECT_EQ(param(event, "theme id"), std::to_string(kTheme));
                EXPECT_FALSE(param(event, "theme title").empty());
                out.push_back(param(event, "media"));
            }
        return out;
    }
    // Looks through the events recorded so far for an exact match of the button name. It tells
    // that a click was logged, not when or how often.
    bool clicked(const std::string& button) const
    {
        for (const auto& event : analytics->events)
            if (event.name == "Editor - Click button" && param(event, "button") == button)
                return true;
        return false;
    }
    // Read from the shared game state. The tests compare it with plain 0 and 1, so each of them
    // counts on starting with no shared levels.
    std::uint32_t sharedCount() const { return progress::GameData::getGameState()->numberOfLevelsSharedInEditor(); }
    std::string log() const
    {
        // Returns a copy made under the lock, so the caller can search it while more lines come
        // in. The mutex is mutable because this method is const.
        std::lock_guard lock(m_logMutex);
        return m_log;
    }
    // Empty when no alert is up, so comparing it with an expected title fails cleanly instead of
    // reading a null alert.
    static std::string frontAlertTitle()
    {
        auto alert = platform::AlertCenter::shared().frontAlert();
        return alert ? alert->title() : std::string();
    }

    EnvironmentOverride env;
    std::unique_ptr<AppDelegate> app;
    // Achievement IDs in order of report, duplicates kept. The status closure and unlocked() both
    // read it.
    std::vector<std::string> reported;
    mutable std::mutex m_logMutex;
    std::string m_log;
};

} // namespace

TEST_F(SocialStepTest, ThePartsStandWhereTheLayoutPutsThem)
{
    struct Case {
        const char* profile;
        float titleX;
        bool scaledTitle;
    };
    // The title's anchor is at its left edge, so titleX is the left margin itself: 145 on the
    // tablet and 59 on the phone. The tablet title is also squeezed to 95% of its width, hence the
    // comparison of scaleX with scaleY.
    for (const Case& c : {Case{"tablet", 145, true}, Case{"phone", 59, false}}) {
        SCOPED_TRACE(c.profile);
        switchProfile(c.profile);
        auto e = openOnSocialStep();
        auto s = social(e);
        ASSERT_TRUE(s);
        const engine::Size w = win();
        auto title = s->getChildByTag(Social::kTitleTag);
        ASSERT_TRUE(title);
        EXPECT_FLOAT_EQ(title->getPosition().x, c.titleX);
        EXPECT_FLOAT_EQ(title->getPosition().y, 0.75f * w.height);
        EXPECT_EQ(title->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
        EXPECT_EQ(title->getOpacity(), 255) << "faded in with the step";
        if (c.scaledTitle) EXPECT_FLOAT_EQ(title->getScaleX(), 0.95f * title->getScaleY());
        auto text = std::dynamic_pointer_cast<engine::LabelBMFont>(title);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), LocalizationHelper::localizeString("editor_share_social_title"));

        // Three ways a button's width apart about the centre.
        const float width = button(s, Social::kEmailButtonTag)->getContentSize().width;
        // The places hold button centres. With a window 1024 wide and buttons 200 wide they would
        // be 312, 512 and 712, so neighbours touch without overlapping. Taking the width from the
        // button keeps the check valid for either profile's art.
        const std::pair<int, float> places[] = {
            {Social::kEmailButtonTag, 0.5f * w.width - width},
            {Social::kFacebookButtonTag, 0.5f * w.width},
            {Social::kTwitterButtonTag, 0.5f * w.width + width},
        };
        for (auto [tag, x] : places) {
            ASSERT_TRUE(button(s, tag)) << tag;
            EXPECT_FLOAT_EQ(button(s, tag)->getPosition().x, x) << tag;
            EXPECT_FLOAT_EQ(button(s, tag)->getPosition().y, 0.5f * w.height) << tag;
            EXPECT_FALSE(button(s, tag)->isCompleted()) << tag;
        }
        auto menu = s->getChildByTag(Social::kMenuTag);
        auto back = menu->getChildByTag(Social::kBackButtonTag);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isVisible());
        EXPECT_FLOAT_EQ(back->getPosition().x, 0.1f * w.width);
        EXPECT_FLOAT_EQ(back->getPosition().y, 0.05f * w.height);
        auto done = s->getDoneButton();
        ASSERT_TRUE(done);
        EXPECT_FALSE(done->isVisible()) << "no share yet";
        // Compared with a tolerance, unlike its neighbours, so a small rounding difference in the
        // position does not fail the test.
        EXPECT_NEAR(done->getPosition().x, 0.9f * w.width, 0.01f);
        EXPECT_TRUE(s->firstShare());
    }
}

TEST_F(SocialStepTest, TheTitleAndTheWaysStayInsideTheWindowInEveryLanguage)
{
    for (const char* profile : {"tablet", "phone", "phone-568"}) {
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            switchProfile(profile);
            // The language changes after the engine is fresh and before the editor opens, so the
            // step builds its labels in that language.
            LocalizationHelper::changeLanguageTo(language, false);
            auto e = openOnSocialStep();
            auto s = social(e);
            ASSERT_TRUE(s);
            const engine::Size w = win();
            // The step's own texts: its title and the labels of the ways.
            std::vector<engine::NodeRef> texts{s->getChildByTag(Social::kTitleTag)};
            for (int tag : {Social::kEmailButtonTag, Social::kFacebookButtonTag, Social::kTwitterButtonTag})
                texts.push_back(button(s, tag)->getChildByTag(PDEditorSharingSelectButton::kLabelTag));
            for (const auto& t : texts) {
                ASSERT_TRUE(t);
                const engine::Size size = t->getContentSize();
                // Two opposite corners are taken through the scale and position of the label's
                // parents into window coordinates. The checks below use the smaller and larger of
                // the two, so they hold even if a transform swaps the corners.
                const engine::Vec2 low = t->convertToWorldSpace({0, 0});
                const engine::Vec2 high = t->convertToWorldSpace({size.width, size.height});
                const std::string text = std::dynamic_pointer_cast<engine::LabelBMFont>(t)->getString();
                EXPECT_GE(std::min(low.x, high.x), 0.0f) << text;
                EXPECT_LE(std::max(low.x, high.x), w.width) << text;
                EXPECT_GE(std::min(low.y, high.y), 0.0f) << text;
                EXPECT_LE(std::max(low.y, high.y), w.height) << text;
            }
        }
    }
}

TEST_F(SocialStepTest, BelowSystemFiveTheTwoWaysStandAsACentredPair)
{
    // Set before the editor opens, so the step is built for the old system. TearDown() clears it
    // again for the tests that follow.
    platform::DeviceProfile::setSystemVersionForTesting("4.3");
    auto e = openOnSocialStep();
    auto s = social(e);
    ASSERT_TRUE(s);
    EXPECT_FALSE(button(s, Social::kTwitterButtonTag));
    const float width = button(s, Social::kEmailButtonTag)->getContentSize().width;
    // With two buttons the pair is centred by half a width to each side: for a window of 1024 and
    // a width of 200, at 412 and 612. The three-button layout would leave a gap on the right.
    EXPECT_FLOAT_EQ(button(s, Social::kEmailButtonTag)->getPosition().x, 0.5f * win().width - 0.5f * width);
    EXPECT_FLOAT_EQ(button(s, Social::kFacebookButtonTag)->getPosition().x, 0.5f * win().width + 0.5f * width);
}

TEST_F(SocialStepTest, MailThenFeedInOneShowingCountOneSharedLevelAndUnlockBoth)
{
    auto e = openOnSocialStep();
    auto s = social(e);
    press(s, Social::kEmailButtonTag);
    EXPECT_TRUE(button(s, Social::kEmailButtonTag)->isCompleted());
    EXPECT_TRUE(doneShown(s));
    // Taken without a prefix while the mail is the one thing sent; once the feed and microblog
    // posts are written as well, the tests pick them out by prefix.
    auto mails = outbox();
    ASSERT_EQ(mails.size(), 1u);
    const std::string body = decodeMailBody(read(mails[0]));
    EXPECT_NE(body.find(std::string("href=\"") + kLink + "\""), std::string::npos) << body;
    EXPECT_NE(log().find("Mail send: the email message is queued in the outbox. It is ready to send."), std::string::npos);

    // The feed post waits for the login, then goes out through the application delegate.
    press(s, Social::kFacebookButtonTag);
    // The tick must wait for the post itself: the press has only left a post waiting in the
    // delegate. Ticking here would claim a share that a broken-off login never makes.
    EXPECT_FALSE(button(s, Social::kFacebookButtonTag)->isCompleted());
    EXPECT_TRUE(app->hasWaitingPost());
    logInToTheSocialNetwork();
    EXPECT_TRUE(button(s, Social::kFacebookButtonTag)->isCompleted());
    auto feeds = outbox("feed-");
    ASSERT_EQ(feeds.size(), 1u);
    // parse() throws on malformed JSON, which the test framework reports as a failure, so reading
    // the fields below also proves that the file is well formed.
    auto post = nlohmann::json::parse(read(feeds[0]));
    EXPECT_EQ(post["dialog"], "feed");
    EXPECT_EQ(post["parameters"]["link"], kLink);
    EXPECT_EQ(post["parameters"]["caption"], kLink);

    // The first success in a showing counts the level, and firstShare() turns false with it. The
    // feed post and the later microblog post therefore unlock their achievements and log their
    // media but leave the count at 1.
    EXPECT_EQ(sharedCount(), 1u) << "one level, however many ways";
    EXPECT_EQ(progress::GameData::getGameState()->themesUsedInEditor(), (std::vector<std::int64_t>{kTheme}));
    EXPECT_TRUE(unlocked(PDEditorAchievementsHandler::kSurpriseInTheMail));
    EXPECT_TRUE(unlocked(PDEditorAchievementsHandler::kShareWithFriends));
    EXPECT_FALSE(unlocked(PDEditorAchievementsHandler::kTweetTheFun));
    EXPECT_EQ(sharedMedia(), (std::vector<std::string>{"Email", "Facebook"}));
    EXPECT_TRUE(clicked("Email send (share)"));
    EXPECT_TRUE(clicked("Facebook post (share)"));
    EXPECT_FALSE(s->firstShare());

    // A later post in the same showing, now logged in, is at once.
    press(s, Social::kTwitterButtonTag);
    EXPECT_TRUE(button(s, Social::kTwitterButtonTag)->isCompleted());
    EXPECT_EQ(sharedCount(), 1u);
    EXPECT_TRUE(unlocked(PDEditorAchievementsHandler::kTweetTheFun));
    auto tweets = outbox("microblog-");
    ASSERT_EQ(tweets.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(read(tweets[0]))["text"],
              LocalizationHelper::localizeFormat("editor_twitter_message", {std::string(kLink)}));
}

TEST_F(SocialStepTest, DraftsCancelsAndFailuresNeitherTickNorCount)
{
    struct Case {
        MailComposeResult result;
        const char* line;
        const char* click;  // the click logged, if any
    };
    const Case cases[] = {
        {MailComposeResult::Saved, "Mail saved: you saved the email message in the drafts folder.", nullptr},
        {MailComposeResult::Cancelled, "Mail cancelled: you cancelled the operation and no email message was queued.",
         "Email cancel (share)"},
        {MailComposeResult::Failed, "Mail failed: the email message was not saved or queued, possibly due to an error.",
         nullptr},
    };
    auto e = openOnSocialStep();
    auto s = social(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set anew before each press because it applies to the next mail alone. All three cases
        // run in one showing of the step, so a tick or count wrongly left by one would show in the
        // next.
        platform::MailComposer::setNextResultForTesting(c.result);
        press(s, Social::kEmailButtonTag);
        EXPECT_NE(log().find(c.line), std::string::npos);
        if (c.click) EXPECT_TRUE(clicked(c.click));
        EXPECT_FALSE(button(s, Social::kEmailButtonTag)->isCompleted());
        EXPECT_FALSE(doneShown(s));
        EXPECT_EQ(sharedCount(), 0u);
        EXPECT_TRUE(s->firstShare());
    }
    EXPECT_FALSE(unlocked(PDEditorAchievementsHandler::kSurpriseInTheMail));
    EXPECT_FALSE(clicked("Email send (share)"));
    EXPECT_TRUE(sharedMedia().empty());

    // The microblog's cancel and refusals alike.
    for (auto outcome : {platform::MicroblogShareOutcome::Cancelled, platform::MicroblogShareOutcome::Failed,
                         platform::MicroblogShareOutcome::BadCredentials,
                         platform::MicroblogShareOutcome::AuthorizationError}) {
        platform::MicroblogSharer::setNextOutcomeForTesting(outcome);
        press(s, Social::kTwitterButtonTag);
        EXPECT_FALSE(button(s, Social::kTwitterButtonTag)->isCompleted()) << static_cast<int>(outcome);
        EXPECT_TRUE(platform::AlertCenter::shared().alertsDump().empty()) << "nothing shown";
    }
    EXPECT_TRUE(clicked("Twitter cancell (share)"));
    EXPECT_FALSE(doneShown(s));
    EXPECT_EQ(sharedCount(), 0u);
    EXPECT_TRUE(outbox("microblog-").empty());
}

TEST_F(SocialStepTest, DoneShowsOnlyAfterASuccessAndBothWaysOutLeadToTheActions)
{
    auto e = openOnSocialStep();
    auto s = social(e);
    EXPECT_FALSE(doneShown(s));
    press(s, Social::kTwitterButtonTag);
    ASSERT_TRUE(doneShown(s));
    // press() has run just two frames, so whatever the share set in motion is allowed to finish
    // before the button is tapped.
    settle();
    tapNode(s->getDoneButton());
    settle();
    EXPECT_TRUE(clicked("Done (share)"));
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kActionSelection);

    // Another upload later: the step starts afresh.
    e->getStepsManager()->showStepWithTag(M::kSharingSocial);
    settle();
    EXPECT_FALSE(button(s, Social::kTwitterButtonTag)->isCompleted());
    EXPECT_FALSE(doneShown(s));
    // The tick, the done button and the first-share state belong to one showing of the step. A
    // share made now would count as a new level; this test leaves by the back button without one,
    // so the count stays at 1.
    EXPECT_TRUE(s->firstShare());
    tapNode(s->getChildByTag(Social::kMenuTag)->getChildByTag(Social::kBackButtonTag));
    settle();
    EXPECT_TRUE(clicked("Back (share)"));
    EXPECT_EQ(e->getStepsManager()->getCurrentStepTag(), M::kActionSelection);
    EXPECT_EQ(sharedCount(), 1u);
}

TEST_F(SocialStepTest, NoOutboxGivesTheMailErrorAndABadLinkTheUploadError)
{
    // Having no outbox makes the mail composer unavailable, which must end in the mail's own
    // error. The folder is put back below, so the bad links that follow fail because of the link
    // and not for want of an outbox.
    platform::MailComposer::setOutboxFolderForTesting(std::nullopt);
    auto e = openOnSocialStep();
    auto s = social(e);
    press(s, Social::kEmailButtonTag);
    EXPECT_EQ(frontAlertTitle(), LocalizationHelper::localizeString("editor_email_error_title"));
    platform::AlertCenter::shared().reset();
    platform::MailComposer::resetOutboxFolder();

    // What the short-link service sent is not a plain web address: no mail is made.
    for (const char* link : {"javascript:alert(1)", "https://s.example/\"><script>x</script>", "https://s.example/a b"}) {
        // The three links fail in different ways: a scheme that is not a web address, a quote and
        // tags that would end the href they are written into, and a space. The link is replaced
        // while the step is showing, so the check has to happen at the press.
        SCOPED_TRACE(link);
        e->setLevelSharingLinkTo(link);
        press(s, Social::kEmailButtonTag);
        EXPECT_EQ(frontAlertTitle(), LocalizationHelper::localizeString("editor_upload_error_title"));
        // Clears the alert so that the next round reads the title of its own alert and not one
        // left over from this round.
        platform::AlertCenter::shared().reset();
    }
    EXPECT_TRUE(outbox().empty());
    EXPECT_FALSE(button(s, Social::kEmailButtonTag)->isCompleted());
    EXPECT_EQ(sharedCount(), 0u);
}

// ---- the sharing-info form ----

namespace {

// Adds the name form shown before sharing. It keeps the social fixture's delegate, recorded clicks
// and environment, and drives the form through the alert center's keyboard calls.
class SharingInfoTest : public SocialStepTest {
protected:
    // A level saved as "Stored name" by "Stored author", reopened in the editor.
    PDEditorRef openWithSavedLevel()
    {
        PDLevelFile::SaveRequest request;
        request.levelName = "Stored name";
        request.authorName = "Stored author";
        request.originalImage = engine::Image(64, 48);
        request.canvasImage = engine::Image(80, 60);
        request.theme = 2;
        request.date = platform::Date::now();
        // Writes a real level file, so the editor can be pointed at its number as if the player
        // had reopened it. A number above 0 means that the save worked.
        const int number = PDLevelFile::saveLevel(PDLevelFile::savedLevelsFolder(), request);
        EXPECT_GT(number, 0);
        auto e = open();
        settle();
        e->setCurrentLevelDataFileID(number);
        e->setLevelName("Stored name", "Stored author");
        // Comes last, so the level counts as saved when the test begins, whatever the calls above
        // did to that state. The tests on changed names start from here.
        e->markLevelAsSaved();
        return e;
    }
    // Runs frames until an alert is up, or for ten seconds at most by the steady clock, which
    // changes of the system time do not affect. Running out of time is not reported as a failure.
    void waitForAlert()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!platform::AlertCenter::shared().frontAlert() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static std::shared_ptr<platform::TextEntryForm> form() { return platform::AlertCenter::shared().frontForm(); }
    std::shared_ptr<PDEditorStepSharingInfo> info(const PDEditorRef& e) const
    {
        return std::dynamic_pointer_cast<PDEditorStepSharingInfo>(e->getStepsManager()->getStepWithTag(M::kSharingInfo));
    }
};

} // namespace

TEST_F(SharingInfoTest, ASavedLevelsFormShowsItsStoredNamesAndIsTitledForSharing)
{
    auto e = openWithSavedLevel();
    e->getStepsManager()->showStepWithTag(M::kSharingInfo);
    settle();
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->values(), (platform::TextEntryForm::Values{"Stored name", "Stored author"}));
    EXPECT_EQ(f->title(), LocalizationHelper::localizeString("editor_share_level_title"));
    EXPECT_EQ(f->confirmTitle(), LocalizationHelper::localizeString("editor_share_level_share_button"));
    EXPECT_TRUE(f->isConfirmEnabled());
}

TEST_F(SharingInfoTest, ChangingEitherNameMarksTheLevelEditedSoItIsSavedFirst)
{
    struct Case {
        const char* what;
        int field;        // -1: nothing typed
        const char* typed;
        bool saveFirst;
    };
    const Case cases[] = {
        {"unchanged", -1, "", false},
        {"the level name", 0, "!", true},
        {"the author", 1, "?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = openWithSavedLevel();
        auto manager = e->getStepsManager();
        manager->showStepWithTag(M::kSharingInfo);
        settle();
        auto& center = platform::AlertCenter::shared();
        ASSERT_TRUE(form()) << center.alertsDump().dump();
        // Typing starts in the level name, so the author case moves on with Tab. The text is added
        // to what the field holds: "!" turns "Stored name" into "Stored name!".
        if (c.field == 1) center.pressKey("Tab");
        if (c.field >= 0) center.typeText(c.typed);
        ASSERT_TRUE(center.pressKey("Return"));
        frames(1);
        EXPECT_FALSE(form());
        EXPECT_TRUE(clicked("Share confirm"));
        // Checked one frame after the confirmation, before settle() lets the saving step run,
        // since a save could change the state being tested.
        EXPECT_EQ(e->levelIsSaved(), !c.saveFirst);
        EXPECT_EQ(info(e)->saveBeforeSharing(), c.saveFirst);
        settle();
        EXPECT_EQ(manager->getCurrentStepTag(), c.saveFirst ? M::kSaving : M::kSharing);
        // The new names must have reached the editor and not just the form, because the upload
        // takes them from there.
        if (c.field == 0) EXPECT_EQ(e->getLevelNameForSharing(), std::string("Stored name") + c.typed);
        if (c.field == 1) EXPECT_EQ(e->getAuthorNameForSharing(), std::string("Stored author") + c.typed);
        // With no canvas and no storage settings here, the save or the upload ends in its alert; not ours to test.
        waitForAlert();
        // form() and waitForAlert() look at the front alert, so this case's alert has to go before
        // the next case opens its form.
        platform::AlertCenter::shared().reset();
    }
}

TEST_F(SharingInfoTest, ANewLevelsFormIsEmptyAndCancellingLeadsBackToTheActions)
{
    auto e = open();
    settle();
    auto manager = e->getStepsManager();
    manager->showStepWithTag(M::kSharingInfo);
    settle();
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->values(), (platform::TextEntryForm::Values{"", ""}));
    // With nothing typed the form can be left by cancelling but not confirmed, so the test goes
    // out by Escape.
    EXPECT_FALSE(f->isConfirmEnabled()) << "a level name is required";
    ASSERT_TRUE(platform::AlertCenter::shared().pressKey("Escape"));
    settle();
    EXPECT_TRUE(clicked("Share cancel"));
    EXPECT_EQ(manager->getCurrentStepTag(), M::kActionSelection);
    EXPECT_FALSE(form());
}
