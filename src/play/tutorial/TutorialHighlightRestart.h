// The tutorial highlight on the restart button.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightRestart;
using TutorialHighlightRestartRef = std::shared_ptr<TutorialHighlightRestart>;

class TutorialHighlightRestart final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightRestartRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightRestart"; }
};

} // namespace play
