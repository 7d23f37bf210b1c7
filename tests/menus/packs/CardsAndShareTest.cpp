// Thumbnails, cards, the game-mode switch and labels, the star panel, and the
// share-this-app alert with its gift link and recommendation mail.
#include "MenusFixture.h"

#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDGameModeSwitchButtonLabels.h"
#include "menus/packs/PDLevelpackCard.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "menus/packs/PDLevelpackSelectionSceneAlertsHandler.h"
#include "menus/main/PDTotalStarsCountPanel.h"
#include "platform/host/Log.h"
#include "progress/state/LevelPackState.h"

#include <cstdio>
#include <nlohmann/json.hpp>

// Exercises the pack screen's cards, labels and share alert, then checks what was shown, logged,
// saved or mailed. Scene tests follow one path: openPacks runs the scene and lets it settle,
// openCard or openShareAlert taps a node in it, and pressAlert answers the alert. Other tests
// build a card, label or button directly, so the game state must be prepared before the object is
// created. The state, the logged events and the opened addresses come from the fixture and are
// shared by all steps of a test.
class CardsAndShare : public MenusTest {
protected:
    PDLevelpackSelectionSceneRef openPacks()
    {
        engine::Director::shared().runWithScene(PDLevelpackSelectionScene::sceneWithLevelPack(1));
        frames(60);
        return screen<PDLevelpackSelectionScene>();
    }
    // Taps the thumbnail and lets the background loader finish.
    PDLevelpackCardRef openCard(const PDLevelpackSelectionSceneRef& s, std::uint32_t position)
    {
        tapNode(s->getLevelpackThumbnailByID(position));
        // The wait stands before the frames because loading runs outside the frame step; otherwise
        // the 100 frames could pass before the pictures have arrived.
        engine::TextureCache::shared().waitForLoader();
        frames(100);
        // Thumbnail and card share one number, the position counted from 0 and not the pack's real
        // ID: the card at position 0 logs its pack as "1".
        return s->getLevelpackCardByID(static_cast<int>(position));
    }
    // Only adds completed levels and never clears any, so it needs a fresh game state. The second
    // pack must have enough levels: 50 stars take sixteen levels at 5 s and a seventeenth at 20 s.
    void setStars(int total)
    {
        // Three stars for each completed level in a time under 10 s, then one star for the rest.
        auto& pack = *state()->levelPacks()[1];
        int level = 0;
        while (total >= 3) {
            pack.levels()->at(level)->setCompleted(true);
            pack.levels()->at(level)->setCompleteTime(5);
            total -= 3;
            ++level;
        }
        // One or two stars can be left here. A time of 20 s earns two and 100 s earns one: 29
        // stars are nine levels at 5 s and a tenth at 20 s, while 49 are sixteen levels and one at
        // 100 s.
        if (total > 0) {
            pack.levels()->at(level)->setCompleted(true);
            pack.levels()->at(level)->setCompleteTime(total == 2 ? 20 : 100);
        }
    }
    static nlohmann::json dump(const engine::Node& n)
    {
        nlohmann::json j;
        n.dumpState(j);
        return j;
    }
    // Dereferences at once, so an alert must be showing; openShareAlert asserts that before a test
    // gets here.
    platform::AlertView& frontAlert() { return *platform::AlertCenter::shared().frontAlert(); }
    // The index follows the order of the button titles, from 0. A failed assertion leaves only
    // this helper, and the calling test carries on.
    void pressAlert(int index) { ASSERT_TRUE(platform::AlertCenter::shared().pressAlertButton(index)); }
    void openShareAlert(const PDLevelpackSelectionSceneRef& s)
    {
        tapNode(s->getGiftButton());
        frames(2);
        ASSERT_TRUE(platform::AlertCenter::shared().isShowing());
    }
    // Looks only at the folder itself, so a draft in outbox/drafts does not count as a mail in
    // outbox. A folder that does not exist gives an empty list, where the directory iterator alone
    // would throw.
    std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.is_regular_file()) files.push_back(e.path());
        return files;
    }
    std::vector<std::string> logLines;
};

TEST_F(CardsAndShare, AFailedPictureLoadStillOpensTheCardWithTheFallback)
{
    auto s = openPacks();
    auto card = openCard(s, kPackWithoutCardPicture);
    ASSERT_TRUE(card);
    // The count reaches two although one picture cannot be loaded: a failed load counts as
    // finished, or the card would wait for it and never open.
    EXPECT_EQ(card->numberOfImagesLoadedAsync(), 2u);
    EXPECT_FALSE(s->getLevelpackThumbnailByID(kPackWithoutCardPicture)->isLoadingScreenShown());
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    auto picture = card->getBackgroundContainer()->getChildByTag<engine::Sprite>(PDLevelpackCard::kCardPictureTag);
    ASSERT_TRUE(picture);
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 150);  // the fallback's size
}

TEST_F(CardsAndShare, AMissingThumbnailShowsTheFallback)
{
    auto s = openPacks();
    auto icon = s->getLevelpackThumbnailByID(kPackWithoutThumbnail)->getIcon();
    ASSERT_TRUE(icon && icon->getTexture());
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 150);
    // With no pack data at all the thumbnail must still have a texture to draw.
    auto none = PDLevelpackThumbnail::levelpackThumbnailWithID(0, std::nullopt);
    ASSERT_TRUE(none->getIcon()->getTexture());
}

// Ten levels at 5 s with 1234 points each give every figure: 10 of 20 levels, 10 x 3 = 30 of 60
// stars, 12,340 points and 50 seconds in total.
TEST_F(CardsAndShare, CardFiguresComeFromTheGameState)
{
    auto& pack = *state()->levelPacks()[0];
    for (int l = 0; l < 10; ++l) {
        pack.levels()->at(l)->setCompleted(true);
        pack.levels()->at(l)->setCompleteTime(5);
        pack.levels()->at(l)->setScore(1234);
    }
    // The state counts packs from 0 while the catalogue's IDs start at 1, so levelPacks()[0] and
    // pack ID 1 are the same pack.
    auto card = PDLevelpackCard::cardForLevelpackData(*progress::GameData::getLevelsPacksByID(1), 0, true, false);
    auto content = card->getContentContainer();
    std::vector<std::string> texts;
    // Labels are found by type and compared by text, so the check does not depend on their tags or
    // order.
    for (const auto& c : content->getChildren())
        if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(c)) texts.push_back(l->getString());
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("10/20"));
    EXPECT_TRUE(has("30/60"));
    EXPECT_TRUE(has("12,340"));
    EXPECT_TRUE(has("00:50"));
    // The full bar is half as wide as the empty one.
    std::vector<engine::SpriteRef> bars;
    for (const auto& c : content->getChildren())
        if (auto sp = std::dynamic_pointer_cast<engine::Sprite>(c); sp && !std::dynamic_pointer_cast<engine::LabelBMFont>(c))
            bars.push_back(sp);
    // The bars are taken in child order, the empty one first and the full one second, so a change
    // in the order they are added breaks this check. Ten of twenty levels give the scale of 0.5.
    ASSERT_GE(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[1]->getScaleX(), 0.5f);
}

// A single comma goes before the last three digits, so 1234567 becomes "1234,567". 999 is the
// largest score without a comma and 1000 the smallest with one.
TEST_F(CardsAndShare, ScoresSplitTheirThousands)
{
    struct Case {
        std::uint32_t score;
        const char* text;
    };
    for (const Case& c : {Case{999, "999"}, Case{1000, "1,000"}, Case{12345, "12,345"}, Case{1234567, "1234,567"}})
        EXPECT_EQ(PDLevelpackCard::formatScore(c.score), c.text);
}

// The cases stand on both sides of each limit: 29 and 30 stars for the advanced mode, 49 and 50
// for the pro mode. The normal mode stays at full opacity in all of them.
TEST_F(CardsAndShare, ModeLabelsDimBelowThirtyAndFiftyStars)
{
    struct Case {
        int stars;
        bool advancedDim, proDim;
    };
    for (const Case& c : {Case{29, true, true}, Case{30, false, true}, Case{49, false, true}, Case{50, false, false}}) {
        SCOPED_TRACE(c.stars);
        // Each case starts from a new state, because setStars would otherwise add to the levels
        // completed by the case before.
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));
        setStars(c.stars);
        // Stops here if the times in setStars no longer earn the intended stars, so that a wrong
        // total is not mistaken for a fault in the labels.
        ASSERT_EQ(state()->getTotalStarsForGame(), c.stars);
        auto labels = PDGameModeSwitchButtonLabels::create();
        EXPECT_EQ(labels->getChildByTag(PDGameModeSwitchButtonLabels::kNormalTag)->getOpacity(), 255);
        EXPECT_EQ(labels->getChildByTag(PDGameModeSwitchButtonLabels::kAdvancedTag)->getOpacity(), c.advancedDim ? 127 : 255);
        EXPECT_EQ(labels->getChildByTag(PDGameModeSwitchButtonLabels::kProTag)->getOpacity(), c.proDim ? 127 : 255);
        // A locked mode's name says so in the scene dump, where readers tell faded-on-purpose from faint.
        auto inactive = [&](int tag) {
            // Starts as an empty object because value() throws on a null JSON value, which is what
            // a default one would be if the label wrote nothing. A missing key then reads as not
            // inactive.
            nlohmann::json state = nlohmann::json::object();
            labels->getChildByTag(tag)->dumpState(state);
            return state.value("inactive", false);
        };
        EXPECT_FALSE(inactive(PDGameModeSwitchButtonLabels::kNormalTag));
        EXPECT_EQ(inactive(PDGameModeSwitchButtonLabels::kAdvancedTag), c.advancedDim);
        EXPECT_EQ(inactive(PDGameModeSwitchButtonLabels::kProTag), c.proDim);
    }
}

// Modes 1 to 3 show the picture of the same number; the values 0 and 7, which lie outside that
// range, show picture 1.
TEST_F(CardsAndShare, ModeSwitchPictureFollowsTheStoredMode)
{
    for (auto [mode, image] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 1}}) {
        state()->setGameMode(static_cast<progress::GameMode>(mode));
        // The button is built anew for each mode, after the mode is stored. An empty target is
        // enough, since nothing presses it.
        EXPECT_EQ(PDGameModeSwitchButton::buttonWithTarget({})->imageNumber(), image) << mode;
    }
}

TEST_F(CardsAndShare, StarPanelShowsTheCount)
{
    auto panel = PDTotalStarsCountPanel::panelWithStarsCount(42);
    EXPECT_EQ(panel->getChildByTag<engine::LabelBMFont>(PDTotalStarsCountPanel::kCountTag)->getString(), "42");
}

TEST_F(CardsAndShare, CancellingTheShareAlertChangesNothing)
{
    auto s = openPacks();
    openShareAlert(s);
    // One tap leaves two events: the click on the scene's button and the opening of the popup.
    EXPECT_TRUE(logged("Level Packs - Click button", "button", "Share this app button"));
    EXPECT_TRUE(logged("Social - Share popup in level packs screen", "action", "Open"));
    // This order fixes the indexes given to pressAlert: 0 cancels, 1 gifts and 2 recommends.
    EXPECT_EQ(frontAlert().buttonTitles(), (std::vector<std::string>{"Cancel", "Gift", "Recommend"}));
    pressAlert(0);
    EXPECT_TRUE(logged("Social - Share popup in level packs screen", "action", "Click cancel button"));
    EXPECT_FALSE(state()->isTrophyUnlocked(13));
    EXPECT_TRUE(urls->opened.empty());
}

TEST_F(CardsAndShare, GiftOpensTheStoresGiftPageAndAwardsTheTrophy)
{
    auto s = openPacks();
    openShareAlert(s);
    pressAlert(1);
    // The trophy is unlocked by the press itself, without waiting for a gift to be completed.
    EXPECT_TRUE(state()->isTrophyUnlocked(13));
    ASSERT_EQ(urls->opened.size(), 1u);
    const std::string& url = urls->opened[0];
    // The number that follows this part is left unchecked; only the fixed text on both sides of it
    // is compared.
    EXPECT_NE(url.find("/WebObjects/MZFinance.woa/wa/giftSongsWizard?gift=1&salableAdamId="), std::string::npos) << url;
    EXPECT_NE(url.find("&productType=C&pricingParameter=STDQ"), std::string::npos) << url;
    EXPECT_TRUE(logged("Social - Share popup in level packs screen", "action", "Click gift button"));
    // The flag reaches the file at the next change of screen.
    tapNode(s->getGameModeSwitchButton());
    settle();
    // Reads the trophy back from the file, because state() would report it even if nothing had
    // been saved.
    auto saved = progress::GameStateFile::unarchive(platform::Files::readFile(progress::GameStateFile::path()).value());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved.value()->isTrophyUnlocked(13));
}

// Inherits the helpers and adds the parameter that TEST_P needs. The parameter goes straight to
// useProfile, so it must be a profile name.
class RecommendationMail : public CardsAndShare, public ::testing::WithParamInterface<const char*> {};

TEST_P(RecommendationMail, SentMailHasEveryPlaceholderFilled)
{
    // The profile has to be set before the scene opens and the mail is written, since link, icon,
    // screenshots and app name all depend on it.
    useProfile(GetParam());
    bool tablet = std::string(GetParam()) == "tablet";
    state()->levelPacks()[0]->levels()->at(0)->setCompleted(true);
    state()->levelPacks()[0]->levels()->at(0)->setScore(4321);
    auto s = openPacks();
    openShareAlert(s);
    // No composer result is chosen in this test, and the mail is expected to go out: the click,
    // the sent event and the trophy all follow from this press.
    pressAlert(2);
    EXPECT_TRUE(logged("Social - Share popup in level packs screen", "action", "Click recommend button"));
    EXPECT_TRUE(logged("Social - Share popup in level packs screen", "action", "Email sent"));
    EXPECT_TRUE(state()->isTrophyUnlocked(13));

    auto mails = filesIn(documents / "outbox");
    ASSERT_EQ(mails.size(), 1u);
    // Python's mail parser reads the message back.
    std::string command = "python3 " + std::string(PLANDREL_SOURCE_DIR) + "/tests/menus/read_mail.py " + mails[0].string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The exit status is checked before parsing. If the script failed, its output may not be JSON,
    // and the parse would throw instead of showing what the script printed.
    ASSERT_EQ(pclose(pipe), 0) << out;
    auto mail = nlohmann::json::parse(out);
    // The subject holds a character outside ASCII, written as its UTF-8 bytes, so this also checks
    // that it survives the mail header's encoding.
    EXPECT_EQ(mail["subject"], "Try Plandrel 3D \xE2\x80\x93 it is great");
    EXPECT_EQ(mail["content_type"], "text/html");
    EXPECT_EQ(mail["charset"], "utf-8");
    std::string body = mail["body"];
    // Any percent sign counts as an unfilled placeholder, so neither the template nor the text put
    // into it may contain one, not even in a width.
    EXPECT_EQ(body.find('%'), std::string::npos) << body;
    std::string link = tablet ? "https://store.example/plandrel3d-hd" : "https://store.example/plandrel3d";
    // The icon, the five screenshots and the link inside the message text.
    EXPECT_EQ(mail["links"], nlohmann::json(std::vector<std::string>(7, link)));
    std::vector<std::string> images{tablet ? "https://media.example/icon-hd.png" : "https://media.example/icon.png"};
    for (int i = 1; i <= 5; ++i)
        images.push_back("https://media.plandrel3d.example/EmailRecommendation/Plandrel3D/en/" +
                         std::string(tablet ? "ipad" : "iphone") + "/0" + std::to_string(i) + ".jpg");
    // JSON arrays compare in order: the icon must come first, then 01.jpg to 05.jpg.
    EXPECT_EQ(mail["images"], nlohmann::json(images));
    EXPECT_EQ(mail["screen_heights"], nlohmann::json(std::vector<std::string>(5, tablet ? "180" : "160")));
    EXPECT_NE(body.find("My score: 4321"), std::string::npos) << body;
    // The phone check includes the closing tag because "Plandrel 3D" alone would also be found in
    // the tablet's "Plandrel 3D HD".
    EXPECT_NE(body.find(tablet ? "Plandrel 3D HD" : "Plandrel 3D</a>"), std::string::npos) << body;
}

INSTANTIATE_TEST_SUITE_P(Editions, RecommendationMail, ::testing::Values("tablet", "phone"));

// A saved draft earns the trophy but is not logged as sent. It lies in the drafts subfolder, so
// the outbox itself still counts 0 mails.
TEST_F(CardsAndShare, OnlyASentMailLogsEmailSent)
{
    struct Case {
        platform::MailComposeResult result;
        bool trophy;
        int mailsInOutbox;
        int drafts;
    };
    using R = platform::MailComposeResult;
    for (const Case& c : {Case{R::Cancelled, false, 0, 0}, Case{R::Saved, true, 0, 1}, Case{R::Failed, false, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Clears what the case before left behind. Without this and the two lines after it, the
        // trophy and the draft from Saved would still be there when Failed is checked.
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));
        analytics->events.clear();
        std::filesystem::remove_all(documents / "outbox");
        // Has to come before the mail is started, because the composer's result decides the
        // outcome of that very call.
        platform::MailComposer::setNextResultForTesting(c.result);
        PDLevelpackSelectionSceneAlertsHandler::sharedAlertsHandler()->startRecommendationEmail();
        EXPECT_EQ(state()->isTrophyUnlocked(13), c.trophy);
        EXPECT_FALSE(logged("Social - Share popup in level packs screen", "action", "Email sent"));
        EXPECT_EQ(static_cast<int>(filesIn(documents / "outbox").size()), c.mailsInOutbox);
        EXPECT_EQ(static_cast<int>(filesIn(documents / "outbox" / "drafts").size()), c.drafts);
    }
}

TEST_F(CardsAndShare, WithoutAnOutboxTheMailErrorAlertShows)
{
    // Having no outbox folder stands for a device that cannot send mail, so the handler must show
    // an alert instead of the composer.
    platform::MailComposer::setOutboxFolderForTesting(std::nullopt);
    PDLevelpackSelectionSceneAlertsHandler::sharedAlertsHandler()->startRecommendationEmail();
    frames(1);
    ASSERT_TRUE(platform::AlertCenter::shared().isShowing());
    EXPECT_EQ(frontAlert().title(), "No mail");
    EXPECT_EQ(frontAlert().buttonTitles(), (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(state()->isTrophyUnlocked(13));
}

TEST_F(CardsAndShare, APressOnBothPlayButtonAndCardLeavesOnce)
{
    auto s = openPacks();
    auto card = openCard(s, 0);
    ASSERT_TRUE(card);
    // The play button and the whole-card area under it both report the press.
    card->playButtonClicked();
    // The second press arrives before any frame has run, while the card is still in place, so it
    // must be ignored because of the first press and not because the card is gone.
    card->playButtonClicked();
    settle();
    // Leaving the screen saves the game, so a second departure would show here as a second save as
    // well as in the log.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(countLogged("Level Packs - Click play button in level packs screen", "levelpack_id", "1"), 1);
}

TEST_F(CardsAndShare, ReopeningWhileTheCardShrinksBuildsANewOne)
{
    auto s = openPacks();
    // This reference keeps the old card alive after the scene drops it. Its address therefore
    // cannot be reused by the new card, and the two can be compared and the parent asked for
    // later.
    auto first = openCard(s, 0);
    ASSERT_TRUE(first);
    s->levelpackCardCloseButtonClickedWithID(0);
    // Five frames are too few for the closing card to finish shrinking, so the next tap finds it
    // still on the page.
    frames(5);
    auto second = openCard(s, 0);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->getParent());
    int cards = 0;
    // Counts only cards for position 0, so cards of other packs in the same container do not
    // change the result.
    for (const auto& c : s->getPagesContainer()->getChildren())
        if (auto card = std::dynamic_pointer_cast<PDLevelpackCard>(c); card && card->getLevelpackID() == 0) ++cards;
    EXPECT_EQ(cards, 1);
    // Full scale shows that the old card's shrinking did not carry over to the new one.
    EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
}
