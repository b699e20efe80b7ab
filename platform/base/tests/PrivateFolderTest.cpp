/*
 * Checks the per-user temporary folder and the private folders made inside it. The folder is named
 * after the user id below TMPDIR, so the test sets that variable, puts obstacles in the folder's
 * place one after another, and removes the variable at the end.
 */
#include "base/PrivateFolder.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Narrow(const CString& path)
{
    return base::ToNarrow(path.GetString(), CP_UTF8);
}

TEST(PrivateFolderTest, UserTempFolderIsTheUsersOwnAndRefusesATakenName)
{
    const fs::path tmp = fs::path(PELIDOR_TEST_TMP) / "usertemp";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    // The functions return folders with a slash at the end, so the expected name has one too.
    const std::string own = (tmp / ("pelidor-" + std::to_string(::getuid()))).string() + "/";

    EXPECT_EQ(Narrow(UserTempFolder()), own);
    struct stat info {};
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const CString inside = CreatePrivateFolder(UserTempFolder(), L"pre-");
    ASSERT_FALSE(inside.IsEmpty());
    // rfind from position 0 tests for a prefix; what follows "pre-" is left open.
    EXPECT_EQ(Narrow(inside).rfind(own + "pre-", 0), 0u);

    // A file, or a link to a folder, standing where the folder goes is not used.
    fs::remove_all(own);
    // The slash is cut off, because a name ending in one can't be a plain file.
    std::ofstream(own.substr(0, own.size() - 1)) << "x";
    EXPECT_TRUE(UserTempFolder().IsEmpty());
    fs::remove(own.substr(0, own.size() - 1));
    fs::create_directory(tmp / "elsewhere");
    fs::create_directory_symlink(tmp / "elsewhere", own.substr(0, own.size() - 1));
    EXPECT_TRUE(UserTempFolder().IsEmpty());

    // A relative TMPDIR falls back to /tmp.
    setenv("TMPDIR", "relative", 1);
    EXPECT_EQ(Narrow(UserTempFolder()).rfind("/tmp/pelidor-", 0), 0u);
    unsetenv("TMPDIR");
    // An empty parent, which is what a refused UserTempFolder returns, gives an empty result
    // again.
    EXPECT_TRUE(CreatePrivateFolder(CString(), L"pre-").IsEmpty());
}

} // namespace
