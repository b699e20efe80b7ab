// The process-wide block pool (growth and shrink steps, its state text, the refusal to go
// while a block is out) and the person name record in its three orders.
#include "common/VyxMemoryPool.h"
#include "common/VyxName.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(VyxMemoryPoolTest, GrowsAndShrinksByItsStep)
{
    EXPECT_EQ(VyxMemoryPool::CreatePool(4096, 100, 0), 30);
    EXPECT_EQ(VyxMemoryPool::GetBlockSize(), 4096);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(VyxMemoryPool::Alloc());
    EXPECT_EQ(VyxMemoryPool::GetPoolState(), CString(L"5/30/100(USE/POOL/MAXPOOL)"));
    for (int i = 5; i < 31; ++i)
        blocks.push_back(VyxMemoryPool::Alloc());
    EXPECT_EQ(VyxMemoryPool::GetPoolState(), CString(L"31/60/100(USE/POOL/MAXPOOL)"));
    VyxMemoryPool::FillZero(blocks[0]);
    EXPECT_EQ(static_cast<unsigned char*>(blocks[0])[4095], 0);
    VyxMemoryPool::Free(reinterpret_cast<void*>(0x1234));  // not the pool's: ignored
    for (void* block : blocks)
        VyxMemoryPool::Free(block);
    EXPECT_EQ(VyxMemoryPool::GetPoolState(), CString(L"0/30/100(USE/POOL/MAXPOOL)"));
    VyxMemoryPool::Free(blocks[0]);  // a second free changes nothing
    EXPECT_EQ(VyxMemoryPool::GetPoolState(), CString(L"0/30/100(USE/POOL/MAXPOOL)"));
    EXPECT_EQ(VyxMemoryPool::DestroyPool(), 1);
    EXPECT_EQ(VyxMemoryPool::GetPoolState(), CString(L"0/0/0(USE/POOL/MAXPOOL)"));
}

TEST(VyxMemoryPoolTest, StopsAtTheMaximumAndRefusesToGoWhileABlockIsOut)
{
    EXPECT_EQ(VyxMemoryPool::CreatePool(64, 45, 30), 30);
    std::vector<void*> blocks;
    for (int i = 0; i < 45; ++i)
        blocks.push_back(VyxMemoryPool::Alloc());
    EXPECT_EQ(VyxMemoryPool::Alloc(), nullptr);
    for (size_t i = 1; i < blocks.size(); ++i)
        VyxMemoryPool::Free(blocks[i]);
    bool thrown = false;
    try {
        VyxMemoryPool::DestroyPool();
    } catch (const wchar_t* text) {
        thrown = true;
        EXPECT_EQ(CString(text), CString(L"There is a memory that has not been released"));
    }
    EXPECT_TRUE(thrown);
    VyxMemoryPool::Free(blocks[0]);
    EXPECT_EQ(VyxMemoryPool::DestroyPool(), 1);
}

TEST(VyxMemoryPoolTest, BlocksTakenAndReturnedOnManyThreads)
{
    VyxMemoryPool::CreatePool(32, 1000, 10);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                void* block = VyxMemoryPool::Alloc();
                ASSERT_NE(block, nullptr);
                VyxMemoryPool::FillZero(block);
                VyxMemoryPool::Free(block);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(brevanttest::Narrow(VyxMemoryPool::GetPoolState()).substr(0, 2), "0/");
    EXPECT_EQ(VyxMemoryPool::DestroyPool(), 1);
}

TEST(VyxNameTest, FullNamesInTheirOrders)
{
    VyxName name;
    name.SetName(L"P", L"G", L"", L"F", L"");
    EXPECT_EQ(name.GetKoreanFullName(), CString(L"P F G"));
    EXPECT_EQ(name.GetDefaultFullName(), CString(L"P F G"));
    EXPECT_EQ(name.GetEnglishFullName(), CString(L"P G F"));
    EXPECT_EQ(name.GetFullName(3, 3, 1, 4), CString(L"F G"));
    EXPECT_EQ(name.GetFullName(0), CString());

    VyxName::SetDefaultFullNameStyle(1, 2, 3, 0, 4);
    EXPECT_EQ(name.GetDefaultFullName(), CString(L"G F P"));
    VyxName::SetDefaultFullNameStyle(0, 3, 2, 1, 4);

    name.SetAliasName(L"Al");
    EXPECT_EQ(name.GetTotalChars(), 5);
    VyxName copy(name);
    EXPECT_EQ(copy.GetEnglishFullName(), CString(L"P G F"));
    EXPECT_TRUE(copy.GetAliasName().IsEmpty());  // the alias stays with its record
    VyxName assigned;
    assigned.SetAliasName(L"Kept");
    assigned = name;
    EXPECT_EQ(assigned.GetAliasName(), CString(L"Kept"));
    EXPECT_EQ(assigned.GetName(3), CString(L"F"));
}

TEST(VyxNameTest, SettersClearTheOtherParts)
{
    struct Case {
        void (*set)(VyxName&);
        const wchar_t* parts[5];
    };
    const Case cases[] = {
        {[](VyxName& n) { n.SetName(L"Given"); }, {L"", L"Given", L"", L"", L""}},
        {[](VyxName& n) { n.SetName(L"Family", L"Given"); }, {L"", L"Given", L"", L"Family", L""}},
        {[](VyxName& n) { n.SetName(2, L"Mid"); }, {L"a", L"b", L"Mid", L"d", L"e"}},
        {[](VyxName& n) { n.SetName(7, L"No"); }, {L"a", L"b", L"c", L"d", L"e"}},
        {[](VyxName& n) { n.Clear(); }, {L"", L"", L"", L"", L""}},
    };
    for (const Case& c : cases) {
        VyxName name;
        name.SetName(L"a", L"b", L"c", L"d", L"e");
        c.set(name);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(name.GetName(i), CString(c.parts[i])) << i;
        EXPECT_TRUE(name.GetName(7).IsEmpty());
        EXPECT_TRUE(name.GetName(-1).IsEmpty());
    }
}

} // namespace
