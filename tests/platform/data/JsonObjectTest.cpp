/*
 * Checks how JsonObject::parse and the typed getters report success and failure. Parsing gives
 * either an object or a JsonError, whose kind separates text that is not JSON from valid JSON of
 * another type. Each getter then has a result of its own, so one missing or wrongly typed key
 * leaves the other keys readable.
 */
#include "platform/data/JsonObject.h"

#include <gtest/gtest.h>

using platform::JsonError;
using platform::JsonObject;

TEST(JsonObject, ReadsTypedValuesOfAnObject)
{
    auto parsed = JsonObject::parse(
        R"({"shorturl": "http://s.io/x1", "statusCode": 200, "ratio": 0.5, "ok": true,
            "url": {"keyword": "x1"}, "list": [1, 2]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const JsonObject& o = parsed.value();
    EXPECT_EQ(o.getString("shorturl").value(), "http://s.io/x1");
    EXPECT_EQ(o.getInt("statusCode").value(), 200);
    EXPECT_DOUBLE_EQ(o.getNumber("ratio").value(), 0.5);
    // An integer in the text can also be read as a number; the reverse fails for a fraction such
    // as 1.5.
    EXPECT_DOUBLE_EQ(o.getNumber("statusCode").value(), 200.0);
    EXPECT_TRUE(o.getBool("ok").value());
    EXPECT_EQ(o.getObject("url").value().getString("keyword").value(), "x1");
    EXPECT_EQ(o.getArray("list").value().size(), 2u);
}

TEST(JsonObject, BodiesThatAreNotAnObjectSayWhy)
{
    struct Case {
        const char* body;
        JsonError::Kind kind;
    };
    // A bare string, null or number is a complete JSON document, so those rows expect NotObject
    // and not NotJson.
    const Case cases[] = {
        {"", JsonError::Kind::NotJson},
        {"<html>502 Bad Gateway</html>", JsonError::Kind::NotJson},
        {R"({"shorturl": "http://s.io/x1")", JsonError::Kind::NotJson},  // cut short
        {"{\"a\": 1} trailing", JsonError::Kind::NotJson},
        {"[\"shorturl\"]", JsonError::Kind::NotObject},
        {"\"shorturl\"", JsonError::Kind::NotObject},
        {"null", JsonError::Kind::NotObject},
        {"42", JsonError::Kind::NotObject},
    };
    for (const Case& c : cases) {
        auto parsed = JsonObject::parse(c.body);
        ASSERT_FALSE(parsed.ok()) << c.body;
        EXPECT_EQ(parsed.error().kind, c.kind) << c.body;
        EXPECT_FALSE(parsed.error().message.empty());
    }
}

TEST(JsonObject, MissingAndWronglyTypedKeysNameTheKey)
{
    // 18446744073709551615 is 2^64 - 1, more than a signed 64-bit integer can hold. getInt has to
    // report WrongType for it instead of wrapping round to -1.
    auto o = JsonObject::parse(R"({"shorturl": 12, "n": 1.5, "big": 18446744073709551615})").value();
    auto missing = o.getString("url");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, JsonError::Kind::MissingKey);
    EXPECT_NE(missing.error().message.find("\"url\""), std::string::npos);

    auto wrong = o.getString("shorturl");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().kind, JsonError::Kind::WrongType);
    EXPECT_NE(wrong.error().message.find("\"shorturl\""), std::string::npos);

    EXPECT_EQ(o.getInt("n").error().kind, JsonError::Kind::WrongType) << "a fraction is no integer";
    EXPECT_EQ(o.getInt("big").error().kind, JsonError::Kind::WrongType);
    EXPECT_EQ(o.getBool("shorturl").error().kind, JsonError::Kind::WrongType);
    EXPECT_EQ(o.getObject("shorturl").error().kind, JsonError::Kind::WrongType);
    EXPECT_EQ(o.getArray("shorturl").error().kind, JsonError::Kind::WrongType);
    // optional() drops the error and leaves an empty value, for callers who need no reason.
    EXPECT_FALSE(o.getString("shorturl").optional().has_value());
}

TEST(JsonObject, DeeplyNestedHostileBodyIsReadWithoutCrashing)
{
    // The brackets balance, so this is valid JSON and must parse. Code that recursed once per
    // level would need 100000 stack frames here.
    std::string body = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    auto parsed = JsonObject::parse(body);
    ASSERT_TRUE(parsed.ok());
    // The key is present but holds an array, hence WrongType and not MissingKey.
    EXPECT_EQ(parsed.value().getString("a").error().kind, JsonError::Kind::WrongType);
}
