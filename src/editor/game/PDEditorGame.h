// The game scene for the player's own levels and the downloaded ones: each
// level is built from its level file in its theme's colour and shows once its
// theme's background has loaded; results are kept per level file, and the
// way out leads to the custom-level browser instead of the level selection.
#pragma once

#include "frame/ui/Background.h"
#include "frame/ui/BackgroundDelegate.h"
#include "play/game/Game.h"

#include <memory>
#include <string>

class PDEditorProcessingPopup;
class PDEditorGame;
using PDEditorGameRef = std::shared_ptr<PDEditorGame>;

class PDEditorGame final : public play::Game, public BackgroundDelegate {
public:
    static constexpr int kProcessingPopupTag = 693;
    static constexpr int kProcessingPopupZ = 1000;
    static constexpr const char* kLevelFileExtension = ".pdlevel";
    // The pack the level-pack selection opens on its custom-level page with.
    static constexpr int kCustomLevelsPageID = 999;
    // The theme of a file whose theme names no pack.
    static constexpr int kFallbackThemeIndex = 1;

    // The router's custom-level game target: pack number `pack` (1-based, one
    // of the two special packs) and level number `andLevel` (1-based).
    static engine::SceneRef gameWithLevelPack(int pack, int andLevel);
    static PDEditorGameRef create(int pack, int andLevel);

    PDEditorGame() = default;

    // ---- overrides of the game scene ----
    void levelCompleted() override;
    void goBackToLevelSelectionScreen(int packID, const std::string& backgroundFile) override;
    void continueButtonClicked() override;
    void backgroundFinishedAsyncLoading(Background* background) override;
    void changeBackgroundTo(const BackgroundRef& background);

    std::shared_ptr<PDEditorProcessingPopup> processingPopup() const;
    std::string className() const override { return "PDEditorGame"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    void initWithLevelPack(int pack, int andLevel) override;
    void prepareTextureAtlases() override;
    play::GameLevelRef createLevelWithData(const std::string& levelName, int numberOfGroups, engine::Color3B color,
                                           bool useColor, engine::Color3B groupsColor, bool isTutorial,
                                           unsigned tutorialStep,
                                           const play::SavedLevelProgress* savedProgress) override;
    void markLevelAsFullyShown(play::GameLevel&) override {}
    void processBackground() override;
    void initalHUDSetup(play::HUDLayer& hud, play::GameLevel& forLevel, unsigned andTutorialStep) override;
    void setSessionTime() override;
    void levelUnavailable() override;

private:
    // Where the player goes when a level file would not open: the browser,
    // or the pack page's custom levels while no browser is registered.
    static LoadingScene::Parameters wayBackFromUnreadableFile(int pack);
    void showProcessingPopup();

    // Held while its parts load (the loader only keeps a weak reference).
    BackgroundRef m_loadingBackground;
};
