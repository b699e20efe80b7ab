// The monitor manager over three offscreen monitors listed right first: order, numbers,
// measures, frames; Monitor.ini against Python's configparser; the calibration library.
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/MergePatterns.h"
#include "Shell/XMonitorManager.h"
#include "Shell/XMonitorSetFrm.h"
#include "Shell/XSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "base/StringList.h"
#include "ui/DropFiles.h"
#include "ui/FrameWnd.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The tests share one manager, the host's global object, so numbers, sizes, frames and merges
// carry over from one test to the next. A test that changes them puts back what others rely on,
// mostly through ResetNumbers.
class MonitorManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The lookup returns a void pointer, so the cast goes to the interface first and then down
        // to the class; a direct cast would be wrong if the interface part does not lie at the
        // start of the object.
        auto* info = static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
        info->Initialize(L"");
        manager = static_cast<CXMonitorManager*>(static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)));
        // Monitors are listed only while the manager has none, so a list already made in this
        // process is kept.
        if (manager->GetMonitorCount() == 0) {
            ASSERT_EQ(manager->InitMonitors(), 1);
        }
    }
    static void TearDownTestSuite() { manager->DestroyFrames(); }
    static std::string IniPath() { return shelltest::Narrow(manager->MonitorIniPath()); }
    static std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (int i = 0; i < manager->GetMonitorCount(); ++i)
            numbers.push_back(manager->GetMonitor(i)->GetNumber());
        return numbers;
    }
    // Writes the field directly and leaves Monitor.ini alone: monitors 0, 1, 2 from the left get
    // numbers 2, 1, 0. Tests use it as a known start and to tidy up.
    static void ResetNumbers()
    {
        // Enumeration order was right first: numbers 2, 1, 0 from the left.
        for (int i = 0; i < 3; ++i)
            static_cast<CXMonitor*>(manager->GetMonitor(i))->m_nNumber = 2 - i;
    }
    static CXMonitorManager* manager;
};
CXMonitorManager* MonitorManagerTest::manager = nullptr;

TEST_F(MonitorManagerTest, LeftToRightWithRatiosAndFramesOverEachMonitor)
{
    ASSERT_EQ(manager->GetMonitorCount(), 3);
    struct Case {
        int left, width, height, ratio, dpiClass, number;
    };
    // Each left edge is the sum of the widths before it: 1920, then 1920 + 2048 = 3968. The
    // monitors are listed right first, so this order also shows that the manager sorts them.
    const Case cases[] = {{0, 1920, 1080, 100, 100, 2}, {1920, 2048, 1536, 120, 120, 1}, {3968, 2560, 2048, 160, 160, 0}};
    for (int i = 0; i < 3; ++i) {
        IXMonitor* m = manager->GetMonitor(i);
        RECT r{};
        m->GetMonitorRect(&r);
        EXPECT_EQ(r.left, cases[i].left) << i;
        EXPECT_EQ(r.right - r.left, cases[i].width) << i;
        EXPECT_EQ(m->GetDpiRatio(), cases[i].ratio) << i;
        EXPECT_EQ(m->GetDpiClass(), cases[i].dpiClass) << i;
        EXPECT_EQ(m->GetZoomPercent(), cases[i].dpiClass) << i;
        // A point 10 pixels inside the corner must find the same monitor, for example x = 1930 the
        // middle one.
        EXPECT_EQ(manager->GetMonitorAtPoint(r.left + 10, r.top + 10)->GetZoomPercent(), cases[i].dpiClass) << i;
        EXPECT_EQ(m->GetResolution().cx, cases[i].width) << i;
        RECT frame{};
        ASSERT_NE(m->GetFrame(), nullptr);
        ::GetWindowRect(m->GetFrame()->GetSafeHwnd(), &frame);
        EXPECT_TRUE(::EqualRect(&frame, &r)) << i;
        RECT client{};
        ::GetClientRect(m->GetFrame()->GetSafeHwnd(), &client);
        // The client area is as large as the window, so the frame has no border or caption that
        // would take pixels from the monitor.
        EXPECT_EQ(client.right, cases[i].width) << i;
        EXPECT_EQ(client.bottom, cases[i].height) << i;
        EXPECT_FALSE(::IsWindowVisible(m->GetFrame()->GetSafeHwnd()));
    }
    ResetNumbers();
    EXPECT_EQ(manager->GetScreenRectCount(), 3);
    EXPECT_EQ(manager->GetScreenRect(1).left, 1920);
    // A point on no monitor falls back to monitor 0 here and in the index call, while
    // GetMonitorPositionAtPoint reports -1. Callers that must notice a miss need the latter.
    EXPECT_EQ(manager->GetMonitorAtPoint(-50, -50), manager->GetMonitor(0));
    EXPECT_EQ(manager->GetMonitorIndexAtPoint(-50, -50, 0), 0);
    EXPECT_EQ(manager->GetMonitorPositionAtPoint(POINT{2000, 10}), 1);
    EXPECT_EQ(manager->GetMonitorPositionAtPoint(POINT{-5, 10}), -1);
    const RECT all = manager->GetMonitorsRect(0);
    // The right edge is 3968 + 2560 = 6528, and the bottom comes from the tallest monitor, 2048.
    EXPECT_EQ(all.right, 6528);
    EXPECT_EQ(all.bottom, 2048);
}

TEST_F(MonitorManagerTest, MonitorIniNumberOrderCases)
{
    struct Case {
        const char* value;
        std::vector<int> expected;
    };
    // The file counts from 1 and lists monitors from the left, so "3-1-2" gives numbers 2, 0, 1.
    // Anything but 1, 2 and 3 once each, written plainly, is refused; even "01" is. A refused
    // value leaves the 2, 1, 0 of ResetNumbers, which no accepted row gives, so the two outcomes
    // cannot be confused.
    const Case cases[] = {
        {"3-1-2", {2, 0, 1}}, {"1-2-3", {0, 1, 2}}, {"3-01-2", {2, 1, 0}}, {"0-1-2", {2, 1, 0}},
        {"1-1-2", {2, 1, 0}}, {"1-2-4", {2, 1, 0}}, {"1-2", {2, 1, 0}},    {"1-2-3-4", {2, 1, 0}},
        {"a-b-c", {2, 1, 0}},
    };
    for (const Case& c : cases) {
        // Without this reset, a refused value would show the numbers of the case before it.
        ResetNumbers();
        shelltest::WriteFile(IniPath(), std::string("[MONITOR]\nNUMBER_ORDER=") + c.value + "\n");
        // The result is 1 for refused values too, so only the numbers show whether the order was
        // taken.
        EXPECT_EQ(manager->LoadMonitorIni(), 1);
        EXPECT_EQ(Numbers(), c.expected) << c.value;
    }
    ResetNumbers();
}

TEST_F(MonitorManagerTest, MonitorIniSizesWholeOrNotAtAll)
{
    shelltest::WriteFile(IniPath(), "[MONITOR]\nSIZE=(376,301)-(1000,56)-(500,400)\n");
    manager->LoadMonitorIni();
    EXPECT_EQ(manager->GetMonitor(1)->GetPhysicalSize().cx, 1000);
    double x = 0, y = 0;
    manager->GetMonitor(0)->GetPixelPitch(&x, &y);
    // The pitch is physical width over pixel width: 376 / 1920, about 0.196.
    EXPECT_DOUBLE_EQ(x, 376.0 / 1920);
    // The zero width in the middle pair spoils the whole key, so the well-formed 111 for monitor 0
    // is not taken either.
    shelltest::WriteFile(IniPath(), "[MONITOR]\nSIZE=(111,111)-(0,300)-(222,222)\n");
    manager->LoadMonitorIni();
    EXPECT_EQ(manager->GetMonitor(0)->GetPhysicalSize().cx, 376);  // a malformed key is ignored whole
}

TEST_F(MonitorManagerTest, WrittenMonitorIniReadsWithConfigparserAndBack)
{
    ResetNumbers();
    // With the old file gone, an empty read afterwards proves that the refused size wrote nothing.
    std::remove(IniPath().c_str());
    manager->SetMonitorNumberAndSize(0, 2, 1, 300);  // width 1: nothing written
    EXPECT_TRUE(shelltest::ReadFile(IniPath()).empty());
    // Number 0 belonged to the right monitor, so the two swap: 2, 1, 0 becomes 0, 1, 2, written
    // from 1 as "1-2-3". Without the swap two monitors would share a number, which the loader
    // refuses.
    manager->SetMonitorNumberAndSize(0, 0, 520, 320);  // the left monitor becomes number 0
    const std::string out = shelltest::TmpDir() + "/monitor_ini.txt";
    const std::string script = "import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
                               "print(c['MONITOR']['NUMBER_ORDER']); print(c['MONITOR']['SIZE'])";
    // The script stands in double quotes for the shell, so the Python text may contain only single
    // quotes.
    ASSERT_EQ(shelltest::Run("/usr/bin/python3 -c \"" + script + "\" '" + IniPath() + "' > '" + out + "'"), 0);
    const std::string read = shelltest::ReadFile(out);
    EXPECT_EQ(read.substr(0, read.find('\n')), "1-2-3");
    EXPECT_NE(read.find("(520,320)-("), std::string::npos) << read;

    // A file that configparser writes (blanks around "=", upper-case kept) reads back.
    const std::string write = "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                              "c['MONITOR']={'NUMBER_ORDER':'2-3-1','SIZE':'(10,20)-(30,40)-(50,60)'}; "
                              "c.write(open(sys.argv[1],'w'))";
    ASSERT_EQ(shelltest::Run("/usr/bin/python3 -c \"" + write + "\" '" + IniPath() + "'"), 0);
    manager->LoadMonitorIni();
    // "2-3-1" less one each gives 1, 2, 0.
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(manager->GetMonitor(2)->GetPhysicalSize().cy, 60);
    ResetNumbers();
}

TEST_F(MonitorManagerTest, CalibrationLibraryOnlyFromTheProgramFolder)
{
    // libTMILibrary.so lies on LD_LIBRARY_PATH only: it must not be loaded.
    manager->SetTotokuFolder(L"");
    // A failed load gives 0 and no library object, and it is not remembered: the same manager
    // succeeds below once the folder is right.
    EXPECT_EQ(manager->InitializeTotokuLib(), 0);
    EXPECT_EQ(manager->GetTotokuLib(), nullptr);
    manager->SetTotokuFolder(CString(PELIDOR_TMI_SEARCH_DIR) + L"/");
    EXPECT_EQ(manager->InitializeTotokuLib(), 1);
    EXPECT_NE(manager->GetTotokuLib(), nullptr);
    manager->SetTotokuFolder(L"");
}

TEST_F(MonitorManagerTest, LockCoversEveryMonitor)
{
    // The first argument 1 locks and 0 unlocks. While locked, each monitor's lock window must
    // cover exactly that monitor's rectangle.
    EXPECT_EQ(manager->LockMonitors(1, 0), 1);
    for (int i = 0; i < 3; ++i) {
        auto* m = static_cast<CXMonitor*>(manager->GetMonitor(i));
        EXPECT_TRUE(::IsWindowVisible(m->GetLockWindow())) << i;
        RECT lock{}, r{};
        ::GetWindowRect(m->GetLockWindow(), &lock);
        m->GetMonitorRect(&r);
        EXPECT_TRUE(::EqualRect(&lock, &r));
    }
    manager->LockMonitors(0, 0);
    EXPECT_FALSE(::IsWindowVisible(static_cast<CXMonitor*>(manager->GetMonitor(0))->GetLockWindow()));
}

class Recorder : public CFrameWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> seen;
    std::vector<std::vector<CString>> dropped;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CXMonitorSetFrm::kMsgDroppedFiles) {
            std::vector<CString> files;
            // The message carries a pointer to the list. The strings are copied out at once, so
            // the test does not depend on the list outliving the message.
            const CStringList* list = reinterpret_cast<const CStringList*>(wParam);
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
                files.push_back(list->GetNext(pos));
            dropped.push_back(files);
            return 0;
        }
        if (message == WM_SYSCOMMAND || message == WM_SIZE)
            seen.emplace_back(message, wParam);
        // These stop here: by default SC_CLOSE would go on to close the recording window itself.
        if (message == WM_SYSCOMMAND || message == WM_SIZE)
            return 0;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // CFrameWnd deletes itself at this point, which must not happen to the recorders, as they live
    // on the stack.
    void PostNcDestroy() override {}
};

TEST_F(MonitorManagerTest, FramePassesCloseToMainWindowAndSizeToViewer)
{
    CXMonitor* m = static_cast<CXMonitor*>(manager->GetMonitor(0));
    CWnd* frame = m->GetFrame();
    Recorder main;
    ASSERT_TRUE(main.Create(nullptr, L"main", WS_POPUP, CRect(0, 0, 10, 10)));
    Recorder viewer;
    ASSERT_TRUE(viewer.Create(nullptr, L"viewer", WS_POPUP, CRect(0, 0, 10, 10)));
    // The app's main window is swapped for the recorder and put back before the test ends;
    // otherwise the app would keep a pointer to a dead stack object.
    CWnd* oldMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = &main;
    m->SetViewerWindow(viewer.GetSafeHwnd());
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // Sent to show that only the close command is passed on; a forwarded SC_MOVE would make a
    // second entry in commands.
    frame->SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    // Twice the monitor's 1920 width, so that the size really changes and a size message arises.
    frame->MoveWindow(0, 0, 3840, 1080);
    AfxPumpPendingMessages();
    // The main recorder also notes its own size messages, so only the system commands are
    // compared.
    std::vector<std::pair<UINT, WPARAM>> commands;
    for (const auto& entry : main.seen)
        if (entry.first == WM_SYSCOMMAND)
            commands.push_back(entry);
    EXPECT_EQ(commands, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSCOMMAND, SC_CLOSE}}));
    ASSERT_FALSE(viewer.seen.empty());
    EXPECT_EQ(viewer.seen.back(), (std::pair<UINT, WPARAM>{WM_SIZE, SIZE_RESTORED}));
    // The viewer handle is cleared before that window is destroyed, so that the monitor does not
    // keep forwarding to a dead handle.
    m->SetViewerWindow(nullptr);
    m->SetMonitorRect(0, 0, 1920, 1080);
    AfxGetApp()->m_pMainWnd = oldMain;
    main.DestroyWindow();
    viewer.DestroyWindow();
}

TEST_F(MonitorManagerTest, DroppedFilesReachTheMainWindowOnce)
{
    CWnd* frame = manager->GetMonitor(0)->GetFrame();
    Recorder main;
    ASSERT_TRUE(main.Create(nullptr, L"main", WS_POPUP, CRect(0, 0, 10, 10)));
    CWnd* oldMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = &main;
    const LPCWSTR paths[] = {L"/media/a.dcm", L"/media/b.dcm"};
    frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DragMakeDrop(paths, 2, POINT{5, 5}, TRUE)), 0);
    // This drop lies at x = -5, outside the client area, and must not be forwarded: one entry is
    // expected from two drops.
    frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DragMakeDrop(paths, 2, POINT{-5, 5}, FALSE)), 0);
    ASSERT_EQ(main.dropped.size(), 1u);
    EXPECT_EQ(main.dropped[0], (std::vector<CString>{L"/media/a.dcm", L"/media/b.dcm"}));
    AfxGetApp()->m_pMainWnd = oldMain;
    main.DestroyWindow();
}

TEST(MergePatterns, TheTableRowsAndTheGroupsOfEqualMonitorsSideBySide)
{
    // Each digit is a run of neighbouring monitors merged into one, so a pattern's digits add up
    // to the group size. Five can be split in 16 ordered ways; the table leaves out 23 and 32,
    // hence 14 rows.
    const std::vector<CString> five = merge_patterns::Row(5);
    const std::vector<CString> expected = {L"11111", L"1112", L"1121", L"1211", L"2111", L"113", L"131",
                                           L"311",   L"122",  L"221",  L"212",  L"14",   L"41",  L"5"};
    EXPECT_EQ(five, expected);
    EXPECT_EQ(merge_patterns::Row(4), (std::vector<CString>{L"1111", L"112", L"121", L"211", L"13", L"31", L"22", L"4"}));
    // Indexed by group size. Sizes 0 and 11 lie outside the table and give an empty row instead of
    // failing.
    const size_t counts[] = {0, 1, 2, 4, 8, 14, 16, 22, 29, 37, 46, 0};
    for (int g = 0; g <= 11; ++g)
        EXPECT_EQ(merge_patterns::Row(g).size(), counts[g]) << g;
    // Ten merged monitors read "10", so a pattern's length is not always its number of groups.
    EXPECT_EQ(merge_patterns::Row(10).back(), CString(L"10"));
    EXPECT_EQ(merge_patterns::Row(6)[10], CString(L"114"));

    using Sizes = std::vector<std::pair<long, long>>;
    const long w = 1920, h = 1080;
    EXPECT_EQ(merge_patterns::ForMonitors(Sizes{{w, h}, {w, h}, {w, h}}), (std::vector<CString>{L"111", L"12", L"21", L"3"}));
    // The two equal monitors bring their own row, "11" and "2", and the odd one adds "1" to each:
    // "111" and "21".
    EXPECT_EQ(merge_patterns::ForMonitors(Sizes{{w, h}, {w, h}, {1280, 1024}}), (std::vector<CString>{L"111", L"21"}));
    // Equal monitors that do not stand side by side are not grouped.
    EXPECT_EQ(merge_patterns::ForMonitors(Sizes{{1280, 1024}, {w, h}, {1280, 1024}}), (std::vector<CString>{L"111"}));
    EXPECT_EQ(merge_patterns::ForMonitors(Sizes{{w, h}}), (std::vector<CString>{L"1"}));
    EXPECT_TRUE(merge_patterns::ForMonitors(Sizes{}).empty());
    // More than ten equal monitors have no row, so no pattern at all.
    EXPECT_TRUE(merge_patterns::ForMonitors(Sizes(11, {w, h})).empty());
}

TEST_F(MonitorManagerTest, MergePatternsOfThePresentMonitorsAreAccepted)
{
    // The three monitors differ in size: each stands alone.
    manager->SelectMonitor();
    for (int i = 0; i < manager->GetMonitorCount(); ++i)
        manager->GetMonitor(i)->GetFrame()->ShowWindow(SW_HIDE);
    EXPECT_EQ(manager->IsMergePatternAvailable(3, L"111"), 1);
    // "21" would merge the 1920 x 1080 monitor with the 2048 x 1536 one, and only equal neighbours
    // may be grouped.
    EXPECT_EQ(manager->IsMergePatternAvailable(3, L"21"), 0);
    // The dashed spelling is refused here, although GetMergePattern can return it.
    EXPECT_EQ(manager->IsMergePatternAvailable(3, L"1-1-1"), 0);
    EXPECT_EQ(manager->IsMergePatternAvailable(3, L""), 0);
    // One monitor: the text must read as 1.
    EXPECT_EQ(manager->IsMergePatternAvailable(1, L"1"), 1);
    EXPECT_EQ(manager->IsMergePatternAvailable(1, L"2"), 0);
    EXPECT_EQ(manager->IsMergePatternAvailable(1, L"x"), 0);
}

TEST_F(MonitorManagerTest, MergedMonitorsShareOneFrameUntilRestored)
{
    // Monitors 0 and 1 span 0..3968 and their first is 1080 high.
    const RECT spanned{0, 0, 3968, 1080};
    struct Case {
        const char* name;
        int first, last, target;
        int shownFrame;                 // the frame over the span, -1 for none moved
        std::vector<int> enabled;       // per monitor afterwards
    };
    // The frame over the span belongs to the target if that lies in the range, else to the first
    // monitor. With target 5 no frame moves, yet monitor 1 is still disabled. The range 1 to 99 is
    // cut to 1 to 2, so monitor 2 is disabled. A range wholly before the list changes nothing.
    const Case cases[] = {
        {"merge", 0, 1, 0, 0, {1, 0, 1}},
        {"into the target in the range", 0, 1, 1, 1, {0, 1, 1}},
        {"target outside the range keeps the first", 0, 1, 2, 0, {1, 0, 1}},
        {"target past the list moves nothing", 0, 1, 5, -1, {1, 0, 1}},
        {"range past the list stops at its end", 1, 99, -1, -1, {1, 1, 0}},
        {"range before the list", -3, -1, -1, -1, {1, 1, 1}},
    };
    manager->SelectMonitor();
    for (const Case& c : cases) {
        // Each case starts from unmerged monitors; otherwise the disabled flags and the wide frame
        // of the last case would remain.
        manager->RestoreMergedMonitors();
        // Only the first row has its target equal to its first monitor, so it tests the plain call
        // and the others the call with a target.
        if (c.target == c.first)
            manager->MergeMonitors(c.first, c.last);
        else
            manager->MergeMonitorsInto(c.first, c.last, c.target);
        for (int i = 0; i < 3; ++i) {
            IXMonitor* m = manager->GetMonitor(i);
            const HWND frame = m->GetFrame()->GetSafeHwnd();
            EXPECT_EQ(m->IsEnabled(), c.enabled[static_cast<size_t>(i)]) << c.name << " " << i;
            EXPECT_EQ(::IsWindowVisible(frame) != FALSE, c.enabled[static_cast<size_t>(i)] != 0) << c.name << " " << i;
            RECT own{};
            m->GetMonitorRect(&own);
            RECT r{};
            ::GetWindowRect(frame, &r);
            // With shownFrame -1 no index matches, so every frame must still cover its own
            // monitor. A disabled monitor's hidden frame keeps its own rectangle too.
            EXPECT_TRUE(::EqualRect(&r, i == c.shownFrame ? &spanned : &own)) << c.name << " " << i;
        }
    }
    // The three sizes differ, so only "111" is allowed: a merge that shows "21" falls back to it.
    manager->RestoreMergedMonitors();
    manager->MergeMonitors(0, 1);
    EXPECT_EQ(manager->GetMergePattern(), CString(L"111"));
    // Both spellings come back dashed. Storing does not check the monitor sizes, so "21" is kept
    // here although IsMergePatternAvailable refuses it.
    for (const wchar_t* stored : {L"21", L"2-1"}) {
        manager->SetMergePattern(stored);
        EXPECT_EQ(manager->GetMergePattern(), CString(L"2-1")) << shelltest::Narrow(stored);
    }
    manager->RestoreMergedMonitors();
    // Restoring also resets the pattern: the "2-1" stored just before is gone.
    EXPECT_EQ(manager->GetMergePattern(), CString(L"1-1-1"));
    for (int i = 0; i < 3; ++i) {
        RECT own{};
        manager->GetMonitor(i)->GetMonitorRect(&own);
        RECT r{};
        ::GetWindowRect(manager->GetMonitor(i)->GetFrame()->GetSafeHwnd(), &r);
        EXPECT_TRUE(::EqualRect(&r, &own)) << i;
        manager->GetMonitor(i)->GetFrame()->ShowWindow(SW_HIDE);
    }
    EXPECT_EQ(manager->GetNextMergePattern(0, 0, 0), CString(L"111"));
    // A first argument outside the list of patterns gives an empty text, below zero as well as far
    // past the end.
    for (int outside : {-1, 1000})
        EXPECT_TRUE(manager->GetNextMergePattern(outside, 0, 0).IsEmpty()) << outside;
}

} // namespace

