// The owner of a tutorial highlight: told once the highlight starts to fade away.
#pragma once

namespace play {

class TutorialHighlightDelegate {
public:
    virtual ~TutorialHighlightDelegate() = default;
    // 1 hint (and the game-mode switch), 2 stars, 3 timer, 4 restart, 5 Pro.
    virtual void highlightIsOver(unsigned highlightNumber) = 0;
};

} // namespace play
