/*
 * Checks the entry points and small helpers of the library: object lookups, resource managers by
 * monitor, privileges, error texts, reference counts, the timer, tracing, settings and image
 * functions. Many of them work on state of the whole process, such as the two lookup functions,
 * the trace folder and the environment. Each test that changes such state puts it back, through
 * ScopedLookups, TearDown or by hand. The image tests use pictures of a few pixels whose results
 * can be worked out on paper.
 */
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ImageHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Profile.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/XEvalTime.h"
#include "api/framework/XRefObject.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "base/CodePage.h"
#include "base/SystemError.h"

#include "FakeMonitors.h"
#include "TestLookups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(EntryTest, LookupsAnswerNullUntilSet)
{
    // The lookups belong to the process, so an earlier test could have left one set; the null
    // answers need a known start.
    SetGlobalObjectInterface(nullptr);
    SetViewerObjectInterface(nullptr);
    EXPECT_EQ(GetGlobalObjectAPI(corbant::kGlobalMonitorManager), nullptr);
    EXPECT_EQ(GetViewerObjectAPI(corbant::kViewerFUManager), nullptr);

    int monitorManager = 0;
    int fuManager = 0;
    ScopedLookups lookups;
    lookups.SetGlobal(corbant::kGlobalMonitorManager, &monitorManager);
    lookups.SetViewer(corbant::kViewerFUManager, &fuManager);
    EXPECT_EQ(GetGlobalObjectAPI(corbant::kGlobalMonitorManager), &monitorManager);
    // A lookup is in place now, but an id it has no object for still answers null.
    EXPECT_EQ(GetGlobalObjectAPI(1003), nullptr);
    EXPECT_EQ(GetViewerObjectAPI(corbant::kViewerFUManager), &fuManager);
    EXPECT_EQ(GetViewerObjectAPI(1002), nullptr);
    EXPECT_TRUE(CVAPIMLSupport::IsStringTableLoaded()); // loaded by SetGlobalObjectInterface
    EXPECT_NE(GetLibraryInstance(), nullptr);
    EXPECT_EQ(GetLibraryInstance(), GetModuleHandleW(L"libCorbant.so"));
    // The Windows name of the library leads to the same handle as its name on this platform.
    EXPECT_EQ(GetModuleHandleW(L"Corbant.dll"), GetLibraryInstance());
    EXPECT_EQ(GetModuleHandleW(L"NoSuchLibrary.dll"), nullptr);
}

TEST(EntryTest, SettersAnswerTheLookup)
{
    // The plus turns the lambda into a plain function pointer, which is what the setters take and
    // whose address they answer.
    auto lookup = +[](int) -> void* { return nullptr; };
    EXPECT_EQ(SetViewerObjectInterface(lookup), reinterpret_cast<INT_PTR>(lookup));
    EXPECT_EQ(SetGlobalObjectInterface(lookup), reinterpret_cast<INT_PTR>(lookup));
    SetViewerObjectInterface(nullptr);
    SetGlobalObjectInterface(nullptr);
}

// Puts a fake monitor manager and three resource managers behind the lookups. The three are plain
// ints because only their addresses are compared. The lookups are declared last, so they go before
// the objects they point to.
class ResManagerTest : public ::testing::Test {
protected:
    ResManagerTest()
    {
        lookups.SetGlobal(corbant::kGlobalMonitorManager, &manager);
        lookups.SetGlobal(corbant::kGlobalResMngrOrdinary, &ordinary);
        lookups.SetGlobal(corbant::kGlobalResMngrHigh, &high);
        lookups.SetGlobal(corbant::kGlobalResMngrVeryHigh, &veryHigh);
    }
    MonitorManager manager;
    int ordinary = 0;
    int high = 0;
    int veryHigh = 0;
    ScopedLookups lookups;
};

TEST_F(ResManagerTest, RatioPicksTheResourceManager)
{
    // Each monitor is 1000 wide here, so x = 3999 lies on the fourth one and 4000 on the fifth.
    // The pairs 119/120 and 159/160 sit on both sides of the borders: below 1.2 is ordinary, from
    // 1.2 high, from 1.6 very high.
    manager.monitors = {Monitor(119), Monitor(120), Monitor(159), Monitor(160), Monitor(100), Monitor(250)};
    const struct {
        int x;
        void* expected;
        float ratio;
    } cases[] = {{10, &ordinary, 1.19f}, {1010, &high, 1.2f}, {2500, &high, 1.59f},
                 {3999, &veryHigh, 1.6f}, {4000, &ordinary, 1.0f}, {5000, &veryHigh, 2.5f},
                 {-5, &ordinary, 1.19f}, {99999, &ordinary, 1.19f}}; // outside: monitor 0
    for (const auto& c : cases) {
        EXPECT_EQ(GetResManager(POINT{c.x, 10}), c.expected) << c.x;
        EXPECT_FLOAT_EQ(GetResRatio(POINT{c.x, 10}), c.ratio) << c.x;
    }
}

TEST_F(ResManagerTest, NoMonitorMeansNoManagerAndRatioOne)
{
    // The manager is found but has no monitors. The ratio falls back to 1, so a caller can
    // multiply by it without a check, but the resource manager can be null.
    EXPECT_EQ(GetResManager(POINT{0, 0}), nullptr);
    EXPECT_FLOAT_EQ(GetResRatio(POINT{0, 0}), 1.0f);
    ScopedLookups empty; // no monitor manager at all
    EXPECT_EQ(GetResManager(POINT{0, 0}), nullptr);
    EXPECT_FLOAT_EQ(GetResRatio(POINT{0, 0}), 1.0f);
}

TEST(HelpersTest, OnlyPrivilege302IsGranted)
{
    EXPECT_EQ(CheckPrivilege(302), 1);
    // -302 and 303 are there to catch a check that ignores the sign or compares a range.
    for (int code : {101, 103, 107, 113, 795, 0, -302, 303})
        EXPECT_EQ(CheckPrivilege(code), 0) << code;
}

TEST(HelpersTest, ErrorTexts)
{
    EXPECT_EQ(GetLastErrorEx(2), L"The system cannot find the file specified.\r\n");
    EXPECT_EQ(GetLastErrorEx(0xDEADBEEF), L"Unknown error!");
    // Without an argument the text belongs to the last error of the calling thread, 5 here. The
    // new thread below starts with an error of its own, 0.
    SetLastError(5);
    EXPECT_EQ(GetLastErrorEx(), L"Access is denied.\r\n");
    std::thread([] { EXPECT_EQ(GetLastError(), 0u); }).join(); // per thread
    SetLastError(0);
}

// Reports its deletion through a flag outside the object, since the object itself can no longer be
// asked.
class Counted : public CXRefObject {
public:
    explicit Counted(bool* deleted) : m_deleted(deleted) {}
    ~Counted() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

TEST(RefObjectTest, LastReleaseDeletes)
{
    // The total covers the objects of the whole process, so the test compares with the value
    // before and not with 0.
    const std::uint32_t before = CXRefObject::GetTotalObjectCount();
    bool deleted = false;
    auto* object = new Counted(&deleted);
    // A new object starts at 0, not 1, so its creator must take a reference. The release that
    // brings the count back to 0 deletes the object, and the pointer may not be used after it.
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(CXRefObject::GetTotalObjectCount(), before + 1);
    EXPECT_EQ(object->IncRefCount(), 1);
    EXPECT_EQ(object->DecRefCount(), 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CXRefObject::GetTotalObjectCount(), before);
}

TEST(RefObjectTest, CountsSharedBetweenThreads)
{
    bool deleted = false;
    auto* object = new Counted(&deleted);
    // This reference keeps the count at 1 or more while the threads run. Without it a thread could
    // drop the count to 0 and delete the object under the others.
    object->IncRefCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 1000; ++i) {
                object->IncRefCount();
                object->DecRefCount();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->DecRefCount();
    EXPECT_TRUE(deleted);
}

TEST(EvalTimeTest, RestartMeasuresOnlyTheTimeSince)
{
    CXEvalTime timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The argument 1 also restarts the timer, so the second reading covers just the moment since
    // the first. Times are in seconds, and 0.025 leaves some room below the 30 ms sleep.
    const double first = timer.GetElapsedTime(1);
    const double second = timer.GetElapsedTime(1);
    EXPECT_GE(first, 0.025);
    EXPECT_LT(second, first);
    EXPECT_GE(second, 0.0);
    timer.RestartTimer();
    EXPECT_LT(timer.GetElapsedTime(0), first);
}

// Collects its arguments into the va_list that the formatter takes; va_end must run in the same
// function as va_start.
CString Line(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    CString line = corbant::FormatTraceLineV(format, args);
    va_end(args);
    return line;
}

CString Text(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    CString text = corbant::FormatTraceTextV(format, args);
    va_end(args);
    return text;
}

TEST(TraceTest, LinesAndTextsAreCut)
{
    const CString long300(L'x', 300);
    const CString line = Line(L"%s", long300.GetString());
    // The limit of 259 includes the line feed, so 258 characters of the text remain.
    EXPECT_EQ(line, CString(L'x', 258) + L"\n");
    EXPECT_EQ(Line(L"%d items", 3), L"3 items\n");
    EXPECT_EQ(Line(L"done\n"), L"done\n");
    EXPECT_EQ(Line(L""), L"\n");
    // Exactly 259 characters with a line feed at the end: nothing is cut and no second line feed
    // is added.
    const CString long259 = CString(L'y', 258) + L"\n";
    EXPECT_EQ(Line(L"%s", long259.GetString()), long259);

    const CString long2000(L'z', 2000);
    EXPECT_EQ(Text(L"%s", long2000.GetString()).GetLength(), 1023);
    // By the Windows rules %S in a wide format takes a narrow string and %s a wide one.
    EXPECT_EQ(Text(L"%S and %s", "narrow", L"wide"), L"narrow and wide");
    ZeltoTraceEx(L"no line feed is added %d", 1); // goes to the debugger output only
}

// Gives each test an empty trace folder of its own, and afterwards restores the default folder and
// limit, which hold for the whole process.
class TraceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(PELIDOR_TEST_TMP) / "trace";
        fs::remove_all(folder);
        fs::create_directories(folder);
        corbant::SetTraceFolder(CString(base::ToWide(folder.string(), CP_UTF8)));
    }
    void TearDown() override
    {
        corbant::SetTraceFolder(CString());
        corbant::SetTraceFileLimit(0);
    }
    // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
    // string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path folder;
};

TEST_F(TraceFileTest, AppendsLinesInTheConfiguredFolder)
{
    EXPECT_EQ(corbant::GetTraceFilePath(), CString(base::ToWide((folder / "ZELTOTRACE.txt").string(), CP_UTF8)));
    ZeltoTraceToFile(L"first %d", 1);
    ZeltoTraceToFile(L"caf\u00e9\n");
    EXPECT_EQ(Read(folder / "ZELTOTRACE.txt"), "first 1\ncaf\xE9\n"); // ANSI code page text
}

TEST_F(TraceFileTest, RotatesInsteadOfGrowingWithoutBound)
{
    corbant::SetTraceFileLimit(64);
    // Each line is 8 bytes with its line feed, so 8 lines fill the 64 bytes and 40 lines rotate
    // the file several times. The older file is replaced each time, so the two together stay
    // within 128 bytes.
    for (int i = 0; i < 40; ++i)
        ZeltoTraceToFile(L"line %02d", i);
    EXPECT_LE(fs::file_size(folder / "ZELTOTRACE.txt"), 64u);
    EXPECT_LE(fs::file_size(folder / "ZELTOTRACE.old.txt"), 64u);
    const std::string current = Read(folder / "ZELTOTRACE.txt");
    EXPECT_NE(current.find("line 39\n"), std::string::npos);
    EXPECT_EQ(Read(folder / "ZELTOTRACE.old.txt").substr(0, 5), "line ");
}

TEST_F(TraceFileTest, UnwritableFolderIsSwallowed)
{
    corbant::SetTraceFolder(CString(base::ToWide((folder / "missing" / "deeper").string(), CP_UTF8)));
    // The folder is not created and the failure stays inside the call, so tracing cannot break its
    // caller.
    EXPECT_NO_THROW(ZeltoTraceToFile(L"nowhere"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Without a folder of its own the trace goes into the user's private temporary folder: never a
// fixed name in the shared folder's root, and nowhere when that private folder is a planted link.
TEST_F(TraceFileTest, DefaultFolderIsTheUsersPrivateTemporaryFolder)
{
    const char* oldTemp = std::getenv("TMPDIR");
    // The text is copied because the pointer from getenv may become invalid once setenv changes
    // the variable. The pointer itself is compared only with null, to tell an unset variable from
    // an empty one.
    const std::string savedTemp = oldTemp != nullptr ? oldTemp : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    corbant::SetTraceFolder(CString());
    const fs::path own = folder / ("pelidor-" + std::to_string(::getuid()));

    ZeltoTraceToFile(L"private");
    EXPECT_FALSE(fs::exists(folder / "ZELTOTRACE.txt"));
    EXPECT_EQ(Read(own / "ZELTOTRACE.txt"), "private\n");
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

    // The real folder has to go first, or the link could not take its name. The trace must then
    // neither follow the link nor fall back to the shared folder.
    fs::remove_all(own);
    fs::create_directories(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", own);
    EXPECT_NO_THROW(ZeltoTraceToFile(L"planted"));
    EXPECT_FALSE(fs::exists(folder / "elsewhere" / "ZELTOTRACE.txt"));
    EXPECT_FALSE(fs::exists(folder / "ZELTOTRACE.txt"));

    // The environment belongs to the process, so the old value is put back, or the variable
    // removed if there was none.
    if (oldTemp != nullptr)
        ::setenv("TMPDIR", savedTemp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(TraceFileTest, SeveralThreadsWriteWholeLines)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                ZeltoTraceToFile(L"thread %d line %d", t, i);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::ifstream in(folder / "ZELTOTRACE.txt");
    int lines = 0;
    // Finding the word at position 0 means that the line starts with it, so a line torn by another
    // thread would show. 4 threads with 50 lines make 200, far below the default limit, so no
    // rotation takes any away.
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    EXPECT_EQ(lines, 200);
}

TEST(ProfileClassTest, ReadsIntegersWithDefaults)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP);
    fs::create_directories(dir);
    const fs::path path = dir / "setting.ini";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the profile reads it.
    std::ofstream(path) << "[Memory]\nSwapThreshold=512\n";
    CProfile profile(CString(base::ToWide(path.string(), CP_UTF8)));
    // Section and key are found whatever their case. A key or file that does not exist gives the
    // default, also a negative one.
    EXPECT_EQ(profile.GetInt(L"memory", L"swapthreshold", 3), 512);
    EXPECT_EQ(profile.GetInt(L"Memory", L"Missing", 3), 3);
    CProfile missing(L"/nonexistent/dir/none.ini");
    EXPECT_EQ(missing.GetInt(L"a", L"b", -4), -4);
}

TEST(ImageHelpersTest, ZoomByFactorInterpolates)
{
    unsigned char src[2] = {0, 200};
    unsigned char dst[8] = {};
    // Factor 2 makes 4 by 2 pixels from 2 by 1, hence 8 bytes; index 3 is the end of the first
    // row. A factor of 0 writes nothing.
    Zoom(src, 2, 1, dst, 2);
    // Linear from the pixel centres: the outer pixels keep the edge values.
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[3], 200);
    EXPECT_GT(dst[2], dst[1]);
    unsigned char untouched[4] = {7, 7, 7, 7};
    Zoom(src, 2, 1, untouched, 0);
    EXPECT_EQ(untouched[0], 7);
}

TEST(ImageHelpersTest, ZoomKindsByType)
{
    // In a picture of one value any weights give that value again, so the check does not depend on
    // the interpolation; a mix-up of the two bytes of a sample would show.
    const std::uint16_t grey16[4] = {1000, 1000, 1000, 1000};
    std::uint16_t out16[9] = {};
    Zoom(reinterpret_cast<unsigned char*>(const_cast<std::uint16_t*>(grey16)), 2, 2,
         reinterpret_cast<unsigned char*>(out16), 3, 3, 2);
    for (std::uint16_t v : out16)
        EXPECT_EQ(v, 1000);
    unsigned char bgra[4] = {1, 2, 3, 4};
    unsigned char outBgra[16] = {};
    Zoom(bgra, 1, 1, outBgra, 2, 2, 9); // any other type: four channels
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(outBgra[i], bgra[i % 4]);
}

TEST(ImageHelpersTest, ThumbFillsAndPlacesBottomUp)
{
    unsigned char src[1] = {255};
    unsigned char dst[4 * 3] = {};
    // Target 4 x 3 grey, rectangle x 1, y 0, 2 x 1 at the top: the last stored row.
    MakeThumb(src, 1, 1, dst, 4, 3, 1, 0, 2, 1, 1, RGB(0x10, 0x20, 0x30));
    // The fill repeats blue, green, red, 0, so the colour appears as 0x30, 0x20, 0x10. Rows are
    // stored bottom up: the top row starts at byte 8, and the rectangle at x = 1 with width 2
    // covers bytes 9 and 10.
    const unsigned char expected[12] = {0x30, 0x20, 0x10, 0, 0x30, 0x20, 0x10, 0, 0x30, 255, 255, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dst[i], expected[i]) << i;

    unsigned char bgra[2 * 2 * 4];
    MakeThumb(src, 1, 1, bgra, 2, 2, 5, 5, 1, 1, 4, RGB(1, 2, 3)); // rectangle outside: fill only
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bgra[p * 4 + 0], 3);
        EXPECT_EQ(bgra[p * 4 + 1], 2);
        EXPECT_EQ(bgra[p * 4 + 2], 1);
        EXPECT_EQ(bgra[p * 4 + 3], 0);
    }
    unsigned char keep[4] = {9, 9, 9, 9};
    MakeThumb(src, 1, 1, keep, 2, 2, 0, 0, 1, 1, 2, 0); // type 2 does nothing
    EXPECT_EQ(keep[0], 9);
}

TEST(ImageHelpersTest, AlphaCompositeAddsWeightedPictures)
{
    // Two pixels of four bytes each. The fourth byte is weighted like the others: 0 from the first
    // picture and 255 * 128/255 = 128 from the second.
    unsigned char a[8] = {100, 200, 255, 0, 10, 20, 30, 40};
    unsigned char b[8] = {100, 200, 255, 255, 0, 0, 0, 0};
    unsigned char dst[8] = {};
    EXPECT_EQ(AlphaComposite(a, b, dst, 0.5, 0.5, SIZE{2, 1}), 1);
    // round(0.5 * 255) = 128: 100 * 128/255 * 2 = 100.4
    EXPECT_EQ(dst[0], 100);
    // 255 * 128/255 * 2 = 256, which is held at 255 and does not wrap to 0. With both weights at 1
    // the 200 + 200 below is cut the same way.
    EXPECT_EQ(dst[2], 255);
    EXPECT_EQ(dst[3], 128);
    EXPECT_EQ(dst[4], 5);
    EXPECT_EQ(AlphaComposite(a, b, dst, 1.0, 1.0, SIZE{2, 1}), 1);
    EXPECT_EQ(dst[1], 255); // saturated
    // A null picture or an empty size is refused with 0.
    EXPECT_EQ(AlphaComposite(nullptr, b, dst, 1.0, 1.0, SIZE{2, 1}), 0);
    EXPECT_EQ(AlphaComposite(a, b, dst, 1.0, 1.0, SIZE{0, 1}), 0);
}

} // namespace
