// The tutorial highlight on the stars of the time panel.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightStars;
using TutorialHighlightStarsRef = std::shared_ptr<TutorialHighlightStars>;

class TutorialHighlightStars final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightStarsRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightStars"; }
};

} // namespace play
