// Opens and reads files the game does not control (the shared cloud folder,
// the documents folder, the bundle). A FIFO, device or folder put where a file
// belongs is refused at once: the open never blocks, and the type is checked
// on the open descriptor, before a single byte is read.
#pragma once

#include "engine/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RegularFile final {
public:
    static constexpr std::size_t kDefaultMaxBytes = 512u * 1024 * 1024;

    RegularFile() = delete;

    // A blocking read-only descriptor of the regular file at path, or -1 with
    // the reason in *error. The caller closes it.
    static int openForReading(const std::string& path, std::string* error);

    // The whole file, refused when it is not a regular file or holds more
    // than maxBytes.
    static Result<std::vector<std::uint8_t>> read(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
};

} // namespace engine
