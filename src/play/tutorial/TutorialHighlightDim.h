// One dark rectangle of a spotlight. The spotlight's tap area takes every
// touch while it shows, so what a rectangle dims is inactive: the scene dump
// marks it "modal", like the dims under popups.
#pragma once

#include "engine/nodes/Sprite.h"

#include <memory>
#include <string>

namespace play {

class TutorialHighlightDim;
using TutorialHighlightDimRef = std::shared_ptr<TutorialHighlightDim>;

class TutorialHighlightDim final : public engine::Sprite {
public:
    // The sheet's frame, device name first; an empty sprite when neither is cached.
    static TutorialHighlightDimRef dim(const std::string& frame);

    void dumpState(nlohmann::json& state) const override;
};

} // namespace play
