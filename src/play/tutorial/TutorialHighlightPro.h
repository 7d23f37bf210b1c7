// The tutorial highlight on the Pro-mode group switch.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightPro;
using TutorialHighlightProRef = std::shared_ptr<TutorialHighlightPro>;

class TutorialHighlightPro final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightProRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightPro"; }
};

} // namespace play
