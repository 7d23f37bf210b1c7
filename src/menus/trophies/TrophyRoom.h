// The trophy room: the fifteen trophies one at a time on a stage, curtains
// opening, a spotlight, the trophy and its title plate; a locked trophy shows
// its locked picture, "trophy_locked" and how to win it. Swipes and arrows
// move between trophies. Also the catalogue of trophy titles the rest of the
// game reads (kept with the trophy pieces of the play layer, which needs it).
#pragma once

#include "engine/nodes/Scene.h"
#include "frame/ui/PDScene.h"
#include "menus/packs/PDLevelpackNavigationButton.h"
#include "menus/trophies/TrophiesContainer.h"
#include "play/trophy/TrophyTitle.h"

#include <array>
#include <string>

class TrophyRoom;
using TrophyRoomRef = std::shared_ptr<TrophyRoom>;

class TrophyRoom final : public PDScene {
public:
    // Children by tag.
    static constexpr int kSpotlightTag = 4;
    static constexpr int kContainerTag = 12;
    static constexpr int kLeftCurtainTag = 2;
    static constexpr int kRightCurtainTag = 3;
    static constexpr int kTitleTag = 7;
    static constexpr int kMenuTag = 9;
    static constexpr int kNextArrowTag = 10;
    static constexpr int kPreviousArrowTag = 11;
    static constexpr int kBackButtonTag = 1;
    static constexpr int kTouchPriority = 1;
    // Trophy ids in the order the room shows them.
    static constexpr std::array<int, 15> kDisplayOrder = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 10, 1, 13};
    // A finger must travel this share of the window width to change trophy.
    static constexpr float kSwipeShare = 0.2f;
    // Entrance, in seconds after the fade-in.
    static constexpr float kCurtainsDelay = 0.5f, kSpotlightDelay = 1.0f, kTrophiesDelay = 2.0f, kTitleDelay = 2.5f;
    // The router is called this long after the back button, while the curtains close.
    static constexpr float kLeaveDelay = 0.85f;
    static constexpr float kArrowMoveTime = 0.75f, kSwipeMoveTime = 0.5f;
    static constexpr const char* kSwooshSound = "swoosh_short_high.mp3";
    static constexpr const char* kLockedKey = "trophy_locked";
    static constexpr const char* kSyncFinished = "iCloudSyncFinished";

    // The router's target 7.
    static engine::SceneRef scene();
    TrophyRoom() = default;
    void init();

    // The trophy catalogue: localised title and description; "" for an unknown id.
    static std::string getTitleForTrophyWithID(int trophyID);
    // The title in another language, the current language left as it is.
    static std::string getTitleForTrophyWithID(int trophyID, const std::string& inLanguage);
    static std::string getCommentForTrophyWithID(int trophyID);

    void prevButtonClicked();
    void nextButtonClicked();
    void backButtonClicked();
    void prevLevelPack();
    void nextLevelPack();
    void checkCurrentPosition();
    void moveTrophiesToCurrentPosition(bool slow, bool instantly);
    void createTrophies();
    void goBackToMenu();
    void updateStatsOnSync();

    int currentItem() const { return m_currentItem; }
    int totalItems() const { return m_totalItems; }
    bool touchActive() const { return m_touchActive; }
    TrophiesContainerRef container() const;
    PDLevelpackNavigationButtonRef arrow(int tag) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event) override;

    std::string className() const override { return "TrophyRoom"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void clearTouch();
    void playSwoosh();

    bool m_touchActive = false;
    engine::Vec2 m_startTouchPosition;
    engine::Vec2 m_currentTouchPosition;
    int m_currentItem = 0;
    int m_totalItems = 0;
    bool m_leaving = false;
};
