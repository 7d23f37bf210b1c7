/*
 * Launches the application delegate against recording fakes and compares the shared call log,
 * entry for entry, with the calls expected. A typical test calls launch with a device language and
 * perhaps a link, then drives the delegate's life-cycle, link or posting methods and steps the
 * director with frames. The log, the notification center, the alert center, the hooks and the
 * director are shared, so whatever a launch needs is set before it, and the log is cleared before
 * the part being measured. The last two tests exercise the root view controller alone, without a
 * delegate.
 */
#include "AppDelegateFixture.h"

#include "engine/nodes/TransitionFade.h"
#include "frame/router/LoadingScene.h"
#include "frame/startup/RootViewController.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/ui/AlertCenter.h"

#include <cmath>

using Calls = std::vector<std::string>;

TEST_F(AppDelegateTest, StartUpCallsEveryServiceInTheSettledOrder)
{
    // No link is passed, so launch reports false. It reports true when a launch link is accepted,
    // as in ALaunchLinkOpensTheViewerDirectly.
    EXPECT_FALSE(launch("en"));
    // The whole log is compared, so an extra, missing or swapped call fails the test. A step added
    // to the start-up must be added here in its place. In the last entry the scene number is
    // followed by a space and then the link, which is empty on a plain launch.
    const Calls expected{
        "crash.start crash-id-tablet",                          // 2, 4: handler and reporter
        "promo.open",                                           // 3
        "analytics.debugLogging 0",                             // 5
        "analytics.startSession ANALYTICSKEYTABLET01",
        "audio.preloadBackgroundMusic music_architecture.mp3",  // 6
        "hook.makeStore",                                       // 10
        "hook.makeGameServiceHelper",                           // 15
        "hook.initLevelPacks",                                  // 18
        "hook.loadGameState",                                   // 20
        "hook.storedLanguage",                                  // 21
        "language.store en",
        "analytics.event Usage - Change language",
        "language.texts en",
        "hook.configureRatingPrompt store-item-tablet",         // 22
        "hook.checkUnlocks",                                    // 24
        "social.create 123456789012345",                        // 26
        "hook.installSharingConfiguration",                     // 27
        "hook.initCloud",                                       // 29
        "build 1 ",                                             // 30: the main menu, without the router
    };
    EXPECT_EQ(fakes::callLog(), expected);
    // The log entry for the promotion service carries no credentials, so they are read from the
    // fake itself. The cast gives null if another service is installed, and the assertion then
    // ends the test before the pointer is used.
    auto* promo = dynamic_cast<fakes::RecordingCrossPromotionService*>(&platform::CrossPromotionService::shared());
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->lastToken.reveal(), "promo-token");
    EXPECT_EQ(promo->lastSecret.reveal(), "promo-secret");
    EXPECT_FLOAT_EQ(engine::Director::shared().getAnimationInterval(), 1.0f / 60.0f);
    // The tablet profile is not a retina one, so it keeps the plain far plane; the doubled value
    // is tested in RetinaTabletsSeeTwiceAsFar.
    EXPECT_FLOAT_EQ(engine::Director::shared().getFarPlane(), 2500.0f);
    EXPECT_TRUE(delegate->viewController());
    EXPECT_TRUE(delegate->windowHasRootViewController());
}

TEST_F(AppDelegateTest, SoundSettingsAreRestoredAfterTheUnlocksAndMusicMutedWhenOtherAudioPlays)
{
    // The getters give constant answers and the setters only log, so a write during launch shows
    // up in the log without changing what is read later.
    class Stored final : public Options::SettingsAccess {
    public:
        // Zero means muted: the stored value works like a level, not like a flag, despite the name
        // of the getter.
        float soundMute() const override { return 0.0f; }
        void setSoundMute(float) override { fakes::recordCall("settings.soundMute"); }
        bool musicMute() const override { return false; }
        void setMusicMute(bool v) override { fakes::recordCall(std::string("settings.musicMute ") + (v ? "1" : "0")); }
    };
    // The settings and the playing audio must be in place before launch, because the start-up
    // sequence reads both.
    Options::setSettingsAccess(std::make_shared<Stored>());
    audio->otherAudioPlaying = true;
    launch("en");
    const auto& log = fakes::callLog();
    // Gives the index of the first matching entry, or the log's size when there is none, so a
    // missing call sorts after every real one.
    auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
    auto unlocks = at("hook.checkUnlocks"), restored = at("audio.setEffectsMuted 1"),
         muted = at("audio.setBackgroundMusicMuted 1"), socialMade = at("social.create 123456789012345");
    // A restore that never happened has the log's size as its index, which would make the
    // comparisons below hard to read. The test stops here instead.
    ASSERT_LT(restored, static_cast<long>(log.size()));
    EXPECT_LT(unlocks, restored);
    // The stored setting says music is on, so the restore alone would leave it playing. The mute
    // for the other audio has to come after the restore, or the restore would undo it.
    EXPECT_LT(restored, muted);
    EXPECT_LT(muted, socialMade);
    // Restoring settings sends no analytics events, as OptionsTest shows, so this single event
    // stems from muting the music for the other audio.
    EXPECT_EQ(eventsNamed("Usage - Disable music").size(), 1u);
    EXPECT_TRUE(Options::isSoundMuted());
}

TEST_F(AppDelegateTest, WithoutTheGameServiceTheWindowGetsNoRootViewController)
{
    // Must be cleared before launch, which is where the window gets its controller. The controller
    // itself is still created; only the link from the window to it is left out.
    gameServiceAvailable = false;
    launch();
    EXPECT_FALSE(delegate->windowHasRootViewController());
    EXPECT_TRUE(delegate->viewController());
}

TEST_F(AppDelegateTest, AbsentStepsAreSkipped)
{
    // A default set of hooks has none of the steps filled in, so launch has to test each one
    // before calling it.
    AppDelegateHooks::shared() = AppDelegateHooks{};
    launch("de");
    // A search that may only match at position 0 returns 0 exactly when the entry starts with the
    // prefix.
    for (const auto& call : fakes::callLog()) EXPECT_NE(call.rfind("hook.", 0), 0u) << call;
    // With no hook to supply a stored language, the device language decides.
    EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), "de");
}

TEST_F(AppDelegateTest, TheLanguageRuleAndOneChangeEventPerLaunch)
{
    struct Row {
        const char* device;
        const char* stored;
        const char* chosen;
    };
    // A stored language wins over the device, so de with ru stored gives ru. With none stored, a
    // listed device language is used, and en-GB and pt-PT are shortened to en and pt. Other device
    // languages fall back to en, which is why pt-BR gives en and not pt.
    const Row rows[] = {
        {"en", "none", "en"},    {"es", "none", "es"},    {"de", "none", "de"},    {"ru", "none", "ru"},
        {"it", "none", "it"},    {"pt", "none", "pt"},    {"fr", "none", "fr"},    {"en-GB", "none", "en"},
        {"pt-PT", "none", "pt"}, {"zh-Hans", "none", "en"}, {"en-US", "none", "en"}, {"pt-BR", "none", "en"},
        {"de", "ru", "ru"},      {"zh-Hans", "it", "it"}, {"en-GB", "fr", "fr"},
    };
    for (const Row& row : rows) {
        // The rule is checked twice, first as a plain function and then through a whole launch, so
        // a launch that bypasses the function is caught too.
        EXPECT_EQ(AppDelegate::chooseLanguage(row.device, row.stored), row.chosen) << row.device << "/" << row.stored;
        // The events pile up over the rows, so they are cleared to let the check below demand
        // exactly one for this launch.
        analytics->events.clear();
        storedLanguage = row.stored;
        launch(row.device);
        EXPECT_EQ(LocalizationHelper::getCurrentLanguage(), row.chosen) << row.device << "/" << row.stored;
        EXPECT_EQ(eventsNamed("Usage - Change language"), Calls{row.chosen}) << row.device << "/" << row.stored;
        // Each row needs a launch from scratch: the delegate goes first, then the shared director
        // is reset and the tablet profile applied again for the next row.
        delegate.reset();
        engine::Director::resetShared();
        useProfile("tablet");
    }
}

TEST_F(AppDelegateTest, RetinaTabletsSeeTwiceAsFar)
{
    // Only the retina tablet gets the doubled distance; a retina phone keeps 2500, so neither the
    // pixel density nor the device kind is enough on its own.
    for (auto [profile, far] : {std::pair{"tablet-retina", 5000.0f}, std::pair{"phone-retina", 2500.0f},
                                std::pair{"phone", 2500.0f}}) {
        useProfile(profile);
        launch();
        auto& director = engine::Director::shared();
        EXPECT_FLOAT_EQ(director.getFarPlane(), far) << profile;
        // A point 3000 units in front of the eye, in clip space.
        engine::Size win = director.getWinSize();
        // The eye looks down the negative z axis, so subtracting 3000 from its z puts the point in
        // front of it, at the middle of the window. The last component is 1 because this is a
        // position, not a direction.
        const float p[4] = {win.width / 2, win.height / 2, director.getZEye() - 3000.0f, 1.0f};
        engine::Mat4 pv = director.projectionViewMatrix();
        float clip[4] = {};
        // Multiplies the matrix by the point as a column vector, one row of the result at a time.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) clip[r] += pv.at(r, c) * p[c];
        // A point is within the depth range if it lies in front of the eye (positive w) and its z
        // divided by w falls between -1 and 1.
        bool drawn = clip[3] > 0 && std::abs(clip[2] / clip[3]) <= 1.0f;
        // At a distance of 3000 the point is inside a far plane of 5000 and beyond one of 2500, so
        // this proves that the value really reaches the projection and is not merely stored.
        EXPECT_EQ(drawn, far > 3000.0f) << profile;
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, ApplicationStatesDoWhatTheyShouldInOrder)
{
    launch();
    auto& director = engine::Director::shared();
    // Drops the start-up calls so that the lists below hold only what the state changes cause.
    fakes::callLog().clear();

    delegate->willResignActive();
    EXPECT_TRUE(director.isPaused());
    delegate->didBecomeActive();
    EXPECT_FALSE(director.isPaused());
    // One list covers both calls above. The cloud state is applied before resumeGame is posted, so
    // listeners resume with the synced state, and the ad session starts last.
    EXPECT_EQ(fakes::callLog(), (Calls{"post pauseGame", "hook.cloudSyncAndApply", "post resumeGame",
                                       "ads.startSession ads-id-tablet", "ads.cacheMoreApps"}));

    fakes::callLog().clear();
    delegate->didEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    delegate->willEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    // The file is saved before the upload, so the upload can take the newest state. Coming back
    // syncs again and reopens the promotion session.
    EXPECT_EQ(fakes::callLog(), (Calls{"hook.saveGameStateFile", "hook.cloudUpload", "hook.cloudSync", "promo.open"}));

    int purged = 0;
    director.addPurgeHook([&] { ++purged; });
    delegate->didReceiveMemoryWarning();
    // Exactly one purge per warning; a second would point to the delegate handling the warning
    // twice.
    EXPECT_EQ(purged, 1);
    delegate->significantTimeChange();
    // With the next delta forced to zero, a jump of the clock does not turn into one huge
    // animation step.
    EXPECT_TRUE(director.isNextDeltaTimeZero());

    fakes::callLog().clear();
    delegate->willTerminate();
    EXPECT_TRUE(director.hasEnded());
    // Saving and uploading come before the social logout, and the director has ended by the time
    // the call returns.
    EXPECT_EQ(fakes::callLog(), (Calls{"hook.saveGameStateFile", "hook.cloudUpload", "social.logout"}));
}

TEST_F(AppDelegateTest, SavesOnEverySaveEventAndCountsLevelStarts)
{
    launch();
    fakes::callLog().clear();
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
    // This notification leaves no post entry in the log; only the hook it leads to is visible in
    // the list below.
    platform::NotificationCenter::shared().postNotification("registerLevelStart");
    EXPECT_EQ(fakes::callLog(), (Calls{"post eventSaveGameProgress", "hook.saveGameStateFile", "hook.cloudUpload",
                                       "hook.countRatingPromptEvent"}));
    fakes::callLog().clear();
    delegate->buyHintsPack("Plandrel3DHD_Hint_SmallPack");
    // The product name is handed to the hook unchanged.
    EXPECT_EQ(fakes::callLog(), Calls{"hook.buyHintsPack Plandrel3DHD_Hint_SmallPack"});
    // Gone delegates hear nothing.
    delegate.reset();
    fakes::callLog().clear();
    platform::NotificationCenter::shared().postNotification("eventSaveGameProgress");
    // The post itself is still logged, but no save or upload follows it, so the destroyed delegate
    // has left no observer behind that could be called.
    EXPECT_EQ(fakes::callLog(), Calls{"post eventSaveGameProgress"});
}

TEST_F(AppDelegateTest, OnlyPdlevelLinksToPdlevelFilesAreLevelLinks)
{
    // The query is ignored, so a.pdlevel?x=1 passes. The extension has to be lower case, stand at
    // the end of the path and follow a dot, so pdlevel in the host name or as the whole file name
    // does not count.
    struct Row {
        const char* url;
        bool level;
    };
    // A local file or a user name in the link is not a level link: the link steers a download.
    for (Row row : {Row{"pd3dlevel://s3.example/bucket/uploaded-levels/a-1.pdlevel", true},
                    Row{"pd3dlevel://host/a.pdlevel?x=1", true}, Row{"file:///home/p/level-3.pdlevel", false},
                    Row{"http://host/a.pdlevel", false}, Row{"pd3dlevel://me@host/a.pdlevel", false},
                    Row{"pd3dlevel://host/a.PDLEVEL", false}, Row{"pd3dlevel://host/a.pdlevel.zip", false},
                    Row{"pd3dlevel://host.pdlevel/a", false}, Row{"fb123456789012345://authorize#access_token=x", false},
                    Row{"pd3dlevel://host/pdlevel", false}})
        EXPECT_EQ(AppDelegate::checkLevelURL(row.url), row.level) << row.url;
}

TEST_F(AppDelegateTest, ALaunchLinkOpensTheViewerDirectly)
{
    const std::string link = "pd3dlevel://host/bucket/uploaded-levels/x.pdlevel";
    EXPECT_TRUE(launch("en", link));
    const auto& log = fakes::callLog();
    // 13 is the number logged for the kSharedLevelViewer target, and the link follows it as the
    // scene's parameter. Being last in the log means that no main menu is built after it.
    EXPECT_EQ(log.back(), "build 13 " + link);
    // Without the router: no save on the way in.
    EXPECT_EQ(std::count(log.begin(), log.end(), "post eventSaveGameProgress"), 0);
}

TEST_F(AppDelegateTest, ALinkOpenedWhileRunningGoesThroughTheRouter)
{
    launch();
    fakes::callLog().clear();
    const std::string link = "pd3dlevel://host/bucket/y.pdlevel";
    EXPECT_TRUE(delegate->openURL(link));
    auto fade = std::dynamic_pointer_cast<engine::TransitionFade>(engine::Director::shared().getRunningScene());
    // The director takes up the new scene on its next frame, so one frame is needed before the
    // fade can be seen as the running scene.
    frames(1);
    fade = std::dynamic_pointer_cast<engine::TransitionFade>(engine::Director::shared().getRunningScene());
    ASSERT_TRUE(fade);
    auto router = std::dynamic_pointer_cast<LoadingScene>(fade->getInScene());
    ASSERT_TRUE(router);
    // At this point the router has only been told its target. The viewer is built later, once the
    // fade has run.
    EXPECT_EQ(router->parameters().targetScene, TargetScene::kSharedLevelViewer);
    // Enough frames for the fade to finish and for the router to build its target.
    frames(70);
    // Saved (file, then cloud) before the viewer is built.
    EXPECT_EQ(fakes::callLog(),
              (Calls{"post eventSaveGameProgress", "hook.saveGameStateFile", "hook.cloudUpload", "build 13 " + link}));
}

TEST_F(AppDelegateTest, ARefusedLevelLinkSaysSoAndFetchesNothing)
{
    // Scheme and extension fit, but the user name and password before the host make the link
    // unacceptable.
    const std::string bad = "pd3dlevel://me:pw@host/bucket/x.pdlevel";
    EXPECT_FALSE(launch("en", bad));
    const auto& log = fakes::callLog();
    EXPECT_EQ(log.back(), "build 1 ") << "the main menu, not the viewer";
    // The link still counts as one meant for the viewer, so it is not passed on to the social
    // client as an ordinary URL would be.
    EXPECT_EQ(std::find(log.begin(), log.end(), "social.handleOpenURL " + bad), log.end());
    auto alert = platform::AlertCenter::shared().frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LocalizationHelper::localizeString("editor_download_error_title"));
    // The comparison above would also hold if the text were missing and both sides were empty, so
    // the title is checked for content as well.
    EXPECT_FALSE(alert->title().empty());

    // The alert center is shared, so the first alert has to go; otherwise it could be mistaken for
    // the one the second link must raise.
    platform::AlertCenter::shared().reset();
    fakes::callLog().clear();
    // While the game is running, a refused link still reports true, because the delegate has dealt
    // with it by showing the alert. At launch the same kind of refusal gives false.
    EXPECT_TRUE(delegate->openURL("https://host/bucket/y.pdlevel"));
    // Runs as long as a real transition would take, so that a viewer opened by mistake would have
    // been built and logged by now.
    frames(70);
    ASSERT_TRUE(platform::AlertCenter::shared().frontAlert());
    for (const auto& call : fakes::callLog()) EXPECT_EQ(call.find("build 13"), std::string::npos) << call;
    platform::AlertCenter::shared().reset();
}

TEST_F(AppDelegateTest, OtherUrlsGoToTheSocialClient)
{
    // The social client receives the URL, yet launch reports false and the main menu opens as
    // usual.
    EXPECT_FALSE(launch("en", "fb123456789012345://authorize#access_token=abc"));
    EXPECT_NE(std::find(fakes::callLog().begin(), fakes::callLog().end(),
                        "social.handleOpenURL fb123456789012345://authorize#access_token=abc"),
              fakes::callLog().end());
    EXPECT_EQ(fakes::callLog().back(), "build 1 ");
    EXPECT_TRUE(delegate->openURL("fb123456789012345://authorize#access_token=def"));
    // Neither a level link nor the social client's own scheme, so nobody takes it and the answer
    // is false.
    EXPECT_FALSE(delegate->openURL("https://example.com/page"));
}

namespace {
// Counts completed dialogs only, which is enough to tell that the listener was kept together with
// the waiting post.
class PostListener final : public platform::SocialDialogDelegate {
public:
    int completed = 0;
    void socialDialogDidComplete(const std::string&) override { ++completed; }
};
} // namespace

TEST_F(AppDelegateTest, AFeedPostWhileLoggedOutWaitsForTheLoginThenPosts)
{
    launch();
    auto listener = std::make_shared<PostListener>();
    platform::SocialNetworkClient::Parameters post{{"link", "http://sho.rt/abc"}, {"caption", "My level"},
                                                   {"picture", "http://example/p.png"}, {"name", "Plandrel"},
                                                   {"description", "Try it"}};
    delegate->postLevelLinkToFacebookWithData(post, listener);
    // Without a valid session the delegate asks for a login once and holds back the post with its
    // listener, so no dialog is open yet.
    EXPECT_EQ(social->authorizations, 1);
    EXPECT_TRUE(social->dialogs.empty());
    EXPECT_TRUE(delegate->hasWaitingPost());

    // The network hands the login back.
    social->token = "fresh-token";
    // About 31 years after the start of 2001. Token, expiry and validity are all set before the
    // callback, because the delegate reads them from the client while handling it.
    social->expiry = platform::Date::fromSecondsSince2001(1e9);
    social->sessionValid = true;
    // The client holds its delegate weakly, so lock is needed to reach it. This callback stores
    // the login and then sends the waiting post.
    social->delegate.lock()->socialDidLogin();
    ASSERT_EQ(social->dialogs.size(), 1u);
    EXPECT_EQ(social->dialogs[0].first, "feed");
    // The parameters survive the wait unchanged, down to every key.
    EXPECT_EQ(social->dialogs[0].second, post);
    EXPECT_EQ(listener->completed, 1);
    EXPECT_FALSE(delegate->hasWaitingPost());
    auto& defaults = platform::UserDefaults::standard();
    EXPECT_EQ(defaults.getString("FBAccessTokenKey"), "fresh-token");
    ASSERT_TRUE(defaults.getDate("FBExpirationDateKey"));
    // On disk too.
    platform::UserDefaults reread(defaults.file());
    EXPECT_EQ(reread.getString("FBAccessTokenKey"), "fresh-token");

    // A later post goes out at once with the stored login.
    delegate->postLevelLinkToFacebookWithData(post, listener);
    EXPECT_EQ(social->dialogs.size(), 2u);
    // Still one, from the first post: the valid session makes a second login needless.
    EXPECT_EQ(social->authorizations, 1);

    // Logging out forgets the stored login.
    social->delegate.lock()->socialDidLogout();
    EXPECT_FALSE(defaults.contains("FBAccessTokenKey"));
    EXPECT_FALSE(defaults.contains("FBExpirationDateKey"));
}

TEST_F(AppDelegateTest, AStoredLoginIsRestoredBeforeAsking)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("FBAccessTokenKey", "stored-token");
    defaults.set("FBExpirationDateKey", platform::Date::fromSecondsSince2001(2e9));
    // The client reports a valid session, so checkFacebookLogin only has to hand it the stored
    // token and need not send the player to the login.
    social->sessionValid = true;
    launch();
    EXPECT_TRUE(delegate->checkFacebookLogin());
    EXPECT_EQ(social->token, "stored-token");
    EXPECT_EQ(social->authorizations, 0);
}

TEST(RootViewController, LandscapeOnlyAndNotWhileAnAlertAskedForIt)
{
    using O = RootViewController::Orientation;
    // The controller listens for the alert notifications from its construction on.
    RootViewController controller;
    EXPECT_FALSE(controller.orientationBlocked());
    for (O o : {O::LandscapeLeft, O::LandscapeRight}) EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(o));
    for (O o : {O::Portrait, O::PortraitUpsideDown, O::Unknown})
        EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(o));
    platform::NotificationCenter::shared().postNotification("UIAlertViewShown");
    EXPECT_TRUE(controller.orientationBlocked());
    // Even a landscape orientation is refused while the alert is up.
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(O::LandscapeRight));
    // Newer systems rotate within the landscape pair regardless.
    EXPECT_TRUE(RootViewController::shouldAutorotate());
    // Both calls are static and so cannot depend on the blocked state, which is still set here.
    EXPECT_TRUE(RootViewController::supportsOrientation(O::LandscapeLeft));
    platform::NotificationCenter::shared().postNotification("UIAlertViewHidden");
    EXPECT_FALSE(controller.orientationBlocked());
    controller.viewDidUnload();
    platform::NotificationCenter::shared().postNotification("UIAlertViewShown");
    // viewDidUnload ended the listening, so the last notification no longer changes the flag.
    EXPECT_FALSE(controller.orientationBlocked());
}

TEST(RootViewController, TheViewFrameFollowsTheOrientation)
{
    using O = RootViewController::Orientation;
    // The bounds are given in portrait. Landscape swaps the sides to 1024 by 768, and the last
    // argument scales them, so portrait at 2 gives 1536 by 2048. An unknown orientation gives an
    // empty frame.
    engine::Size bounds{768, 1024};
    auto land = RootViewController::frameForOrientation(O::LandscapeLeft, bounds, 1);
    EXPECT_FLOAT_EQ(land.size.width, 1024);
    EXPECT_FLOAT_EQ(land.size.height, 768);
    auto portrait = RootViewController::frameForOrientation(O::Portrait, bounds, 2);
    EXPECT_FLOAT_EQ(portrait.size.width, 1536);
    EXPECT_FLOAT_EQ(portrait.size.height, 2048);
    auto other = RootViewController::frameForOrientation(O::Unknown, bounds, 1);
    EXPECT_FLOAT_EQ(other.size.width, 0);
}
