// The scene router: every change of screen after start-up passes through it.
// It shows the loading look, asks for the game state to be saved as it
// enters, and once its own fade-in is done builds the target screen and
// fades into it. Screens never build one another; they register a factory
// per target number at start-up, so this layer includes none of them.
#pragma once

#include "engine/nodes/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class LoadingScene;
using LoadingSceneRef = std::shared_ptr<LoadingScene>;

class LoadingScene : public engine::Scene {
public:
    static constexpr const char* kSaveNotification = "eventSaveGameProgress";
    static constexpr const char* kDefaultBackground = "background_desk_architect";

    // What a target's factory is given (a copy: the router's own values).
    struct Parameters {
        int targetScene = 0;
        int previousScene = 0;
        int levelPackID = 0;
        int levelID = 0;
        std::optional<std::string> levelPath;
        std::optional<std::string> levelURL;
    };
    using TargetFactory = std::function<engine::SceneRef(const Parameters&)>;

    // The registration table, filled at start-up by the layers that own the screens.
    static void registerTargetScene(int target, TargetFactory factory);
    static void unregisterTargetScene(int target);
    static void unregisterAllTargetScenes();
    static bool hasTargetScene(int target);
    // The target's screen, or null when none is registered or it built nothing.
    static engine::SceneRef buildTargetScene(const Parameters& parameters);

    static LoadingSceneRef sceneWithTargetScene(int target, const std::string& background);
    static LoadingSceneRef sceneWithTargetScene(int target, int previousScene, const std::string& background);

    LoadingScene() = default;
    void initWithTargetScene(int target, int previousScene, const std::string& background);

    void setLevelPackID(int id) { m_parameters.levelPackID = id; }
    void setLevelID(int id) { m_parameters.levelID = id; }
    // Kept as a copy: the caller's string may be gone when the router reads it.
    void setLevelPath(const std::string& path) { m_parameters.levelPath = path; }
    void setLevelURL(const std::string& url) { m_parameters.levelURL = url; }
    const Parameters& parameters() const { return m_parameters; }
    bool hasRouted() const { return m_routed; }

    // Wrap in the 0.5 s fade through black and replace the running scene.
    void replaceRunningScene();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    std::string className() const override { return "LoadingScene"; }
    void dumpState(nlohmann::json& state) const override;

    // Tags of the loading look's parts.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kHalloweenEyesTag = 2;
    static constexpr int kLoadingPictureTag = 3;
    static constexpr int kLoadingLabelTag = 4;

private:
    void buildLook(const std::string& background);
    void route();

    Parameters m_parameters;
    bool m_routed = false;
};
