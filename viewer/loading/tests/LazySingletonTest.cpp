/*
 * Checks that a lazy holder makes its object on the first Get, hands out the same pointer until
 * Destroy, and frees what is left when it goes out of scope. Eight threads asking together must
 * also get one object. Counted keeps static tallies that the fixture sets to zero before each
 * test, so the expected numbers do not depend on the order of the tests.
 */
#include "viewer/loading/VLazySingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts how many were made and how many are still alive.
struct Counted {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> alive{0};
    Counted()
    {
        ++made;
        ++alive;
    }
    ~Counted() { --alive; }
    // A copy would lower alive when destroyed without ever having raised it.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

class LazySingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Counted::made = 0;
        Counted::alive = 0;
    }
};

TEST_F(LazySingletonTest, MadeOnFirstUseKeptUntilDestroyedThenMadeAfresh)
{
    CVLazySingleton<Counted> holder;
    EXPECT_EQ(Counted::made, 0);
    holder.Destroy();  // nothing made yet: nothing to free
    Counted* first = holder.Get();
    EXPECT_EQ(holder.Get(), first);
    EXPECT_EQ(Counted::made, 1);
    holder.Destroy();
    EXPECT_EQ(Counted::alive, 0);
    holder.Destroy();
    EXPECT_EQ(Counted::alive, 0);
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(Counted::made, 2);
    EXPECT_EQ(Counted::alive, 1);
}

TEST_F(LazySingletonTest, OneLeftAtTheHoldersEndIsFreed)
{
    {
        CVLazySingleton<Counted> holder;
        holder.Get();
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LazySingletonTest, ThreadsAskingTogetherShareOne)
{
    CVLazySingleton<Counted> holder;
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own slot, and the vector is read only after every join.
    for (Counted*& slot : seen)
        threads.emplace_back([&holder, &slot] { slot = holder.Get(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Counted::made, 1);
    for (Counted* object : seen)
        EXPECT_EQ(object, seen.front());
}

} // namespace
