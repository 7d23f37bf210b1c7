// A playable level made from one line-art picture: a random shipped plane
// layout with every plane cut from that picture, in the level's colour from
// the start. The editor's test play, the shared-level viewer and the
// custom-level game build their levels with it. No catalogue entry, no
// saved progress, no third group.
#pragma once

#include "engine/render/Image.h"
#include "play/puzzle/GameLevel.h"

#include <string>

class PDEditorLevel;
using PDEditorLevelRef = std::shared_ptr<PDEditorLevel>;

class PDEditorLevel : public play::GameLevel {
public:
    static constexpr const char* kLevelName = "level-name";
    static constexpr int kSecondGroupTag = kFirstGroupTag + 1;

    // `useGameMode` plays in the player's mode (and Normal then shows the
    // turn marker); without it the level is Normal with no marker.
    static PDEditorLevelRef levelWithImage(const engine::Image& image, engine::Color3B color, bool useGameMode);

    explicit PDEditorLevel(const play::LevelPlayConfig& config);

    const std::string& fullLevelName() const { return m_fullLevelName; }
    void setFullLevelName(std::string name) { m_fullLevelName = std::move(name); }
    const std::string& levelFilename() const { return m_levelFilename; }
    void setLevelFilename(std::string path) { m_levelFilename = std::move(path); }

    // The layout number editor levels picked last (0 before the first), kept
    // apart from the one the game's own levels keep.
    static int& previousNumberForEditorLevels();

    // No start or use-solution analytics for a level of the player's own.
    void logStart() override {}
    void logUseSolution() override {}
    void cleanupOnEnter() override;
    std::string className() const override { return "PDEditorLevel"; }
    void dumpState(nlohmann::json& state) const override;

protected:
    // The play settings a new editor level starts with, then the level made
    // from the picture; kinds of editor level build themselves from these.
    static play::LevelPlayConfig playConfig(bool useGameMode);
    void initWithImage(const engine::Image& image, engine::Color3B color, bool useGameMode);

private:
    void parseDataWithImage(const engine::TextureRef& texture);

    std::string m_fullLevelName;
    std::string m_levelFilename;
};
