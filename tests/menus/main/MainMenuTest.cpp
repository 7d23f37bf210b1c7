// The main menu: its buttons and where they stand, the menu music, the
// social page, the buy-hints alert and the round buttons' shuffled frames.
#include "MenusFixture.h"

#include "menus/main/AdditionalMenuButton.h"
#include "menus/main/PDMainMenuScene.h"

#include <cstdlib>

// Runs the main menu in the shared director and checks it through fakes and the log: music tracks,
// opened URLs, logged events and router visits. Each test opens the scene, finds its buttons by
// tag, taps them and then reads what was recorded. A test that opens the menu again resets the
// director and picks its profile first, since both belong to shared state that the next scene is
// built from.
class MainMenu : public MenusTest {
protected:
    // Two frames are stepped after the scene starts, so the screen is running before the test
    // looks it up.
    std::shared_ptr<PDMainMenuScene> open()
    {
        engine::Director::shared().runWithScene(PDMainMenuScene::scene());
        frames(2);
        return screen<PDMainMenuScene>();
    }
    // The item is looked up inside the menu node. An absent item comes back as null, which the
    // tests use to check that a button is not there; the menu itself must exist.
    engine::NodeRef button(const std::shared_ptr<PDMainMenuScene>& m, int tag)
    {
        return m->getChildByTag(PDMainMenuScene::kMenuTag)->getChildByTag(tag);
    }
};

TEST_F(MainMenu, StartsTheMenuMusicOnlyWhenNoneIsChosen)
{
    state()->setCurrentMusic(std::string("none"));
    open();
    EXPECT_EQ(audio->tracks, (std::vector<std::string>{"music_architecture.mp3"}));
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);
    EXPECT_EQ(state()->currentMusic().value_or(""), "music_architecture.mp3");

    engine::Director::resetShared();
    useProfile("tablet");
    // Emptied so that the check below speaks for the second opening alone, not for the track the
    // first one started.
    audio->tracks.clear();
    state()->setCurrentMusic(std::string("music_space.mp3"));
    open();
    EXPECT_TRUE(audio->tracks.empty());
    EXPECT_TRUE(logged("Main Menu - Open menu screen"));
}

TEST_F(MainMenu, ButtonsStandWhereTheDeviceWantsThem)
{
    struct Case {
        const char* profile;
        engine::Vec2 play, trophies, options, social;
    };
    // Without the game service (the desktop stand-in is signed out at first).
    for (const Case& c : {Case{"tablet", {512, 420}, {438, 220}, {588, 220}, {926, 120}},
                          Case{"phone", {240, 178}, {203, 64}, {278, 64}, {435, 55}},
                          Case{"phone-568", {284, 178}, {247, 64}, {322, 64}, {479, 55}}}) {
        SCOPED_TRACE(c.profile);
        engine::Director::resetShared();
        useProfile(c.profile);
        auto m = open();
        EXPECT_EQ(button(m, PDMainMenuScene::kPlayTag)->getPosition(), c.play);
        EXPECT_EQ(button(m, PDMainMenuScene::kTrophiesTag)->getPosition(), c.trophies);
        EXPECT_EQ(button(m, PDMainMenuScene::kOptionsTag)->getPosition(), c.options);
        EXPECT_EQ(button(m, PDMainMenuScene::kSocialTag)->getPosition(), c.social);
        // While signed out there is no achievements item in the menu at all, rather than a hidden
        // one.
        EXPECT_FALSE(button(m, PDMainMenuScene::kAchievementsTag));
    }
}

TEST_F(MainMenu, EachSocialPagePressLogsAwardsAndOpensThePage)
{
    auto m = open();
    for (int press = 1; press <= 2; ++press) {
        tapNode(button(m, PDMainMenuScene::kSocialTag));
        // The count has to follow the presses, 1 and then 2, so a button that reacts just once
        // fails on the second round.
        EXPECT_EQ(countLogged("Main Menu - Click button", "button", "Facebook button"), press);
        ASSERT_EQ(static_cast<int>(urls->opened.size()), press);
    }
    EXPECT_TRUE(state()->isTrophyUnlocked(1));
    EXPECT_EQ(urls->opened[0], "https://www.facebook.com/plandrel3d");
}

TEST_F(MainMenu, RoundButtonsLeaveTheProcessRandomGeneratorAlone)
{
    // The same seed is used twice: first to note three numbers, then to replay them after the menu
    // is open. If opening drew a single number, the first comparison would meet the second noted
    // value.
    std::srand(77);
    int expected[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(77);
    open();
    for (int e : expected) EXPECT_EQ(std::rand(), e);

    // Their own shuffle: a permutation of the five frames, repeatable from a seed.
    AdditionalMenuButton::seedShuffle(5);
    auto first = AdditionalMenuButton::shuffledFrameOrder();
    AdditionalMenuButton::seedShuffle(5);
    EXPECT_EQ(AdditionalMenuButton::shuffledFrameOrder(), first);
    auto sorted = first;
    // Sorting removes the order and leaves the content, so a repeated or missing frame shows up as
    // a difference from 1 to 5.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST_F(MainMenu, SignInErrorMovesTheRoundButtonsToTheCentreLine)
{
    auto m = open();
    m->onLocalPlayerAuthenticationError();
    frames(30);
    // Against the signed-out tablet row, 438 and 588 stay and the height goes from 220 to 240.
    EXPECT_EQ(button(m, PDMainMenuScene::kTrophiesTag)->getPosition(), (engine::Vec2{438, 240}));
    EXPECT_EQ(button(m, PDMainMenuScene::kOptionsTag)->getPosition(), (engine::Vec2{588, 240}));
}

TEST_F(MainMenu, BuyHintsButtonRisesAfterAMomentAndOffersTheTwoPacks)
{
    auto m = open();
    auto hints = button(m, PDMainMenuScene::kHintsTag);
    ASSERT_TRUE(hints);
    float hiddenY = hints->getPositionY();
    EXPECT_LT(hiddenY, 0);
    // With the two frames of open() this makes 92, and the button is still below the edge; the
    // next 60 must bring it to exactly 0.
    frames(30 + 60);  // the entry, then 1.5 s
    EXPECT_LT(hints->getPositionY(), 0);
    frames(60);
    EXPECT_FLOAT_EQ(hints->getPositionY(), 0);
    tapNode(hints);
    frames(1);
    EXPECT_TRUE(logged("IAP - Click buy solutions button in menu screen"));
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_TRUE(alert);
    // Three titles are the two packs and the cancel button, which is index 0, as the press below
    // shows.
    EXPECT_EQ(alert->buttonTitles().size(), 3u);
    EXPECT_TRUE(logged("IAP - Buying behaviour", "action", "Open buy solutions popup (menu screen)"));
    ASSERT_TRUE(platform::AlertCenter::shared().pressAlertButton(0));
    EXPECT_TRUE(logged("IAP - Buying behaviour", "action", "Cancel (menu screen)"));
}

TEST_F(MainMenu, OtherButtonsGoThroughTheRouter)
{
    struct Case {
        int tag;
        int target;
        const char* logged;
    };
    for (const Case& c : {Case{PDMainMenuScene::kTrophiesTag, 7, "Trophies button"},
                          Case{PDMainMenuScene::kOptionsTag, 2, "Options button"},
                          Case{PDMainMenuScene::kEditorTag, 12, nullptr}}) {
        SCOPED_TRACE(c.target);
        // Visits add up across cases, so they are cleared to let the size check below expect
        // exactly one.
        visits.clear();
        engine::Director::resetShared();
        useProfile("tablet");
        auto m = open();
        frames(60);
        tapNode(button(m, c.tag));
        settle();
        ASSERT_EQ(visits.size(), 1u);
        EXPECT_EQ(visits[0].target, c.target);
        // The editor case carries a null name and skips the log check; its visit is still checked.
        if (c.logged) EXPECT_TRUE(logged("Main Menu - Click button", "button", c.logged));
    }
}
