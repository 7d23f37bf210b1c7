// 16-bit Unicode text (files stored as UTF-16, such as the level-share mail
// template) decoded into the UTF-8 the rest of the game uses. A byte-order
// mark picks the order; text without one is read big-endian, as the Unicode
// standard reads it. Broken surrogate pairs become U+FFFD, never a crash.
#pragma once

#include "platform/data/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TextEncoding final {
public:
    TextEncoding() = delete;

    // An odd number of bytes is an error: the text was cut.
    static Result<std::string> utf8FromUtf16(const std::vector<std::uint8_t>& bytes);
    static void appendUtf8(std::string& out, std::uint32_t codePoint);
};

} // namespace platform
