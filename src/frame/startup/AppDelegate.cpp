/*
 * Carries the application from launch to termination: services come up in a fixed order, the first
 * scene runs, and the life events then pause, save, resume and shut down. Work that belongs to
 * higher layers goes through the hooks table. Saving has one path, shared by the save
 * notification, the move to the background and termination. URLs are sorted in the same order at
 * launch and later: a proper level link, then a refused one, then the social network. A post made
 * without a valid login is kept and sent from the login callback.
 */
#include "frame/startup/AppDelegate.h"

#include "engine/base/Director.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/startup/LevelLink.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/startup/Options.h"
#include "frame/router/TargetScene.h"
#include "frame/ui/BackKey.h"
#include "frame/ui/PDHelper.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/media/AudioEngine.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/CrossPromotionService.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/services/InterstitialAdService.h"
#include "platform/services/JsonlAnalyticsClient.h"
#include "platform/net/LocalUrlChannel.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/Settings.h"
#include "platform/data/UserDefaults.h"

#include <algorithm>
#include <array>

namespace {

// Matched as whole codes, so a regional code such as "pt-BR" is not found here and chooseLanguage
// falls back to "en".
constexpr std::array<const char*, 7> kDirectLanguages{"en", "es", "de", "ru", "it", "pt", "fr"};
constexpr const char* kNoLanguage = "none";
constexpr const char* kAnalyticsFileName = "analytics.jsonl";
constexpr const char* kCrashReportsFolder = "crash-reports";
constexpr float kRetinaTabletFarPlane = 5000.0f;
constexpr float kRetinaScale = 2.0f;

// Settings, one value per edition (".tablet" or ".phone" appended) unless noted.
constexpr const char* kCrossPromotionToken = "crossPromotionToken";
constexpr const char* kCrossPromotionSecret = "crossPromotionSecret";
constexpr const char* kCrashReporterID = "crashReporterAppID";
constexpr const char* kAnalyticsApiKey = "analyticsApiKey";
constexpr const char* kAdsAppID = "adsAppID";
constexpr const char* kAdsAppSignature = "adsAppSignature";
constexpr const char* kRatingPromptStoreItem = "ratingPromptStoreItem";
constexpr const char* kSocialAppID = "socialAppID";  // one for both editions

// The delegate built last, not owned; null before the first one and after that one is destroyed.
AppDelegate* g_shared = nullptr;

AppDelegateHooks& hooks() { return AppDelegateHooks::shared(); }

} // namespace

// Hears the social-network session for the delegate (the client keeps it weakly).
class AppDelegate::SessionListener final : public platform::SocialSessionDelegate {
public:
    // The plain reference holds because the delegate owns this listener and the client's weak hold
    // does not keep it alive.
    explicit SessionListener(AppDelegate& owner) : m_owner(owner) {}
    void socialDidLogin() override { m_owner.facebookDidLogin(); }
    void socialDidLogout() override { m_owner.facebookDidLogout(); }
    // A failed login keeps the waiting post until the next one replaces it.
    void socialDidNotLogin(bool) override {}

private:
    AppDelegate& m_owner;
};

// Only prepares the object; no service starts before didFinishLaunching. The listener is made here
// so that it exists when the social client is created.
AppDelegate::AppDelegate(Config config)
    : m_options(std::move(config)), m_sessionListener(std::make_shared<SessionListener>(*this))
{
    // Start-up calls this function without testing it, and calling an empty std::function throws,
    // so an unset starter becomes the real one.
    if (!m_options.startCrashReporter) m_options.startCrashReporter = platform::CrashReporter::start;
    g_shared = this;
}

// The observers and the URL channel hold callbacks into this object, so both are taken down before
// its members go.
AppDelegate::~AppDelegate()
{
    platform::NotificationCenter::shared().removeObserver(this);
    m_urlChannel.reset();
    // Cleared only when it still points here: with A built and then B, destroying A leaves B as
    // the shared delegate.
    if (g_shared == this) g_shared = nullptr;
}

AppDelegate* AppDelegate::shared() { return g_shared; }

// Appends the edition to the key: "adsAppID" is read as "adsAppID.tablet" on a tablet and as
// "adsAppID.phone" on any other device.
std::string AppDelegate::editionSetting(const std::string& key)
{
    bool tablet = platform::DeviceProfile::current().isTablet();
    return platform::Settings::shared().getString(key + (tablet ? ".tablet" : ".phone"));
}

// Same suffix rule as editionSetting, but the full name, suffix included, is declared secret
// before it is read, so the declaration covers exactly the key that is used.
platform::Secret AppDelegate::editionSecret(const std::string& key)
{
    bool tablet = platform::DeviceProfile::current().isTablet();
    std::string name = key + (tablet ? ".tablet" : ".phone");
    platform::Settings::shared().declareSecret(name);
    return platform::Settings::shared().getSecret(name);
}

// Only "pd3dlevel" links with a plain host and a plain level file name: the
// link names the file stored in the documents folder.
bool AppDelegate::checkLevelURL(const std::string& url) { return LevelLink::isLevelLink(url); }

// Device "pt-PT" with stored "none" gives "pt"; device "ja" with nothing stored gives "en"; device
// "fr" with stored "de" gives "de".
std::string AppDelegate::chooseLanguage(const std::string& device, const std::string& stored)
{
    std::string chosen = "en";
    if (std::find(kDirectLanguages.begin(), kDirectLanguages.end(), device) != kDirectLanguages.end())
        chosen = device;
    else if (device == "en-GB")
        chosen = "en";
    else if (device == "pt-PT")
        chosen = "pt";
    // Runs last so that it overrides the device's result. The stored code is taken as it is,
    // without a look at kDirectLanguages.
    if (!stored.empty() && stored != kNoLanguage) chosen = stored;
    return chosen;
}

// Sent once during launch and again at each return to the foreground.
void AppDelegate::sendCrossPromotionOpen()
{
    platform::CrossPromotionService::shared().sendOpenRequest(editionSecret(kCrossPromotionToken),
                                                              editionSecret(kCrossPromotionSecret));
}

// Answers true only when the launch URL opened the shared-level viewer; a plain start, a refused
// link and a social-network URL all give false. Later steps rely on earlier ones, so steps should
// not be moved without checking what they read.
bool AppDelegate::didFinishLaunching(const std::string& launchUrl)
{
    using platform::Files;
    // willTerminate saves only when this is set, so a delegate that never launched does not write
    // a game state it never loaded.
    m_launched = true;
    auto& director = engine::Director::shared();
    auto& centre = platform::NotificationCenter::shared();
    const platform::DeviceProfile& device = platform::DeviceProfile::current();

    // Has to come before the analytics calls below, which go to whichever client is shared at that
    // moment.
    if (m_options.installDesktopServices)
        platform::AnalyticsClient::setShared(
            std::make_unique<platform::JsonlAnalyticsClient>(Files::documentsPath(kAnalyticsFileName).string()));

    // 1. The edition is the device profile's idiom (editionSetting reads it).
    // 2 and 4. The uncaught-exception handler and the crash reporter are one
    // service here; it starts first so everything after is covered.
    m_options.startCrashReporter(Files::documentsPath(kCrashReportsFolder).string(), editionSetting(kCrashReporterID));
    // 3.
    sendCrossPromotionOpen();
    // 5.
    platform::AnalyticsClient::shared().setDebugLogging(false);
    platform::AnalyticsClient::shared().startSession(editionSetting(kAnalyticsApiKey));
    platform::CrashReporter::sendPendingReports();
    // 6.
    platform::AudioEngine::shared().setResourceRoot(Files::bundleFolder().string());
    // The music is named by a bare file name, so the resource root is set first.
    platform::AudioEngine::shared().preloadBackgroundMusic(kLaunchMusic);
    // 7 to 9. The host has made the window and drives the frame loop.
    m_viewController = std::make_unique<RootViewController>();
    // 10.
    if (hooks().makeStore) hooks().makeStore();
    // 11 and 12.
    if (director.getContentScaleFactor() == kRetinaScale) PDLog("Retina Display Supported");
    // 13.
    director.setAnimationInterval(engine::kFrameStep);
    // A retina tablet sees twice as deep.
    director.setFarPlane(device.isTablet() && director.getContentScaleFactor() == kRetinaScale ? kRetinaTabletFarPlane
                                                                                     : engine::kProjectionFarDefault);
    // 15.
    if (hooks().makeGameServiceHelper) m_windowHasRootViewController = hooks().makeGameServiceHelper();
    // 18.
    if (hooks().initLevelPacks) hooks().initLevelPacks();
    // 20.
    loadGameState();
    // 21.
    LocalizationHelper::setBundlePath(Files::bundleFolder().string());
    // The override replaces only the device's language, so a stored choice still wins: override
    // "de" with stored "fr" starts in "fr".
    std::string deviceLanguage =
        m_options.languageOverride.empty() ? platform::DeviceProfile::preferredLanguage() : m_options.languageOverride;
    // Read after loadGameState, since the stored language belongs to the game state. Without the
    // hook it counts as "none" and the device's language decides.
    std::string stored = hooks().storedLanguage ? hooks().storedLanguage() : kNoLanguage;
    LocalizationHelper::changeLanguageTo(chooseLanguage(deviceLanguage, stored));
    // 22.
    centre.addObserver(this, kRegisterLevelStart, [this](const platform::Notification&) { registerLevelStart(); });
    if (hooks().configureRatingPrompt) hooks().configureRatingPrompt(editionSetting(kRatingPromptStoreItem));
    // 23.
    centre.addObserver(this, kSaveNotification, [this](const platform::Notification&) { saveGameState(); });
    // 24.
    if (hooks().checkUnlocks) hooks().checkUnlocks();
    // 25.
    Options::restoreSoundAndMusicSettings();
    // Comes after the restore, which sets the music from the settings and would otherwise undo
    // this mute.
    if (platform::AudioEngine::shared().isOtherAudioPlaying()) Options::muteMusic();
    // 26.
    m_facebook = platform::SocialNetworkClient::create(platform::Settings::shared().getString(kSocialAppID),
                                                       m_sessionListener);
    // 27.
    if (hooks().installSharingConfiguration) hooks().installSharingConfiguration();
    // 28 (the host hands the launch URL over) and 29.
    if (hooks().initCloud) hooks().initCloud();

    if (m_options.listenForUrls) {
        // The callback holds only a weak reference to this token, which dies with the delegate, so
        // a URL that arrives late is dropped instead of reaching a destroyed object.
        std::weak_ptr<bool> alive = m_alive;
        m_urlChannel = std::make_unique<platform::LocalUrlChannel>(
            Files::documentsPath(platform::LocalUrlChannel::kSocketName), [this, alive](const std::string& url) {
                if (alive.lock()) openURL(url);
            });
    }

    // 30.
    bool openedLevel = false;
    // Comes last so that the language, game state, sound and social client are ready when the
    // scene is built.
    runFirstScene(launchUrl, openedLevel);
    return openedLevel;
}

// A level link that yields a scene ends the method early. Every other case, including a refused
// link or a social-network URL, goes on to the main menu and leaves openedLevel as the caller set
// it.
void AppDelegate::runFirstScene(const std::string& launchUrl, bool& openedLevel)
{
    auto& director = engine::Director::shared();
    // The first scene runs directly, without the router.
    if (!launchUrl.empty() && checkLevelURL(launchUrl)) {
        LoadingScene::Parameters viewer;
        viewer.targetScene = TargetScene::kSharedLevelViewer;
        viewer.levelURL = launchUrl;
        // A null scene means that nothing could be built for the viewer; the player then gets the
        // main menu and openedLevel stays false.
        if (auto scene = LoadingScene::buildTargetScene(viewer)) {
            director.runWithScene(scene);
            openedLevel = true;
            return;
        }
        PDLog("no shared-level viewer is registered for %s", launchUrl.c_str());
    } else if (!launchUrl.empty() && LevelLink::claimsToBeLevelLink(launchUrl)) {
        refuseLevelURL(launchUrl);
    } else if (!launchUrl.empty() && m_facebook) {
        // The answer is not needed, since the main menu follows whether or not the client took the
        // URL.
        m_facebook->handleOpenURL(launchUrl);
    }
    LoadingScene::Parameters menu;
    menu.targetScene = TargetScene::kMainMenu;
    if (auto scene = LoadingScene::buildTargetScene(menu)) {
        director.runWithScene(scene);
        return;
    }
    // Until the main menu exists the loading screen is the first screen there is.
    PDLog("no main menu is registered; showing the loading screen");
    director.runWithScene(LoadingScene::sceneWithTargetScene(TargetScene::kMainMenu, LoadingScene::kDefaultBackground));
}

// ---- the game state ----

void AppDelegate::loadGameState()
{
    if (hooks().loadGameState) hooks().loadGameState();
}

void AppDelegate::saveGameState()
{
    // The two entries are tested separately, so a missing file writer does not stop the upload.
    if (hooks().saveGameStateFile) hooks().saveGameStateFile();
    if (hooks().cloudUpload) hooks().cloudUpload();
}

void AppDelegate::registerLevelStart()
{
    // Reached through the kRegisterLevelStart notification, so the sender needs no access to the
    // delegate.
    if (hooks().countRatingPromptEvent) hooks().countRatingPromptEvent();
}

void AppDelegate::buyHintsPack(const std::string& productID)
{
    // Unlike the other hooks, a missing store is logged, because here the player has asked for
    // something.
    if (hooks().buyHintsPack) hooks().buyHintsPack(productID);
    else PDLog("no store to buy %s from", productID.c_str());
}

// ---- application states ----

void AppDelegate::willResignActive()
{
    // The game is told to pause before the director itself stops.
    platform::NotificationCenter::shared().postNotification(kPauseGame);
    engine::Director::shared().pause();
}

void AppDelegate::didBecomeActive()
{
    // Cloud data is applied before the game is told to resume, so play continues on the updated
    // state.
    if (hooks().cloudSyncAndApply) hooks().cloudSyncAndApply();
    // Checked again at each activation, as another program may have begun playing while this one
    // was inactive.
    if (platform::AudioEngine::shared().isOtherAudioPlaying()) Options::muteMusic();
    platform::NotificationCenter::shared().postNotification(kResumeGame);
    engine::Director::shared().resume();
    auto& ads = platform::InterstitialAdService::shared();
    // The session carries the edition's identity and is started before the service is asked to
    // cache anything. This also runs on the first activation after launch.
    ads.startSession(editionSetting(kAdsAppID), editionSecret(kAdsAppSignature));
    ads.cacheMoreApps();
}

void AppDelegate::didEnterBackground()
{
    // Saving comes first because the system may end a background process without further notice.
    saveGameState();
    if (hooks().cloudSync) hooks().cloudSync();
    engine::Director::shared().stopAnimation();
}

void AppDelegate::willEnterForeground()
{
    // Undoes the stopAnimation of didEnterBackground; the pause from willResignActive is lifted
    // separately, in didBecomeActive.
    engine::Director::shared().startAnimation();
    sendCrossPromotionOpen();
}

void AppDelegate::willTerminate()
{
    // A second call does nothing, so the save, the logout and the director's end happen at most
    // once.
    if (m_terminated) return;
    m_terminated = true;
    // Saved while everything is still up; the observers are removed only afterwards and the
    // director ends last.
    if (m_launched) saveGameState();
    if (m_facebook) m_facebook->logout();
    m_urlChannel.reset();
    platform::NotificationCenter::shared().removeObserver(this, kSaveNotification);
    platform::NotificationCenter::shared().removeObserver(this, kRegisterLevelStart);
    m_viewController.reset();
    engine::Director::shared().end();
}

void AppDelegate::didReceiveMemoryWarning() { engine::Director::shared().purgeCachedData(); }

// After a clock change the next frame's measured time could span the whole jump, so that one step
// is counted as zero.
void AppDelegate::significantTimeChange() { engine::Director::shared().setNextDeltaTimeZero(true); }

// ---- URLs ----

bool AppDelegate::openURL(const std::string& url)
{
    if (checkLevelURL(url)) {
        previewLevelWithLevelURL(url);
        return true;
    }
    // A refused link also answers true: it has been dealt with, and must not go on to the
    // social-network client.
    if (LevelLink::claimsToBeLevelLink(url)) {
        refuseLevelURL(url);
        return true;
    }
    // Completes the social network's login.
    return m_facebook && m_facebook->handleOpenURL(url);
}

bool AppDelegate::pressBackButton() { return BackKey::press(); }

void AppDelegate::refuseLevelURL(const std::string& url)
{
    // Logs only the length of the refused link, not its text.
    PDLog("level link refused: not a plain pd3dlevel link to a level file (%zu characters)", url.size());
    auto L = [](const char* key) { return LocalizationHelper::localizeString(key); };
    PDHelper::showAlertMessageWithTitle(L("editor_download_error_title"), L("editor_download_error_text"),
                                        L("editor_download_error_button_ok"));
}

void AppDelegate::previewLevelWithLevelURL(const std::string& url)
{
    auto router = LoadingScene::sceneWithTargetScene(TargetScene::kSharedLevelViewer, kLevelLinkBackground);
    // The link is given to the router before the swap, so that it is there when the viewer is
    // built. Unlike at launch, a scene is already running and is replaced.
    router->setLevelURL(url);
    router->replaceRunningScene();
}

// ---- the social post ----

bool AppDelegate::checkFacebookLogin()
{
    // There is no client until start-up has created it; callers then see the same false as for a
    // missing login.
    if (!m_facebook) return false;
    auto& defaults = platform::UserDefaults::standard();
    // Token and expiry are restored as a pair; with only one of them stored, the client keeps what
    // it has.
    if (defaults.contains(kTokenKey) && defaults.contains(kExpiryKey)) {
        m_facebook->setAccessToken(defaults.getString(kTokenKey));
        m_facebook->setExpirationDate(defaults.getDate(kExpiryKey));
    }
    if (m_facebook->isSessionValid()) return true;
    // Only starts the login. The outcome arrives later through SessionListener, so the answer for
    // now is false.
    m_facebook->authorize();
    return false;
}

void AppDelegate::postLevelLinkToFacebookWithData(const platform::SocialNetworkClient::Parameters& data,
                                                  std::weak_ptr<platform::SocialDialogDelegate> delegate)
{
    if (checkFacebookLogin()) {
        m_facebook->dialog(kFeedDialog, data, delegate);
        // Cleared only after the dialog call: facebookDidLogin passes the waiting data itself by
        // reference, and an earlier reset would destroy it while still in use.
        m_sharingLinkData.reset();
        m_sharingSocialStep.reset();
        return;
    }
    // Posted once the login, which runs through the URL scheme, succeeds.
    m_sharingLinkData = data;
    // There is one slot, so a second post made while waiting replaces the first. The weak pointer
    // does not keep the screen that asked for the post alive.
    m_sharingSocialStep = std::move(delegate);
}

void AppDelegate::facebookDidLogin()
{
    auto& defaults = platform::UserDefaults::standard();
    // Stored before the waiting post is sent, because that post goes through checkFacebookLogin,
    // which loads the token from the defaults again; an older stored token would replace the new
    // one.
    defaults.set(kTokenKey, m_facebook->accessToken());
    if (auto expiry = m_facebook->expirationDate()) defaults.set(kExpiryKey, *expiry);
    if (auto written = defaults.synchronize(); !written) PDLog("user defaults: %s", written.error().c_str());
    // Still runs when writing the defaults failed, as the values set above are in the client as
    // well.
    if (m_sharingLinkData) postLevelLinkToFacebookWithData(*m_sharingLinkData, m_sharingSocialStep);
}

void AppDelegate::facebookDidLogout()
{
    auto& defaults = platform::UserDefaults::standard();
    // With no stored token there is nothing to forget, and the defaults are not written.
    if (!defaults.contains(kTokenKey)) return;
    defaults.remove(kTokenKey);
    defaults.remove(kExpiryKey);
    if (auto written = defaults.synchronize(); !written) PDLog("user defaults: %s", written.error().c_str());
}
