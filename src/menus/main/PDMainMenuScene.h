// The home screen: logo, play button, round menu buttons, the social page and
// cloud buttons. It signs the player in to the game service and hears the
// service while it is on screen.
#pragma once

#include "engine/nodes/Scene.h"
#include "frame/ui/PDScene.h"
#include "platform/ui/AlertView.h"
#include "progress/services/GameKitHelperProtocol.h"

#include <memory>

// Receives button clicks, game-service callbacks and alert callbacks in one object. It has to be
// owned by a shared pointer, because init() and buyMoreHints() hand that pointer on as a delegate;
// scene() and layer() take care of this.
class PDMainMenuScene final : public PDScene,
                              public progress::GameKitHelperProtocol,
                              public platform::AlertViewDelegate {
public:
    static constexpr int kPlayTag = 303, kLogoTag = 305, kHintsTag = 306, kMenuTag = 307, kTrophiesTag = 308;
    static constexpr int kAchievementsTag = 309, kLeaderboardsTag = 310, kOptionsTag = 311, kEditorTag = 312;
    static constexpr int kCloudTag = 313, kSocialTag = 314, kCopyrightTag = 315;
    static constexpr int kRecommendedTrophy = 1;
    // Selects the font modifier for the buy-hints alert in the current language.
    static constexpr int kBuyHintsAlertID = 3;
    static constexpr const char* kBackground = "background_desk_architect";
    static constexpr const char* kMenuMusic = "music_architecture.mp3";
    static constexpr float kMenuMusicVolume = 0.5f;
    // Seconds between the end of the entering transition and the hints button's appearance.
    static constexpr float kHintsButtonDelay = 1.5f;
    // The publisher's page is a setting.
    static constexpr const char* kPublisherPageSetting = "social.publisherPage";

    // Wraps a fresh layer() in an engine scene.
    static engine::SceneRef scene();
    static std::shared_ptr<PDMainMenuScene> layer();
    PDMainMenuScene() = default;
    // Called by layer(); other code that constructs the class directly must call it once, after a
    // shared pointer owns the object.
    void init();

    static void openFacebookPage();

    void playButtonWasClicked();
    void editorButtonWasClicked();
    void showTrophies();
    void showAchievements();
    void showLeaderboards();
    void optionsButtonWasClicked();
    void facebookButtonClick();
    void buyMoreHints();
    void cloudButtonClick();

    // Game service.
    void onLocalPlayerAuthenticationChanged() override;
    void onLocalPlayerAuthenticationError() override;
    // The empty handlers satisfy the interface; the menu shows none of these results.
    void onFriendListReceived(const std::vector<std::string>&) override {}
    void onPlayerInfoReceived(const std::vector<std::string>&) override {}
    void onScoresSubmitted(bool) override {}
    void onScoresReceived(const std::vector<std::int64_t>&) override {}
    void onAchievementReported(const platform::GameServiceAchievement&) override {}
    void onAchievementsLoaded(const std::map<std::string, platform::GameServiceAchievementRef>&) override {}
    void onResetAchievements(bool) override {}
    void onAchievementsViewDismissed() override {}
    void onLeaderboardViewDismissed() override {}

    // The buy-hints alert.
    void willPresentAlertView(platform::AlertView& alert, platform::AlertPresentation& presentation) override;
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "PDMainMenuScene"; }

private:
    void goTo(int target);
    void logButton(const std::string& button);
    // Set in init() and not updated when authentication fails later.
    bool m_gameServiceAvailable = false;
};
