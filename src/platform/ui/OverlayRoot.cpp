/*
 * Returns the director's notification node, first creating and installing an empty one when none
 * is set.
 */
#include "platform/ui/OverlayRoot.h"

#include "engine/base/Director.h"

namespace platform {

engine::NodeRef OverlayRoot::get()
{
    auto& director = engine::Director::shared();
    if (!director.getNotificationNode()) director.setNotificationNode(engine::Node::create());
    return director.getNotificationNode();
}

} // namespace platform
