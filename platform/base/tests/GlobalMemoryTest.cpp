// Movable global memory blocks, the shared memory file that hands its block over, and the
// string array in the class library's archive form.
#include "base/Archive.h"
#include "base/GlobalMemory.h"
#include "base/SharedFile.h"
#include "base/StringArray.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, BlocksLockResizeAndFree)
{
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[7], 0);
    p[0] = 42;
    EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), nullptr); // locked blocks keep their size
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)); // not locked any more
    EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 16u);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[0], 42);
    EXPECT_EQ(p[15], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    // A handle that names no block.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
}

TEST(GlobalMemory, SharedFileHandsItsBytesOverWithTheStringArray)
{
    CSharedFile file;
    CStringArray texts;
    texts.Add(L"One");
    texts.Add(L"Two");
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(7);
        texts.Serialize(ar);
        ar.Close();
    }
    HGLOBAL h = file.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    const SIZE_T size = GlobalSize(h);
    // 4 bytes, the count (2 bytes), and each string: 0xFF 0xFEFF, its length, UTF-16LE.
    EXPECT_EQ(size, 4u + 2u + 2u * (4u + 6u));
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    CMemFile back(p, static_cast<UINT>(size));
    GlobalUnlock(h);
    GlobalFree(h);
    CArchive in(&back, CArchive::load);
    DWORD seven = 0;
    in >> seven;
    CStringArray read;
    read.Serialize(in);
    EXPECT_EQ(seven, 7u);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1], CString(L"Two"));
}
