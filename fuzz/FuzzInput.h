// Helpers shared by the fuzz targets: the input as bytes, text or a split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzzing {

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

inline std::string textOf(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits the input at the first NUL byte: two texts from one input.
inline std::pair<std::string, std::string> splitAtNul(const std::uint8_t* data, std::size_t size)
{
    const std::string text = textOf(data, size);
    const std::size_t at = text.find('\0');
    if (at == std::string::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

} // namespace fuzzing
