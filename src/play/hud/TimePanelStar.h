// One star gauge of the time panel: a hundred mask frames, one showing at a
// time, that empty the star as its time runs out.
#pragma once

#include "engine/nodes/Node.h"

namespace play {

class TimePanelStar;
using TimePanelStarRef = std::shared_ptr<TimePanelStar>;

class TimePanelStar final : public engine::Node {
public:
    static constexpr int kFrames = 100;
    static TimePanelStarRef star();
    TimePanelStar() = default;

    // Fraction 1 shows frame 1 (full), 0 or less frame 100 (empty).
    void setPercent(float fraction);
    static int frameForPercent(float fraction);
    void showFrameNumber(int n);
    int currentFrameNumber() const { return m_currentFrameNumber; }

    std::string className() const override { return "TimePanelStar"; }
    void dumpState(nlohmann::json& state) const override;

private:
    engine::NodeRef m_batch;
    int m_currentFrameNumber = 0;
};

} // namespace play
