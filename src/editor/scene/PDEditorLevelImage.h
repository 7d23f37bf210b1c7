// The sprite the editor draws line art into its canvas with: a level's
// finished picture made from a picture in memory, flat and unscaled.
#pragma once

#include "engine/render/Image.h"
#include "play/game/FinalImage.h"

class PDEditorLevelImage;
using PDEditorLevelImageRef = std::shared_ptr<PDEditorLevelImage>;

class PDEditorLevelImage final : public play::FinalImage {
public:
    static constexpr float kShowDelay = 0.1f;
    static constexpr float kShowSeconds = 0.5f;

    // A new texture from the picture, `contentScale` pixels a point.
    static PDEditorLevelImageRef imageWithImage(const engine::Image& image, float contentScale = 1.0f);
    using play::FinalImage::FinalImage;
    void init();

    void showInstantly() { setOpacity(255); }
    void show() override;
    std::string className() const override { return "PDEditorLevelImage"; }
};
