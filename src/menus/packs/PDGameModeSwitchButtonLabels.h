// The texts beside the game-mode switch; modes the player has not opened yet
// are dimmed.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Node.h"

class PDGameModeSwitchButtonLabels;
using PDGameModeSwitchButtonLabelsRef = std::shared_ptr<PDGameModeSwitchButtonLabels>;

class PDGameModeSwitchButtonLabels final : public engine::Node {
public:
    static constexpr int kHeaderShadowTag = 1, kHeaderTag = 2, kNormalTag = 3, kAdvancedTag = 4, kProTag = 5;
    static constexpr uint8_t kDimmedOpacity = 127;
    static constexpr uint8_t kShadowOpacity = 140;

    static PDGameModeSwitchButtonLabelsRef create();
    void init();

    std::string className() const override { return "PDGameModeSwitchButtonLabels"; }
};
