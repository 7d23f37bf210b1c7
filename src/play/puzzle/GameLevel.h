// The playable puzzle of one level: a full-screen layer that reads a plane
// layout, cuts the level's picture into pieces over one to three groups,
// slides in and out, turns the groups by touch, checks the win and counts
// stars and score. The game scene makes one per level and is its delegate.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/render/Texture.h"
#include "play/game/FinalImage.h"
#include "play/puzzle/LevelPlay.h"
#include "play/puzzle/Plandrel.h"
#include "play/puzzle/PlandrelContainer.h"
#include "play/puzzle/PlanesFile.h"
#include "play/puzzle/SavedPlay.h"
#include "play/puzzle/TurnMarker.h"
#include "progress/state/LevelProgress.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace play {

class GameLevel;
using GameLevelRef = std::shared_ptr<GameLevel>;

class GameLevelDelegate {
public:
    virtual ~GameLevelDelegate() = default;
    virtual void levelShown() {}
    virtual void levelHidden() {}
    virtual void levelCompleted() {}
};

class GameLevel : public engine::Layer {
public:
    // Tags inside the level.
    static constexpr int kFinalImageTag = 331;
    static constexpr int kContainerTag = 332;
    static constexpr int kFirstGroupTag = 333;
    static constexpr int kTurnMarkerTag = 402;
    static constexpr int kTouchPriority = 1;

    // Slides and delays, seconds.
    static constexpr float kOffscreenX = 2000.0f;
    static constexpr float kShowDelay = 0.85f;
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kLoadRetryTime = 0.2f;
    static constexpr float kWinToCompletedTime = 2.0f;
    static constexpr float kPhonePlacementScale = 0.5f;

    // Makes a level of `levelName` (its pictures "<name>-final.png" and
    // "<name>-clean.png"). `groups` counts only in Pro: 2, or 3 for anything
    // above 2. `groupColor` is the pack's group colour and has no effect.
    static GameLevelRef levelWithData(const std::string& levelName, int groups, engine::Color3B color, bool useColor,
                                      engine::Color3B groupColor, bool isTutorial, unsigned tutorialStep,
                                      const SavedLevelProgress* savedProgress);

    // The same from the level's progress record (its current mode's slot).
    static GameLevelRef levelWithData(const std::string& levelName, int groups, engine::Color3B color, bool useColor,
                                      engine::Color3B groupColor, bool isTutorial, unsigned tutorialStep,
                                      const progress::LevelProgress* savedProgress);

    // No saved progress: a fresh start.
    static GameLevelRef levelWithData(const std::string& levelName, int groups, engine::Color3B color, bool useColor,
                                      engine::Color3B groupColor, bool isTutorial, unsigned tutorialStep,
                                      std::nullptr_t)
    {
        return levelWithData(levelName, groups, color, useColor, groupColor, isTutorial, tutorialStep,
                             static_cast<const SavedLevelProgress*>(nullptr));
    }

    GameLevel(const LevelPlayConfig& config);
    ~GameLevel() override;

    // ---- identity ----
    void setLevelPackID(unsigned id) { m_levelPackID = id; }
    unsigned levelPackID() const { return m_levelPackID; }
    void setLevelID(unsigned id) { m_levelID = id; }
    unsigned levelID() const { return m_levelID; }
    const std::string& getLevelName() const { return m_levelName; }
    GameMode gameMode() const { return m_play.gameMode(); }
    bool isTutorial() const { return m_play.isTutorial(); }
    unsigned tutorialLevelStep() const { return m_play.tutorialLevelStep(); }
    bool useHintButton() const;
    // The layout this level was built from (1 to 5).
    int planesFileNumber() const { return m_planesNumber; }

    // ---- groups ----
    const std::vector<int>& plandrelGroups() const { return m_plandrelGroups; }
    void setPlandrelGroups(std::vector<int> tags);
    PlandrelRef groupAt(std::size_t index) const;
    PlandrelContainerRef container() const { return getChildByTag<PlandrelContainer>(kContainerTag); }
    TurnMarkerRef turnMarker() const { return getChildByTag<TurnMarker>(kTurnMarkerTag); }
    FinalImageRef finalImage() const { return getChildByTag<FinalImage>(kFinalImageTag); }
    int currentGroup() const { return m_play.currentGroup(); }
    void setCurrentGroup(int index) { m_play.setCurrentGroup(index); }
    void toggleGroupWithID(int index) { m_play.toggleGroupWithID(index); }
    void highlightGroupWithID(int index) { m_play.highlightGroupWithID(index); }
    std::vector<SavedGroupState> getGroupsState() const;
    // The same as the progress records the game saves.
    progress::PlandrelStateList getGroupsStateRecords() const;
    void setGroupsColorTo(engine::Color3B colour);
    void createPrintPieceWithID(int id, engine::Vec3 position, engine::Vec3 rotation, bool forceGroup, int groupIndex,
                                const engine::TextureRef& texture, const PDTextureArea& area, float size);

    // ---- showing ----
    void show();
    void prepareForShowing();
    void markAsFullyShown();
    void hide();
    bool isFullyShown() const { return m_play.isFullyShown(); }
    void markAsUsingCustomBackground() { m_usingCustomBackground = true; }
    bool isUsingCustomBackground() const { return m_usingCustomBackground; }

    // ---- states ----
    void pause() { m_play.pause(); }
    void resume() { m_play.resume(); }
    void showMenu() { m_play.showMenu(); }
    void hideMenu() { m_play.hideMenu(); }
    LevelState state() const { return m_play.state(); }
    bool isCompleted() const { return m_play.isCompleted(); }
    bool isRulersAnimationActive() const { return m_winAnimation; }
    void unloadPlandrelCache() { m_winAnimation = false; }
    void cancelLevel();

    // ---- hints, time, stars, score ----
    void showHint();
    bool isInHintMode() const { return m_play.isInHintMode(); }
    bool cheatUsed() const { return m_play.cheatUsed(); }
    void beginCountingTime() { m_play.beginCountingTime(); }
    float getPlayTime() const { return m_play.getPlayTime(); }
    std::array<float, 3> getStarsStatus() const { return m_play.getStarsStatus(); }
    int getStarsCount() const { return m_play.getStarsCount(); }
    int getTimeScores() const { return m_play.getTimeScores(); }
    int getStarsScores() const { return m_play.getStarsScores(); }
    int getScores() const { return m_play.getScores(); }
    float getLevel2DRotation() const { return m_play.getLevel2DRotation(); }
    static std::array<float, 3> convertTimeToStars(float seconds, GameMode mode);
    static float roundPercents(float value);

    // The rules themselves, for readers that need more than the above.
    const LevelPlay& play() const { return m_play; }

    void setDelegate(std::weak_ptr<GameLevelDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<GameLevelDelegate> delegate() const { return m_delegate.lock(); }

    // ---- hooks the editor's level overrides ----
    virtual void logStart();
    virtual void logUseSolution();
    virtual void cleanupOnEnter();

    // ---- engine ----
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    void ccTouchesCancelled(const engine::TouchSet& touches, const engine::TouchEvent& event) override;
    std::string className() const override { return "GameLevel"; }
    void dumpState(nlohmann::json& state) const override;

    // Analytics details that live in the game state and catalogue; the game
    // scene fills them in (English pack title, whether the level has a score, hints left).
    struct LogDetails {
        std::string levelpackName;
        bool alreadyPlayed = false;
        int hintsLeft = 0;
    };
    static void setLogDetailsProvider(std::function<LogDetails(const GameLevel&)> provider);

    // Makes the turn marker of Normal levels; the HUD installs its own
    // marker with pictures. None gives the plain TurnMarker.
    static void setTurnMarkerFactory(std::function<TurnMarkerRef()> factory);

protected:
    // For levels built another way (the editor's): the pieces of the base
    // they set up themselves.
    LevelPlay& mutablePlay() { return m_play; }
    void setLevelName(std::string name) { m_levelName = std::move(name); }
    void setPlanesFileNumber(int number) { m_planesNumber = number; }
    engine::Size windowSize() const { return m_window; }
    // The turn marker at the window centre, wired to the rules.
    void addTurnMarker();

    void parseDataWithSavedProgress(const std::vector<PlaneDescription>& planes,
                                    const std::optional<std::vector<SavedGroupState>>& saved);
    void startTutorial();

private:
    void runWinSequence();
    std::vector<LevelTouch> toLevelTouches(const engine::TouchSet& touches) const;
    void logWithCommonParameters(const std::string& event, std::vector<std::pair<std::string, std::string>> extra);

    LevelPlay m_play;
    unsigned m_levelPackID = 0;
    unsigned m_levelID = 0;
    std::string m_levelName;
    std::vector<int> m_plandrelGroups;
    bool m_usePlandrelColor = false;
    engine::Color3B m_plandrelColor;
    bool m_winAnimation = false;
    bool m_usingCustomBackground = false;
    int m_planesNumber = 0;
    engine::Size m_window;
    std::weak_ptr<GameLevelDelegate> m_delegate;
};

} // namespace play
