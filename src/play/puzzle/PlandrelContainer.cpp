/*
 * Centres the container in the window and picks its depth from the current device: a 1024 by 768
 * tablet window gives (512, 384, -330).
 */
#include "play/puzzle/PlandrelContainer.h"

#include "play/puzzle/PlayDevice.h"

namespace play {

PlandrelContainerRef PlandrelContainer::node(engine::Size window)
{
    auto c = std::make_shared<PlandrelContainer>();
    c->set3DPosition(window.width / 2, window.height / 2,
                     PlayDevice::current().tablet ? kTabletDepth : kPhoneDepth);
    return c;
}

} // namespace play
