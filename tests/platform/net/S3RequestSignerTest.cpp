#include "platform/net/S3RequestSigner.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::HttpHeaders;
using platform::S3RequestSigner;
using platform::SigningInput;

namespace {

const std::string kEmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

std::string header(const HttpHeaders& headers, const std::string& name)
{
    for (const auto& [n, v] : headers)
        if (n == name) return v;
    return {};
}

} // namespace

// The worked examples AWS publishes for Signature Version 4: the generic
// test suite (service "service", key AKIDEXAMPLE) and the S3 examples
// (bucket "examplebucket", key AKIAIOSFODNN7EXAMPLE).
TEST(S3RequestSigner, GivesThePublishedSignaturesOfAwsExamples)
{
    struct Case {
        const char* name;
        SigningInput input;
        const char* keyId;
        const char* secret;
        const char* service;
        const char* date;
        const char* signedHeaders;
        const char* signature;
    };
    const char* suiteSecret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
    const char* s3Secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
    const std::string s3Host = "examplebucket.s3.amazonaws.com";
    const std::string putHash = S3RequestSigner::sha256Hex("Welcome to Amazon S3.");
    const HttpHeaders suiteHeaders{{"Host", "example.amazonaws.com"},
                                   {"X-Amz-Date", "20150830T123600Z"}};
    const HttpHeaders s3Headers{{"Host", s3Host},
                                {"x-amz-content-sha256", kEmptyHash},
                                {"x-amz-date", "20130524T000000Z"}};
    HttpHeaders getObjectHeaders = s3Headers;
    getObjectHeaders.emplace_back("Range", "bytes=0-9");

    const Case cases[] = {
        {"get-vanilla", {"GET", "/", {}, suiteHeaders, kEmptyHash}, "AKIDEXAMPLE", suiteSecret,
         "service", "20150830T123600Z", "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-vanilla-query-order-key-case",
         {"GET", "/", {{"Param2", "value2"}, {"Param1", "value1"}}, suiteHeaders, kEmptyHash},
         "AKIDEXAMPLE", suiteSecret, "service", "20150830T123600Z", "host;x-amz-date",
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        {"post-vanilla", {"POST", "/", {}, suiteHeaders, kEmptyHash}, "AKIDEXAMPLE", suiteSecret,
         "service", "20150830T123600Z", "host;x-amz-date",
         "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        {"S3 GET Object", {"GET", "/test.txt", {}, getObjectHeaders, kEmptyHash},
         "AKIAIOSFODNN7EXAMPLE", s3Secret, "s3", "20130524T000000Z",
         "host;range;x-amz-content-sha256;x-amz-date",
         "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        {"S3 PUT Object",
         {"PUT", "/" + S3RequestSigner::uriEncode("test$file.text", true), {},
          {{"Host", s3Host},
           {"Date", "Fri, 24 May 2013 00:00:00 GMT"},
           {"x-amz-date", "20130524T000000Z"},
           {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
           {"x-amz-content-sha256", putHash}},
          putHash},
         "AKIAIOSFODNN7EXAMPLE", s3Secret, "s3", "20130524T000000Z",
         "date;host;x-amz-content-sha256;x-amz-date;x-amz-storage-class",
         "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"},
        {"S3 GET Bucket Lifecycle", {"GET", "/", {{"lifecycle", ""}}, s3Headers, kEmptyHash},
         "AKIAIOSFODNN7EXAMPLE", s3Secret, "s3", "20130524T000000Z",
         "host;x-amz-content-sha256;x-amz-date",
         "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
        {"S3 GET Bucket (List Objects)",
         {"GET", "/", {{"prefix", "J"}, {"max-keys", "2"}}, s3Headers, kEmptyHash},
         "AKIAIOSFODNN7EXAMPLE", s3Secret, "s3", "20130524T000000Z",
         "host;x-amz-content-sha256;x-amz-date",
         "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"},
    };
    for (const Case& c : cases) {
        auto parts = S3RequestSigner::sign(c.input, c.keyId, c.secret, "us-east-1", c.service, c.date);
        EXPECT_EQ(parts.signature, c.signature) << c.name << "\n" << parts.canonicalRequest;
        EXPECT_EQ(parts.signedHeaders, c.signedHeaders) << c.name;
        const std::string scope = std::string(c.date).substr(0, 8) + "/us-east-1/" + c.service +
                                  "/aws4_request";
        EXPECT_EQ(parts.authorization, std::string("AWS4-HMAC-SHA256 Credential=") + c.keyId + "/" +
                                           scope + ", SignedHeaders=" + c.signedHeaders +
                                           ", Signature=" + c.signature)
            << c.name;
    }
}

TEST(S3RequestSigner, PublishedSuiteCanonicalRequestAndStringToSign)
{
    SigningInput input{"GET", "/", {}, {{"Host", "example.amazonaws.com"},
                                       {"X-Amz-Date", "20150830T123600Z"}}, kEmptyHash};
    auto parts = S3RequestSigner::sign(input, "AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY",
                                       "us-east-1", "service", "20150830T123600Z");
    EXPECT_EQ(parts.canonicalRequest, "GET\n/\n\nhost:example.amazonaws.com\n"
                                      "x-amz-date:20150830T123600Z\n\nhost;x-amz-date\n" + kEmptyHash);
    EXPECT_EQ(parts.stringToSign, "AWS4-HMAC-SHA256\n20150830T123600Z\n"
                                  "20150830/us-east-1/service/aws4_request\n"
                                  "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
}

TEST(S3RequestSigner, PutObjectIsPathStyleAndSignsAclHashAndDate)
{
    platform::StorageConfig config{"http://127.0.0.1:9000/", "eu-west-1", "pd-levels",
                                   "AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"};
    S3RequestSigner signer(config);
    // 2013-05-24 00:00:00 UTC
    const auto when = S3RequestSigner::Clock::from_time_t(1369353600);
    auto request = signer.putObject("uploaded-levels/e d/level+7.pdlevel", "level bytes",
                                    "public-read", {}, when);

    EXPECT_EQ(request.method, platform::HttpRequest::Method::Put);
    EXPECT_EQ(request.url, "http://127.0.0.1:9000/pd-levels/uploaded-levels/e%20d/level%2B7.pdlevel");
    EXPECT_EQ(header(request.headers, "Host"), "127.0.0.1:9000");
    EXPECT_EQ(header(request.headers, "x-amz-date"), "20130524T000000Z");
    EXPECT_EQ(header(request.headers, "x-amz-acl"), "public-read");
    EXPECT_EQ(header(request.headers, "x-amz-content-sha256"),
              S3RequestSigner::sha256Hex("level bytes"));
    const std::string auth = header(request.headers, "Authorization");
    EXPECT_EQ(auth.rfind("AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/eu-west-1/s3/"
                         "aws4_request, SignedHeaders=host;x-amz-acl;x-amz-content-sha256;x-amz-date, "
                         "Signature=", 0), 0u) << auth;
    EXPECT_EQ(auth.find(config.secretAccessKey), std::string::npos);
    EXPECT_EQ(request.body, "level bytes");

    // Without an ACL nothing about it is sent or signed, and the signature changes.
    auto plain = signer.putObject("uploaded-levels/e d/level+7.pdlevel", "level bytes", {}, {}, when);
    EXPECT_TRUE(header(plain.headers, "x-amz-acl").empty());
    EXPECT_NE(header(plain.headers, "Authorization").find("SignedHeaders=host;x-amz-content-sha256;x-amz-date,"),
              std::string::npos);
    EXPECT_NE(header(plain.headers, "Authorization"), auth);
}

TEST(S3RequestSigner, UriEncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(S3RequestSigner::uriEncode("A-z_0.9~", false), "A-z_0.9~");
    EXPECT_EQ(S3RequestSigner::uriEncode("a/b c", true), "a/b%20c");
    EXPECT_EQ(S3RequestSigner::uriEncode("a/b c", false), "a%2Fb%20c");
    EXPECT_EQ(S3RequestSigner::uriEncode("\xc3\xa9+=&", false), "%C3%A9%2B%3D%26");
}
