#include "inet/CurlLibrary.h"
#include "inet/HttpGet.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The path of a library this process has mapped, by the start of its name; empty when none.
std::string MappedLibrary(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        if (path != std::string::npos && line.find("/" + name, path) != std::string::npos)
            return line.substr(path);
    }
    return {};
}

std::string OutputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
            output += chunk.data();
        pclose(pipe);
    }
    return output;
}

HttpGetResult RefusedGet()
{
    return HttpGet(L"http://127.0.0.1:1/", 0, -1, HttpGetOptions(), [](const void*, size_t) { return true; });
}

} // namespace

// First in this program: nothing before it has asked for a transfer.
TEST(CurlLibrary, LibcurlIsOpenedByTheFirstTransferOnly)
{
    ASSERT_TRUE(MappedLibrary("libcurl").empty());
    // A refused connection: the transfer fails, but only after libcurl was opened for it.
    const HttpGetResult result = RefusedGet();
    EXPECT_FALSE(result.error.IsEmpty());
    EXPECT_NE(result.error, CString(L"The HTTP client cannot start"));
    EXPECT_FALSE(MappedLibrary("libcurl").empty());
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

// Run by the test below in a process whose libcurl is not libcurl; passes elsewhere.
TEST(CurlLibrary, TransferInAProcessWithoutLibcurl)
{
    if (std::getenv("PELIDOR_INET_WITHOUT_CURL") == nullptr)
        GTEST_SKIP();
    std::printf("error=%s\n", base::ToNarrow(RefusedGet().error.GetString(), CP_UTF8).c_str());
}

TEST(CurlLibrary, ATransferWithoutAUsableLibcurlFailsSayingSo)
{
    // The same program with another library found first under libcurl's name.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "without-curl";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string other = MappedLibrary("libplatform_base.so");
    ASSERT_FALSE(other.empty());
    fs::create_symlink(other, folder / "libcurl.so.4");
    const std::string output = OutputOf("PELIDOR_INET_WITHOUT_CURL=1 LD_LIBRARY_PATH=" + folder.string() + " " +
                                        fs::read_symlink("/proc/self/exe").string() +
                                        " --gtest_filter=CurlLibrary.TransferInAProcessWithoutLibcurl 2>&1");
    EXPECT_NE(output.find("error=The HTTP client cannot start: curl_global_init is missing from libcurl\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
