/*
 * Keeps one replaceable maker for the whole process and calls it for an overlay, giving null when
 * none is set.
 */
#include "play/tutorial/TutorialOverlay.h"

namespace play {

namespace {

TutorialOverlay::Maker& storage()
{
    static TutorialOverlay::Maker maker;
    return maker;
}

} // namespace

void TutorialOverlay::setMaker(Maker maker) { storage() = std::move(maker); }

TutorialOverlayRef TutorialOverlay::make()
{
    auto& m = storage();
    return m ? m() : nullptr;
}

} // namespace play
