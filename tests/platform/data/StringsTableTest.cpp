/*
 * Feeds literal text to StringsTable::parse and checks its two outcomes: a table whose entries can
 * be looked up, or no table and an error text that names a line.
 */
#include "platform/data/StringsTable.h"

#include <gtest/gtest.h>

using platform::StringsTable;

TEST(StringsTable, ReadsEntriesWithEscapesAndComments)
{
    // The input opens with a UTF-8 byte order mark and uses both comment styles; the size check of
    // 3 fails if any of them is taken for an entry.
    auto r = StringsTable::parse("\xEF\xBB\xBF/* header */\n"
                                 "\"a\" = \"one\";\n"
                                 "// line comment\n"
                                 "\"b_key\"=\"say \\\"hi\\\"\\nnext\";\n"
                                 "  \"ru\" = \"Загрузка\" ;\n");
    ASSERT_TRUE(r.table) << r.error;
    EXPECT_EQ(r.table->size(), 3u);
    EXPECT_EQ(r.table->find("a"), "one");
    EXPECT_EQ(r.table->find("b_key"), "say \"hi\"\nnext");
    EXPECT_EQ(r.table->find("ru"), "Загрузка");
    // An absent key gives an empty result, which callers can tell from an entry whose text is
    // empty.
    EXPECT_FALSE(r.table->find("c"));
}

TEST(StringsTable, SyntaxErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"\"a\" = \"b\"\n\"c\" = \"d\";", "line 2"},  // missing ';'
        {"\"a\" \"b\";", "line 1"},
        {"\n\n\"a\" = \"unterminated;", "line 3"},
        {"/* never closed", "line 1"},
        {"a = \"b\";", "line 1"},
    };
    for (const auto& c : cases) {
        auto r = StringsTable::parse(c.text);
        EXPECT_FALSE(r.table) << c.text;
        EXPECT_NE(r.error.find(c.line), std::string::npos) << c.text << " -> " << r.error;
    }
}
