// The tutorial highlight on the hint button of the HUD.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightHint;
using TutorialHighlightHintRef = std::shared_ptr<TutorialHighlightHint>;

class TutorialHighlightHint final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightHintRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightHint"; }
};

} // namespace play
