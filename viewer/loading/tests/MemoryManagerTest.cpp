// The memory manager: its bounds and reserve on given machines, the room test, the one
// shortage message, swap files written and read back in its private folder, and its tables
// changed from two threads at once.
#include "LoaderTestHost.h"
#include "viewer/loading/VMemoryManager.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/BlockPool.h"
#include "base/Profile.h"
#include "base/VirtualMemory.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr unsigned long long kMiB = 1048576ull;
constexpr unsigned long long kGiB = 1073741824ull;

// One single-frame instance whose frame data has the given sizes.
struct TestFrame {
    explicit TestFrame(DWORD dataSize, DWORD rawSize, int openType = 0)
    {
        CDcmObject attributes;  // none known: one frame with its pixel record
        instance = std::make_unique<CVDataInstanceInfo>(0, &attributes, nullptr, 0, 0, nullptr, openType);
        CLData* record = Data();
        record->m_nPixelLength = dataSize;
        record->m_nSecondBufferLength = rawSize;
    }
    CVDataFrameInfo* Frame() const { return instance->GetFrameInfo(0); }
    // The frame data; the test is alone with it.
    CLData* Data() const
    {
        CLImage* image = instance->ViewState().GetImageData3DWS();
        CLData* data = image->LockFrameData(0);
        image->UnlockFrameData(0);
        return data;
    }
    std::unique_ptr<CVDataInstanceInfo> instance;
};

class MemoryManagerTest : public ::testing::Test {
protected:
    MemoryManagerTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    void WriteThreshold(const wchar_t* value)
    {
        const CString file = host.info.texts[corbant::kSystemInfoProgramFolder] + L"setting.ini";
        WritePrivateProfileStringW(L"MEMORY", L"SWAP_THRESHOLD", value, file);
    }
    LoaderTestHost host;
};

TEST_F(MemoryManagerTest, BoundsFollowThePhysicalMemory)
{
    struct Case {
        unsigned long long total;
        long long minimum;
        long long safe;
    } cases[] = {
        {16 * kGiB, 50 * (long long)kMiB, 100 * (long long)kMiB},
        {768 * kMiB, 30 * (long long)kMiB, 50 * (long long)kMiB},
        {200 * kMiB, 20 * (long long)kMiB, 40 * (long long)kMiB},
    };
    for (const auto& c : cases) {
        SetMachineMemory(c.total, c.total / 2);
        CVMemoryManager manager;
        EXPECT_EQ(manager.GetMinimumBound(), c.minimum) << c.total;
        EXPECT_EQ(manager.GetSafeFreeBound(), c.safe) << c.total;
    }
}

TEST_F(MemoryManagerTest, SwapThresholdGivesTheReserve)
{
    struct Case {
        const wchar_t* value;  // null: no setting.ini key
        unsigned long long total;
        long long reserveMiB;
    } cases[] = {
        {L"200", 512 * kMiB, 100}, {L"149", 512 * kMiB, 75}, {L"501", 512 * kMiB, 75}, {nullptr, 512 * kMiB, 75},
        {L"600", 16 * kGiB, 150},  {L"300", 16 * kGiB, 300}, {L"", 16 * kGiB, 150},     {nullptr, 16 * kGiB, 150},
    };
    for (const auto& c : cases) {
        WriteThreshold(c.value);
        SetMachineMemory(c.total, c.total / 2);
        CVMemoryManager manager;
        EXPECT_EQ(manager.GetReserve(), c.reserveMiB * (long long)kMiB) << (c.value ? c.value : L"(none)");
    }
}

TEST_F(MemoryManagerTest, RoomTestForForegroundBackgroundAndLargeRequests)
{
    // Available memory = available physical memory here: the safe bound is 100 MiB.
    struct Case {
        DWORD size;
        int foreground;
        unsigned long long available;
        bool fits;
    } cases[] = {
        {DWORD(kMiB), 1, 120 * kMiB + 1, true},  {DWORD(kMiB), 1, 120 * kMiB, false},
        {DWORD(kMiB), 0, 130 * kMiB + 1, true},  {DWORD(kMiB), 0, 130 * kMiB, false},
        {DWORD(11 * kMiB), 1, 133 * kMiB + 1, true}, {DWORD(11 * kMiB), 1, 133 * kMiB, false},
    };
    for (const auto& c : cases) {
        SetMachineMemory(16 * kGiB, c.available);
        CVMemoryManager manager;
        EXPECT_EQ(manager.Fits(c.size, manager.GetSafeFreeBound() + (c.foreground ? 0 : 10 * (long long)kMiB)), c.fits);
        // An idle decoded frame that a foreground request short of room sweeps out.
        TestFrame victim(4096, 4096);
        SetMachineMemory(16 * kGiB, 8 * kGiB);
        ASSERT_NE(manager.AllocFrameData(victim.Data(), victim.Frame(), 1), nullptr);
        victim.Data()->m_nState = 6;
        VirtualFree(victim.Data()->m_pSecondBuffer, 0, MEM_RELEASE);  // a decoded frame keeps no raw bytes
        victim.Data()->m_pSecondBuffer = nullptr;
        SetMachineMemory(16 * kGiB, c.available);

        TestFrame frame(c.size - 4096, 4096);
        BYTE* pixels = manager.AllocFrameData(frame.Data(), frame.Frame(), c.foreground);
        const bool granted = c.fits || c.foreground == 1;
        EXPECT_EQ(pixels != nullptr, granted) << c.size << " " << c.foreground << " " << c.available;
        EXPECT_EQ(victim.Data()->m_bSwappedOut, c.fits || c.foreground == 0 ? 0 : 1);
        if (pixels != nullptr) {
            EXPECT_EQ(frame.Data()->m_pPixels, pixels);
            EXPECT_NE(frame.Data()->m_pSecondBuffer, nullptr);
            EXPECT_NE(frame.Frame()->GetMemoryKey(), 0u);
            EXPECT_EQ(frame.Data()->m_nMemoryKey, (int)frame.Frame()->GetMemoryKey());
        } else {
            EXPECT_EQ(frame.Data()->m_pPixels, nullptr);
            EXPECT_EQ(frame.Data()->m_pSecondBuffer, nullptr);
        }
        manager.FreeFrameData(frame.Data());
        manager.FreeFrameData(victim.Data());
        EXPECT_EQ(frame.Frame()->GetMemoryKey(), 0u);
        EXPECT_EQ(manager.GetFrameCount(), 0);
    }
}

// A run of allocations reads the memory once, yet decides as single room tests do: a block
// its estimate would refuse is tested on a fresh reading; other threads and the tests after
// the run read the memory themselves.
TEST_F(MemoryManagerTest, AnAllocationRunDecidesAsSingleRoomTests)
{
    SetMachineMemory(16 * kGiB, 120 * kMiB + 1);  // room for a 1 MiB block, none to spare
    CVMemoryManager manager;
    TestFrame victim(4096, 4096);
    std::vector<std::unique_ptr<TestFrame>> frames;
    {
        const CVMemoryManager::AllocationRun run(manager);
        ASSERT_NE(manager.AllocFrameData(victim.Data(), victim.Frame(), 1), nullptr);
        victim.Data()->m_nState = 6;  // idle and decoded: what a sweep would take first
        VirtualFree(victim.Data()->m_pSecondBuffer, 0, MEM_RELEASE);
        victim.Data()->m_pSecondBuffer = nullptr;
        for (int i = 0; i < 5; ++i) {
            frames.push_back(std::make_unique<TestFrame>(DWORD(kMiB) - 4096, 4096));
            EXPECT_NE(manager.AllocFrameData(frames.back()->Data(), frames.back()->Frame(), 1), nullptr) << i;
        }
        // Granted on fresh readings: nothing was swept for them.
        EXPECT_EQ(victim.Data()->m_bSwappedOut, 0);
        SetMachineMemory(16 * kGiB, 120 * kMiB);
        bool otherThread = true;
        std::thread([&] { otherThread = manager.Fits(kMiB, manager.GetSafeFreeBound()); }).join();
        EXPECT_FALSE(otherThread);
    }
    EXPECT_FALSE(manager.Fits(kMiB, manager.GetSafeFreeBound()));
    for (auto& frame : frames)
        manager.FreeFrameData(frame->Data());
    manager.FreeFrameData(victim.Data());
}

// A run's reading of the memory grows old: memory taken by others since is seen within a
// bounded time, in a run and in a run inside another one, and a run on another thread while
// one stands leaves the first run's thread deciding on fresh readings.
TEST_F(MemoryManagerTest, AnAllocationRunReadsTheMemoryAgainOnceItsReadingIsOld)
{
    for (const bool nested : {false, true}) {
        SetMachineMemory(16 * kGiB, 8 * kGiB);
        CVMemoryManager manager;
        const CVMemoryManager::AllocationRun run(manager);
        if (nested) {
            const CVMemoryManager::AllocationRun inner(manager);
            EXPECT_TRUE(manager.Fits(kMiB, manager.GetSafeFreeBound()));
            std::thread([&] { const CVMemoryManager::AllocationRun other(manager); }).join();
        }
        EXPECT_TRUE(manager.Fits(kMiB, manager.GetSafeFreeBound())) << nested;
        SetMachineMemory(16 * kGiB, 120 * kMiB);  // others took the room
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool fits = true;
        while (fits && std::chrono::steady_clock::now() < until) {
            fits = manager.Fits(kMiB, manager.GetSafeFreeBound());
            if (fits)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(fits) << nested;
    }
}

// The worker's run and the user-interface thread's pre-load run stand side by side: each
// grants what fits, and each sees memory taken by others within a bounded time, whichever of
// them stands first.
TEST_F(MemoryManagerTest, RunsOnTwoThreadsEachDecideAsSingleRoomTests)
{
    SetMachineMemory(16 * kGiB, 8 * kGiB);
    CVMemoryManager manager;
    TestFrame first(DWORD(kMiB) - 4096, 4096);
    TestFrame second(DWORD(kMiB) - 4096, 4096);
    std::promise<void> standing;
    std::promise<void> done;
    std::shared_future<void> finish = done.get_future().share();
    bool otherGranted = false;
    bool otherSawShortage = false;
    std::thread other([&] {
        const CVMemoryManager::AllocationRun run(manager);
        otherGranted = manager.AllocFrameData(second.Data(), second.Frame(), 1) != nullptr;
        standing.set_value();
        finish.wait();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!otherSawShortage && std::chrono::steady_clock::now() < until) {
            otherSawShortage = !manager.Fits(kMiB, manager.GetSafeFreeBound());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    standing.get_future().wait();
    bool sawShortage = false;
    {
        const CVMemoryManager::AllocationRun run(manager);
        EXPECT_NE(manager.AllocFrameData(first.Data(), first.Frame(), 1), nullptr);
        SetMachineMemory(16 * kGiB, 120 * kMiB);  // others took the room
        done.set_value();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!sawShortage && std::chrono::steady_clock::now() < until) {
            sawShortage = !manager.Fits(kMiB, manager.GetSafeFreeBound());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    other.join();
    EXPECT_TRUE(otherGranted);
    EXPECT_TRUE(sawShortage);
    EXPECT_TRUE(otherSawShortage);
    manager.FreeFrameData(first.Data());
    manager.FreeFrameData(second.Data());
}

// Counts the shortage messages that reach the main window.
class ShortageWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 1624)
            ++shortages;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int shortages = 0;
};

TEST_F(MemoryManagerTest, ShortageIsPostedOnceAndNeverForBackground)
{
    CWinApp* app = LoadingTestApp();
    ShortageWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"main", 0, 0, 0, 100, 100, nullptr, 0));
    app->m_pMainWnd = &window;
    SetMachineMemory(16 * kGiB, 50 * kMiB);
    CVMemoryManager manager;
    TestFrame background(kMiB, 4096);
    EXPECT_EQ(manager.AllocFrameData(background.Data(), background.Frame(), 0), nullptr);
    AfxPumpPendingMessages();
    EXPECT_EQ(window.shortages, 0);
    TestFrame first(kMiB, 4096);
    TestFrame second(kMiB, 4096);
    // The system refuses the memory even after the sweep.
    virtualmemory::FailNextAllocations(4);
    EXPECT_EQ(manager.AllocFrameData(first.Data(), first.Frame(), 1), nullptr);
    virtualmemory::FailNextAllocations(4);
    EXPECT_EQ(manager.AllocFrameData(second.Data(), second.Frame(), 1), nullptr);
    virtualmemory::FailNextAllocations(0);
    AfxPumpPendingMessages();
    EXPECT_EQ(window.shortages, 1);
    app->m_pMainWnd = nullptr;
    window.DestroyWindow();
}

TEST_F(MemoryManagerTest, DeficitIsANegativeSixtyFourBitFigure)
{
    // 6 GiB private bytes against a 4 GiB limit: 2 GiB short, which in 32 bits read as plenty.
    host.info.budget = 4.0;
    SetMachineMemory(16 * kGiB, 8 * kGiB, 1ull << 46, 6 * kGiB);
    CVMemoryManager manager;
    EXPECT_EQ(manager.GetMemoryInfo(0, 0), -2 * (long long)kGiB);
    EXPECT_EQ(manager.GetMemoryInfo(1, 0), -2 * (long long)kGiB);
    EXPECT_EQ(manager.GetMemoryInfo(2, 0), 0);
    // Available virtual space less the reserve bounds it; counters that cannot be read leave
    // no headroom.
    host.info.budget = 64.0;
    SetMachineMemory(16 * kGiB, 8 * kGiB, 1 * kGiB, 0);
    EXPECT_EQ(manager.GetMemoryInfo(0, 0), (long long)kGiB - 150 * (long long)kMiB);
    MEMORYSTATUSEX status;
    status.ullTotalPhys = 16 * kGiB;
    status.ullAvailPhys = 8 * kGiB;
    status.ullAvailVirtual = 1ull << 46;
    memorystatus::SetMemoryStatusOverride(&status, nullptr);
    EXPECT_EQ(manager.GetMemoryInfo(0, 0), 0);
}

class SwapTest : public MemoryManagerTest {
protected:
    void SetUp() override { SetMachineMemory(16 * kGiB, 8 * kGiB); }
    // Allocates the frame and gives it a state with a byte pattern in the buffer it keeps.
    void Load(TestFrame& frame, int state, CVMemoryManager& manager)
    {
        ASSERT_NE(manager.AllocFrameData(frame.Data(), frame.Frame(), 1), nullptr);
        CLData* data = frame.Data();
        data->m_nState = state;
        for (DWORD i = 0; i < data->m_nPixelLength; ++i)
            data->m_pPixels[i] = static_cast<BYTE>(i * 7 + 3);
        data->m_nRawFilled = data->m_nSecondBufferLength / 2;
        for (DWORD i = 0; i < data->m_nRawFilled; ++i)
            data->m_pSecondBuffer[i] = static_cast<BYTE>(i * 5 + 1);
        if (state == 6) {
            // A decoded frame gave its raw buffer back.
            VirtualFree(data->m_pSecondBuffer, 0, MEM_RELEASE);
            data->m_pSecondBuffer = nullptr;
            data->m_nRawFilled = 0;
        }
    }
};

TEST_F(SwapTest, DecodedFrameComesBackWithItsBytes)
{
    CVMemoryManager manager;
    TestFrame frame(200000, 50000);
    Load(frame, 6, manager);
    const std::vector<BYTE> before(frame.Data()->m_pPixels, frame.Data()->m_pPixels + 200000);
    ASSERT_EQ(manager.SweepOutUnusedData(), 1);
    CLData* data = frame.Data();
    EXPECT_EQ(data->m_bSwappedOut, 1);
    EXPECT_EQ(data->m_pPixels, nullptr);
    const CString folder = manager.GetSwapFolder();
    ASSERT_FALSE(folder.IsEmpty());
    const std::string narrowFolder(folder.GetString(), folder.GetString() + folder.GetLength());
    struct stat info {};
    ASSERT_EQ(::stat(narrowFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const CString path = manager.GetSwapFilePath(frame.Frame()->GetMemoryKey());
    const std::string narrowPath(path.GetString(), path.GetString() + path.GetLength());
    EXPECT_EQ(narrowPath.rfind(narrowFolder, 0), 0u);
    EXPECT_EQ(std::filesystem::file_size(narrowPath), 200000u);
    // Nothing went into the shared temporary folder itself.
    int outside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(host.folder / "tmp"))
        outside += entry.is_directory() ? 0 : 1;
    EXPECT_EQ(outside, 0);

    ASSERT_NE(manager.Restore(data), nullptr);
    EXPECT_EQ(data->m_nState, 6);
    EXPECT_EQ(data->m_bSwappedOut, 0);
    EXPECT_EQ(std::memcmp(data->m_pPixels, before.data(), before.size()), 0);
    EXPECT_FALSE(std::filesystem::exists(narrowPath));
    manager.FreeFrameData(data);
}

// A frame's blocks are often taken on the GUI thread for the worker to fill: they hold no page
// until the filler makes them resident, yet count as taken; a frame back from its swap file
// is filled there and then, so its blocks are resident at once.
TEST_F(SwapTest, FrameBlocksTakeTheirPagesWhereTheyAreFilled)
{
    struct Case {
        DWORD pixels;
        DWORD raw;
        int rawInPixels;
    } cases[] = {{200000, 50000, 0}, {60000, 60000, 1}, {4096, 1, 0}};
    CBlockPool& pool = CBlockPool::Process();
    for (const auto& c : cases) {
        CVMemoryManager manager;
        TestFrame frame(c.pixels, c.raw);
        CLData* data = frame.Data();
        data->m_bRawInPixels = c.rawInPixels;
        const std::size_t unfilled = pool.Unfilled();
        ASSERT_NE(manager.AllocFrameData(data, frame.Frame(), 1), nullptr) << c.pixels;
        const bool shared = data->m_pSecondBuffer == data->m_pPixels;
        EXPECT_EQ(shared, c.rawInPixels != 0) << c.pixels;
        EXPECT_EQ(ResidentPages(data->m_pPixels, c.pixels), 0u) << c.pixels;
        EXPECT_EQ(ResidentPages(data->m_pSecondBuffer, c.raw), 0u) << c.pixels;
        const std::size_t taken = (PagesOf(c.pixels) + (shared ? 0 : PagesOf(c.raw))) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        EXPECT_EQ(pool.Unfilled(), unfilled + taken) << c.pixels;

        ASSERT_TRUE(manager.MakeResident(data)) << c.pixels;
        EXPECT_EQ(ResidentPages(data->m_pPixels, c.pixels), PagesOf(c.pixels)) << c.pixels;
        EXPECT_EQ(ResidentPages(data->m_pSecondBuffer, c.raw), PagesOf(c.raw)) << c.pixels;
        EXPECT_EQ(pool.Unfilled(), unfilled) << c.pixels;

        // Decoded, swept out and back: read from the file into resident blocks.
        for (DWORD i = 0; i < c.pixels; ++i)
            data->m_pPixels[i] = static_cast<BYTE>(i * 7 + 3);
        const std::vector<BYTE> before(data->m_pPixels, data->m_pPixels + c.pixels);
        data->m_nState = 6;
        if (!shared)
            VirtualFree(data->m_pSecondBuffer, 0, MEM_RELEASE);
        data->m_pSecondBuffer = nullptr;
        data->m_bRawInPixels = 0;
        ASSERT_EQ(manager.SweepOutUnusedData(), 1) << c.pixels;
        ASSERT_EQ(data->m_bSwappedOut, 1) << c.pixels;
        ASSERT_NE(manager.Restore(data), nullptr) << c.pixels;
        EXPECT_EQ(ResidentPages(data->m_pPixels, c.pixels), PagesOf(c.pixels)) << c.pixels;
        EXPECT_EQ(std::memcmp(data->m_pPixels, before.data(), before.size()), 0) << c.pixels;
        manager.FreeFrameData(data);
        EXPECT_EQ(pool.Unfilled(), unfilled) << c.pixels;
    }
}

TEST_F(SwapTest, PartialFrameComesBackAsStateOneWithItsRawBytes)
{
    CVMemoryManager manager;
    TestFrame frame(40000, 60000);
    Load(frame, 2, manager);
    // A partly decoded frame holds both buffers: only the series sweep takes it.
    CVDataSeriesInfo series;
    series.AddInstanceUID(L"1.2.3.4");
    ASSERT_EQ(manager.UpdateSeries(&series), 1);
    ASSERT_EQ(manager.CloseSeries(&series, 0), 1);  // idle now
    series.AddInstance(frame.instance.get());
    const std::vector<BYTE> raw(frame.Data()->m_pSecondBuffer, frame.Data()->m_pSecondBuffer + 30000);
    EXPECT_EQ(manager.SweepOutUnusedData(), 1);
    CLData* data = frame.Data();
    ASSERT_EQ(data->m_bSwappedOut, 1);
    EXPECT_EQ(data->m_nState, 1);
    ASSERT_NE(manager.Restore(data), nullptr);
    EXPECT_EQ(data->m_nState, 1);
    EXPECT_EQ(data->m_nRawFilled, 30000u);
    EXPECT_EQ(std::memcmp(data->m_pSecondBuffer, raw.data(), raw.size()), 0);
    manager.FreeFrameData(data);
}

TEST_F(SwapTest, FrameReadInPlaceTakesOneBlockAndSwapsBackInEveryState)
{
    CVMemoryManager manager;
    TestFrame frame(60000, 60000);
    frame.Data()->m_bRawInPixels = 1;
    ASSERT_NE(manager.AllocFrameData(frame.Data(), frame.Frame(), 1), nullptr);
    CLData* data = frame.Data();
    ASSERT_EQ(data->m_pSecondBuffer, data->m_pPixels);
    for (DWORD i = 0; i < 60000; ++i)
        data->m_pPixels[i] = static_cast<BYTE>(i * 11 + 5);
    const std::vector<BYTE> bytes(data->m_pPixels, data->m_pPixels + 60000);
    data->m_nRawFilled = 60000;
    // Read but not decoded (both pointers on the one block), then decoded (the raw one gone).
    CVDataSeriesInfo series;
    series.AddInstanceUID(L"1.2.3.5");
    series.AddInstance(frame.instance.get());
    for (const int state : {4, 6}) {
        data->m_nState = state;
        if (state == 6) {
            data->m_pSecondBuffer = nullptr;
            data->m_nRawFilled = 0;
        }
        ASSERT_EQ(manager.UpdateSeries(&series), 1);
        ASSERT_EQ(manager.CloseSeries(&series, 0), 1);
        ASSERT_EQ(manager.SweepOutUnusedData(), 1) << state;
        ASSERT_EQ(data->m_bSwappedOut, 1) << state;
        EXPECT_EQ(data->m_pPixels, nullptr);
        EXPECT_EQ(data->m_pSecondBuffer, nullptr);
        ASSERT_NE(manager.Restore(data), nullptr) << state;
        EXPECT_EQ(data->m_nState, state);
        EXPECT_EQ(data->m_pSecondBuffer, data->m_pPixels);
        EXPECT_EQ(std::memcmp(data->m_pPixels, bytes.data(), bytes.size()), 0) << state;
    }
    // The one block is released once.
    EXPECT_EQ(manager.FreeFrameData(data), 1);
    EXPECT_EQ(data->m_pPixels, nullptr);
    EXPECT_EQ(data->m_pSecondBuffer, nullptr);
}

TEST_F(SwapTest, DeletedSwapFileGivesAnEmptyResidentFrame)
{
    CVMemoryManager manager;
    TestFrame frame(100000, 10000);
    Load(frame, 6, manager);
    ASSERT_EQ(manager.SweepOutUnusedData(), 1);
    const CString path = manager.GetSwapFilePath(frame.Frame()->GetMemoryKey());
    std::filesystem::remove(std::string(path.GetString(), path.GetString() + path.GetLength()));
    CLData* data = frame.Data();
    ASSERT_NE(manager.Restore(data), nullptr);
    EXPECT_EQ(data->m_nState, 0);
    EXPECT_NE(data->m_pSecondBuffer, nullptr);
    EXPECT_EQ(manager.Restore(data), nullptr);  // not swept any more
    manager.FreeFrameData(data);
}

TEST_F(SwapTest, LocalFramesAreDroppedNeverWritten)
{
    CVMemoryManager manager;
    TestFrame frame(100000, 10000, 3);
    Load(frame, 6, manager);
    frame.Frame()->SetDownloadedOffset(10000);
    ASSERT_EQ(manager.SweepOutUnusedData(), 1);
    CLData* data = frame.Data();
    EXPECT_EQ(data->m_bSwappedOut, 0);
    EXPECT_EQ(data->m_nState, 0);
    EXPECT_EQ(data->m_pPixels, nullptr);
    EXPECT_EQ(frame.Frame()->GetDownloadedOffset(), 0u);
    EXPECT_TRUE(manager.GetSwapFolder().IsEmpty());
}

TEST_F(SwapTest, FramesInUseOrAwaitingNotificationStay)
{
    CVMemoryManager manager;
    TestFrame used(100000, 10000);
    TestFrame pending(100000, 10000);
    Load(used, 6, manager);
    Load(pending, 6, manager);
    manager.AddFrameUse(used.Frame());
    EXPECT_EQ(manager.GetUseCount(used.Frame()->GetMemoryKey()), 1);
    pending.Data()->m_nRequestMark = 1;
    EXPECT_EQ(manager.SweepOutUnusedData(), 0);
    EXPECT_NE(used.Data()->m_pPixels, nullptr);
    EXPECT_NE(pending.Data()->m_pPixels, nullptr);
    manager.ReleaseFrameUse(used.Frame()->GetMemoryKey());
    EXPECT_EQ(used.instance->ViewState().IsInUse(), 0);
    EXPECT_EQ(manager.SweepOutUnusedData(), 1);
    EXPECT_EQ(used.Data()->m_bSwappedOut, 1);
    manager.FreeFrameData(used.Data());
    manager.FreeFrameData(pending.Data());
}

TEST_F(SwapTest, ManagerRemovesItsFolderAndFiles)
{
    std::string folder;
    {
        CVMemoryManager manager;
        TestFrame frame(100000, 10000);
        Load(frame, 6, manager);
        ASSERT_EQ(manager.SweepOutUnusedData(), 1);
        const CString text = manager.GetSwapFolder();
        folder.assign(text.GetString(), text.GetString() + text.GetLength());
        EXPECT_TRUE(std::filesystem::exists(folder));
        frame.Data()->m_bSwappedOut = 0;  // the record goes without telling the manager
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(SwapTest, TablesChangeFromTwoThreadsWhileSweeping)
{
    CVMemoryManager manager;
    std::vector<std::unique_ptr<TestFrame>> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(std::make_unique<TestFrame>(8192, 4096));
    auto work = [&](int first) {
        for (int round = 0; round < 40; ++round) {
            for (int i = first; i < 16; i += 2) {
                TestFrame& frame = *frames[static_cast<size_t>(i)];
                CLImage* image = frame.instance->GetImageData();
                CLData* data = image->LockFrameData(0);
                if (data->m_bSwappedOut != 0)
                    manager.Restore(data);
                else if (data->m_pPixels == nullptr && manager.AllocFrameData(data, frame.Frame(), 1) != nullptr)
                    data->m_nState = 6;
                image->UnlockFrameData(0);
                frame.instance->ReleaseImageData();
                manager.AddFrameUse(frame.Frame());
                manager.ReleaseFrame(frame.Frame(), 0);
            }
            manager.SweepOutUnusedData();
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    for (auto& frame : frames)
        manager.FreeFrameData(frame->Data());
    EXPECT_EQ(manager.GetFrameCount(), 0);
}

} // namespace
