// The level grid of one pack: eight numbered buttons a row, each showing
// whether its level is locked, open, in progress, completed (per mode) or
// solved with a hint; an open level starts in the game.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scene.h"
#include "frame/ui/PDScene.h"
#include "menus/levels/LevelButton.h"
#include "progress/catalogue/LevelPack.h"

#include <cstdint>
#include <string>

class LevelSelection;
using LevelSelectionRef = std::shared_ptr<LevelSelection>;

class LevelSelection final : public PDScene, public LevelButtonDelegate {
public:
    static constexpr int kGridTag = 302;
    static constexpr int kModeSwitchTag = 394;
    static constexpr int kButtonMenuTag = 395;
    static constexpr int kColumns = 8;

    static engine::SceneRef sceneWithLevelsPack(unsigned p);
    static LevelSelectionRef levelSelectionScreenWithLevelsPack(unsigned p);
    LevelSelection() = default;
    void initWithLevelsPack(unsigned p);

    void createSampleLevelButtons(const progress::LevelPack& pack);
    void levelButtonClicked(int levelID) override;
    void backButtonClicked();
    void toggleGameMode();
    void toggleStats();
    void updateStatsOnSync();

    std::uint32_t levelsPackID() const { return m_levelsPackID; }
    bool playingCustomLevels() const { return m_playingCustomLevels; }
    const std::string& backgroundFilename() const { return m_backgroundFilename; }

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "LevelSelection"; }
    void dumpState(nlohmann::json& state) const override;

private:
    // Unlocking, marks and statistics of one button from the game state.
    void applyState(LevelButton& button, int levelIndex);
    void placeTitle(engine::LabelBMFont& title, engine::Vec2 spot, const engine::Rect& back);
    void goTo(int target, const std::string& background, int levelID = 0, int previousScene = 0);
    engine::MenuItemRef makeModeSwitch();

    std::uint32_t m_levelsPackID = 0;
    bool m_playingCustomLevels = false;
    std::string m_backgroundFilename;
    progress::LevelPackRef m_pack;
};
