// The contents of a sprite-sheet property list (XML or binary): a "frames"
// dictionary of frame name -> {"frame", "offset", "rotated",
// "sourceColorRect", "sourceSize"} and a "metadata" dictionary with
// "format" 2, "textureFileName" and "size". Anything else is an error.
// The engine reads no property lists itself: the platform's checked reader
// is installed at start-up and turns the bytes into a sheet.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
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

    // The installed reader's sheet; an error when none is installed.
    static Result<SpriteSheet> parse(const uint8_t* data, std::size_t size);

    using Reader = std::function<Result<SpriteSheet>(const uint8_t* data, std::size_t size)>;
    static void setReader(Reader reader);
    static bool hasReader();

    // "{{x,y},{w,h}}", "{x,y}" and "{w,h}" strings of the format.
    static std::optional<Rect> parseRect(const std::string& text);
    static std::optional<Vec2> parsePoint(const std::string& text);
};

} // namespace engine
