// What the image picker answers: a picture, something that is not one,
// the cancel button, or the picker dismissed by a touch outside it.
#pragma once

#include "engine/render/Image.h"

#include <filesystem>
#include <memory>

namespace platform {

enum class PickSource { Library, Camera };

struct PickResult {
    enum class Kind { Image, NotImage, Cancelled, Dismissed };

    Kind kind = Kind::Cancelled;
    PickSource source = PickSource::Library;
    std::shared_ptr<const engine::Image> image;  // only with Kind::Image, upright
    std::filesystem::path path;                  // the file picked, when there was one
};

} // namespace platform
