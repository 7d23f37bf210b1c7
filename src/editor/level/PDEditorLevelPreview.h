// An editor level that counts as a real play: the custom-level game and the
// shared-level viewer report its start and its use of the solution as the
// game's own levels do, where the editor's test play stays silent.
#pragma once

#include "editor/level/PDEditorLevel.h"

class PDEditorLevelPreview;
using PDEditorLevelPreviewRef = std::shared_ptr<PDEditorLevelPreview>;

class PDEditorLevelPreview final : public PDEditorLevel {
public:
    static PDEditorLevelPreviewRef levelWithImage(const engine::Image& image, engine::Color3B color, bool useGameMode);

    explicit PDEditorLevelPreview(const play::LevelPlayConfig& config) : PDEditorLevel(config) {}

    void logStart() override { play::GameLevel::logStart(); }
    void logUseSolution() override { play::GameLevel::logUseSolution(); }
    std::string className() const override { return "PDEditorLevelPreview"; }
};
