// Documents, views and their single-document template; docked dialog bars, command routing
// and the update pass; accelerators, the up-down control, tooltips, the scroll view, the
// profile and the command line.
#include "ui/Accelerator.h"
#include "ui/CmdUI.h"
#include "ui/CommandLineInfo.h"
#include "ui/DialogBar.h"
#include "ui/DialogTemplate.h"
#include "ui/DropFiles.h"
#include "ui/Document.h"
#include "ui/FrameWnd.h"
#include "ui/FrameworkIds.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/ClientDC.h"
#include "ui/GdiConst.h"
#include "ui/ScrollView.h"
#include "ui/SingleDocTemplate.h"
#include "ui/SpinButtonCtrl.h"
#include "ui/ToolTipCtrl.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT IDR_DOCVIEW = 9301;
constexpr UINT IDD_TOP_BAR = 9302;
constexpr UINT IDD_SIDE_BAR = 9303;
constexpr int IDC_ROUTED = 1101;
constexpr int IDC_UNHANDLED = 1102;
constexpr int IDC_HANDLED = 1103;
// Each command ID has an entry in the map of a single class, so the name found in the log tells
// which object took the command.
constexpr UINT ID_VIEW_CMD = 33001, ID_DOC_CMD = 33002, ID_APP_CMD = 33003;

// One log shared by the handlers of the document, view, bar and program. Because it is static it
// outlives a test, so the fixture empties it before each one; the order of its entries is the
// order in which the handlers ran.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    BOOL OnOpenDocument(LPCWSTR path) override
    {
        // Counts before the base class reads, so a failed open counts too.
        ++opens;
        return CDocument::OnOpenDocument(path);
    }
    void OnDocCommand() { Log().push_back("doc"); }
    int opens = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_DOC_CMD, OnDocCommand)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    // Keeps only the hint, in order of arrival, so a test can tell which update came last. The
    // sender and the object are dropped.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { updates.push_back(static_cast<int>(hint)); }
    void OnViewCommand() { Log().push_back("view"); }
    std::vector<int> updates;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_VIEW_CMD, OnViewCommand)
END_MESSAGE_MAP()

class CTestBar : public CDialogBar {
public:
    void OnUpdateHandled(CCmdUI* ui) { ui->Enable(handledEnabled); }
    void OnRouted() { Log().push_back("bar"); }
    // Read again in every update pass. Changing it leaves the button as it is until the next pass
    // runs.
    BOOL handledEnabled = TRUE;

protected:
    DECLARE_MESSAGE_MAP()
};
// IDC_HANDLED alone has entries here, one for the click and one for its state. The other two
// buttons find no handler in the bar.
BEGIN_MESSAGE_MAP(CTestBar, CDialogBar)
    ON_BN_CLICKED(IDC_HANDLED, OnRouted)
    ON_UPDATE_COMMAND_UI(IDC_HANDLED, OnUpdateHandled)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    // Members of the frame, so they live exactly as long as the frame object and must not be used
    // after it is gone.
    CTestBar top, side;

protected:
    // Creates the bars along with the frame window, so they are docked before a test sees the
    // frame. Returning -1 makes the creation of the window fail.
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // The frame has to accept docking before the bars are docked further down.
        EnableDocking(CBRS_ALIGN_ANY);
        // The second bar is not attempted when the first one fails. Each bar needs an ID of its
        // own within the frame, hence the + 1.
        if (!top.Create(this, IDD_TOP_BAR, CBRS_TOP, AFX_IDW_DIALOGBAR) ||
            !side.Create(this, IDD_SIDE_BAR, CBRS_RIGHT, AFX_IDW_DIALOGBAR + 1))
            return -1;
        top.EnableDocking(CBRS_ALIGN_TOP);
        side.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        DockControlBar(&top);
        // This bar may dock left or right, so the side is named; the top bar has one permitted
        // side and needs no argument.
        DockControlBar(&side, CBRS_ALIGN_RIGHT);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(L"DocView Test") {}
    void OnAppCommand() { Log().push_back("app"); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_CMD, OnAppCommand)
END_MESSAGE_MAP()

void RegisterBars()
{
    // Has to run before a frame is created, since the frame's OnCreate makes its bars from these
    // two template IDs. The buttons are 40 units wide and start at 2, 44 and 86, which leaves a
    // gap of 2 between them.
    CDialogTemplate top(L"", WS_CHILD, 0, 0, 200, 20);
    top.PushButton(L"Routed", IDC_ROUTED, 2, 2, 40, 14, WS_VISIBLE)
        .PushButton(L"None", IDC_UNHANDLED, 44, 2, 40, 14, WS_VISIBLE)
        .PushButton(L"Handled", IDC_HANDLED, 86, 2, 40, 14, WS_VISIBLE);
    AfxRegisterDialogTemplate(IDD_TOP_BAR, top);
    AfxRegisterDialogTemplate(IDD_SIDE_BAR, CDialogTemplate(L"", WS_CHILD, 0, 0, 60, 100));
}

void Pump()
{
    // Several rounds, so that messages posted by handlers during one round are still taken up by a
    // later one.
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
}

// Gives every test its own program object, one registered document template and two small files.
// No frame or document is open after SetUp; a test gets them by calling OpenDocumentFile, and
// TearDown destroys whatever frame is left.
class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBars();
        // The process ID keeps test programs running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("docview_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "with blank");
        // The blank in the folder name matters to the path test: a path handed over without quotes
        // must not be cut there.
        file = folder / "with blank" / "a.txt";
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // document reads it.
        std::ofstream(file) << "text";
        other = folder / "b.txt";
        std::ofstream(other) << "text";
        Log().clear();
        app = std::make_unique<CTestApp>();
        // The template string is a list of fields separated by newlines. The second one, TestDoc,
        // is the document name, which a new document later shows as its title.
        app->AddDocTemplate(new CSingleDocTemplate(IDR_DOCVIEW, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                   RUNTIME_CLASS(CTestView), L"Test\nTestDoc\n\n\n\nTest.Document\nTest"));
    }
    void TearDown() override
    {
        // The hook may still hold a pointer to a vector local to the test body, which no longer
        // exists at this point, so it is removed before anything else can show a message.
        SetMessageBoxHook(nullptr, nullptr);
        // Null when the test opened nothing or its only open failed.
        if (app->m_pMainWnd != nullptr) {
            CWnd* frame = app->m_pMainWnd;
            app->m_pMainWnd = nullptr;  // no quit request for the loop of the test program
            frame->DestroyWindow();
        }
        // Messages left over from destroying the frame are handled while the program object still
        // exists.
        Pump();
        app.reset();
        std::filesystem::remove_all(folder);
    }
    // Null both when there is no main window and when it is of another class, so one check for
    // null covers both.
    CTestFrame* Frame() const { return dynamic_cast<CTestFrame*>(app->m_pMainWnd); }
    CTestDoc* Doc() const { return dynamic_cast<CTestDoc*>(app->GetFirstDocTemplate()->GetOpenDocument()); }

    std::unique_ptr<CTestApp> app;
    std::filesystem::path folder, file, other;
};

TEST_F(DocViewTest, TemplateMakesFrameViewAndDocumentOnce)
{
    ASSERT_NE(app->OpenDocumentFile(file.wstring().c_str()), nullptr);
    ASSERT_NE(Frame(), nullptr);
    CTestDoc* doc = Doc();
    ASSERT_EQ(doc->GetViewCount(), 1);
    auto* view = dynamic_cast<CTestView*>(doc->GetView(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame()->GetActiveView(), view);
    EXPECT_EQ(Frame()->GetActiveDocument(), doc);
    EXPECT_EQ(view->GetParent(), Frame());
    EXPECT_EQ(std::wstring(doc->GetPathName().GetString()), file.wstring());
    // Without a sender every view is told. With the view itself as sender, as in the second call,
    // that view is skipped, so 8 never arrives and 7 stays last.
    doc->UpdateAllViews(nullptr, 7);
    ASSERT_FALSE(view->updates.empty());
    EXPECT_EQ(view->updates.back(), 7);
    doc->UpdateAllViews(view, 8);
    EXPECT_EQ(view->updates.back(), 7);

    // Another file and a new document reuse the frame, the view and the document.
    CWnd* frame = Frame();
    // The returned pointer is compared with the first document: opening another file must load
    // into the same object, not into a new one.
    ASSERT_EQ(app->OpenDocumentFile(other.wstring().c_str()), doc);
    EXPECT_EQ(Frame(), frame);
    // A new document drops the path of the last file and takes its title from the template string.
    app->OnFileNew();
    EXPECT_EQ(Doc(), doc);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(std::string(CStringA(doc->GetTitle()).GetString()), "TestDoc");
}

TEST_F(DocViewTest, PathsAreUnquotedAndTheShownDocumentIsNotReadAgain)
{
    struct Case {
        std::wstring text;
        bool opens;
    };
    const std::wstring path = file.wstring();
    // The forms a path may arrive in: quoted with further text behind the closing quote, bare with
    // a blank inside, and quoted alone. All three give the same path. A pair of quotes around
    // nothing opens no document.
    for (const Case& c : {Case{L"\"" + path + L"\" |1,2,3,4|", true}, Case{path, true}, Case{L"\"" + path + L"\"", true},
                          Case{L"\"\"", false}}) {
        CDocument* doc = app->OpenDocumentFile(c.text.c_str());
        EXPECT_EQ(doc != nullptr, c.opens) << CStringA(c.text.c_str()).GetString();
        if (doc != nullptr) {
            EXPECT_EQ(std::wstring(doc->GetPathName().GetString()), path);
        }
    }
    // Read once: the later hand-overs of the same path only bring the frame forward.
    EXPECT_EQ(Doc()->opens, 1);
}

TEST_F(DocViewTest, MissingFileGetsTheStandardMessage)
{
    std::vector<std::string> boxes;
    // A lambda without captures converts to the plain function pointer the hook takes, so the
    // vector travels through the user pointer. Returning IDOK answers the box at once, and the
    // test never waits for a person.
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(CStringA(text).GetString());
            return IDOK;
        },
        &boxes);
    // The first open makes the frame and takes it back again.
    EXPECT_EQ(app->OpenDocumentFile((folder / "missing.txt").wstring().c_str()), nullptr);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // Looks for the sentence within the text, so the message may contain more than that.
    EXPECT_NE(boxes[0].find("Failed to open document."), std::string::npos);
    // Later the shown document and its frame stay.
    ASSERT_NE(app->OpenDocumentFile(file.wstring().c_str()), nullptr);
    CWnd* frame = Frame();
    EXPECT_EQ(app->OpenDocumentFile((folder / "missing.txt").wstring().c_str()), nullptr);
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(DocViewTest, DockedBarsTakeTheirSidesAndTheViewTheRest)
{
    ASSERT_NE(app->OpenDocumentFile(file.wstring().c_str()), nullptr);
    // A fixed size and an explicit layout make the rectangles below independent of the size the
    // frame was created with.
    Frame()->MoveWindow(0, 0, 640, 480);
    Frame()->RecalcLayout();
    RECT client{}, top{}, side{}, view{};
    Frame()->GetClientRect(&client);
    // Window rectangles come in screen coordinates. Converting them to the frame's client area
    // lets the bars, the view and the client rectangle be compared directly.
    auto inFrame = [&](CWnd* w, RECT& r) {
        w->GetWindowRect(&r);
        Frame()->ScreenToClient(&r);
    };
    inFrame(&Frame()->top, top);
    inFrame(&Frame()->side, side);
    inFrame(Frame()->GetActiveView(), view);
    // The sizes the bars ask for, unstretched: the top bar laid out horizontally, the side bar
    // vertically. Only the height of the first and the width of the second are used, because the
    // layout stretches the other direction.
    const SIZE topSize = Frame()->top.CalcFixedLayout(FALSE, TRUE);
    const SIZE sideSize = Frame()->side.CalcFixedLayout(FALSE, FALSE);
    EXPECT_EQ(top.left, 0);
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(top.right, client.right);
    EXPECT_EQ(top.bottom, topSize.cy);
    EXPECT_EQ(side.left, client.right - sideSize.cx);
    EXPECT_EQ(side.top, topSize.cy);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, topSize.cy);
    EXPECT_EQ(view.right, side.left);
    EXPECT_EQ(view.bottom, client.bottom);
    // A hidden bar gives its side back to the view.
    Frame()->ShowControlBar(&Frame()->side, FALSE, FALSE);
    EXPECT_FALSE(Frame()->side.IsVisible());
    inFrame(Frame()->GetActiveView(), view);
    EXPECT_EQ(view.right, client.right);
}

TEST_F(DocViewTest, CommandsReachViewDocumentFrameAndProgramInTurn)
{
    ASSERT_NE(app->OpenDocumentFile(file.wstring().c_str()), nullptr);
    // The high word of the parameter is 0, as for a menu command. All three go to the frame, which
    // must pass each one on to the object that has the handler.
    for (UINT id : {ID_VIEW_CMD, ID_DOC_CMD, ID_APP_CMD})
        Frame()->SendMessage(WM_COMMAND, id, 0);
    // A bar's own handler first; its buttons' clicks it does not handle go to the frame.
    CTestBar& bar = Frame()->top;
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HANDLED, BN_CLICKED), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"view", "doc", "app", "bar"}));

    // The update pass: a button without a handler is disabled, one with a handler follows it.
    Frame()->UpdateControlBars();
    EXPECT_FALSE(bar.GetDlgItem(IDC_UNHANDLED)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(IDC_HANDLED)->IsWindowEnabled());
    // The delayed call leaves the work to the message loop, so the new state is checked only after
    // pumping.
    bar.handledEnabled = FALSE;
    Frame()->DelayUpdateControlBars();
    Pump();
    EXPECT_FALSE(bar.GetDlgItem(IDC_HANDLED)->IsWindowEnabled());

    // An accelerator's command (code 1, no control) reaches the same handlers as a menu's.
    const ACCEL keys[] = {{FVIRTKEY, 0x75, static_cast<WORD>(ID_DOC_CMD)}};
    AfxRegisterAccelerators(9312, keys, 1);
    MSG key{Frame()->m_hWnd, WM_KEYDOWN, 0x75, 0, 0, {}};
    // Removes the four entries from above, so the comparison below sees the accelerator's command
    // alone.
    Log().clear();
    EXPECT_EQ(TranslateAcceleratorW(Frame()->m_hWnd, LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(9312)), &key), 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"doc"});
}

TEST_F(DocViewTest, DroppedFilesOpenThroughTheProgram)
{
    ASSERT_NE(app->OpenDocumentFile(file.wstring().c_str()), nullptr);
    // Keeps the string alive, since the array below holds just a pointer into it.
    const std::wstring a = other.wstring();
    const LPCWSTR paths[] = {a.c_str()};
    // SendMessage returns after the frame has handled the drop, so the new path can be checked at
    // once.
    Frame()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DragMakeDrop(paths, 1, POINT{1, 1}, TRUE)), 0);
    EXPECT_EQ(std::wstring(Doc()->GetPathName().GetString()), a);
}

// Taking and refusing drops touches the window's drop target only, never its child controls.
TEST(DropFilesTest, RefusingDropsKeepsTheChildControls)
{
    CWnd host;
    // The host is visible because IsWindowVisible on the child also depends on its parent.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"drops", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"Button", L"kept", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, host.m_hWnd, nullptr));
    // Repeats both accepting and refusing, and refuses once more after the loop, so neither a
    // second identical call nor a change of state may disturb the child.
    for (BOOL accept : {TRUE, TRUE, FALSE, FALSE, TRUE})
        DragAcceptFiles(host.m_hWnd, accept);
    DragAcceptFiles(host.m_hWnd, FALSE);
    EXPECT_TRUE(child.IsWindowVisible());
    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(std::string(CStringA(text).GetString()), "kept");
    host.DestroyWindow();
}

TEST(AcceleratorTest, KeysBecomeCommandsOfTheWindow)
{
    // Records the commands and ends them here with 0, so the base class does not route them
    // further. The high word must be 1, which marks a command as coming from an accelerator.
    struct Receiver : CWnd {
        std::vector<UINT> commands;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_COMMAND) {
                commands.push_back(LOWORD(w));
                EXPECT_EQ(HIWORD(w), 1);
                return 0;
            }
            return CWnd::WindowProc(m, w, l);
        }
    } receiver;
    ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), L"keys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const ACCEL keys[] = {{FVIRTKEY, 0x75, 501}, {FVIRTKEY | FCONTROL, 'P', 502}};
    AfxRegisterAccelerators(9310, keys, 2);
    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(9310));
    ASSERT_NE(table, nullptr);
    // No table was registered under this number, so loading gives null.
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(9311)), nullptr);
    struct Case {
        UINT message;
        WPARAM key;
        int translated;
    };
    // Without Ctrl held only the plain F6 entry matches.
    for (const Case& c : {Case{WM_KEYDOWN, 0x75, 1}, Case{WM_KEYDOWN, 'P', 0}, Case{WM_KEYUP, 0x75, 0},
                          Case{WM_KEYDOWN, 0x76, 0}}) {
        MSG msg{receiver.m_hWnd, c.message, c.key, 0, 0, {}};
        EXPECT_EQ(TranslateAcceleratorW(receiver.m_hWnd, table, &msg), c.translated) << c.key;
    }
    EXPECT_EQ(receiver.commands, std::vector<UINT>{501});
    // A table made at run time can be destroyed, and its handle then translates nothing. The table
    // loaded from the registered resource refuses to be destroyed.
    HACCEL made = CreateAcceleratorTableW(keys, 1);
    EXPECT_TRUE(DestroyAcceleratorTable(made));
    MSG msg{receiver.m_hWnd, WM_KEYDOWN, 0x75, 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(receiver.m_hWnd, made, &msg), 0);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    receiver.DestroyWindow();
}

TEST(SpinButtonTest, StepsWithinItsRangeAndTellsTheParent)
{
    struct Parent : CWnd {
        std::vector<int> positions;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            // Only position messages are kept. The cast to short restores the sign of a negative
            // position carried in the high word.
            if (m == WM_HSCROLL && LOWORD(w) == SB_THUMBPOSITION)
                positions.push_back(static_cast<short>(HIWORD(w)));
            return CWnd::WindowProc(m, w, l);
        }
    } parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"spin parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_HORZ, RECT{10, 10, 50, 30}, &parent, 77));
    spin.SetRange32(0, 2);
    struct Case {
        int setTo, expected;
    };
    // Values outside 0 to 2 are moved to the nearer end: 5 becomes 2 and -3 becomes 0. The last
    // case leaves the position at 0, where the presses below start. Setting a position does not
    // notify the parent, as the list checked below holds the presses alone.
    for (const Case& c : {Case{1, 1}, Case{5, 2}, Case{-3, 0}}) {
        spin.SetPos32(c.setTo);
        EXPECT_EQ(spin.GetPos32(), c.expected) << c.setTo;
    }
    // Right half: up; left half: down; no step beyond the ends.
    auto press = [&](int x) {
        spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    };
    press(35);
    press(35);
    press(35);
    press(5);
    // From 0 the presses lead to 1, 2, 2 and 1. The third one changes nothing and sends nothing,
    // so three positions are recorded for four presses.
    EXPECT_EQ(parent.positions, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(spin.GetPos32(), 1);
    int low = -1, high = -1;
    spin.GetRange32(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2);
    spin.DestroyWindow();
    parent.DestroyWindow();
}

TEST(ToolTipTest, ToolsShowTheirTexts)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"tips", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd tool;
    ASSERT_TRUE(tool.CreateEx(0, L"Button", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, host.m_hWnd, nullptr));
    {
        // The inner block ends the tooltip control while the tool window still exists, so the
        // check after it shows that the text goes away with the control.
        CToolTipCtrl tips;
        ASSERT_TRUE(tips.Create(&host));
        EXPECT_TRUE(tips.AddTool(&tool, L"Open"));
        EXPECT_EQ(std::string(CStringA(GetWindowToolTipText(tool.m_hWnd)).GetString()), "Open");
        EXPECT_EQ(std::string(CStringA(tips.GetToolText(&tool)).GetString()), "Open");
        // Switching off hides the text from the lookup by window but keeps the tool registered, so
        // switching on again brings it back without another AddTool.
        tips.Activate(FALSE);
        EXPECT_TRUE(GetWindowToolTipText(tool.m_hWnd).IsEmpty());
        tips.Activate(TRUE);
        EXPECT_EQ(std::string(CStringA(GetWindowToolTipText(tool.m_hWnd)).GetString()), "Open");
    }
    EXPECT_TRUE(GetWindowToolTipText(tool.m_hWnd).IsEmpty());
    host.DestroyWindow();
}

class CPlainScrollView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
};

TEST(ScrollViewTest, MetricSizesScrollInScreenPixels)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"scroll", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    auto* view = new CPlainScrollView;  // deletes itself with its window
    ASSERT_TRUE(view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &host, 1, nullptr));
    CClientDC dc(view);
    // One MM_LOMETRIC unit is a tenth of a millimetre and an inch has 254 of them, so 96 dpi gives
    // 96 / 254, about 0.378 pixels per unit.
    EXPECT_DOUBLE_EQ(CScrollView::DeviceScale(&dc, MM_LOMETRIC), dc.GetDeviceCaps(LOGPIXELSX) / 254.0);
    EXPECT_DOUBLE_EQ(CScrollView::DeviceScale(&dc, MM_TEXT), 1.0);
    // 254 mm wide at 96 dpi: 960 pixels, of which 400 show.
    view->SetScrollSizes(MM_LOMETRIC, SIZE{2540, 1270});
    EXPECT_EQ(view->GetTotalSize().cx, 2540);
    int low = 0, high = 0;
    view->GetScrollRange(SB_HORZ, &low, &high);
    // The range counts from 0 and includes its end, so 960 pixels end at 959.
    EXPECT_EQ(high, 959);
    // Positions are in pixels. Horizontally 2000 is cut to 960 - 400 = 560. Vertically 1270 units
    // make 480 pixels, which allows up to 480 - 300 = 180, so 100 stays.
    view->ScrollToPosition(POINT{2000, 100});
    EXPECT_EQ(view->GetScrollPosition().x, 560);
    EXPECT_EQ(view->GetScrollPosition().y, 100);
    view->SendMessage(WM_HSCROLL, SB_LINEUP, 0);
    // Checks the direction only, so the size of a line step may change freely.
    EXPECT_LT(view->GetScrollPosition().x, 560);
    CClientDC drawn(view);
    // Prepares a fresh DC for drawing: the origin moves up by the scrolled 100 pixels, and the
    // mapping mode is the one given to SetScrollSizes.
    view->OnPrepareDC(&drawn);
    EXPECT_EQ(drawn.GetViewportOrg().y, -100);
    EXPECT_EQ(drawn.GetMapMode(), MM_LOMETRIC);
    host.DestroyWindow();
}

TEST(ProfileTest, ValuesRoundTripInTheUsersRegistryFolder)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("registry_" + std::to_string(::getpid()));
    // Set before the program object exists, so that its profile is written below this folder and
    // not in the user's own.
    setenv("PELIDOR_REGISTRY", root.c_str(), 1);
    {
        CWinApp app(L"Waveform Viewer");
        app.SetRegistryKey(L"Local AppWizard-Generated Applications");
        // Nothing has been written yet, so the default of 17 comes back; after the write the same
        // call must give 42.
        EXPECT_EQ(app.GetProfileInt(L"Window Size", L"Left", 17), 17u);
        EXPECT_TRUE(app.WriteProfileInt(L"Window Size", L"Left", 42));
        EXPECT_EQ(app.GetProfileInt(L"Window Size", L"Left", 17), 42u);
        EXPECT_TRUE(std::filesystem::exists(root / "Local AppWizard-Generated Applications" / "Waveform Viewer.ini"));
        // A key naming other folders stays inside the registry folder.
        app.SetRegistryKey(L"../../escape");
        // The file lies in a folder for the key, and that folder must lie directly in the root.
        // Two steps up from the file therefore have to arrive at the root, whatever the key
        // contains.
        EXPECT_EQ(std::filesystem::path(std::wstring(app.GetProfileFilePath().GetString())).parent_path().parent_path(),
                  root);
        app.LoadStdProfileSettings(2);
        // With room for two, the list goes from a to b, a, then a, b, then c, a. A path added
        // again moves to the front and takes no second place, and b drops out at the end. Index 2
        // is past the end and gives an empty string.
        for (const wchar_t* path : {L"/a", L"/b", L"/a", L"/c"})
            app.AddToRecentFileList(path);
        EXPECT_EQ(std::string(CStringA(app.GetRecentFile(0)).GetString()), "/c");
        EXPECT_EQ(std::string(CStringA(app.GetRecentFile(1)).GetString()), "/a");
        EXPECT_TRUE(app.GetRecentFile(2).IsEmpty());
    }
    unsetenv("PELIDOR_REGISTRY");
    std::filesystem::remove_all(root);
}

TEST(CommandLineInfoTest, FirstParameterIsTheFile)
{
    struct Case {
        std::vector<const char*> args;
        int command;
        const char* file;
    };
    // No parameters mean a new document. Otherwise the first parameter that is not a switch is the
    // file, later ones are ignored, an unknown switch is skipped, and -p turns opening into
    // printing.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"/data/a b.dcm", "|1,2,3,4|"}, CCommandLineInfo::FileOpen, "/data/a b.dcm"},
        {{"-nologo", "/data/x.dcm"}, CCommandLineInfo::FileOpen, "/data/x.dcm"},
        {{"-p", "/data/x.dcm"}, CCommandLineInfo::FilePrint, "/data/x.dcm"},
    };
    for (const Case& c : cases) {
        CWinApp app(L"cmd");
        // The program name takes the first place, as in main, so the parameters start at index 1.
        // The casts only fit the type; the strings are literals and must not be written to.
        std::vector<char*> argv{const_cast<char*>("prog")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        app.m_argc = static_cast<int>(argv.size());
        // Taken after the last push_back, since a growing vector may move its array. The vector
        // must also outlive the parsing.
        app.m_argv = argv.data();
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(std::string(CStringA(info.m_strFileName).GetString()), c.file);
    }
}

} // namespace
