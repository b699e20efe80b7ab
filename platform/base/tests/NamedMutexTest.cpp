/*
 * Checks that a mutex known by its name excludes other objects of the same name, both between
 * threads and between processes. Each name is turned into the path of a lock file, and objects
 * with equal names meet there.
 */
#include "base/NamedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST(NamedMutex, NamesBecomeFilesInsideTheLockFolder)
{
    // The name tries to climb out of the lock folder with "..", but no such step may remain in the
    // path.
    CNamedMutex a(L"/MUTEX/JQLOGGER/../../etc/passwd");
    CNamedMutex b(L"/MUTEX/JQLOGGER/x");
    const CString path = a.GetLockPath();
    EXPECT_EQ(path.Find(L"/../"), -1);
    EXPECT_NE(path, b.GetLockPath());
    EXPECT_TRUE(a.Lock());
    EXPECT_TRUE(a.Unlock());
}

TEST(NamedMutex, TwoObjectsOfOneNameExcludeEachOtherAcrossThreads)
{
    CNamedMutex a(L"pelidor-test-threads");
    CNamedMutex b(L"pelidor-test-threads");
    ASSERT_TRUE(a.Lock());
    // -1 tells a thread that never stored a result apart from one that got FALSE, which is 0.
    std::atomic<int> result{-1};
    // Waits at most 50 milliseconds and gives up, since a holds the lock until after the join.
    std::thread other([&] { result = b.Lock(50); });
    other.join();
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(a.Unlock());
    EXPECT_TRUE(b.Lock(1000));
    EXPECT_TRUE(b.Unlock());
}

TEST(NamedMutex, UnlockByAThreadThatDoesNotHoldItFails)
{
    CNamedMutex a(L"pelidor-test-owner");
    EXPECT_FALSE(a.Unlock());
    ASSERT_TRUE(a.Lock());
    std::atomic<int> result{-1};
    std::thread other([&] { result = a.Unlock(); });
    other.join();
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(a.Unlock());
}

TEST(NamedMutex, ExcludesAnotherProcess)
{
    CNamedMutex a(L"pelidor-test-process");
    ASSERT_TRUE(a.Lock());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child makes its own object and reports through its exit code, 0 meaning that the lock
    // was refused. _exit skips the test program's own clean-up, which belongs to the parent.
    if (child == 0) {
        CNamedMutex b(L"pelidor-test-process");
        const BOOL busy = b.Lock(50);
        ::_exit(busy ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(a.Unlock());
}
