// The game-mode screen: locks by total stars, the current marker and play
// buttons, a choice stored, uploaded and the way back, the card buttons on
// every profile, the rebuild after a cloud sync, and the rule for a mode
// that arrives from the cloud while a level is played.
#include "ShippedArtMenusTest.h"

#include "engine/input/Menu.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "menus/main/PDTotalStarsCountPanel.h"
#include "fakes/RecordingAlertPresenter.h"
#include "menus/levels/LevelSelection.h"
#include "menus/modes/GameModeCardButton.h"
#include "menus/modes/GameModeInfo.h"
#include "menus/modes/GameModeSelection.h"
#include "menus/packs/PDGameModeSwitchButton.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "platform/services/CloudKeyValueStore.h"
#include "play/game/Game.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/cloud/PDCloudGameModesHandler.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/state/GameState.h"

#include <nlohmann/json.hpp>

namespace {
// Opens the game-mode screen for one pack with a chosen number of stars and follows a choice from
// the tap to the stored mode, the cloud store, the router and the screen it returns to. Modes are
// numbered 1 to 3, and the helpers turn that number into node tags. Tests that check uploads
// install a cloud helper over a folder store and read the folder back as a second installation.
// The helper and the remembered cloud mode are shared by the whole process, so they are dropped
// after each test. The last test measures label geometry in window points across profiles and
// languages.
constexpr int kPack = 3;
// Normal, advanced and pro, counted from 1, so tables in the tests are read with mode - 1.
constexpr int kModes[] = {1, 2, 3};
// The smallest text a player reads, in points.
constexpr float kSmallestTablet = 12, kSmallestPhone = 9;
// The card title's rule: three quarters of its font at most, no wider than
// 230 / 115 points.
constexpr float kTitleScale = 0.75f;
// Compared with the title's box in the window, so the label's scale is already included.
constexpr float kTitleWidthTablet = 230, kTitleWidthPhone = 115;

// A label's letters in window points (its line's empty top and bottom left out).
engine::Rect letters(const engine::LabelBMFont& label)
{
    // Two opposite corners are converted and then put in order again, so the size stays positive
    // even if the conversion swaps them.
    const engine::Rect box = BitmapLabelHelper::lettersBox(label);
    const engine::Vec2 a = label.convertToWorldSpace({box.minX(), box.minY()});
    const engine::Vec2 b = label.convertToWorldSpace({box.maxX(), box.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
// Where the capitals of a label's font end, in window points: descenders hang lower.
float capitalsBottom(const engine::LabelBMFont& label)
{
    // An H has no descender, so its lower edge is where the capitals end. The probe shares the
    // label's font, and its local height is converted through the label itself, which applies the
    // label's own scale and place.
    auto probe = engine::LabelBMFont::createWithFont("H", label.font());
    return label.convertToWorldSpace({0, BitmapLabelHelper::lettersBox(*probe).minY()}).y;
}
// Font size over content scale gives points, and the label's vertical scale is applied last. A 48
// font at content scale 2, scaled by 0.75, reads as 48 / 2 * 0.75 = 18 points.
float points(const engine::LabelBMFont& label)
{
    return label.font()->configuration().fontSize / label.font()->contentScale() * label.getScaleY();
}
} // namespace

class GameModes : public ShippedArtMenusTest {
protected:
    // Clears what would outlive the test: the static remembered mode and the shared helper. The
    // helper goes before the fixture lets go of the store it was built with, and the base class
    // cleans up last.
    void TearDown() override
    {
        GameModeSelection::forgetRememberedCloudGameMode();
        progress::PDCloudHelper::installShared(nullptr);
        m_cloudStore.reset();
        ShippedArtMenusTest::TearDown();
    }

    // The previous scene decides where a choice or the back button leads; by default that is the
    // pack screen.
    GameModeSelectionRef open(int previousScene = TargetScene::kLevelPackSelection)
    {
        runScreen(GameModeSelection::sceneWithLevelPackID(kPack, previousScene));
        return screen<GameModeSelection>();
    }
    // Card tags run on from the normal card's, so mode 3 is kNormalInfoTag + 2.
    static GameModeInfoRef info(const GameModeSelectionRef& s, int mode)
    {
        return s->getChildByTag<GameModeInfo>(GameModeSelection::kNormalInfoTag + mode - 1);
    }
    // Here the tag is the mode number itself, unlike the card tags. The play buttons use the same
    // numbers but sit in a menu of their own.
    static GameModeCardButtonRef cardButton(const GameModeSelectionRef& s, int mode)
    {
        return s->getChildByTag(GameModeSelection::kCardMenuTag)->getChildByTag<GameModeCardButton>(mode);
    }
    static engine::MenuItemRef playButton(const GameModeSelectionRef& s, int mode)
    {
        return s->getChildByTag(GameModeSelection::kPlayMenuTag)->getChildByTag<engine::MenuItem>(mode);
    }
    // A missing label gives a marker text, so it can't be mistaken for a label that is there but
    // empty.
    static std::string text(const engine::Node& parent, int tag)
    {
        auto label = parent.getChildByTag<engine::LabelBMFont>(tag);
        return label ? label->getString() : "<none>";
    }

    // The cloud helper over the live game state and a folder store, sync on
    // and the store's data merged once, so uploads go out.
    void installCloud()
    {
        // The shared folder is the meeting point; the copy file and the name "a" belong to this
        // installation alone. cloudGameModes() reads the same folder as "b".
        m_cloudStore = std::make_shared<platform::CloudKeyValueStore>(root / "cloud", root / "a" / "copy.plist", "a");
        progress::PDCloudHelper::installShared(
            std::make_unique<progress::PDCloudHelper>(m_cloudStore, m_cloudState, m_alerts));
        state()->setUseCloudSync(true);
        state()->setAskedToUseCloud(true);
        // Has to come last: it works on the shared helper installed above, with both sync flags
        // already set.
        progress::PDCloudHelper::sharedCloudHelper().applyCloudData();
    }
    // What another installation reads from the shared folder.
    platform::PlistValue cloudGameModes()
    {
        // A new store with its own copy file knows nothing of the first one's memory. What it
        // returns after checking for changes must therefore have reached the shared folder.
        platform::CloudKeyValueStore other(root / "cloud", root / "b" / "copy.plist", "b");
        other.checkForExternalChanges();
        return other.objectForKey(progress::PDCloudHelper::kGameModesKey);
    }

    progress::GameStateCloudState m_cloudState;
    fakes::RecordingAlertPresenter m_alerts;
    std::shared_ptr<platform::CloudKeyValueStore> m_cloudStore;
};

TEST_F(GameModes, ModesOpenAtThirtyAndFiftyStars)
{
    struct Case {
        int stars;
        bool advancedLocked, proLocked;
    };
    // The values sit on both sides of each limit: 29 and 30 for advanced, 49 and 50 for pro, with
    // 0 as the empty start.
    for (const Case& c : {Case{0, true, true}, Case{29, true, true}, Case{30, false, true}, Case{49, false, true},
                          Case{50, false, false}}) {
        SCOPED_TRACE(c.stars);
        // Each case starts from a new state, so stars from the case before can't open a mode.
        freshGameState();
        setStars(c.stars);
        auto s = open();
        ASSERT_TRUE(s);
        const bool locked[] = {false, c.advancedLocked, c.proLocked};
        // The leading 0 is a filler that keeps the index at mode - 1. It is not read, because
        // normal is not locked in these cases.
        const unsigned needed[] = {0, GameModeSelection::kAdvancedStars, GameModeSelection::kProStars};
        for (int mode : kModes) {
            SCOPED_TRACE(mode);
            auto card = info(s, mode);
            ASSERT_TRUE(card);
            const bool isLocked = locked[mode - 1];
            EXPECT_EQ(card->isLocked(), isLocked);
            EXPECT_EQ(cardButton(s, mode)->isEnabled(), !isLocked);
            if (isLocked) {
                EXPECT_EQ(text(*card, GameModeInfo::kTitleTag), "Locked");
                // With 30 stars, for example, advanced shows its headline while pro still shows
                // this line with its own number.
                EXPECT_EQ(text(*card, GameModeInfo::kLockedStarsTag), "Needs " + std::to_string(needed[mode - 1]) + " stars");
                EXPECT_FALSE(card->getChildByTag(GameModeInfo::kFirstHeadlineTag));
                EXPECT_EQ(card->getChildByTag<engine::Sprite>(GameModeInfo::kIconTag)->pictureName(),
                          "gamemode_selection_icon_locked.png");
                // A locked mode's play button exists but is hidden, so the lookup gives a node and
                // not null.
                EXPECT_FALSE(playButton(s, mode)->isVisible());
            } else {
                EXPECT_FALSE(card->getChildByTag(GameModeInfo::kLockedStarsTag));
                EXPECT_TRUE(card->getChildByTag(GameModeInfo::kFirstHeadlineTag));
            }
        }
    }
}

TEST_F(GameModes, ALockedCardDoesNothingWhenPressed)
{
    setStars(29);
    auto s = open();
    // One star short of the first limit, both higher modes are locked. The hidden play buttons are
    // tapped as well, since hiding alone would not prove that a press is ignored.
    for (int mode : {2, 3}) {
        tapNode(cardButton(s, mode));
        tapNode(playButton(s, mode));
    }
    frames(60);
    EXPECT_EQ(state()->gameMode(), 1u);
    // With no router running the press has not started a change of screen either, not just left
    // the mode alone.
    EXPECT_FALSE(routerRequested());
    EXPECT_FALSE(logged("Game Mode - Click button"));
    EXPECT_FALSE(logged("Usage - Change game mode"));
}

TEST_F(GameModes, TheCurrentModeShowsItsMarkerAndNoPlayButton)
{
    // Enough for all three modes, so a missing play button here can't come from a lock.
    setStars(60);
    for (int current : kModes) {
        SCOPED_TRACE(current);
        state()->setGameMode(static_cast<progress::GameMode>(current));
        // Opened anew for each mode, so the marker is checked on a screen built with that mode
        // already stored.
        auto s = open();
        for (int mode : kModes) {
            auto card = info(s, mode);
            EXPECT_EQ(card->isCurrent(), mode == current) << mode;
            EXPECT_EQ(card->getChildByTag(GameModeInfo::kCurrentMarkerTag) != nullptr, mode == current) << mode;
            EXPECT_EQ(text(*card, GameModeInfo::kCurrentLabelTag), mode == current ? "Current mode" : "<none>") << mode;
            EXPECT_EQ(playButton(s, mode)->isVisible(), mode != current) << mode;
            // Checked apart from visibility, so a hidden button that still took presses would
            // fail.
            EXPECT_EQ(playButton(s, mode)->isEnabled(), mode != current) << mode;
            EXPECT_TRUE(cardButton(s, mode)->isEnabled()) << "the current card can be chosen again";
        }
    }
}

TEST_F(GameModes, AStoredModeOutsideTheThreeMarksNormal)
{
    // Any number can be stored, so the screen has to cope with one that has no card. It then marks
    // normal and hides normal's play button, as if 1 were stored.
    state()->setGameMode(7);
    auto s = open();
    EXPECT_TRUE(info(s, 1)->isCurrent());
    EXPECT_FALSE(playButton(s, 1)->isVisible());
}

TEST_F(GameModes, ChoosingProIsStoredUploadedAndLeadsBackToTheLevelGrid)
{
    // Exactly the pro limit, so the play button tapped below is there to be pressed.
    setStars(50);
    installCloud();
    auto s = open(TargetScene::kLevelSelection);
    tapNode(playButton(s, 3));
    EXPECT_EQ(state()->gameMode(), 3u);
    EXPECT_TRUE(logged("Game Mode - Click button", "button", "Pro button"));
    EXPECT_TRUE(logged("Usage - Change game mode", "mode", "pro"));
    // Sent at once, before the screen has even left.
    auto modes = cloudGameModes();
    ASSERT_TRUE(modes.isDictionary());
    // The value is read through the second installation, so it proves the upload and not just the
    // local state.
    EXPECT_EQ(modes.get(progress::PDCloudGameModesHandler::kCurrentModeKey).asInt(), 3);

    // Two frames bring the router on screen, where its parameters can still be read; settle() then
    // lets it go on to the level grid.
    frames(2);
    auto router = routerRequested();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->parameters().targetScene, TargetScene::kLevelSelection);
    EXPECT_EQ(router->parameters().levelPackID, kPack);
    settle();
    auto grid = screen<LevelSelection>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->levelsPackID(), static_cast<unsigned>(kPack));
    EXPECT_EQ(saves, 1) << "the choice is saved by the router";
}

TEST_F(GameModes, EachChoiceThroughItsCardFromThePackPagesAndBackToTheSamePage)
{
    const char* buttons[] = {"Normal button", "Advanced button", "Pro button"};
    const char* usage[] = {"normal", "advanced", "pro"};
    setStars(50);
    // The switch was pointed out before: no spotlight over it this time.
    state()->setModesHintDisplayed(true);
    installCloud();
    runScreen(PDLevelpackSelectionScene::sceneWithLevelPack(kPack));
    settle();
    // Noted before the first choice and compared after each return, so a drift by one page in any
    // round is caught.
    const int page = screen<PDLevelpackSelectionScene>()->currentPage();
    for (int mode : kModes) {
        SCOPED_TRACE(mode);
        // The pack screen's mode switch opens the game modes.
        auto switches = all<PDGameModeSwitchButton>(screen<PDLevelpackSelectionScene>());
        // Also guards the front() below, which needs a list that is not empty.
        ASSERT_EQ(switches.size(), 1u);
        tapNode(switches.front());
        settle();
        auto s = screen<GameModeSelection>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->previousScene(), TargetScene::kLevelPackSelection);
        // The current mode's card stores and uploads it once more.
        tapNode(cardButton(s, mode));
        EXPECT_EQ(state()->gameMode(), static_cast<progress::GameMode>(mode));
        // The log runs through all three rounds, but each mode has its own button name. One entry
        // per name means one tap gave one event.
        EXPECT_EQ(countLogged("Game Mode - Click button", "button", buttons[mode - 1]), 1);
        EXPECT_EQ(countLogged("Usage - Change game mode", "mode", usage[mode - 1]), 1);
        EXPECT_EQ(cloudGameModes().get(progress::PDCloudGameModesHandler::kCurrentModeKey).asInt(), mode);
        settle();
        // Looked up again because the pack screen was replaced on the way; the earlier one is no
        // longer the running screen.
        auto packs = screen<PDLevelpackSelectionScene>();
        ASSERT_TRUE(packs);
        EXPECT_EQ(packs->currentPage(), page);
    }
}

TEST_F(GameModes, BackReturnsWithoutChangingTheMode)
{
    setStars(50);
    state()->setGameMode(2);
    auto s = open(TargetScene::kLevelSelection);
    // The back button shares its menu with the cards, and its own tag tells it apart from modes 1
    // to 3.
    tapNode(s->getChildByTag(GameModeSelection::kCardMenuTag)->getChildByTag(GameModeSelection::kBackButtonTag));
    EXPECT_TRUE(logged("Game Mode - Click button", "button", "Back button"));
    EXPECT_FALSE(logged("Usage - Change game mode"));
    settle();
    EXPECT_TRUE(screen<LevelSelection>());
    EXPECT_EQ(state()->gameMode(), 2u);
    EXPECT_TRUE(logged("Game Mode - Open game mode screen"));
}

TEST_F(GameModes, CardButtonsCoverTheirCardsOnEveryProfile)
{
    struct Case {
        const char* profile;
        float width, height, distance;
    };
    // Sizes and distances are in points, which is why a retina profile expects the same numbers as
    // its plain one. The phone figures are half the tablet's.
    for (const Case& c : {Case{"tablet", 256, 330, 304}, Case{"tablet-retina", 256, 330, 304},
                          Case{"phone", 128, 165, 152}, Case{"phone-retina", 128, 165, 152},
                          Case{"phone-568", 128, 165, 152}}) {
        SCOPED_TRACE(c.profile);
        engine::Director::resetShared();
        useProfileWithShippedArt(c.profile);
        freshGameState();
        // The invisible-button picture of the thumbnails shares a cache key
        // with the cards' on a retina tablet: have it loaded first.
        ASSERT_TRUE(engine::Sprite::create("transparent.png"));
        setStars(50);
        auto s = open();
        for (int mode : kModes) {
            auto button = cardButton(s, mode);
            ASSERT_TRUE(button);
            // A picture that failed to load would leave a button without size, which looks right
            // but can't be pressed. The message names the file to look for.
            ASSERT_GT(button->getContentSize().width, 0) << "picture " << GameModeCardButton::pictureFile();
            engine::Rect box = windowBox(*button);
            EXPECT_NEAR(box.size.width, c.width, 0.5f) << mode;
            EXPECT_NEAR(box.size.height, c.height, 0.5f) << mode;
            // Mode 2 stands in the middle and the others one distance to each side. On a tablet
            // mode 1 is 304 points left of the centre and mode 3 is 304 right.
            const float cx = win().width / 2 + c.distance * static_cast<float>(mode - 2);
            EXPECT_NEAR(box.origin.x + box.size.width / 2, cx, 0.5f) << mode;
            EXPECT_NEAR(box.origin.y + box.size.height / 2, win().height / 2, 0.5f) << mode;
        }
        // A press near a card's corner, inside the card, chooses it.
        const float cx = win().width / 2 + c.distance;
        // Three points inside the upper right corner of the pro card: on a tablet 125 right and
        // 162 up from its middle. A button smaller than its card would miss this press.
        tap({cx + c.width / 2 - 3, win().height / 2 + c.height / 2 - 3});
        EXPECT_EQ(state()->gameMode(), 3u);
    }
}

TEST_F(GameModes, ACloudSyncRebuildsTheScreenThroughTheRouter)
{
    // One short of the advanced limit, so the rise to 35 below opens that mode and leaves pro
    // locked.
    setStars(29);
    auto s = open(TargetScene::kLevelSelection);
    ASSERT_TRUE(info(s, 2)->isLocked());
    // The merge brought stars and a mode from another device.
    setStars(35);
    state()->setGameMode(2);
    // The state is changed by hand and the notification sent directly, so this checks the screen's
    // reaction without a cloud store.
    platform::NotificationCenter::shared().postNotification("iCloudSyncFinished");
    frames(2);
    auto router = routerRequested();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->parameters().targetScene, TargetScene::kGameModeSelection);
    // The original way back must survive the rebuild. If the screen named itself as previous, its
    // back button would no longer lead to the level grid.
    EXPECT_EQ(router->parameters().previousScene, TargetScene::kLevelSelection);
    EXPECT_EQ(router->parameters().levelPackID, kPack);
    EXPECT_EQ(router->getChildByTag<Background>(LoadingScene::kBackgroundTag)->backgroundImageFilename(),
              "background_desk_wooden");
    settle();
    auto again = screen<GameModeSelection>();
    ASSERT_TRUE(again);
    // A different object proves that the screen was built anew and not just refreshed in place.
    ASSERT_NE(again, s);
    EXPECT_FALSE(info(again, 2)->isLocked());
    EXPECT_TRUE(info(again, 2)->isCurrent());
    EXPECT_EQ(again->previousScene(), TargetScene::kLevelSelection);
    EXPECT_EQ(again->levelPackID(), static_cast<std::uint32_t>(kPack));
}

TEST_F(GameModes, ACloudModeWaitsWhileALevelIsPlayedAndTheLatestWinsAfterwards)
{
    // Puts up a bare scene, with or without a game node in it, which is what separates playing
    // from being in the menus here. One step follows the replacement so that the scene is running
    // before the mode arrives.
    auto runScene = [](bool withGame) {
        auto scene = engine::Scene::create();
        if (withGame) scene->addChild(std::make_shared<play::Game>());
        engine::Director::shared().replaceSceneWithoutTransition(scene);
        engine::Director::shared().step(engine::kFrameStep);
    };
    state()->setGameMode(1);
    runScene(false);
    GameModeSelection::changeGameModeFromiCloud(2);
    EXPECT_EQ(state()->gameMode(), 2u) << "outside the game the mode is set at once";

    runScene(true);
    GameModeSelection::changeGameModeFromiCloud(3);
    EXPECT_EQ(state()->gameMode(), 2u) << "the level keeps the mode it started in";
    // The mode is kept aside rather than lost: the state stays at 2 while 3 waits.
    EXPECT_EQ(GameModeSelection::rememberedCloudGameMode(), 3u);

    // Back in the menus, the next merge brings the cloud's newer mode: it
    // wins over the one remembered during play.
    runScene(false);
    GameModeSelection::changeGameModeFromiCloud(1);
    EXPECT_EQ(state()->gameMode(), 1u);
    // The waiting 3 must be gone once the newer mode is taken, or a later merge could bring it
    // back. The call with 2 below confirms that nothing old gets in the way.
    EXPECT_FALSE(GameModeSelection::rememberedCloudGameMode());
    GameModeSelection::changeGameModeFromiCloud(2);
    EXPECT_EQ(state()->gameMode(), 2u);
}

// Each card's title, in every language and profile, stands clear of the line
// under it (the stars still needed, or the first headline) and keeps its
// rule's size and width; the total-stars header never shrinks below the
// smallest readable size nor runs into the count.
TEST_F(GameModes, TitlesClearTheLineUnderThemAndTheStarsHeaderStaysReadable)
{
    for (const char* profile : {"tablet", "phone", "phone-568"}) {
        // The profile picks the limits: both phones share the smaller title width and the smaller
        // readable size.
        const bool tablet = std::string(profile) == "tablet";
        for (const char* language : {"en", "de", "fr", "es", "it", "pt", "ru"}) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            startOn(profile, language);
            auto s = open();
            for (int mode : kModes) {
                auto card = info(s, mode);
                ASSERT_TRUE(card);
                auto title = card->getChildByTag<engine::LabelBMFont>(GameModeInfo::kTitleTag);
                // No stars are set here, so modes 2 and 3 are locked and have the stars line,
                // while normal has a headline. The null check below fails if a card is in the
                // other state.
                auto below = card->getChildByTag<engine::LabelBMFont>(mode == 1 ? GameModeInfo::kFirstHeadlineTag
                                                                                 : GameModeInfo::kLockedStarsTag);
                ASSERT_TRUE(title && below) << mode;
                // Measured from the capitals, so a descender in some language's title may hang
                // lower without failing. The 0.01 absorbs rounding.
                EXPECT_GE(capitalsBottom(*title), letters(*below).maxY() - 0.01f) << mode << " " << title->getString();
                EXPECT_LE(title->getScaleY(), kTitleScale + 1e-4f) << mode;
                EXPECT_LE(windowBox(*title).size.width, (tablet ? kTitleWidthTablet : kTitleWidthPhone) + 0.01f);
                // Fitted, not shrunk away: still the screen's largest text.
                EXPECT_GT(points(*title), 2 * points(*below)) << mode;
            }
            auto panel = s->getChildByTag(GameModeSelection::kStarsPanelTag);
            ASSERT_TRUE(panel);
            auto header = panel->getChildByTag<engine::LabelBMFont>(PDTotalStarsCountPanel::kHeaderTag);
            auto count = panel->getChildByTag<engine::LabelBMFont>(PDTotalStarsCountPanel::kCountTag);
            ASSERT_TRUE(header && count);
            EXPECT_GE(points(*header), (tablet ? kSmallestTablet : kSmallestPhone) - 0.01f);
            // The header stands left of the count, so its right edge is the one that a long
            // translation pushes too far.
            EXPECT_LE(letters(*header).maxX(), letters(*count).minX()) << header->getString();
            const engine::Rect inside = windowBox(*panel);
            // Together with the next line this keeps the header's letters within the panel's
            // height, measured without the empty part of the text line.
            EXPECT_GE(letters(*header).minY(), inside.minY()) << header->getString();
            EXPECT_LE(letters(*header).maxY(), inside.maxY()) << header->getString();
        }
    }
}
