// What the completion animation's tools (the pencil, the ruler) share: each
// level pack picks the tool's picture from a table, and the tool's node
// holds the picture and fades it with itself.
#pragma once

#include "engine/nodes/Sprite.h"

#include <cstddef>
#include <string>

namespace play {

class CompletionTool final {
public:
    CompletionTool() = delete;

    // The table's picture for the pack (index = pack number, from 1); a pack
    // past the table takes `otherPacks`. The "%@" of a name is filled with an
    // empty string.
    template <std::size_t N>
    static std::string pictureForLevelPack(const char* const (&table)[N], const char* otherPacks, int pack)
    {
        const bool listed = pack >= 1 && pack < static_cast<int>(N);
        return filled(listed ? table[pack] : otherPacks);
    }

    // The picture as the tool's child at (offsetX, 0), faded with the tool;
    // an empty sprite stands in when the picture is missing.
    static void holdPicture(engine::Sprite& tool, const std::string& picture, float offsetX);

private:
    static std::string filled(const char* pattern);
};

} // namespace play
