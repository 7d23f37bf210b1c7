// What the game scene asks of the tutorial overlay on a tutorial level. The
// tutorial installs its maker at start-up; without one, tutorial levels play
// without the overlay.
#pragma once

#include "engine/nodes/Layer.h"

#include <functional>

namespace play {

class TutorialOverlay;
using TutorialOverlayRef = std::shared_ptr<TutorialOverlay>;

class TutorialOverlay : public engine::Layer {
public:
    virtual void setCurrentStep(unsigned step) = 0;
    virtual void startTutorial() = 0;
    virtual void completeTutorial() = 0;
    virtual void disableTappingForStepFour() = 0;
    virtual void enableTappingForStepFour() = 0;

    using Maker = std::function<TutorialOverlayRef()>;
    static void setMaker(Maker maker);
    static TutorialOverlayRef make();
};

} // namespace play
