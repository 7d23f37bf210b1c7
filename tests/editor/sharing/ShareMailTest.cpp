// The level-share e-mail's body, the feed post's data and the sharing
// package's configuration: what goes into the HTML is checked and escaped,
// the template is filled in one pass, and the credentials stay secrets.
#include "platform/EnvironmentOverride.h"

#include "editor/sharing/LevelLinkPostData.h"
#include "editor/sharing/PDLevelShareMail.h"
#include "editor/sharing/PDSharingConfigurator.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

std::string tr(const char* key) { return LocalizationHelper::localizeString(key); }

class ShareMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::changeLanguageTo("en", false);
    }
    void TearDown() override
    {
        LocalizationHelper::reset();
        platform::Settings::shared().reload();
    }
    EnvironmentOverride env;
};

} // namespace

TEST_F(ShareMail, PlaceholdersAreReplacedInOnePass)
{
    const PDLevelShareMail::Replacements r{{"[a]", "[b]"}, {"[b]", "B"}, {"[level-url]", "[message]"}, {"[message]", "M"}};
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"[a]", "[b]"},                   // an inserted text is never searched again
        {"[b][a][b]", "B[b]B"},
        {"x[level-url]y[message]", "x[message]yM"},
        {"[a", "[a"},                     // a cut placeholder stays as it is
        {"[[a]]", "[[b]]"},
        {"", ""},
        {"no placeholders at all", "no placeholders at all"},
    };
    for (const Case& c : cases) EXPECT_EQ(PDLevelShareMail::fillTemplate(c.in, r), c.out) << c.in;
}

TEST_F(ShareMail, OnlyPlainWebAddressesAreLinks)
{
    const std::pair<const char*, bool> links[] = {
        {"http://s.example/ab12", true},
        {"https://s.example/ab12", true},
        {"HTTPS://S.example/Ab12", true},
        {"https://s.example/ab12?x=1&y=2", true},
        {"http://127.0.0.1:9191/3", true},
        {"javascript:alert(1)", false},
        {"ftp://s.example/ab12", false},
        {"//s.example/ab12", false},
        {"s.example/ab12", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"https://s.example/a b", false},
        {"https://s.example/a\tb", false},
        {"https://s.example/ab\n", false},
        {"https://s.example/\"onmouseover=\"x", false},
        {"https://s.example/'x'", false},
        {"https://s.example/<script>", false},
        {"https://s.example/>", false},
        {"https://s.example/`x`", false},
        {"https://s.example/a\x7f", false},
    };
    for (auto [link, safe] : links) EXPECT_EQ(PDLevelShareMail::isSafeLink(link), safe) << link;
    EXPECT_FALSE(PDLevelShareMail::isSafeLink("https://s.example/" + std::string(PDLevelShareMail::kMaxLinkLength, 'a')));
}

TEST_F(ShareMail, EscapingLeavesNothingThatOpensMarkup)
{
    EXPECT_EQ(PDLevelShareMail::escapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(PDLevelShareMail::escapeHtml("J'ai créé"), "J&#39;ai créé");
}

TEST_F(ShareMail, TheShippedTemplateGetsTheLinkAndTheTextsEscaped)
{
    auto text = PDLevelShareMail::readTemplate();
    ASSERT_TRUE(text) << text.error();
    for (const char* p : {PDLevelShareMail::kBackgroundPlaceholder, PDLevelShareMail::kButtonPlaceholder,
                          PDLevelShareMail::kLevelPlaceholder, PDLevelShareMail::kMessagePlaceholder})
        EXPECT_NE(text.value().find(p), std::string::npos) << p;

    const std::string link = "https://s.example/ab12?from=mail&n=1";
    auto body = PDLevelShareMail::bodyWithLink(text.value(), link);
    ASSERT_TRUE(body) << body.error();
    EXPECT_NE(body.value().find("https://s.example/ab12?from=mail&amp;n=1"), std::string::npos);
    EXPECT_EQ(body.value().find(link), std::string::npos) << "the raw & is escaped";
    EXPECT_NE(body.value().find(tr("editor_email_button_url")), std::string::npos);
    EXPECT_NE(body.value().find(tr("editor_email_background_url")), std::string::npos);
    EXPECT_NE(body.value().find(PDLevelShareMail::escapeHtml(tr("editor_email_text"))), std::string::npos);
    for (const char* p : {"[background-url]", "[button-url]", "[level-url]", "[message]"})
        EXPECT_EQ(body.value().find(p), std::string::npos) << p;

    // In French the message carries apostrophes: escaped, so they cannot close an attribute.
    LocalizationHelper::changeLanguageTo("fr", false);
    body = PDLevelShareMail::bodyWithLink(text.value(), link);
    ASSERT_TRUE(body);
    EXPECT_NE(body.value().find("J&#39;ai"), std::string::npos);

    EXPECT_FALSE(PDLevelShareMail::bodyWithLink(text.value(), "https://s.example/\"><img src=x>"));
}

TEST_F(ShareMail, TheFeedPostCarriesTheLinkTwiceAndThePictureSetting)
{
    env.set("PLANDREL_SOCIAL_PICTURE_ADDRESS", std::string("https://site.example/img/share.png"));
    platform::Settings::shared().reload();
    auto data = LevelLinkPostData::dataWithLink("https://s.example/ab12");
    EXPECT_EQ(data.size(), 5u);
    EXPECT_EQ(data["link"], "https://s.example/ab12");
    EXPECT_EQ(data["caption"], "https://s.example/ab12");
    EXPECT_EQ(data["picture"], "https://site.example/img/share.png");
    EXPECT_EQ(data["name"], tr("editor_facebook_link_title"));
    EXPECT_EQ(data["description"], tr("editor_facebook_link_description"));

    env.set("PLANDREL_SOCIAL_PICTURE_ADDRESS", std::nullopt);
    platform::Settings::shared().reload();
    EXPECT_EQ(LevelLinkPostData::dataWithLink("https://s.example/ab12").count("picture"), 0u);
}

TEST_F(ShareMail, TheConfiguratorTakesWellFormedSecretsAndNeverLogsThem)
{
    const std::string key = "Ab3dEf6hIj9kLm2nOp5qRs";                       // 22
    const std::string secret = "Zy8xWv7uTs6rQp5oNm4lKj3iHg2fEd1cBa0ZyXwVuTs";  // 43
    ASSERT_EQ(key.size(), PDSharingConfigurator::kConsumerKeyLength);
    ASSERT_EQ(secret.size(), PDSharingConfigurator::kConsumerSecretLength);
    env.set("PLANDREL_MICROBLOG_CONSUMER_KEY", key);
    env.set("PLANDREL_MICROBLOG_CONSUMER_SECRET", secret);
    env.set("PLANDREL_SITE_ADDRESS", std::string("https://site.example/"));
    std::mutex m;
    std::string logged;
    platform::setLogSink([&](const std::string& line) {
        std::lock_guard lock(m);
        logged += line + "\n";
    });
    PDSharingConfigurator::install();
    auto configuration = platform::SharingConfiguration::shared();
    EXPECT_EQ(configuration->microblogConsumerKey().reveal(), key);
    EXPECT_EQ(configuration->microblogConsumerSecret().reveal(), secret);
    EXPECT_EQ(configuration->microblogCallbackUrl(), "https://site.example/back_to_app");
    EXPECT_EQ(configuration->microblogUserName(), "");
    EXPECT_FALSE(configuration->forcePreSystem5MicroblogAccess());
    EXPECT_FALSE(configuration->microblogUseXAuth());
    EXPECT_EQ(platform::Settings::shared().getString(PDSharingConfigurator::kConsumerKeySetting), "");

    // One letter short, or a character that is neither letter nor digit: refused, and said so without the value.
    env.set("PLANDREL_MICROBLOG_CONSUMER_KEY", key.substr(1));
    env.set("PLANDREL_MICROBLOG_CONSUMER_SECRET", secret.substr(0, 42) + "-");
    EXPECT_TRUE(configuration->microblogConsumerKey().empty());
    EXPECT_TRUE(configuration->microblogConsumerSecret().empty());
    const std::string described = platform::Settings::shared().describe();
    platform::setLogSink(nullptr);
    EXPECT_NE(logged.find(PDSharingConfigurator::kConsumerKeySetting), std::string::npos) << logged;
    for (const std::string& text : {logged, described}) {
        EXPECT_EQ(text.find(key.substr(1)), std::string::npos) << text;
        EXPECT_EQ(text.find(secret.substr(0, 42)), std::string::npos) << text;
    }
    platform::SharingConfiguration::setShared(nullptr);
}
