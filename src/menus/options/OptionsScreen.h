// The options screen: sound and music switches, the rotation-speed slider,
// the language, cloud, game-service and credits buttons, and a game reset
// behind a confirmation panel. Its settings live in the game state and the
// audio engine; a changed setting goes to the cloud store at once.
#pragma once

#include "engine/input/Menu.h"
#include "frame/ui/PDScene.h"
#include "menus/options/OptionsScrollButton.h"

#include <memory>
#include <string>
#include <vector>

class OptionsScreen;
using OptionsScreenRef = std::shared_ptr<OptionsScreen>;

class OptionsScreen final : public PDScene, public OptionsScrollButtonDelegate {
public:
    static constexpr int kCreditsTag = 301, kResetTag = 302, kSpeedKnobTag = 305, kSoundTag = 306, kMusicTag = 307;
    static constexpr int kYesTag = 308, kNoTag = 309, kGameServiceTag = 312, kLanguagesTag = 313, kCloudTag = 314;
    static constexpr int kMainPanelTag = 501, kResetPanelTag = 502, kMainMenuTag = 503, kResetMenuTag = 504;
    static constexpr int kBackMenuTag = 505, kSpeedHeaderTag = 506, kResetTextTag = 507;
    // The stored speed is the knob's value plus this: 0.5 to 1.5, 1.0 in the middle.
    static constexpr float kSpeedOffset = 0.5f;

    static engine::SceneRef scene();
    static OptionsScreenRef layer();
    OptionsScreen() = default;
    void init();

    void backButtonClicked();
    void creditsButtonClicked();
    void languagesButtonClicked();
    void cloudButtonClicked();
    void gameCenterButtonClicked();
    void resetButtonClicked();
    void resetYesButtonClicked();
    void resetNoButtonClicked();
    void soundButtonClicked();
    void musicButtonClicked();
    void optionsScrollButtonWithTag(int tag, float value) override;
    // Switches and knob from the audio engine and the game state.
    void updateStatsOnSync();

    bool isResetPanelShown() const;
    bool gameServiceButtonShown() const { return m_gameServiceShown; }
    OptionsScrollButtonRef speedKnob() const;
    engine::MenuRef mainMenu() const;
    engine::MenuRef resetMenu() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "OptionsScreen"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void buildMainPanel(engine::Node& panel);
    void buildSlider(engine::Node& panel);
    void buildResetPanel(engine::Node& panel);
    void logButton(const std::string& button);
    void showMainPanel();
    void settingsChanged();

    bool m_gameServiceShown = false;
    // Which main-panel buttons were enabled when the reset panel opened.
    std::vector<std::pair<engine::MenuItemRef, bool>> m_enabledBeforeReset;
};
