#include "inet/CurlLibrary.h"
#include "inet/HttpGet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

bool ProcessHasLibcurl()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos)
            return true;
    return false;
}

} // namespace

// First in this program: nothing before it has asked for a transfer.
TEST(CurlLibrary, LibcurlIsOpenedByTheFirstTransferOnly)
{
    ASSERT_FALSE(ProcessHasLibcurl());
    // A refused connection: the transfer fails, but only after libcurl was opened for it.
    const HttpGetResult result = HttpGet(L"http://127.0.0.1:1/", 0, -1, HttpGetOptions(),
                                         [](const void*, size_t) { return true; });
    EXPECT_FALSE(result.error.IsEmpty());
    EXPECT_NE(result.error, CString(L"The HTTP client cannot start"));
    EXPECT_TRUE(ProcessHasLibcurl());
    EXPECT_TRUE(CCurlLibrary::Process().IsLoaded());
}

TEST(CurlLibrary, EachLibraryOpensOrSaysWhyNot)
{
    const struct {
        const char* soname;
        bool loaded;
        const char* errorHas;
    } cases[] = {
        {"libcurl.so.4", true, ""},
        {"libpelidor-no-such-library.so.4", false, "libpelidor-no-such-library.so.4"},
        // Opens, but is not libcurl.
        {"libz.so.1", false, "curl_global_init is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        const CCurlLibrary library(c.soname);
        EXPECT_EQ(library.IsLoaded(), c.loaded);
        EXPECT_NE(library.GetError().find(c.errorHas), std::string::npos) << library.GetError();
        if (c.loaded) {
            EXPECT_TRUE(library.GetError().empty());
            EXPECT_STREQ(library.Get().easy_strerror(CURLE_OK), "No error");
        }
    }
}
