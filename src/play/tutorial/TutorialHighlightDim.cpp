/*
 * Makes a sprite that tries two frame names in turn and tags itself in the state dump.
 */
#include "play/tutorial/TutorialHighlightDim.h"

#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

namespace play {

TutorialHighlightDimRef TutorialHighlightDim::dim(const std::string& frame)
{
    auto d = std::make_shared<TutorialHighlightDim>();
    const std::string device = PDHelper::convertImageFilenameForCurrentDevice(frame, true);
    // The plain name is tried only when the device name fails, so a device-specific picture wins
    // if both exist.
    if (!d->initWithSpriteFrameName(device) && !d->initWithSpriteFrameName(frame)) {
        PDLog("no sprite frame %s", device.c_str());
        d->setPictureName(frame);
    }
    return d;
}

void TutorialHighlightDim::dumpState(nlohmann::json& state) const
{
    engine::Sprite::dumpState(state);
    state["modal"] = true;
}

} // namespace play
