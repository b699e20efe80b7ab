/*
 * Checks that a new file is created only under a free name and with the permissions asked for, and
 * that a function of the test program is found in the program's own module. The first test works
 * in a folder of its own under the temporary folder and removes it at the end.
 */
#include "base/CodePage.h"
#include "base/Module.h"
#include "base/NewFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::wstring WidePath(const fs::path& path) { return base::ToWide(path.string(), CP_UTF8); }

} // namespace

TEST(NewFileTest, TakesOnlyAFreeNameAndKeepsItPrivate)
{
    // The process id keeps two runs at the same time apart; the removal clears what an aborted run
    // with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("newfile_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");

    EXPECT_FALSE(WriteNewFile(WidePath(dir / "link").c_str(), "x", 1, 0600));
    // Here the link's target doesn't exist, so following the link would create "nowhere".
    EXPECT_FALSE(WriteNewFile(WidePath(dir / "dangling").c_str(), "x", 1, 0600));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_FALSE(WriteNewFile(WidePath(victim).c_str(), "x", 1, 0600));
    std::ifstream in(victim);
    std::string text;
    in >> text;
    // The refused writes neither emptied nor changed the file.
    EXPECT_EQ(text, "keep");

    const fs::path fresh = dir / "fresh";
    ASSERT_TRUE(WriteNewFile(WidePath(fresh).c_str(), "abc", 3, 0600));
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(fresh), 3u);
    EXPECT_FALSE(WriteNewFile(nullptr, "x", 1, 0600));
    fs::remove_all(dir);
}

TEST(NewFileTest, TheProgramIsAModuleOfItsOwnAddresses)
{
    EXPECT_EQ(base::GetModuleOfAddress(reinterpret_cast<const void*>(&WidePath)), GetModuleHandleW(nullptr));
}
