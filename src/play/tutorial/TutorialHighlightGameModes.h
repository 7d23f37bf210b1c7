// The tutorial highlight on the game-mode switch of the level-pack selection.
#pragma once

#include "play/tutorial/TutorialHighlight.h"

namespace play {

class TutorialHighlightGameModes;
using TutorialHighlightGameModesRef = std::shared_ptr<TutorialHighlightGameModes>;

class TutorialHighlightGameModes final : public TutorialHighlight {
public:
    // Built for the window of the moment, invisible until started.
    static TutorialHighlightGameModesRef highlight();

    float getDurationTime() const override;
    std::string className() const override { return "TutorialHighlightGameModes"; }
};

} // namespace play
