#include "common/VyxCallBack.h"
#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

class VyxGFBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = brevanttest::Scratch(std::string("batch_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }
    CString P(const std::string& rel) const { return Wide(dir / rel); }

    // Nested folders, the sizes around the copy block, non-ASCII names, modes and old times.
    void MakeTree(const fs::path& root) const
    {
        const std::string script = R"(
import os, sys
root = sys.argv[1]
sizes = [0, 1, 4095, 4096, 4097, 8192, 100000]
for depth, folder in enumerate(['', 'sub', 'sub/deeper', '\ud55c\uae00 \u00e9t\u00e9']):
    d = os.path.join(root, folder)
    os.makedirs(d, exist_ok=True)
    for i, n in enumerate(sizes):
        p = os.path.join(d, 'f%d_%d.bin' % (depth, n))
        with open(p, 'wb') as f:
            f.write(bytes((k * 7 + n) % 251 for k in range(n)))
        os.chmod(p, 0o640 if i % 2 else 0o755)
        os.utime(p, ns=(1262304000123456789 + i, 1262304000987654321 + depth * 1000 + i))
)";
        brevanttest::WriteFile(dir / "tree.py", script);
        int status = 0;
        const std::string out = brevanttest::Run("/usr/bin/python3 " + (dir / "tree.py").string() + " '" + root.string() + "'", &status);
        ASSERT_EQ(status, 0) << out;
    }
    // Mode and modification time of every file below a folder, by relative name.
    std::string Stats(const fs::path& root) const
    {
        return brevanttest::Run("cd '" + root.string() + "' && find . -type f | LC_ALL=C sort | xargs -d '\\n' stat -c '%n %a %y'");
    }
    fs::path dir;
};

struct Reports {
    std::vector<std::string> files;
    std::vector<UINT> codes;
    int cancelAt = -1;
    std::string watched;  // a source that must still be there at every report
    bool watchedGone = false;
};

// User values are 32-bit: the reports of the running test live here.
Reports* g_reports = nullptr;

int Record(__Vyx_NOTIFY* notify, DWORD)
{
    Reports& r = *g_reports;
    const auto* p = reinterpret_cast<const __Vyx_PROGRESS*>(notify->lParam);
    r.files.push_back(brevanttest::Narrow(p->strFile));
    r.codes.push_back(notify->nCode);
    if (!r.watched.empty() && !fs::exists(r.watched))
        r.watchedGone = true;
    return static_cast<int>(r.files.size()) == r.cancelAt ? 2 : 0;
}

int g_answer = IDYES;
int g_asked = 0;
int Answer(LPCWSTR text, LPCWSTR, UINT, void*)
{
    ++g_asked;
    EXPECT_STREQ(text, L"Overwrite ?");
    return g_answer;
}

} // namespace

TEST_F(VyxGFBatch, ACopiedTreeEqualsItsSourceWithTimesAndModes)
{
    MakeTree(dir / "src");
    EXPECT_EQ(VyxGF::CopyDir(P("src"), P("dst"), L"*.*", 0, nullptr), 0);
    int status = 0;
    const std::string diff = brevanttest::Run("diff -r '" + (dir / "src").string() + "' '" + (dir / "dst").string() + "'", &status);
    EXPECT_EQ(status, 0) << diff;
    EXPECT_EQ(diff, "");
    EXPECT_EQ(Stats(dir / "dst"), Stats(dir / "src"));
    EXPECT_NE(Stats(dir / "src").find(" 640 2010-01-01"), std::string::npos);

    // The items keep their structure below the target; a plain file fixes the base folder.
    CStringArray items;
    items.Add(P("src/sub"));
    items.Add(P("src/f0_4096.bin"));
    Reports reports;
    g_reports = &reports;
    VyxCallBack callback(&Record, 0);
    EXPECT_EQ(VyxGF::CopyMulti(items, P("multi"), L"*.*", 0, &callback), 0);
    brevanttest::Run("diff -r '" + (dir / "src" / "sub").string() + "' '" + (dir / "multi" / "sub").string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(dir / "multi" / "f0_4096.bin"));
    EXPECT_FALSE(fs::exists(dir / "multi" / "f0_0.bin"));
    ASSERT_FALSE(reports.codes.empty());
    EXPECT_EQ(reports.codes.front(), Vyx_NOTIFY_COPY);
}

TEST_F(VyxGFBatch, TheBaseTextIsTakenOffTheFrontOnly)
{
    // The base folder's text appears again further down the path.
    fs::create_directories(dir / "in" / "x" / "in");
    brevanttest::WriteFile(dir / "in" / "a.txt", "a");
    brevanttest::WriteFile(dir / "in" / "x" / "in" / "b.txt", "b");
    CStringArray items;
    items.Add(P("in"));
    EXPECT_EQ(VyxGF::CopyMulti(items, P("out"), nullptr, 0, nullptr), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "out" / "x" / "in" / "b.txt"), "b");
    EXPECT_EQ(brevanttest::ReadFile(dir / "out" / "a.txt"), "a");
}

TEST_F(VyxGFBatch, ACancelKeepsTheFinishedFilesAndLeavesNoPartialOne)
{
    MakeTree(dir / "src");
    CStringArray items;
    items.Add(P("src"));
    Reports reports;
    reports.cancelAt = 5;
    g_reports = &reports;
    VyxCallBack callback(&Record, 0);
    EXPECT_EQ(VyxGF::CopyMulti(items, P("dst"), nullptr, 0, &callback), 2);
    ASSERT_EQ(reports.files.size(), 5u);
    const std::string cancelled = reports.files.back();
    const fs::path partial = dir / "dst" / fs::relative(cancelled, dir / "src");
    EXPECT_FALSE(fs::exists(partial)) << partial;
    int done = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "dst"))
        if (entry.is_regular_file()) {
            ++done;
            int status = 0;
            brevanttest::Run("cmp '" + entry.path().string() + "' '" + (dir / "src" / fs::relative(entry.path(), dir / "dst")).string() + "'",
                &status);
            EXPECT_EQ(status, 0) << entry.path();
        }
    EXPECT_GT(done, 0);
}

TEST_F(VyxGFBatch, OverwriteQuestionAndMissingFolders)
{
    brevanttest::WriteFile(dir / "s", "new");
    brevanttest::WriteFile(dir / "t", "old");
    SetMessageBoxHook(&Answer, nullptr);
    g_answer = IDNO;
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("t"), 1, 0, nullptr), 1);
    EXPECT_EQ(brevanttest::ReadFile(dir / "t"), "old");
    g_answer = IDCANCEL;
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("t"), 1, 0, nullptr), 2);
    g_answer = IDYES;
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("t"), 1, 0, nullptr), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "t"), "new");
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("no/such/t"), 0, 0, nullptr), -306);
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("no/such/t"), 0, 1, nullptr), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "no" / "such" / "t"), "new");
}

TEST_F(VyxGFBatch, BadInputGivesItsCodesAndNoPartialFile)
{
    brevanttest::WriteFile(dir / "s", std::string(10000, 's'));
    const struct {
        std::string source;
        std::string target;
        int result;
    } cases[] = {
        {"s?", "t1", -101},
        {"s", "t*", -101},
        {"missing", "t2", -101},
        {"s", "s", -200},  // onto itself: the source must survive
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VyxGF::CopyFileW(P(c.source), P(c.target), 0, 0, nullptr), c.result) << c.source << " " << c.target;
        if (c.source != c.target) {
            EXPECT_LT(VyxGF::MoveFileW(P(c.source), P(c.target), 0, nullptr), 0);
        }
    }
    EXPECT_EQ(VyxGF::MoveFileW(P("s"), P("s"), 0, nullptr), 0);  // onto itself: nothing changes
    EXPECT_EQ(fs::file_size(dir / "s"), 10000u);
    EXPECT_FALSE(fs::exists(dir / "t1"));
    // A target the system refuses to create.
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), L"/proc/brevant_refused", 0, 0, nullptr), -200);
    EXPECT_FALSE(fs::exists("/proc/brevant_refused"));
    EXPECT_EQ(VyxGF::MoveFileW(P("s/x"), P("t"), 0, nullptr), -210);
    if (::geteuid() != 0) {
        fs::permissions(dir / "s", fs::perms::none);
        EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("t3"), 0, 0, nullptr), -209);
        EXPECT_FALSE(fs::exists(dir / "t3"));
        fs::permissions(dir / "s", fs::perms::owner_all);
        brevanttest::WriteFile(dir / "ro", "kept");
        fs::permissions(dir / "ro", fs::perms::owner_read);
        EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("ro"), 0, 0, nullptr), -200);
        EXPECT_EQ(brevanttest::ReadFile(dir / "ro"), "kept");
    }
}

TEST_F(VyxGFBatch, AMoveToAnotherFileSystemDeletesTheSourceOnlyAfterItsCopy)
{
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    const fs::path shm = fs::path("/dev/shm") / ("brevant_" + std::to_string(::getpid()));
    fs::remove_all(shm);
    brevanttest::WriteFile(dir / "big", std::string(20000, 'b'));
    Reports reports;
    reports.watched = (dir / "big").string();
    g_reports = &reports;
    VyxCallBack callback(&Record, 0);
    EXPECT_EQ(VyxGF::MoveFileW(P("big"), Wide(shm / "in" / "big"), 0, &callback), 0);
    EXPECT_FALSE(reports.watchedGone);
    EXPECT_EQ(reports.files.size(), 5u);  // one report per block of the copy
    EXPECT_FALSE(fs::exists(dir / "big"));
    EXPECT_EQ(brevanttest::ReadFile(shm / "in" / "big"), std::string(20000, 'b'));

    // Many items between file systems: copied, and every source stays.
    MakeTree(dir / "src");
    CStringArray items;
    items.Add(P("src"));
    EXPECT_EQ(VyxGF::MoveMulti(items, Wide(shm / "multi"), nullptr, 0, nullptr), 0);
    int status = 0;
    brevanttest::Run("diff -r '" + (dir / "src").string() + "' '" + (shm / "multi").string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(dir / "src" / "f0_4096.bin"));
    fs::remove_all(shm);
}

TEST_F(VyxGFBatch, MovesOnOneFileSystem)
{
    brevanttest::WriteFile(dir / "a", "new");
    brevanttest::WriteFile(dir / "old", "old");
    Reports reports;
    g_reports = &reports;
    VyxCallBack callback(&Record, 0);
    EXPECT_EQ(VyxGF::MoveFileW(P("a"), P("old"), 0, &callback), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "old"), "new");
    ASSERT_EQ(reports.codes.size(), 1u);
    EXPECT_EQ(reports.codes[0], Vyx_NOTIFY_MOVE);

    fs::create_directories(dir / "m" / "sub");
    brevanttest::WriteFile(dir / "m" / "x", "x");
    brevanttest::WriteFile(dir / "m" / "sub" / "y", "y");
    fs::create_directories(dir / "to");
    brevanttest::WriteFile(dir / "to" / "x", "existing");
    CStringArray items;
    items.Add(P("m"));
    // Without the question an existing target stops the move.
    EXPECT_EQ(VyxGF::MoveMulti(items, P("to"), nullptr, 0, nullptr), -205);
    SetMessageBoxHook(&Answer, nullptr);
    g_answer = IDYES;
    EXPECT_EQ(VyxGF::MoveMulti(items, P("to"), nullptr, 1, nullptr), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "to" / "x"), "x");
    EXPECT_EQ(brevanttest::ReadFile(dir / "to" / "sub" / "y"), "y");
    EXPECT_FALSE(fs::exists(dir / "m" / "x"));
}

TEST_F(VyxGFBatch, ARefusedMoveKeepsTheOldTarget)
{
    brevanttest::WriteFile(dir / "src", "replacement");
    brevanttest::WriteFile(dir / "target", "precious");
    brevanttest::WriteFile(dir / "expected", "precious");
    int status = 0;
    brevanttest::Run("chattr +i '" + (dir / "target").string() + "'", &status);
    if (status != 0)
        GTEST_SKIP() << "chattr +i is not allowed here";
    const int moved = VyxGF::MoveFileW(P("src"), P("target"), 0, nullptr);
    CStringArray items;
    items.Add(P("src"));
    SetMessageBoxHook(&Answer, nullptr);
    g_answer = IDYES;
    const int multi = VyxGF::MoveMulti(items, Wide(dir), nullptr, 1, nullptr);
    brevanttest::Run("chattr -i '" + (dir / "target").string() + "'");
    EXPECT_EQ(moved, -1);
    (void)multi;
    brevanttest::Run("cmp '" + (dir / "target").string() + "' '" + (dir / "expected").string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(dir / "src"));
}

TEST_F(VyxGFBatch, DeletingAndCleaning)
{
    fs::create_directories(dir / "d" / "inner");
    brevanttest::WriteFile(dir / "d" / "a.log", "a");
    brevanttest::WriteFile(dir / "d" / "b.txt", "b");
    brevanttest::WriteFile(dir / "d" / "inner" / "c.log", "c");
    CStringArray items;
    items.Add(P("d"));
    Reports reports;
    g_reports = &reports;
    VyxCallBack callback(&Record, 0);
    EXPECT_EQ(VyxGF::DeleteMulti(items, L"*.log", 0, &callback), 0);
    EXPECT_FALSE(fs::exists(dir / "d" / "a.log"));
    EXPECT_TRUE(fs::exists(dir / "d" / "b.txt"));
    EXPECT_TRUE(fs::exists(dir / "d" / "inner" / "c.log"));
    ASSERT_EQ(reports.codes.size(), 1u);
    EXPECT_EQ(reports.codes[0], Vyx_NOTIFY_DELETE);
    EXPECT_EQ(VyxGF::DeleteDirFiles(P("d"), L"*.*", 0, 1, 1, nullptr), 0);
    EXPECT_FALSE(fs::exists(dir / "d"));
    EXPECT_EQ(VyxGF::DeleteDirFiles(P("d"), L"*.*", 0, 1, 1, nullptr), -101);

    fs::create_directories(dir / "logs" / "old");
    brevanttest::WriteFile(dir / "logs" / "App_1.log", "1");
    brevanttest::WriteFile(dir / "logs" / "keep.txt", "k");
    brevanttest::WriteFile(dir / "logs" / "old" / "App_2.log", "2");
    CStringArray deleted;
    EXPECT_EQ(VyxGF::CleanFile(P("logs"), L"App_*.log", 0, nullptr, 1, 0, &deleted), 0);
    EXPECT_EQ(VyxGF::CleanFile(P("logs"), L"App_*.log", 1, nullptr, 1, 0, &deleted), 2);
    EXPECT_EQ(deleted.GetSize(), 2);
    EXPECT_TRUE(fs::exists(dir / "logs" / "keep.txt"));
    EXPECT_FALSE(fs::exists(dir / "logs" / "old"));
    // Files of the last seven days (today's among them) stay.
    EXPECT_EQ(VyxGF::CleanFile(P("logs"), L"*.*", 7, nullptr, 0, 0, nullptr), 0);
    EXPECT_TRUE(fs::exists(dir / "logs" / "keep.txt"));
    EXPECT_EQ(VyxGF::CleanFile(P("logs"), L"*.*", 1, nullptr, 0, 0, nullptr), 1);
    EXPECT_TRUE(fs::is_directory(dir / "logs"));
}

namespace {

std::vector<std::string> g_posted;

LRESULT ReceivePosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 7) {
        // The sender has returned long ago: the copy is the message's own.
        const auto* posted = reinterpret_cast<const __Vyx_POSTED_NOTIFY*>(wParam);
        const auto* progress = reinterpret_cast<const __Vyx_PROGRESS*>(posted->notify.lParam);
        g_posted.push_back(brevanttest::Narrow(progress->strFile) + " " + std::to_string(progress->nTotalPercent));
        return 0;
    }
    if (message == WM_APP + 8) {
        g_posted.push_back("marker");
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeReceiver()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ReceivePosted;
    wc.lpszClassName = L"BrevantPostedReports";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"BrevantPostedReports", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Handles posted messages until the receiver has seen count of them, for at most a minute.
void PumpUntil(size_t count)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_posted.size() < count && std::chrono::steady_clock::now() < limit) {
        MSG message{};
        VyxGF::PeekMsg(message);
    }
}

} // namespace

TEST_F(VyxGFBatch, APostedReportCarriesItsOwnCopy)
{
    HWND window = MakeReceiver();
    ASSERT_NE(window, nullptr);
    brevanttest::WriteFile(dir / "s", std::string(9000, 'p'));
    VyxCallBack callback;
    callback.UseCallbackMessage(window, WM_APP + 7, 0, 1);
    g_posted.clear();
    EXPECT_EQ(VyxGF::CopyFileW(P("s"), P("t"), 0, 0, &callback), 0);
    PumpUntil(3);
    DestroyWindow(window);
    ASSERT_EQ(g_posted.size(), 3u);
    EXPECT_EQ(g_posted.back(), (dir / "s").string() + " 100");
}

// Reports still queued when their window goes are dropped with their copies (the leak check of
// the sanitizer build sees any copy left behind), and reach no other window.
TEST_F(VyxGFBatch, APostedReportDroppedWithItsWindowFreesItsCopy)
{
    HWND gone = MakeReceiver();
    HWND witness = MakeReceiver();
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(witness, nullptr);
    VyxCallBack callback;
    callback.UseCallbackMessage(gone, WM_APP + 7, 0, 1);
    __Vyx_PROGRESS progress{};
    progress.strFile = L"queued";
    g_posted.clear();
    EXPECT_NE(callback.CallBack(Vyx_NOTIFY_COPY, nullptr, 0, reinterpret_cast<LONG_PTR>(&progress)), 0);
    EXPECT_NE(callback.CallBack(Vyx_NOTIFY_DELETE, nullptr, 0, reinterpret_cast<LONG_PTR>(&progress)), 0);
    DestroyWindow(gone);
    // Posted after the reports, so handled after they were dropped.
    ASSERT_TRUE(PostMessageW(witness, WM_APP + 8, 0, 0));
    PumpUntil(1);
    EXPECT_EQ(g_posted, std::vector<std::string>{"marker"});
    // The window is gone: nothing is queued and the answer is 0.
    EXPECT_EQ(callback.CallBack(Vyx_NOTIFY_COPY, nullptr, 0, reinterpret_cast<LONG_PTR>(&progress)), 0);
    DestroyWindow(witness);
}
