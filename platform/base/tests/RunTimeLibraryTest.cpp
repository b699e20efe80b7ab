/*
 * Opens real system libraries through RunTimeLibrary and looks names up along the program's run
 * path, then checks the answers against what the system itself reports. Here() supplies the
 * address inside this program that both tested interfaces take. Mapped() reads the process's
 * memory map, which shows whether a library outlives the object that opened it. ProgramRunPath()
 * gets the folder list from readelf, so the expected path is worked out independently of
 * LibraryOnRunPathOf.
 */
#include "base/Library.h"
#include "base/RunTimeLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using base::RunTimeLibrary;

void InThisProgram() {}

const void* Here()
{
    return reinterpret_cast<const void*>(&InThisProgram);
}

// Whether a file whose name holds that text is mapped into this process.
bool Mapped(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The slash ties the match to the start of a file name while its end stays open: the map
        // shows files with links resolved, so libbz2.so.1 has to match a line ending in
        // /libbz2.so.1.0.8 too.
        if (line.find("/" + name) != std::string::npos)
            return true;
    }
    return false;
}

std::string OutputOf(const std::string& command)
{
    std::string output;
    // Closing through the deleter also waits for the command to end.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    return output;
}

// The program's run path as the linker wrote it, read by readelf.
std::vector<std::string> ProgramRunPath()
{
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string dynamic = OutputOf("readelf -d '" + program + "'");
    // A program that carries no RUNPATH entry gives an empty list.
    const size_t tag = dynamic.find("(RUNPATH)");
    std::vector<std::string> folders;
    if (tag == std::string::npos)
        return folders;
    // The folders stand in the first brackets after the tag: [/a:/b] gives /a and /b.
    const size_t open = dynamic.find('[', tag), close = dynamic.find(']', tag);
    std::stringstream list(dynamic.substr(open + 1, close - open - 1));
    for (std::string folder; std::getline(list, folder, ':');)
        folders.push_back(folder);
    return folders;
}

TEST(RunTimeLibrary, OpensAndFindsOrSaysWhyNot)
{
    const struct {
        const char* path;
        // Name for the library in error texts; when empty, the path is expected there instead.
        const char* shownAs;
        const char* entry;
        bool opens;
        bool finds;
        const char* errorHolds;
    } cases[] = {
        {"libz.so.1", "", "zlibVersion", true, true, ""},
        {"libz.so.1", "", "pelidor_no_such_entry", true, false, "pelidor_no_such_entry is missing from libz.so.1"},
        {"libz.so.1", "zlib", "pelidor_no_such_entry", true, false, "pelidor_no_such_entry is missing from zlib"},
        // Not opened: looking up keeps the reason it was not.
        {"/nonexistent/libz.so.1", "", "zlibVersion", false, false, "/nonexistent/libz.so.1"},
        {"libpelidor-no-such-library.so.1", "", "zlibVersion", false, false, "libpelidor-no-such-library.so.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.entry);
        RunTimeLibrary library(Here(), c.path, RunTimeLibrary::Closing::Never, c.shownAs);
        EXPECT_EQ(library.IsOpen(), c.opens);
        // Starts null so that the check below can tell whether Find set it.
        const char* (*entry)() = nullptr;
        EXPECT_EQ(library.Find(c.entry, entry), c.finds);
        EXPECT_EQ(entry != nullptr, c.finds);
        if (c.finds) {
            EXPECT_TRUE(library.Error().empty()) << library.Error();
            EXPECT_NE(entry(), nullptr);
        } else {
            EXPECT_NE(library.Error().find(c.errorHolds), std::string::npos) << library.Error();
        }
    }
}

TEST(RunTimeLibrary, ClosedWithItOnlyWhenAsked)
{
    // A library that the program had already loaded would stay mapped after closing, and the test
    // could prove nothing.
    if (Mapped("libbz2.so.1") || Mapped("libexpat.so.1"))
        GTEST_SKIP() << "already part of this program";
    {
        const RunTimeLibrary closed(Here(), "libbz2.so.1", RunTimeLibrary::Closing::WithThis);
        ASSERT_TRUE(closed.IsOpen()) << closed.Error();
        EXPECT_TRUE(Mapped("libbz2.so.1"));
        // No closing mode is given: the default must leave the library mapped after the scope
        // ends.
        const RunTimeLibrary kept(Here(), "libexpat.so.1");
        ASSERT_TRUE(kept.IsOpen()) << kept.Error();
    }
    EXPECT_FALSE(Mapped("libbz2.so.1"));
    EXPECT_TRUE(Mapped("libexpat.so.1"));
}

TEST(LibraryOnRunPath, TheProgramItselfFindsANameThroughItsRunPath)
{
    const std::vector<std::string> runPath = ProgramRunPath();
    std::string expected;
    // The first folder in run path order that holds the file wins.
    for (const std::string& folder : runPath) {
        if (std::filesystem::exists(folder + "/libplatform_base.so")) {
            expected = folder + "/libplatform_base.so";
            break;
        }
    }
    ASSERT_FALSE(expected.empty()) << "no run path folder holds the base library";
    EXPECT_EQ(base::LibraryOnRunPathOf(Here(), "libplatform_base.so"), expected);
    // A name found in no folder comes back as it was given.
    EXPECT_EQ(base::LibraryOnRunPathOf(Here(), "libpelidor-no-such-library.so.1"), "libpelidor-no-such-library.so.1");
}

} // namespace
