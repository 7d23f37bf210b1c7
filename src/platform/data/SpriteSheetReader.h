// Reads sprite-sheet property lists for the engine through our own checked
// property-list reader: a damaged or hostile sheet (a NUL inside a string,
// absurd nesting, cut off) is an error, never an abort.
#pragma once

#include "engine/base/Result.h"
#include "engine/render/SpriteSheet.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class SpriteSheetReader final {
public:
    SpriteSheetReader() = delete;

    static engine::Result<engine::SpriteSheet> read(const std::uint8_t* data, std::size_t size);

    // Makes read() the engine's sheet reader. Safe to call again.
    static void install();
};

} // namespace platform
