// The node that holds a level's groups, at the window centre and pushed back
// from the viewer.
#pragma once

#include "play/puzzle/CustomNode.h"

namespace play {

class PlandrelContainer;
using PlandrelContainerRef = std::shared_ptr<PlandrelContainer>;

class PlandrelContainer final : public CustomNode {
public:
    static constexpr float kTabletDepth = -330.0f;
    static constexpr float kPhoneDepth = -220.0f;

    // Placed at the centre of the window size given.
    static PlandrelContainerRef node(engine::Size window);

    PlandrelContainer() = default;
    std::string className() const override { return "PlandrelContainer"; }
};

} // namespace play
