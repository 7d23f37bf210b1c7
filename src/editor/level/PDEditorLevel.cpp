/*
 * Builds a playable puzzle from one picture. The factory settles the play settings first, because
 * the game mode in them decides how many piece groups initWithImage creates; then come the
 * container with its groups, the finished picture, and one piece for each plane of a randomly
 * chosen layout. Colour is applied last, once the pieces exist. The layout number picked last is
 * shared by all editor levels through one static value.
 */
#include "editor/level/PDEditorLevel.h"

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "play/puzzle/PlayRandom.h"
#include "play/puzzle/PlaySettings.h"

#include <nlohmann/json.hpp>

namespace {
constexpr unsigned kTutorialStep = 1;
}

PDEditorLevel::PDEditorLevel(const play::LevelPlayConfig& config) : GameLevel(config) {}

int& PDEditorLevel::previousNumberForEditorLevels()
{
    static int previous = 0;
    return previous;
}

PDEditorLevelRef PDEditorLevel::levelWithImage(const engine::Image& image, engine::Color3B color, bool useGameMode)
{
    auto level = std::make_shared<PDEditorLevel>(playConfig(useGameMode));
    level->initWithImage(image, color, useGameMode);
    return level;
}

play::LevelPlayConfig PDEditorLevel::playConfig(bool useGameMode)
{
    const play::PlaySettings settings = play::PlaySettings::current();
    play::LevelPlayConfig config;
    // Without useGameMode the player's mode is ignored, but the rotation settings below are the
    // player's in both cases.
    config.gameMode = useGameMode ? settings.gameMode : play::GameMode::Normal;
    // Anything but Advanced and Pro plays as Normal.
    if (config.gameMode != play::GameMode::Advanced && config.gameMode != play::GameMode::Pro)
        config.gameMode = play::GameMode::Normal;
    config.tutorialLevel = false;
    config.tutorialLevelStep = kTutorialStep;
    config.rotationKoefficient = settings.rotationKoefficient;
    config.rotationSpeed = settings.rotationSpeed;
    config.windowSize = engine::Director::shared().getWinSize();
    return config;
}

void PDEditorLevel::initWithImage(const engine::Image& image, engine::Color3B color, bool useGameMode)
{
    setLevelName(kLevelName);
    const bool pro = gameMode() == play::GameMode::Pro;

    auto container = play::PlandrelContainer::node(windowSize());
    addChild(container, 0, kContainerTag);
    // Pro plays with two groups, the other modes with one. They must be in place before
    // parseDataWithImage runs, because it leaves the choice of a group for each piece to the
    // level.
    std::vector<int> tags{kFirstGroupTag};
    if (pro) tags.push_back(kSecondGroupTag);
    for (int tag : tags) container->addChild(play::Plandrel::plandrelIsTutorial(false, kTutorialStep, nullptr), 0, tag);
    setPlandrelGroups(tags);
    setCurrentGroup(0);

    // One texture with readable pixels for every piece and the finished picture.
    auto texture = engine::Texture::createMutable(image);
    auto finalImage = play::FinalImage::imageWithTexture(texture, windowSize());
    addChild(finalImage, 0, kFinalImageTag);

    // The mode alone is not enough here: playConfig also reports Normal when useGameMode is false,
    // and such a level shows no marker.
    if (gameMode() == play::GameMode::Normal && useGameMode) addTurnMarker();

    parseDataWithImage(texture);

    // The finished picture is a child of the level and not of a group, so it gets the same colour
    // separately below.
    setGroupsColorTo(color);
    if (pro) highlightGroupWithID(currentGroup());
    finalImage->setColor(color);
}

void PDEditorLevel::parseDataWithImage(const engine::TextureRef& texture)
{
    play::PlayRandom& random = play::PlayRandom::shared();
    const int number =
        play::PlanesFile::chooseNumber([&] { return random.uniform(); }, previousNumberForEditorLevels());
    setPlanesFileNumber(number);
    std::vector<play::PlaneDescription> planes;
    // If the layout file is not found the list stays empty and the loop below creates no pieces.
    if (auto path = engine::FileUtils::shared().fullPathForFilename(play::PlanesFile::fileName(number)))
        planes = play::PlanesFile::read(*path);
    for (const play::PlaneDescription& plane : planes) {
        // The layouts are right-handed with y down and z away from the viewer.
        engine::Vec3 position{plane.position.x, -plane.position.y, -plane.position.z};
        // Position and rotation change signs in complementary ways and belong together: position
        // (1, 2, 3) becomes (1, -2, -3), while angles (10, 20, 30) become (-10, 20, 30).
        engine::Vec3 rotation{-plane.rotation.x, plane.rotation.y, plane.rotation.z};
        // No forced group: the level picks one at random for every piece.
        createPrintPieceWithID(plane.id, position, rotation, false, -1, texture, plane.area, plane.size);
    }
}

// Replaces the base class's version without calling it, so whatever that does on entering is not
// done for editor levels.
void PDEditorLevel::cleanupOnEnter()
{
    registerWithTouchDispatcher();
    engine::TextureCache::shared().removeUnusedTextures();
}

void PDEditorLevel::dumpState(nlohmann::json& state) const
{
    GameLevel::dumpState(state);
    state["fullLevelName"] = m_fullLevelName;
    state["levelFilename"] = m_levelFilename;
}
