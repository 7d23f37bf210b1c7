// 16-bit Unicode text from outside (the bundle's UTF-16 files) into UTF-8.
#include "platform/data/TextEncoding.h"

#include <gtest/gtest.h>

using platform::TextEncoding;

namespace {

// Takes ints so that a case can mix character literals with values above 0x7F without a narrowing
// error in the braces; each value keeps its low eight bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

} // namespace

TEST(TextEncoding, TheByteOrderMarkPicksTheOrderAndIsDropped)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> in;
        std::string out;
    };
    // The pair is D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8. A lone
    // surrogate becomes U+FFFD (EF BF BD) and the unit after it is kept. That literal is split
    // before "a" because the hex escape would otherwise swallow the letter.
    const Case cases[] = {
        {"little-endian mark", bytes({0xFF, 0xFE, 'H', 0, 0xE9, 0, 0xAC, 0x20}), "H\xC3\xA9\xE2\x82\xAC"},
        {"big-endian mark", bytes({0xFE, 0xFF, 0, 'H', 0, 0xE9, 0x20, 0xAC}), "H\xC3\xA9\xE2\x82\xAC"},
        {"no mark reads big-endian", bytes({0, 'o', 0, 'k'}), "ok"},
        {"a pair above the basic plane", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), "\xEF\xBF\xBD" "a"},
        {"a lone low surrogate at the end", bytes({0xFF, 0xFE, 'a', 0, 0x00, 0xDE}), "a\xEF\xBF\xBD"},
        {"only the mark", bytes({0xFF, 0xFE}), ""},
        {"nothing", bytes({}), ""},
    };
    for (const Case& c : cases) {
        auto text = TextEncoding::utf8FromUtf16(c.in);
        ASSERT_TRUE(text) << c.what << ": " << text.error();
        EXPECT_EQ(text.value(), c.out) << c.what;
    }
}

TEST(TextEncoding, ACutTextIsAnError)
{
    // Five bytes are the mark, one whole unit and half of another. The whole text is refused; the
    // readable "a" is not returned alone.
    auto text = TextEncoding::utf8FromUtf16(bytes({0xFF, 0xFE, 'a', 0, 'b'}));
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().find("odd"), std::string::npos) << text.error();
}
