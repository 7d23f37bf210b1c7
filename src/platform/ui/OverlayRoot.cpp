#include "platform/OverlayRoot.h"

#include "engine/Director.h"

namespace platform {

engine::NodeRef OverlayRoot::get()
{
    auto& director = engine::Director::shared();
    if (!director.getNotificationNode()) director.setNotificationNode(engine::Node::create());
    return director.getNotificationNode();
}

} // namespace platform
