/*
 * Checks a file kept in memory, the lookup of loaded modules and the last-error value. The memory
 * file has one position shared by reads, writes and seeks, so the steps of its first test build on
 * each other and can't be reordered. The module and error tests go through free functions and need
 * no set-up.
 */
#include "base/FileException.h"
#include "base/Library.h"
#include "base/MemFile.h"
#include "base/Module.h"
#include "base/SystemError.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MemFileTest, ReadsWritesAndSeeksLikeAFile)
{
    CMemFile file;
    const BYTE data[] = {1, 2, 3, 4};
    file.Write(data, 4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    file.SeekToBegin();
    BYTE buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u); // short at the end
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    // Seeking past the end is allowed. The write at 6 then leaves bytes 4 and 5 as zeros and makes
    // the length 7.
    EXPECT_EQ(file.Seek(6, CFile::begin), 6u); // past the end
    file.Write(data, 1);
    EXPECT_EQ(file.Data(), (std::vector<BYTE>{1, 2, 3, 4, 0, 0, 1}));
    // 7 - 2 gives 5. The next seek would land at 5 - 10 = -5, so it throws and the position stays
    // at 5.
    EXPECT_EQ(file.Seek(-2, CFile::end), 5u);
    EXPECT_THROW(file.Seek(-10, CFile::current), CFileException);
    EXPECT_EQ(file.GetPosition(), 5u);
    // Cutting the file to 2 bytes pulls the position back from 5 to the new end.
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.GetLength(), 2u);
    EXPECT_FALSE(file.Open(L"name", CFile::modeRead));
}

TEST(MemFileTest, StartsAtTheStartOfACopiedBuffer)
{
    const BYTE data[] = {9, 8, 7};
    CMemFile file(data, 3);
    BYTE buffer[3] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 7);
}

TEST(ModuleTest, FindsOnlyLoadedModules)
{
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(L""), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"NoSuchLibrary.dll"), nullptr);
    // GetLastError lives in the base library, so its address yields the handle that the lookup by
    // file name must match. The folder in that name plays no part.
    const HMODULE base = base::GetModuleOfAddress(reinterpret_cast<const void*>(&GetLastError));
    EXPECT_NE(base, nullptr);
    EXPECT_EQ(GetModuleHandleW(L"C:\\Program Files\\platform_base.dll"), base);
    EXPECT_EQ(base::GetModuleOfAddress(nullptr), nullptr);
}

TEST(ModuleTest, TheProgramsOwnHandleNamesTheProgramFile)
{
    wchar_t byNull[1024] = {};
    wchar_t byHandle[1024] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, byNull, 1024), 0u);
    ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(nullptr), byHandle, 1024), 0u);
    EXPECT_STREQ(byHandle, byNull);
}

TEST(SystemErrorTest, LastErrorIsPerThread)
{
    SetLastError(87);
    // A new thread starts with 0, and its 5 must not reach this thread's 87.
    std::thread([] {
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(5);
    }).join();
    EXPECT_EQ(GetLastError(), 87u);
    CString message;
    EXPECT_TRUE(base::SystemErrorMessage(87, message));
    EXPECT_EQ(message, L"The parameter is incorrect.\r\n");
    EXPECT_FALSE(base::SystemErrorMessage(0xFFFFFFF0u, message));
    // Leaves this thread's value at 0 for the tests that run after this one.
    SetLastError(0);
}

} // namespace
