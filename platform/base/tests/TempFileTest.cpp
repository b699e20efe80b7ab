/*
 * Points TMPDIR at a folder of the test's own and checks the temporary path built from it, then
 * creates files there and looks at their names and permissions.
 */
#include "base/TempFile.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(TempFileTest, MakesDistinctPrivateFilesInTheTempFolder)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "tempfile";
    std::filesystem::create_directories(folder);
    setenv("TMPDIR", folder.c_str(), 1);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, path), 0u);
    EXPECT_EQ(std::wstring(path), folder.wstring() + L"/");
    // A buffer too small gets the size needed: the folder, its closing slash and the terminator.
    EXPECT_EQ(GetTempPathW(2, path), folder.wstring().size() + 2);
    unsetenv("TMPDIR");

    wchar_t first[MAX_PATH] = {}, second[MAX_PATH] = {};
    const std::wstring dir = folder.wstring();
    ASSERT_NE(GetTempFileNameW(dir.c_str(), L"pre-", 0, first), 0u);
    ASSERT_NE(GetTempFileNameW(dir.c_str(), L"pre-", 0, second), 0u);
    EXPECT_NE(std::wstring(first), std::wstring(second));
    EXPECT_EQ(std::filesystem::path(first).filename().wstring().rfind(L"pre-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(base::ToNarrow(first, CP_UTF8).c_str(), &info), 0);
    // Readable and writable by the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A missing folder gives 0, and so does a unique number other than 0.
    EXPECT_EQ(GetTempFileNameW((dir + L"/missing").c_str(), L"pre-", 0, first), 0u);
    EXPECT_EQ(GetTempFileNameW(dir.c_str(), L"pre-", 7, first), 0u);
}

} // namespace
