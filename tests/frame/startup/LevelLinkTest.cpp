// Level links come from outside the game: the form they must have, the
// address they are fetched from and the file name they are stored under.
#include "frame/startup/LevelLink.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelLink, OnlyPlainPd3dlevelLinksToALevelFileAreLevelLinks)
{
    struct Row {
        const char* url;
        bool level;
    };
    // A port, an IPv6 host, a query and a fragment are allowed. Refused are a scheme in other
    // case, a user part, an empty or escaped host, broken escapes, and escapes that decode to a
    // slash or backslash, since those could smuggle a folder into the file name. Names starting
    // with a dot and links with blanks or line breaks fail as well.
    for (Row row : {Row{"pd3dlevel://s3.example/bucket/uploaded-levels/a-1.pdlevel", true},
                    Row{"pd3dlevel://127.0.0.1:9190/pd-levels/a_B.9.pdlevel?x=1#top", true},
                    Row{"pd3dlevel://[::1]:9190/b/a.pdlevel", true},
                    Row{"http://s3.example/bucket/a.pdlevel", false},
                    Row{"https://s3.example/bucket/a.pdlevel", false},
                    Row{"file:///home/p/level-3.pdlevel", false},
                    Row{"Pd3dLevel://host/a.pdlevel", false},
                    Row{"pd3dlevel://user@host/a.pdlevel", false},
                    Row{"pd3dlevel://user:pw@host/a.pdlevel", false},
                    Row{"pd3dlevel://host%2Eevil/a.pdlevel", false},
                    Row{"pd3dlevel:///a.pdlevel", false},
                    Row{"pd3dlevel://:80/a.pdlevel", false},
                    Row{"pd3dlevel://host/a.pdlevel/..", false},
                    Row{"pd3dlevel://host/%2E%2E%2Fa.pdlevel", false},
                    Row{"pd3dlevel://host/b%2Fa.pdlevel", false},
                    Row{"pd3dlevel://host/b%5Ca.pdlevel", false},
                    Row{"pd3dlevel://host/a%zz.pdlevel", false},
                    Row{"pd3dlevel://host/a%2", false},
                    Row{"pd3dlevel://host/.a.pdlevel", false},
                    Row{"pd3dlevel://host/.pdlevel", false},
                    Row{"pd3dlevel://host/a b.pdlevel", false},
                    Row{"pd3dlevel://host/a.pdlevel\n", false},
                    Row{"pd3dlevel://host/a.PDLEVEL", false},
                    Row{"pd3dlevel://host/a.pdlevel.zip", false},
                    Row{"pd3dlevel://host.pdlevel/a", false},
                    Row{"pd3dlevel://host.pdlevel", false},
                    Row{"pd3dlevel://host/pdlevel", false},
                    Row{"fb123456789012345://authorize#access_token=x", false}})
        EXPECT_EQ(LevelLink::isLevelLink(row.url), row.level) << row.url;
    // The letters alone use up the permitted length, so scheme, host and extension push the link
    // over it. Its form is otherwise fine, which leaves the length as the only reason to refuse
    // it.
    EXPECT_FALSE(LevelLink::isLevelLink("pd3dlevel://host/" + std::string(LevelLink::kMaxLinkLength, 'a') + ".pdlevel"));
}

TEST(LevelLink, LinksMeantForTheViewerAreKnownEvenWhenRefused)
{
    // This test is looser than isLevelLink: either the scheme or the path's extension is enough,
    // in upper or lower case. It lets the delegate show an error for a bad level link instead of
    // treating it as an ordinary URL.
    for (const char* url : {"pd3dlevel://me@host/a.pdlevel", "PD3DLEVEL://host/a", "pd3dlevel:garbage",
                            "https://host/a.pdlevel", "file:///home/p/a.PDLEVEL?x=1"})
        EXPECT_TRUE(LevelLink::claimsToBeLevelLink(url)) << url;
    // The extension has to end the path; followed by .zip or found in the query it does not count.
    for (const char* url : {"fb123456789012345://authorize#access_token=x", "https://example.com/page",
                            "https://host/a.pdlevel.zip", "https://host/a?f=b.pdlevel"})
        EXPECT_FALSE(LevelLink::claimsToBeLevelLink(url)) << url;
}

TEST(LevelLink, TheSchemeIsReplacedWhereverItIsWritten)
{
    // Folder and file names change along with the scheme. The extension stays, because pdlevel
    // does not contain pd3dlevel.
    EXPECT_EQ(LevelLink::downloadAddress("pd3dlevel://h:9/pd3dlevel/a-pd3dlevel.pdlevel"),
              "http://h:9/http/a-http.pdlevel");
    EXPECT_EQ(LevelLink::downloadAddress("pd3dlevel://h/b/a.pdlevel"), "http://h/b/a.pdlevel");
}

TEST(LevelLink, TheFileNameIsTheDecodedLastSegment)
{
    // The query is cut off and %2D decoded to a hyphen, giving level-7-1.pdlevel.
    EXPECT_EQ(LevelLink::fileName("http://h/b/level-7%2D1.pdlevel?v=2"), "level-7-1.pdlevel");
    EXPECT_EQ(LevelLink::fileName("http://h/uploaded-levels/ED/level-7-U1.pdlevel"), "level-7-U1.pdlevel");
    // An empty last segment gives no name, and neither does an address without a path, where the
    // host must not be taken for a file.
    EXPECT_FALSE(LevelLink::fileName("http://h/b/"));
    EXPECT_FALSE(LevelLink::fileName("http://h"));
    // Decoding comes before the check, so the escaped dots are recognised as the parent folder and
    // refused.
    EXPECT_FALSE(LevelLink::fileName("http://h/b/%2E%2E"));
}

} // namespace
