#include "platform/net/HttpRequest.h"

#include <gtest/gtest.h>

using platform::HttpRequest;

TEST(HttpRequest, FormEncodingKeepsOrderAndEscapesEverythingReserved)
{
    EXPECT_EQ(HttpRequest::formEncode({{"url", "http://a.b/?level=pd3dlevel://h/b/k-1.pdlevel"},
                                       {"format", "json"},
                                       {"pass word", "a+b&c=d%"}}),
              "url=http%3A%2F%2Fa.b%2F%3Flevel%3Dpd3dlevel%3A%2F%2Fh%2Fb%2Fk-1.pdlevel"
              "&format=json&pass%20word=a%2Bb%26c%3Dd%25");
    auto form = HttpRequest::form("http://127.0.0.1/i/api.php", {{"a", "1"}});
    EXPECT_EQ(form.method, HttpRequest::Method::Post);
    EXPECT_EQ(form.body, "a=1");
    ASSERT_EQ(form.headers.size(), 1u);
    EXPECT_EQ(form.headers[0].second, "application/x-www-form-urlencoded");
}

TEST(HttpRequest, OnlyHttpAndHttpsAreAllowed)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1/x", true},     {"HTTPS://example.com/", true},
        {"file:///etc/passwd", false},    {"ftp://127.0.0.1/x", false},
        {"pd3dlevel://h/b/k", false},     {"gopher://127.0.0.1/", false},
        {"127.0.0.1:80/x", false},        {"", false},
        {"http://", false},               {" http://127.0.0.1/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpRequest::hasAllowedScheme(c.url), c.allowed) << c.url;
}
