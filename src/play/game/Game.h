// The game scene in which one level pack is played: backgrounds, the current
// level, the HUD, the tutorial overlay and the snow. It picks the next level,
// saves and restores an unfinished level, pauses and restarts, records a
// completed level with its rewards, and runs the hint dialogue. The editor's
// game derives from it and replaces the hooks.
#pragma once

#include "engine/nodes/Scene.h"
#include "frame/router/LoadingScene.h"
#include "frame/ui/PDScene.h"
#include "platform/ui/AlertView.h"
#include "play/puzzle/GameLevel.h"
#include "play/hud/HUDLayer.h"
#include "play/trophy/HUDTrophyAnimationDelegate.h"
#include "progress/catalogue/LevelPack.h"

#include <memory>
#include <string>
#include <vector>

namespace play {

class TutorialOverlay;
class Game;
using GameRef = std::shared_ptr<Game>;

class Game : public PDScene,
             public GameLevelDelegate,
             public HUDLayerDelegate,
             public HUDTrophyAnimationDelegate,
             public platform::AlertViewDelegate {
public:
    // Child tags.
    static constexpr int kCurrentLevelTag = 101;
    static constexpr int kLevelSlidingOutTag = 302;
    static constexpr int kHUDTag = 303;
    static constexpr int kTutorialTag = 401;
    static constexpr int kBackgroundsHolderTag = 402;
    static constexpr int kCurrentBackgroundTag = 403;
    static constexpr int kOldBackgroundTag = 404;
    static constexpr int kSnowZ = 19;
    static constexpr int kHUDZ = 20;
    static constexpr int kHUDMenuZ = 120;
    static constexpr int kTutorialZ = 100;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kPopupButtonDelay = 1.0f;
    static constexpr float kHintPlayTime = 180.0f;

    // The router's game target: the scene for pack number `pack` (1-based)
    // and level number `level` (1-based).
    static engine::SceneRef gameWithLevelPack(int pack, int andLevel);
    // The layer alone.
    static GameRef create(int pack, int andLevel);
    // Registers the game target with the router and the start-up unlock
    // check, and installs what levels read from the game state.
    static void registerWithRouter();
    static void installPlayServices();

    Game() = default;
    ~Game() override;

    // ---- rules ----
    static int getPlandrelGroupsSplitBasedOnLevelNumber(int index, int totalLevels);
    // 0 = no tutorial; tutorialLevel tells a tutorial level of step 0 apart.
    struct TutorialChoice {
        bool tutorialLevel = false;
        unsigned step = 0;
    };
    static TutorialChoice tutorialStepForLevel(int packNumber, int levelIndex);
    static int getUnlockStarsForLevelPackWithID(int packNumber);
    static bool checkAndUnlockLevelPacks();
    static std::vector<int> checkIfNewGameModesUnlocked();
    static progress::LevelPackList getLevelsPacks();
    static progress::LevelPackRef getLevelsPacksByID(int packNumber);

    // ---- state ----
    int currentLevelIndex() const { return m_currentLevelIndex; }
    int currentLevelPackID() const { return m_currentLevelPackID; }
    const progress::LevelPackRef& levelsPack() const { return m_levelsPack; }
    float sessionTime() const { return m_sessionTime; }
    bool menuIsVisible() const { return m_menuIsVisible; }

    GameLevelRef getCurrentLevel() const;
    HUDLayerRef getHUD() const;
    engine::NodeRef getBackgroundsHolder() const;
    engine::NodeRef getCurrentBackground() const;
    engine::NodeRef getOldBackground() const;
    void markCurrentBackgroundAsOld();
    void markBackgroundAsCurrent(const engine::NodeRef& background);
    void removeOldBackground();

    // ---- notifications ----
    void nextLevelButtonClicked();
    virtual void continueButtonClicked();
    void pauseGame();
    void resumeGame();
    virtual void restartLevel();
    void showMenu();
    void hideMenu();
    void startTutorial();
    void completeTutorial();
    void showHint();
    void updateHintsCount();

    // ---- delegates ----
    void levelShown() override {}
    void levelHidden() override;
    void levelCompleted() override;
    void goBackToLevelSelectionScreen(int packID, const std::string& backgroundFile) override;
    void toggleGroupWithID(unsigned groupIndex) override;
    void trophyAwardClosed() override;
    void willPresentAlertView(platform::AlertView& alert, platform::AlertPresentation& presentation) override;
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    void checkForAchievements();
    void showNextLevel(bool restart);
    // Saves the current level's poses and time unless it is done or a tutorial.
    void saveUnfinishedLevel();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    std::string className() const override { return "Game"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // ---- hooks the editor's game replaces ----
    virtual void initWithLevelPack(int pack, int andLevel);
    virtual void prepareTextureAtlases();
    virtual GameLevelRef createLevelWithData(const std::string& levelName, int numberOfGroups, engine::Color3B color,
                                             bool useColor, engine::Color3B groupsColor, bool isTutorial,
                                             unsigned tutorialStep, const SavedLevelProgress* savedProgress);
    virtual void markLevelAsFullyShown(GameLevel& level);
    virtual void processBackground() {}
    virtual void initalHUDSetup(HUDLayer& hud, GameLevel& forLevel, unsigned andTutorialStep);
    virtual void setSessionTime();
    // A later level of the pack would not open (no plane layout, or a level
    // file gone or damaged since the list was made). The game's own levels
    // come with the game, so nothing is done here.
    virtual void levelUnavailable() {}

    // The scene holding `game`; when its first level would not open, an alert
    // with the text `textKey` and the `fallback` screen instead.
    static engine::SceneRef sceneWithGame(const GameRef& game, const LoadingScene::Parameters& fallback,
                                          const char* textKey);
    static void alertLevelUnavailable(const char* textKey);

    // ---- a won level, as both games show it ----
    // The group switch goes; a better result than before gets its popup and
    // achievement, a level won again its own achievement.
    static void showResult(HUDLayer& hud, bool improved, bool completedBefore);
    // Continue on the level's popup: the pack's popup with this score takes
    // its place, with the back button at once. False when no level popup is up.
    static bool showPackPopupInsteadOfLevels(HUDLayer& hud, unsigned packScore);

private:
    GameLevelRef makeLevel(int index, const TutorialChoice& tutorial);
    void replaceTutorial(const TutorialChoice& tutorial);
    std::shared_ptr<TutorialOverlay> tutorial() const;
    void observe();
    void buyHintsPack(const std::string& productID);
    bool validIndex(int index) const;
    int packIndex() const { return m_currentLevelPackID - 1; }
    std::string hintAlertTitle() const;
    std::string buyAlertTitle() const;

    int m_currentLevelIndex = 0;
    bool m_levelUnreadable = false;  // the level's index is good but no layout reads
    int m_currentLevelPackID = 0;
    progress::LevelPackRef m_levelsPack;
    float m_sessionTime = 0;
    bool m_menuIsVisible = false;
};

} // namespace play
