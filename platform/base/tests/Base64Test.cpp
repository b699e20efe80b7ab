#include "base/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, KnownVectorsAndRejects)
{
    const struct {
        const char* plain;
        const wchar_t* coded;
    } cases[] = {{"", L""}, {"f", L"Zg=="}, {"fo", L"Zm8="}, {"foo", L"Zm9v"}, {"foob", L"Zm9vYg=="},
                 {"fooba", L"Zm9vYmE="}, {"foobar", L"Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string plain(c.plain);
        EXPECT_EQ(base::Base64Encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), c.coded);
        const auto decoded = base::Base64Decode(c.coded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    EXPECT_FALSE(base::Base64Decode(L"Zm9"));
    EXPECT_FALSE(base::Base64Decode(L"Zm=v"));
    EXPECT_FALSE(base::Base64Decode(L"Z==="));
    EXPECT_FALSE(base::Base64Decode(L"Zm9v!A=="));
}

} // namespace
