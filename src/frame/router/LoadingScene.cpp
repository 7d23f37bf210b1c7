/*
 * Shows a loading picture while one screen gives way to another, then builds the target and makes
 * it the running scene. A static table maps target numbers to factories and must be filled before
 * a router runs. The path is init, optional setters, onEnter with the save request, the end of the
 * transition, one update, then route. If the target cannot be built, route tries the main menu,
 * and if that fails too the loading scene stays.
 */
#include "frame/router/LoadingScene.h"

#include "engine/base/Director.h"
#include "frame/ui/Background.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "frame/router/TargetScene.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"

#include <map>
#include <nlohmann/json.hpp>

namespace {

// Looked for anywhere in the background's name, with case counting: "desk_halloween" matches,
// "Halloween" does not.
constexpr const char* kHalloweenMark = "halloween";
constexpr const char* kHalloweenEyes = "halloween_eyes.png";
constexpr engine::Vec2 kHalloweenEyesPlace{0.5f, 0.7f};  // fractions of the screen
constexpr const char* kLoadingPicture = "label_loading.png";
constexpr const char* kLoadingFont = "myriadpro_white_36_bold.fnt";
constexpr const char* kLoadingTextKey = "loading_label";
constexpr float kTabletLabelWidth = 160.0f;
constexpr float kPhoneLabelWidth = 80.0f;
constexpr float kLabelAnchorY = 0.57f;
// The engine turns clockwise for positive angles: the label leans 4 degrees
// counter-clockwise.
constexpr float kLabelRotation = -4.0f;

// Built on first use, so a registration made during static initialization of another file still
// finds a ready table.
std::map<int, LoadingScene::TargetFactory>& table()
{
    static std::map<int, LoadingScene::TargetFactory> t;
    return t;
}

} // namespace

// A second registration for the same number replaces the first.
void LoadingScene::registerTargetScene(int target, TargetFactory factory) { table()[target] = std::move(factory); }
// Removing a number that is not registered does nothing.
void LoadingScene::unregisterTargetScene(int target) { table().erase(target); }
void LoadingScene::unregisterAllTargetScenes() { table().clear(); }
// Checks the number only: an empty factory counts as present here, although buildTargetScene
// returns null for it.
bool LoadingScene::hasTargetScene(int target) { return table().count(target) != 0; }

engine::SceneRef LoadingScene::buildTargetScene(const Parameters& parameters)
{
    auto it = table().find(parameters.targetScene);
    // Calling an empty std::function would throw, so it is treated like a missing entry.
    if (it == table().end() || !it->second) return nullptr;
    return it->second(parameters);
}

LoadingSceneRef LoadingScene::sceneWithTargetScene(int target, const std::string& background)
{
    // The previous scene is given as 0, the same as the default in Parameters.
    return sceneWithTargetScene(target, 0, background);
}

LoadingSceneRef LoadingScene::sceneWithTargetScene(int target, int previousScene, const std::string& background)
{
    auto scene = std::make_shared<LoadingScene>();
    scene->initWithTargetScene(target, previousScene, background);
    return scene;
}

void LoadingScene::initWithTargetScene(int target, int previousScene, const std::string& background)
{
    // Wipes all earlier values, so the level pack, level, path and URL setters must be called
    // after this, not before.
    m_parameters = Parameters{};
    m_parameters.targetScene = target;
    m_parameters.previousScene = previousScene;
    buildLook(background);
}

void LoadingScene::buildLook(const std::string& backgroundName)
{
    // Positions are worked out from the window size once, here; a later size change does not move
    // the parts.
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Vec2 centre{win.width / 2.0f, win.height / 2.0f};

    addChild(Background::backgroundWithImage(backgroundName), 0, kBackgroundTag);

    if (backgroundName.find(kHalloweenMark) != std::string::npos) {
        if (auto eyes = engine::Sprite::create(kHalloweenEyes)) {
            // On a 480 by 320 window this gives x 240 and y 224.
            eyes->setPosition(kHalloweenEyesPlace.x * win.width, kHalloweenEyesPlace.y * win.height);
            addChild(eyes, 0, kHalloweenEyesTag);
        }
    }

    // Picture and label are each optional: if one cannot be made, the rest of the look is still
    // built.
    if (auto picture = engine::Sprite::create(PDHelper::convertImageFilenameForCurrentDevice(kLoadingPicture))) {
        if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
        picture->setPosition(centre);
        addChild(picture, 0, kLoadingPictureTag);
    }

    auto label = BitmapLabelHelper::createLabelWithFont(kLoadingFont, LocalizationHelper::localizeString(kLoadingTextKey));
    if (label) {
        // Sets the width per device kind, since the translated text differs in length from
        // language to language.
        BitmapLabelHelper::resizeLabel(*label, PDHelper::currentDeviceIsiPad() ? kTabletLabelWidth : kPhoneLabelWidth);
        // Keeps the label's own horizontal anchor and changes just the vertical one.
        label->setAnchorPoint({label->getAnchorPoint().x, kLabelAnchorY});
        label->setPosition(centre);
        label->setRotation(kLabelRotation);
        addChild(label, 0, kLoadingLabelTag);
    }
}

// The cast shares ownership with the pointer from self(), so the director holds the same object
// rather than a copy.
void LoadingScene::replaceRunningScene() { engine::Director::shared().replaceScene(std::static_pointer_cast<Scene>(self())); }

void LoadingScene::onEnter()
{
    // Every change of screen saves the game state, before the target is built.
    platform::NotificationCenter::shared().postNotification(kSaveNotification);
    // Comes after the notification, so the save request is out before the base class begins its
    // own entering work.
    Scene::onEnter();
}

void LoadingScene::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    // Routing waits for an update instead of running here, so the scene is not replaced from
    // inside its own transition callback.
    scheduleUpdate();
}

void LoadingScene::update(float)
{
    // Runs once.
    unscheduleUpdate();
    // Stopped before route, which may replace this scene or, when nothing can be built, leave it
    // running; either way update is not asked for again.
    unscheduleAllSelectors();
    route();
}

void LoadingScene::route()
{
    // A second guard besides the unscheduling: one router replaces the scene at most once, even if
    // update is called again.
    if (m_routed) return;
    m_routed = true;
    // Copied before the resets below, so the factory still receives the level path and URL.
    Parameters parameters = m_parameters;
    // Handed on once: a later router for the same target starts clean.
    m_parameters.levelPath.reset();
    m_parameters.levelURL.reset();

    // The number is checked first, so a factory registered under an unknown number is not called.
    // A null target from either branch leads to the fallback.
    engine::SceneRef target;
    if (!TargetScene::isKnown(parameters.targetScene))
        PDLog("no screen has the number %d; going to the main menu", parameters.targetScene);
    else if (!(target = buildTargetScene(parameters)))
        PDLog("screen %d is not available", parameters.targetScene);

    // Without a screen the router would stay for ever: the main menu instead.
    if (!target && parameters.targetScene != TargetScene::kMainMenu) {
        // Starts from fresh values, so the level and pack of the failed target do not reach the
        // main menu.
        Parameters menu;
        menu.targetScene = TargetScene::kMainMenu;
        target = buildTargetScene(menu);
    }
    // Also reached when the main menu was itself the target and failed; it is not tried twice.
    // m_routed stays true, so this router makes no further attempt.
    if (!target) {
        PDLog("no main menu is registered; the loading screen stays");
        return;
    }
    engine::Director::shared().replaceScene(target);
}

// The level path and URL are left out of the dump. The numbers stay readable after routing, since
// route clears just those two.
void LoadingScene::dumpState(nlohmann::json& state) const
{
    state["targetScene"] = m_parameters.targetScene;
    state["previousScene"] = m_parameters.previousScene;
    state["levelPackID"] = m_parameters.levelPackID;
    state["levelID"] = m_parameters.levelID;
    state["routed"] = m_routed;
}
