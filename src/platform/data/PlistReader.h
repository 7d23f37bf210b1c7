// Reads property lists, XML or binary, from bytes or a file. Input may come
// from anywhere (downloaded level files): every malformed, truncated, cyclic
// or absurdly nested list gives an error message, never a crash.
#pragma once

#include "platform/data/PlistValue.h"
#include "platform/data/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

class PlistReader final {
public:
    // Deeper nesting than any of our files uses; guards the stack.
    static constexpr std::size_t kMaxDepth = 512;
    static constexpr std::size_t kMaxInputBytes = 256u * 1024 * 1024;

    // Binary when the bytes start with "bplist00", XML otherwise.
    static Result<PlistValue> read(std::span<const std::uint8_t> bytes);
    static Result<PlistValue> readBinary(std::span<const std::uint8_t> bytes);
    static Result<PlistValue> readXml(std::span<const std::uint8_t> bytes);
    static Result<PlistValue> readFile(const std::filesystem::path& path);

    static bool looksBinary(std::span<const std::uint8_t> bytes);
};

} // namespace platform
