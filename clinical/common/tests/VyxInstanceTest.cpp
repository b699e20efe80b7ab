#include "common/VyxInstance.h"
#include "common/VyxSharedMemory.h"

#include "BrevantTestSupport.h"

#include "base/FileMapping.h"
#include "base/StartedProcess.h"
#include "ui/MessageBus.h"
#include "ui/MessagePump.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

constexpr const char* kChildName = "VYX_INSTANCE_CHILD_NAME";
constexpr const char* kChildReady = "VYX_INSTANCE_CHILD_READY";

} // namespace

// The second program of the two-process test: it takes the instance, marks its window, holds
// a view of the shared block and answers the message bus until it is ended.
TEST(VyxInstanceChild, HoldsTheInstanceUntilEnded)
{
    const char* name = std::getenv(kChildName);
    const char* ready = std::getenv(kChildReady);
    if (!name || !ready)
        GTEST_SKIP() << "runs only as the second program of VyxInstance.SecondProgramFindsTheFirst";
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Instance", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    const CString wide(name, static_cast<int>(std::strlen(name)));
    ASSERT_EQ(VyxInstance::LockInstance(wide, window.GetSafeHwnd()), 1);
    ASSERT_TRUE(BusStartListening());
    VyxSharedMemory memory;
    ASSERT_EQ(memory.Create(wide + L"_block", 4096, PAGE_READWRITE), 1);
    auto* bytes = static_cast<char*>(memory.GetMemory(FILE_MAP_WRITE));
    ASSERT_NE(bytes, nullptr);
    std::strcpy(bytes, "from the first");
    std::ofstream(ready) << "ready";
    MSG message {};
    for (;;) {
        AfxPumpPendingMessages(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(VyxInstance, SecondProgramFindsTheFirst)
{
    const fs::path dir = brevanttest::Scratch("VyxInstanceTwo");
    const std::string name = "VyxInstanceTest_" + std::to_string(::getpid());
    const CString wide = Wide(name);
    ::setenv(kChildName, name.c_str(), 1);
    ::setenv(kChildReady, (dir / "ready").c_str(), 1);
    const CString self = Wide(fs::read_symlink("/proc/self/exe"));
    const DWORD child =
        StartRecordedProcess(self, {L"--gtest_filter=VyxInstanceChild.HoldsTheInstanceUntilEnded"});
    ::unsetenv(kChildName);
    ::unsetenv(kChildReady);
    ASSERT_NE(child, 0u);
    ASSERT_TRUE(brevanttest::WaitUntil([&] { return fs::exists(dir / "ready") || !IsRecordedProcessRunning(child); }));
    ASSERT_TRUE(fs::exists(dir / "ready"));

    EXPECT_EQ(VyxInstance::IsInstanceExist(wide), 1);
    EXPECT_EQ(VyxInstance::LockInstance(wide, nullptr), 0);
    ASSERT_TRUE(BusStartListening());
    const VyxInstanceWindow found = VyxInstance::FindRegWindow(wide);
    EXPECT_EQ(found.dwProcessId, child);
    EXPECT_EQ(found.hWnd, nullptr);
    EXPECT_FALSE(VyxInstance::FindRegWindow(L"NoSuchInstanceName"));

    // The block the first program holds is refused here; without the lock it maps and shows
    // what the first wrote.
    VyxSharedMemory memory;
    ASSERT_EQ(memory.Create(wide + L"_block", 4096, PAGE_READWRITE), 1);
    EXPECT_EQ(memory.GetError(), 183u);
    EXPECT_EQ(memory.GetMemory(FILE_MAP_READ), nullptr);
    memory.EnableMutex(0, 0);
    const auto* bytes = static_cast<const char*>(memory.GetMemory(FILE_MAP_READ));
    ASSERT_NE(bytes, nullptr);
    EXPECT_STREQ(bytes, "from the first");
    memory.ReleaseMemory();

    // Another user's or an unlocked process is never ended; the holder of the lock is.
    EXPECT_EQ(VyxInstance::TerminateProcess(L"NoSuchInstanceName", 0, 0), 1);
    EXPECT_EQ(VyxInstance::TerminateProcess(wide, 0, 10000), 1);
    DWORD code = 0;
    EXPECT_TRUE(WaitRecordedProcess(child, 10000, &code));
    EXPECT_EQ(VyxInstance::IsInstanceExist(wide), 0);
    memory.EnableMutex(1, 0);
    EXPECT_NE(memory.GetMemory(FILE_MAP_READ), nullptr);
    BusStopListening();
    // The ended program created the block and never closed it: its name stays behind otherwise.
    ::shm_unlink(("/pelidor." + name + "_block").c_str());
}

TEST(VyxInstance, LocksWindowsAndSharedMemoryInOneProgram)
{
    const CString name = L"VyxInstanceOne_" + CString(std::to_wstring(::getpid()).c_str());
    EXPECT_EQ(VyxInstance::IsInstanceExist(name), 0);
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"One", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(VyxInstance::LockInstance(name, window.GetSafeHwnd()), 1);
    EXPECT_EQ(VyxInstance::IsInstanceExist(name), 1);
    EXPECT_EQ(VyxInstance::LockInstance(name, nullptr), 0);
    EXPECT_EQ(VyxInstance::FindRegWindow(name).hWnd, window.GetSafeHwnd());
    VyxInstance::UnregWindow(window.GetSafeHwnd(), name);
    EXPECT_EQ(VyxInstance::FindRegWindow(name).hWnd, nullptr);
    // Its own process is not ended.
    EXPECT_EQ(VyxInstance::TerminateProcess(name, 0, 0), 0);
    window.DestroyWindow();

    VyxSharedMemory first;
    VyxSharedMemory second;
    ASSERT_EQ(first.Create(name + L"_m", 100, PAGE_READWRITE), 1);
    EXPECT_EQ(first.GetError(), 0u);
    ASSERT_EQ(second.Open(name + L"_m", FILE_MAP_WRITE), 1);
    auto* a = static_cast<char*>(first.GetMemory(FILE_MAP_WRITE));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<void*>(first), a);
    EXPECT_EQ(second.GetMemory(FILE_MAP_WRITE), nullptr);
    a[0] = 'q';
    first.ReleaseMemory();
    auto* b = static_cast<char*>(second.GetMemory(FILE_MAP_WRITE));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 'q');
    first.EnableMutex(0, 0);
    EXPECT_NE(first.GetMemory(FILE_MAP_READ), nullptr);
    second.Close();
    EXPECT_EQ(static_cast<void*>(second), nullptr);
    EXPECT_EQ(second.Open(L"VyxNoSuchBlock", FILE_MAP_READ), 0);
    EXPECT_EQ(second.GetMemory(FILE_MAP_READ), nullptr);
    EXPECT_EQ(second.Create(L"", 10, PAGE_READWRITE), 0);
}

TEST(VyxInstance, StartsProgramsFromArgumentVectors)
{
    const fs::path dir = brevanttest::Scratch("VyxInstanceRun");
    // A "%s %s" line given to a shell would run the command inside; here it is only arguments,
    // taken relative to the working folder given.
    EXPECT_EQ(VyxInstance::RunInstanceEx2(L"/usr/bin/touch", L"a;b $(touch m)", Wide(dir), 1, 10000), 1);
    EXPECT_TRUE(fs::exists(dir / "a;b"));
    EXPECT_TRUE(fs::exists(dir / "$(touch"));
    EXPECT_TRUE(fs::exists(dir / "m)"));
    EXPECT_FALSE(fs::exists(dir / "m"));

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(VyxInstance::RunBatchProcess(L"/usr/bin/sleep", L"5", 0, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(VyxInstance::RunInteractiveProcess(L"/usr/bin/true", L"", 10000, 1), 1);
    EXPECT_EQ(VyxInstance::RunInstance(L"/no/such/program", L"", nullptr), 0);
    EXPECT_EQ(VyxInstance::RunInstanceEx(L"/usr/bin/true", L"", Wide(dir / "missing"), 1000), 0);
}
