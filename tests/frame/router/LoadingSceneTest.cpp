/*
 * Follows the router scene from its creation, through a fade in and a fade out, to the screen it
 * hands over to, and checks what it saves, builds and passes on. RouterTest registers a builder
 * for each target and an observer for the save notification; both write to one list, so their
 * order can be compared. Most of its tests call routeThrough, which runs enough frames for the
 * whole passage, while the timing test steps by hand. LoadingLook does no routing and examines the
 * router's children as soon as it is created.
 */
#include "FrameFixture.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "frame/ui/Background.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "platform/host/NotificationCenter.h"

namespace {

// A screen that remembers which target built it.
class TargetScreen final : public engine::Scene {
public:
    explicit TargetScreen(int target) : target(target) {}
    int target;
    std::string className() const override { return "TargetScreen"; }
};

class RouterTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The base unregisters all target scenes, so the builders below have to be registered
        // after it.
        FrameTest::SetUp();
        platform::NotificationCenter::shared().addObserver(this, LoadingScene::kSaveNotification,
                                                           [this](const platform::Notification&) {
                                                               events.push_back("save");
                                                           });
        for (int target : TargetScene::kAll)
            LoadingScene::registerTargetScene(target, [this](const LoadingScene::Parameters& p) {
                events.push_back("build " + std::to_string(p.targetScene));
                // A copy, because the router gives up its level path and link once it has handed
                // them on; the tests compare against what the builder saw.
                built.push_back(p);
                return std::make_shared<TargetScreen>(p.targetScene);
            });
        // The router replaces a running scene and fades from it, so a plain one is started first
        // and given a frame to take its place.
        start = engine::Scene::create();
        engine::Director::shared().runWithScene(start);
        frames(1);
    }
    void TearDown() override
    {
        // The observer's callback uses this fixture, so it is removed before anything else is
        // taken down.
        platform::NotificationCenter::shared().removeObserver(this);
        FrameTest::TearDown();
    }

    engine::SceneRef running() const { return engine::Director::shared().getRunningScene(); }
    // Runs until the router has handed over to its target (or gives up).
    void routeThrough(const LoadingSceneRef& router)
    {
        router->replaceRunningScene();
        // Two fades of about 30 frames each, plus one or two frames between them, come to some 62;
        // 70 leaves a little to spare.
        frames(70);
    }

    engine::SceneRef start;
    // Holds "save" and "build <target>" lines in the order they happened.
    std::vector<std::string> events;
    std::vector<LoadingScene::Parameters> built;
};

} // namespace

// The pack and level numbers are derived from the target, so mixed-up fields or values left from
// the previous round would show: target 7 gives pack 70 and level 8. The list is cleared in each
// round so that its size counts this round's builds alone.
TEST_F(RouterTest, EveryTargetIsBuiltWithItsParameters)
{
    for (int target : TargetScene::kAll) {
        built.clear();
        auto router = LoadingScene::sceneWithTargetScene(target, 5, LoadingScene::kDefaultBackground);
        router->setLevelPackID(target * 10);
        router->setLevelID(target + 1);
        routeThrough(router);
        ASSERT_EQ(built.size(), 1u) << target;
        EXPECT_EQ(built[0].targetScene, target);
        EXPECT_EQ(built[0].previousScene, 5);
        EXPECT_EQ(built[0].levelPackID, target * 10);
        EXPECT_EQ(built[0].levelID, target + 1);
        auto screen = std::dynamic_pointer_cast<TargetScreen>(running());
        ASSERT_TRUE(screen) << target;
        EXPECT_EQ(screen->target, target);
    }
}

// Uses the overload without a previous scene, which must give the builder 0.
TEST_F(RouterTest, ThePreviousSceneIsZeroUnlessGiven)
{
    routeThrough(LoadingScene::sceneWithTargetScene(TargetScene::kOptions, LoadingScene::kDefaultBackground));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].previousScene, 0);
}

TEST_F(RouterTest, TwoHalfSecondFadesThroughBlackWithOneSaveBeforeTheTargetIsBuilt)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kTrophyRoom, LoadingScene::kDefaultBackground);
    router->replaceRunningScene();
    // One frame lets the replacement take effect, after which the running scene is the fade and
    // not yet the router.
    frames(1);
    auto fadeIn = std::dynamic_pointer_cast<engine::TransitionFade>(running());
    ASSERT_TRUE(fadeIn);
    EXPECT_FLOAT_EQ(fadeIn->getDuration(), 0.5f);
    EXPECT_EQ(fadeIn->getInScene(), router);
    // Half a second of fading (one frame either way for where the steps fall).
    int fadeFrames = 1;
    // The count starts at 1 for the frame already run above. The limit of 40 ends the loop if the
    // fade never finishes, and the check after it then fails.
    while (running() != router && fadeFrames < 40) {
        frames(1);
        ++fadeFrames;
    }
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_NEAR(fadeFrames, 30, 1);
    // The target must not be built while the first fade is still running.
    EXPECT_TRUE(built.empty());
    int waited = 0;
    std::shared_ptr<engine::TransitionFade> fadeOut;
    // Assigns and tests in one step: the cast gives null until the running scene is a fade again.
    // The router may stay on its own for two frames at most, and the limit of 5 keeps a failure
    // from looping forever.
    while (!(fadeOut = std::dynamic_pointer_cast<engine::TransitionFade>(running())) && waited < 5) {
        frames(1);
        ++waited;
    }
    ASSERT_TRUE(fadeOut);
    EXPECT_LE(waited, 2);
    EXPECT_FLOAT_EQ(fadeOut->getDuration(), 0.5f);
    EXPECT_EQ(fadeOut->getOutScene(), router);
    // One frame more than the 30 of the fade, so the target is certainly the running scene by now.
    frames(31);
    EXPECT_TRUE(std::dynamic_pointer_cast<TargetScreen>(running()));
    EXPECT_EQ(events, (std::vector<std::string>{"save", "build 7"}));
    frames(60);
    EXPECT_EQ(events.size(), 2u);  // the router built once
}

// The main menu comes up twice, so a save or build skipped for a target already visited would be
// noticed.
TEST_F(RouterTest, EverySceneChangeSavesOnce)
{
    for (int target : {TargetScene::kMainMenu, TargetScene::kCredits, TargetScene::kMainMenu})
        routeThrough(LoadingScene::sceneWithTargetScene(target, LoadingScene::kDefaultBackground));
    EXPECT_EQ(events, (std::vector<std::string>{"save", "build 1", "save", "build 3", "save", "build 1"}));
}

// Covers two cases: 9, which is no known target, and the credits, a known target whose builder has
// been removed. In both, the builder is given the main menu's number, as "build 1" shows, and one
// save is still made.
TEST_F(RouterTest, AnUnknownOrMissingTargetGoesToTheMainMenu)
{
    routeThrough(LoadingScene::sceneWithTargetScene(9, LoadingScene::kDefaultBackground));
    EXPECT_EQ(events, (std::vector<std::string>{"save", "build 1"}));
    LoadingScene::unregisterTargetScene(TargetScene::kCredits);
    events.clear();
    routeThrough(LoadingScene::sceneWithTargetScene(TargetScene::kCredits, LoadingScene::kDefaultBackground));
    EXPECT_EQ(events, (std::vector<std::string>{"save", "build 1"}));
    auto screen = std::dynamic_pointer_cast<TargetScreen>(running());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->target, TargetScene::kMainMenu);
}

// With no main menu to fall back on, nothing is built and the router remains the running scene
// even after 130 frames. It still reports that it has routed.
TEST_F(RouterTest, WithoutAMainMenuTheLoadingScreenStays)
{
    LoadingScene::unregisterAllTargetScenes();
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, LoadingScene::kDefaultBackground);
    routeThrough(router);
    frames(60);
    EXPECT_EQ(running(), router);
    EXPECT_TRUE(router->hasRouted());
}

TEST_F(RouterTest, TheRouterKeepsItsOwnCopyOfThePathAndHandsItOnOnce)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kEditor, LoadingScene::kDefaultBackground);
    {
        std::string path = (documents / "CustomLevels" / "level-3.pdlevel").string();
        router->setLevelPath(path);
        // Same length, so the characters are overwritten in place; a router that had kept only a
        // pointer would now see a row of x. The closing brace then destroys the string altogether.
        path.assign(path.size(), 'x');  // the caller's string changes and goes
    }
    routeThrough(router);
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(built[0].levelPath);
    EXPECT_EQ(*built[0].levelPath, (documents / "CustomLevels" / "level-3.pdlevel").string());
    // Handing over empties the router's own path, so it can't be passed on a second time.
    EXPECT_FALSE(router->parameters().levelPath);
    // A later router for the editor without a path opens a new level.
    routeThrough(LoadingScene::sceneWithTargetScene(TargetScene::kEditor, LoadingScene::kDefaultBackground));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(built[1].levelPath);
}

// The level link follows the same rule as the level path: the builder receives it unchanged and
// the router no longer has it.
TEST_F(RouterTest, TheViewerGetsTheLevelLink)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kSharedLevelViewer, LoadingScene::kDefaultBackground);
    router->setLevelURL("pd3dlevel://host/bucket/a.pdlevel");
    routeThrough(router);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].levelURL.value_or(""), "pd3dlevel://host/bucket/a.pdlevel");
    EXPECT_FALSE(router->parameters().levelURL);
}

namespace {
// One expected look: whether the eyes are present, and the width in points that the loading text
// is fitted to.
struct LookRow {
    const char* profile;
    const char* background;
    bool eyes;
    float labelWidth;
};
class LoadingLook : public FrameTest, public ::testing::WithParamInterface<LookRow> {};
} // namespace

TEST_P(LoadingLook, BackgroundEyesPictureAndTiltedLabelInOrder)
{
    const LookRow& row = GetParam();
    // SetUp has already applied the tablet, so the row's profile must be set before the router is
    // created, because the router lays itself out at creation.
    useProfile(row.profile);
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, row.background);
    engine::Size win = engine::Director::shared().getWinSize();
    std::vector<int> tags;
    for (auto& child : router->getChildren()) tags.push_back(child->getTag());
    // The whole list is compared, so an extra child or a different order fails as well as a
    // missing one.
    std::vector<int> expected{LoadingScene::kBackgroundTag};
    if (row.eyes) expected.push_back(LoadingScene::kHalloweenEyesTag);
    expected.push_back(LoadingScene::kLoadingPictureTag);
    expected.push_back(LoadingScene::kLoadingLabelTag);
    EXPECT_EQ(tags, expected);

    auto background = router->getChildByTag<Background>(LoadingScene::kBackgroundTag);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->backgroundImageFilename(), row.background);
    EXPECT_TRUE(background->getChildByTag(Background::kTopPartTag));
    if (row.eyes) {
        auto eyes = router->getChildByTag(LoadingScene::kHalloweenEyesTag);
        // The eyes sit at fractions of the window: in one of 1000 by 500 points that is (500,
        // 350).
        EXPECT_FLOAT_EQ(eyes->getPositionX(), 0.5f * win.width);
        EXPECT_FLOAT_EQ(eyes->getPositionY(), 0.7f * win.height);
    }
    auto picture = router->getChildByTag<engine::Sprite>(LoadingScene::kLoadingPictureTag);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getTexture()->filter(), engine::TextureFilter::Nearest);
    EXPECT_FLOAT_EQ(picture->getPositionX(), win.width / 2);
    EXPECT_FLOAT_EQ(picture->getPositionY(), win.height / 2);

    auto label = router->getChildByTag<engine::LabelBMFont>(LoadingScene::kLoadingLabelTag);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), std::string(25, 'A'));
    EXPECT_EQ(label->fntFile(), "myriadpro_white_36_bold.fnt");
    EXPECT_FLOAT_EQ(label->getRotation(), -4.0f);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.57f);
    EXPECT_FLOAT_EQ(label->getPositionX(), win.width / 2);
    EXPECT_FLOAT_EQ(label->getPositionY(), win.height / 2);
    // Fitted before it was turned: its own width times its scale.
    EXPECT_NEAR(label->getContentSize().width * label->getScaleX(), row.labelWidth, 0.01f);
}

// The eyes go with the Halloween background on either kind of device. The label width goes with
// the device: 160 on the tablet and 80 on both phones, whatever the background.
INSTANTIATE_TEST_SUITE_P(
    Looks, LoadingLook,
    ::testing::Values(LookRow{"tablet", "background_desk_architect", false, 160},
                      LookRow{"tablet", "pack_background_halloween", true, 160},
                      LookRow{"phone", "background_desk_architect", false, 80},
                      LookRow{"phone-568", "pack_background_halloween", true, 80}));

TEST_F(RouterTest, TheLoadingTextFollowsTheCurrentLanguage)
{
    // The language is changed before the router is created, since the label is checked straight
    // afterwards with no frame run in between.
    LocalizationHelper::changeLanguageTo("de", false);
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, LoadingScene::kDefaultBackground);
    auto label = router->getChildByTag<engine::LabelBMFont>(LoadingScene::kLoadingLabelTag);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "BBBB");
}
