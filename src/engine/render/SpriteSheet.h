// The contents of a sprite-sheet property list (XML or binary): a "frames"
// dictionary of frame name -> {"frame", "offset", "rotated",
// "sourceColorRect", "sourceSize"} and a "metadata" dictionary with
// "format" 2, "textureFileName" and "size". Anything else is an error.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SpriteSheet final {
    struct Frame {
        std::string name;
        Rect frame;            // pixels in the texture, unturned size
        Vec2 offset;
        bool rotated = false;
        Rect sourceColorRect;
        Size sourceSize;
    };

    int format = 0;
    std::string textureFileName;   // may be empty
    Size size;
    std::vector<Frame> frames;

    static Result<SpriteSheet> parse(const uint8_t* data, std::size_t size);

    // "{{x,y},{w,h}}", "{x,y}" and "{w,h}" strings of the format.
    static std::optional<Rect> parseRect(const std::string& text);
    static std::optional<Vec2> parsePoint(const std::string& text);
};

} // namespace engine
