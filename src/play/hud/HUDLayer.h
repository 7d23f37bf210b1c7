// The heads-up layer of the game scene: every control and message of a level
// in play (restart, menu, hint, body buttons, group selector, time and level
// panels, completion popups, unlock notifications, the flash, the completion
// animation and the pause menu). It talks to the game scene only by posting
// notifications and through its delegate.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/input/Menu.h"
#include "play/hud/HUDNotificationPopup.h"
#include "play/trophy/HUDTrophyAnimationDelegate.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace play {

// Both calls have empty default bodies, so a receiver overrides just the ones it needs and a
// missing override is silently ignored.
class HUDLayerDelegate {
public:
    virtual ~HUDLayerDelegate() = default;
    virtual void goBackToLevelSelectionScreen(int packID, const std::string& backgroundFile) {}
    virtual void toggleGroupWithID(unsigned groupIndex) {}
};

// Forward declarations are enough here because this header only names these types inside shared
// pointers. Code that calls into a returned control has to include that control's own header.
class HintButton;
class HUDGroupSelector;
class HUDLevelCompletePopup;
class IngameMenu;
class HUDLayer;
using HUDLayerRef = std::shared_ptr<HUDLayer>;

// None of the fields keeps a pointer to a child control, so the tags below are what identifies
// one. Two siblings sharing a tag would make a lookup ambiguous, so a new control needs a number
// of its own. The layer is also the notification popup's delegate, which is how it learns that one
// message has gone and the next may come.
class HUDLayer final : public engine::Layer, public HUDNotificationPopupDelegate {
public:
    // Child tags.
    static constexpr int kCompleteAnimationTag = 349;
    static constexpr int kWhiteSplashTag = 328;
    static constexpr int kTimePanelTag = 201;
    static constexpr int kLevelNumberPanelTag = 208;
    static constexpr int kLevelNamePopupTag = 211;
    static constexpr int kLevelCompletePopupTag = 203;
    static constexpr int kLevelPackCompletePopupTag = 205;
    static constexpr int kNotificationPopupTag = 452;
    static constexpr int kResultImprovedStampTag = 569;
    static constexpr int kButtonMenuTag = 433;
    static constexpr int kRestartButtonTag = 555;
    static constexpr int kContinueButtonTag = 568;
    static constexpr int kNextLevelButtonTag = 202;
    static constexpr int kLevelSelectButtonTag = 567;
    static constexpr int kGroupSelectorTwoTag = 570;
    static constexpr int kGroupSelectorThreeTag = 571;
    static constexpr int kHintButtonTag = 451;
    static constexpr int kIngameMenuTag = 450;
    static constexpr int kTrophyAwardTag = 460;
    // Timings, seconds.
    static constexpr float kAutoHideExtra = 3.0f;
    static constexpr float kNotificationDelay = 1.4f;
    static constexpr float kStampDelay = 1.0f;
    static constexpr float kTrophyAwardDelay = 0.8f;

    // The way to get a usable layer: the constructor is public but leaves the pack at 0 and builds
    // nothing, and the set-up in initForLevelPack is private.
    static HUDLayerRef hudForLevelPack(int packID);
    HUDLayer() = default;
    ~HUDLayer() override;

    // The delegate is held weakly, so the layer does not keep it alive. It may have expired by the
    // time a control is used, and has to be locked and checked before each call.
    void setDelegate(std::weak_ptr<HUDLayerDelegate> d) { m_delegate = std::move(d); }
    void setBackgroundFile(std::string file) { m_backgroundFile = std::move(file); }
    const std::string& backgroundFile() const { return m_backgroundFile; }
    void setPackID(int id) { m_packID = id; }
    int packID() const { return m_packID; }
    int levelPackSelectButtonMode() const { return m_levelPackSelectButtonMode; }
    // One-way: the class offers no call that turns the animation on again.
    void disableCompletionAnimation() { m_completionAnimationDisabled = true; }
    const std::vector<int>& notificationsQueue() const { return m_notificationsQueue; }

    // ---- driven by the game scene ----
    void setCurrentLevelID(int level, int totalLevels);
    void setCurrentTime(float seconds);
    void setCurrentLevelStarsStatus(const std::array<float, 3>& status);
    void updateHintsCount();
    void showHintButton();
    void hideHintButton();
    void showPlandrelGroupSwitchWithGroups(int groups, int currentSelection);
    void hidePlandrelGroupSwitch();
    void showLevelNamePopupWithName(const std::string& name, float andDelay);
    void hideLevelNamePopup();
    // The total comes first, before the two parts it is shown after. The first four arguments are
    // all unsigned, so swapping two of them compiles without an error and shows the wrong figures.
    void showLevelCompletePopupWithTotalScore(unsigned score, unsigned timeScore, unsigned starsScore,
                                              unsigned starsCount, float andPlayTime, bool andAutoHide);
    void hideLevelCompletePopup();
    bool isLevelCompletePopupVisible() const;
    // The popup treats a score of 0 as "no score": it hides the score line and lowers the
    // well-done text.
    void showLevelPackCompletePopupWithScore(unsigned score);
    void hideLevelPackCompletePopup();
    void showResultImprovedPopup();
    void showNextLevelButtonWithDelay(float seconds);
    void showNextLevelButton() { showNextLevelButtonWithDelay(0); }
    void hideNextLevelButton();
    void showBackToMenuButtonWithDelay(float seconds);
    void hideBackToMenuButton();
    void showAdvancedModeUnlockedPopup();
    void showProModeUnlockedPopup();
    void showLevelPackUnlockedPopup();
    // The receiver is passed weakly, so an award still on screen does not extend the life of
    // whoever asked for it.
    void showTrophyAwardForAwardWithID(int trophyID, std::weak_ptr<HUDTrophyAnimationDelegate> withDelegate);

    // ---- its own controls ----
    void showIngameMenu();
    void hideIngameMenu();
    void showIngameMenuInstantly();
    void hideIngameMenuInstantly() {}
    void togglePlandrelGroup();
    // Called by the popup once its slide-out has finished, not when hiding begins. The popup
    // already reports itself hidden at that point, so it can be shown again from inside this call.
    void notificationPopupHidden() override;

    // A control of the button menu by tag.
    engine::NodeRef button(int tag) const;
    std::shared_ptr<IngameMenu> ingameMenu() const;
    std::shared_ptr<HintButton> hintButton() const;
    std::shared_ptr<HUDGroupSelector> groupSelector(int tag) const;

    void onExit() override;
    std::string className() const override { return "HUDLayer"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void initForLevelPack(int packID);
    void buildButtons();
    void observe();
    void checkNotificationsQueue();
    void levelSelectClicked();
    void toLevelPackSelection();
    void toMainMenu();

    std::weak_ptr<HUDLayerDelegate> m_delegate;
    int m_packID = 0;
    int m_levelPackSelectButtonMode = 1;
    bool m_completionAnimationDisabled = false;
    std::string m_backgroundFile;
    // The popup holds one content id at a time, and showing it again stops the message in
    // progress. Notifications that arrive together therefore have to wait here for their turn.
    std::vector<int> m_notificationsQueue;
};

} // namespace play
