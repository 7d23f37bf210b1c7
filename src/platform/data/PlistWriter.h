// Writes property lists as binary or XML, to bytes or atomically to a file.
#pragma once

#include "platform/data/PlistValue.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class PlistWriter final {
public:
    enum class Format { Binary, Xml };

    // Fails on a none value anywhere in the tree (property lists have no null).
    static Result<std::vector<std::uint8_t>> write(const PlistValue& value, Format format = Format::Binary);
    static Status writeFile(const std::filesystem::path& path, const PlistValue& value, Format format = Format::Binary);
};

} // namespace platform
