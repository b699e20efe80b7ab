// The process's current directory: set, read back, sized, and refused for missing folders.
#include "base/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(CurrentDirectoryTest, SetReadAndSize)
{
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string folder = std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
    ASSERT_TRUE(SetCurrentDirectoryW(std::wstring(folder.begin(), folder.end()).c_str()));
    wchar_t buffer[512] = L"";
    EXPECT_EQ(GetCurrentDirectoryW(512, buffer), folder.size());
    EXPECT_EQ(std::wstring(buffer), std::wstring(folder.begin(), folder.end()));
    // Too small a buffer: the size needed, terminator included.
    EXPECT_EQ(GetCurrentDirectoryW(2, buffer), folder.size() + 1);
    EXPECT_FALSE(SetCurrentDirectoryW(L"/no/such/folder/at/all"));
    EXPECT_FALSE(SetCurrentDirectoryW(L""));
    EXPECT_FALSE(SetCurrentDirectoryW(nullptr));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder));
    std::filesystem::current_path(before);
}
