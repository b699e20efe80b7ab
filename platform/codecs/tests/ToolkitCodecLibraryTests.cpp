// The toolkit's codecs are a library of their own that the layer opens by the first stream
// needing one: a fresh process holds none of it before, and without it the codecs fail with
// their status and the reason is kept.
#include "codecs/IjgCodec.h"
#include "codecs/ToolkitCodecCalls.h"
#include "codecs/ToolkitCodecLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// RunCodecChild sets this variable. Parent tests skip when it is present and child tests skip when
// it is absent, so a plain run of the whole binary does not execute the child bodies in the
// parent.
bool InCodecChild()
{
    return std::getenv("PELIDOR_TOOLKIT_CODECS_CHILD") != nullptr;
}

// Linux lists every file mapped into the process in /proc/self/maps, so a loaded library shows up
// there by name. If the list cannot be read, the answer is false.
bool ToolkitCodecsLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(codecs::kToolkitCodecLibraryName) != std::string::npos;
}

// Runs this same binary again with a filter for one child test and returns the status of the shell
// command, 0 when the child passes. A skipped test also ends with 0, so the variable must be set
// here, or the child would skip and still look like a success.
int RunCodecChild(const std::string& test, const std::string& environment)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "env " + environment + " PELIDOR_TOOLKIT_CODECS_CHILD=1 '" + self +
                                "' --gtest_filter=ToolkitCodecChild." + test + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

codecs::CodecStatus EncodeSmallImage()
{
    const std::vector<std::uint8_t> pixels(8 * 8, 40);
    std::vector<std::uint8_t> stream;
    return codecs::IjgEncodeLossless(pixels.data(), 8, 8, 1, 1, stream);
}

}  // namespace

TEST(ToolkitCodecLibrary, EachLibraryOpensOrSaysWhyNot)
{
    const std::string missing = "/nonexistent/" + std::string(codecs::kToolkitCodecLibraryName);
    struct Case {
        std::string path;
        bool opens;
        std::string errorHolds;
    };
    // Three outcomes: the library opens by its bare name, the file does not exist, and a real
    // library loads but lacks the entry function. Each failure must name its cause in the error
    // text.
    const std::vector<Case> cases = {
        {codecs::kToolkitCodecLibraryName, true, ""},
        {missing, false, missing},
        {"libz.so.1", false, std::string(codecs::kToolkitCodecEntry) + " is missing from libz.so.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const codecs::ToolkitCodecLibrary library(c.path);
        EXPECT_EQ(library.Calls() != nullptr, c.opens) << library.Error();
        EXPECT_NE(library.Error().find(c.errorHolds), std::string::npos) << library.Error();
    }
}

TEST(ToolkitCodecLibrary, OpenedByTheFirstStreamOnly)
{
    if (InCodecChild())
        GTEST_SKIP() << "run by the parent";
    // Needs a new process, since an earlier test in this one may already have loaded the library.
    EXPECT_EQ(RunCodecChild("FirstStream", ""), 0);
}

// A folder found first whose library of that name is another one.
TEST(ToolkitCodecLibrary, WithoutTheLibraryTheCodecsFailWithTheirStatus)
{
    if (InCodecChild())
        GTEST_SKIP() << "run by the parent";
    // The process number keeps the folders of test runs going on at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("pelidor_toolkit_codecs_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path libz = fs::path("/usr/lib/x86_64-linux-gnu/libz.so.1");
    ASSERT_TRUE(fs::exists(libz));
    // zlib under the codec library's name: the loader finds and opens it, and only the lookup of
    // the entry function fails.
    fs::copy_file(libz, folder / codecs::kToolkitCodecLibraryName, fs::copy_options::overwrite_existing);
    // The dynamic loader reads LD_LIBRARY_PATH when a process starts, so it has to be set for the
    // child and would have no effect here. The call waits for the child, so the folder can be
    // removed afterwards.
    EXPECT_EQ(RunCodecChild("OtherLibrary", "LD_LIBRARY_PATH=" + folder.string()), 0);
    fs::remove_all(folder);
}

TEST(ToolkitCodecChild, FirstStream)
{
    if (!InCodecChild())
        GTEST_SKIP() << "runs in a child process";
    // This check must come before the encode call, which is what loads the library.
    EXPECT_FALSE(ToolkitCodecsLoaded());
    EXPECT_EQ(EncodeSmallImage(), codecs::CodecStatus::Ok);
    EXPECT_TRUE(ToolkitCodecsLoaded());
}

TEST(ToolkitCodecChild, OtherLibrary)
{
    if (!InCodecChild())
        GTEST_SKIP() << "runs in a child process";
    // The encoder must answer with a status when it has no library to call. The reason is then
    // read from the process-wide library object, which keeps its error after the failed attempt.
    EXPECT_EQ(EncodeSmallImage(), codecs::CodecStatus::Unsupported);
    EXPECT_NE(codecs::ToolkitCodecLibrary::Process().Error().find(std::string(codecs::kToolkitCodecEntry) +
                                                                  " is missing from"),
              std::string::npos)
        << codecs::ToolkitCodecLibrary::Process().Error();
}
