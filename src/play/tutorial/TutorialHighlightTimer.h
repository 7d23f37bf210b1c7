// The tutorial highlight on the level's time.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightTimer;
using TutorialHighlightTimerRef = std::shared_ptr<TutorialHighlightTimer>;

class TutorialHighlightTimer final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightTimerRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightTimer"; }
};

} // namespace play
