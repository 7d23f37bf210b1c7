/*
 * Repeats the base factory because a static function cannot choose the subclass: the base one
 * would create a level that stays silent.
 */
#include "editor/level/PDEditorLevelPreview.h"

PDEditorLevelPreviewRef PDEditorLevelPreview::levelWithImage(const engine::Image& image, engine::Color3B color,
                                                             bool useGameMode)
{
    auto level = std::make_shared<PDEditorLevelPreview>(playConfig(useGameMode));
    level->initWithImage(image, color, useGameMode);
    return level;
}
