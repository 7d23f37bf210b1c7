// The saved-photos album: camera shots are copied into a folder of the
// user's pictures under names that never overwrite one another. Safe from
// any thread (the line-art filter saves from its worker); a failure is only
// logged, as a full album never stops the editor.
#pragma once

#include "engine/render/Image.h"

#include <filesystem>
#include <optional>

namespace platform {

class PhotoAlbum final {
public:
    static constexpr const char* kNamePrefix = "Photo ";
    static constexpr const char* kExtension = ".png";
    // Numbers tried before giving up on a folder full of our names.
    static constexpr int kMaxNumber = 99999;

    PhotoAlbum() = delete;

    // Into the album folder of the settings ("album.folder").
    static std::optional<std::filesystem::path> save(const engine::Image& photo);
    // The first free "Photo NNNN.png" in `folder`, claimed by creating it
    // exclusively, then filled by an atomic write.
    static std::optional<std::filesystem::path> saveInto(const std::filesystem::path& folder,
                                                         const engine::Image& photo);
};

} // namespace platform
