// The cloud settings screen: the player turns syncing of progress and
// settings through the cloud store on (yes) or off (no). Every way out leads
// to the options screen.
#pragma once

#include "frame/ui/PDScene.h"

class CloudSettings;
using CloudSettingsRef = std::shared_ptr<CloudSettings>;

class CloudSettings final : public PDScene {
public:
    static constexpr int kMenuTag = 301, kYesTag = 302, kNoTag = 303, kNotesTag = 304, kStateTag = 305;

    static engine::SceneRef scene();
    static CloudSettingsRef layer();
    CloudSettings() = default;
    void init();

    void yesButtonClicked();
    void noButtonClicked();
    void backButtonClicked();
    void goBackToOptionsScreen();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "CloudSettings"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void logButton(const std::string& button);
};
