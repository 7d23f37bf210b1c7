/*
 * Decodes UTF-16 bytes into UTF-8 in one pass. utf8FromUtf16() settles the byte order, joins
 * surrogate pairs into code points and passes each to appendUtf8(), which adds one to four bytes
 * to the output. No state is kept between calls.
 */
#include "platform/data/TextEncoding.h"

namespace platform {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kHighFirst = 0xD800, kHighLast = 0xDBFF;
constexpr std::uint32_t kLowFirst = 0xDC00, kLowLast = 0xDFFF;

} // namespace

void TextEncoding::appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits go into the lead byte, then six bits into
        // each byte after it.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Result<std::string> TextEncoding::utf8FromUtf16(const std::vector<std::uint8_t>& bytes)
{
    // The even length is what lets unitAt() read i + 1 without a bounds check.
    if (bytes.size() % 2 != 0) return Result<std::string>::failure("UTF-16 text with an odd number of bytes");
    std::size_t at = 0;
    bool littleEndian = false;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        littleEndian = true;
        at = 2;
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        at = 2;
    }
    auto unitAt = [&](std::size_t i) -> std::uint32_t {
        return littleEndian ? (bytes[i] | (bytes[i + 1] << 8)) : ((bytes[i] << 8) | bytes[i + 1]);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    while (at < bytes.size()) {
        const std::uint32_t unit = unitAt(at);
        at += 2;
        if (unit >= kHighFirst && unit <= kHighLast && at < bytes.size()) {
            const std::uint32_t low = unitAt(at);
            if (low >= kLowFirst && low <= kLowLast) {
                // D83D DE00: 0x3D << 10 is 0xF400, and with 0x200 and 0x10000 added it gives
                // U+1F600.
                appendUtf8(out, 0x10000 + ((unit - kHighFirst) << 10) + (low - kLowFirst));
                at += 2;
                continue;
            }
        }
        // A high half without its partner uses up only itself; the unit after it is decoded on the
        // next pass.
        appendUtf8(out, unit >= kHighFirst && unit <= kLowLast ? kReplacement : unit);
    }
    return Result<std::string>::success(std::move(out));
}

} // namespace platform
