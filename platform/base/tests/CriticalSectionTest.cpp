#include "base/CriticalSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Whether another thread takes the section at once.
bool FreeForAnotherThread(CCriticalSection& section)
{
    bool taken = false;
    std::thread other([&] {
        taken = section.TryLock() != FALSE;
        if (taken)
            section.Unlock();
    });
    other.join();
    return taken;
}

} // namespace

TEST(CriticalSection, ReentrantForItsOwnerAndClosedToOthers)
{
    CCriticalSection section;
    EXPECT_TRUE(FreeForAnotherThread(section));
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.TryLock());  // the owner again
    section.Unlock();
    EXPECT_FALSE(FreeForAnotherThread(section)) << "still held once";
    section.Unlock();
    EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(CriticalSection, SectionsInsideOtherObjectsAreIndependent)
{
    // Packed in arrays and in heap blocks beside other members, as the records hold them.
    struct Holder {
        char tag = 0;
        CCriticalSection lock;
    };
    std::vector<std::unique_ptr<Holder>> holders;
    for (int i = 0; i < 64; ++i)
        holders.push_back(std::make_unique<Holder>());
    CCriticalSection inArray[3];
    CSingleLock held(&holders[10]->lock, TRUE);
    CSingleLock alsoHeld(&inArray[1], TRUE);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(FreeForAnotherThread(holders[static_cast<size_t>(i)]->lock), i != 10) << i;
    EXPECT_TRUE(FreeForAnotherThread(inArray[0]));
    EXPECT_FALSE(FreeForAnotherThread(inArray[1]));
    EXPECT_TRUE(FreeForAnotherThread(inArray[2]));
    held.Unlock();
    EXPECT_TRUE(FreeForAnotherThread(holders[10]->lock));
}
