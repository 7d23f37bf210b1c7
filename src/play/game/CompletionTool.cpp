/*
 * Turns name patterns into picture names and attaches the picture to a tool's node.
 */
#include "play/game/CompletionTool.h"

namespace play {

std::string CompletionTool::filled(const char* pattern)
{
    std::string s = pattern;
    auto at = s.find("%@");
    // Removes the first marker only: "pencil_blue%@.png" becomes "pencil_blue.png", and a name
    // without one stays unchanged.
    if (at != std::string::npos) s.erase(at, 2);
    return s;
}

void CompletionTool::holdPicture(engine::Sprite& tool, const std::string& picture, float offsetX)
{
    auto sprite = engine::Sprite::create(picture);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setPosition(offsetX, 0);
    tool.addChild(sprite);
    // The fades of the tool reach its picture.
    tool.setCascadeOpacityEnabled(true);
}

} // namespace play
