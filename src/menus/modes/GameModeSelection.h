// The game-mode screen: three cards (Normal, Advanced, Pro), the last two
// opening at 30 and 50 stars. A choice is stored, sent to the cloud and the
// screen it came from comes back. Also owns the rule by which a mode from
// the cloud is applied without changing the mode of a level being played.
#pragma once

#include "engine/nodes/Scene.h"
#include "frame/ui/PDScene.h"
#include "progress/state/GameMode.h"

#include <cstdint>
#include <optional>

class GameModeSelection;
using GameModeSelectionRef = std::shared_ptr<GameModeSelection>;

class GameModeSelection final : public PDScene {
public:
    static constexpr unsigned kAdvancedStars = 30;
    static constexpr unsigned kProStars = 50;
    static constexpr const char* kBackground = "background_desk_wooden";
    static constexpr const char* kSyncFinished = "iCloudSyncFinished";
    // Tags of the screen's parts.
    static constexpr int kTitleTag = 1;
    static constexpr int kStarsPanelTag = 2;
    static constexpr int kNormalInfoTag = 11, kAdvancedInfoTag = 12, kProInfoTag = 13;
    static constexpr int kCardMenuTag = 20;
    static constexpr int kPlayMenuTag = 21;
    static constexpr int kInstructionsShadowTag = 22, kInstructionsTag = 23;
    // Inside the card menu: the back button and the card buttons; inside the
    // play menu: the play buttons. Card and play buttons carry their mode as tag.
    static constexpr int kBackButtonTag = 100;

    // The router's target: a new screen returning to `previousScene` with `levelPackID`.
    static engine::SceneRef sceneWithLevelPackID(std::uint32_t levelPackID, int andPreviousScene);
    GameModeSelection() = default;
    void init();

    void switchToNormalMode() { switchTo(progress::kGameModeNormal); }
    void switchToAdvancedMode() { switchTo(progress::kGameModeAdvanced); }
    void switchToProMode() { switchTo(progress::kGameModePro); }
    void backButtonClicked() { goBack(true); }
    void goBack(bool logged);
    void updateStatsOnSync();

    // A mode from the cloud merge: while a level is played it is only
    // remembered (the level keeps the mode it started in); outside the game
    // the mode is set and any remembered one is forgotten, since it is older.
    static void changeGameModeFromiCloud(std::uint32_t mode);
    static std::optional<std::uint32_t> rememberedCloudGameMode();
    static void forgetRememberedCloudGameMode();

    std::uint32_t levelPackID() const { return m_levelPackID; }
    void setLevelPackID(std::uint32_t id) { m_levelPackID = id; }
    int previousScene() const { return m_previousScene; }
    void setPreviousScene(int target) { m_previousScene = target; }

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "GameModeSelection"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void switchTo(progress::GameMode mode);
    void addCards(progress::GameMode current, unsigned stars);

    std::uint32_t m_levelPackID = 0;
    int m_previousScene = 0;
    bool m_leaving = false;
};
