// The program object, its frame, bars and dialogs in this process: started as the program
// starts, driven by posted messages, read back through the controls and the view.
#include "Kestrin/EcgDumpDlg.h"
#include "Kestrin/JqEcgApp.h"
#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/JqEcgView.h"
#include "Kestrin/KestrinIds.h"
#include "Kestrin/MainFrame.h"
#include "WaveformFixtures.h"

#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/IImage.h"
#include "testkit/TestKit.h"
#include "ui/Atom.h"
#include "ui/DropFiles.h"
#include "ui/FrameworkIds.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/PrintDialog.h"
#include "ui/PrintPreviewDlg.h"
#include "ui/User.h"

#include "base/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kestrintest::FixtureFolder;

std::string FrameText(const CString& text) { return std::string(CStringA(text).GetString()); }

// A control of a bar, where it stands in the bar's client area.
struct Placed {
    int id;
    CRect rect;
};

std::vector<Placed> Places(CWnd& bar)
{
    std::vector<Placed> placed;
    for (CWnd* child = bar.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
        CRect r;
        child->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        placed.push_back({child->GetDlgCtrlID(), r});
    }
    return placed;
}

// Runs an action from inside whatever loop is running when its message arrives: posted
// after a command that opens a modal dialog, it acts on that dialog.
class ModalDriver : public CWnd {
public:
    static constexpr UINT kAct = WM_APP + 41;
    ModalDriver() { CreateEx(0, AfxRegisterWndClass(0), L"driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
    ~ModalDriver() override { DestroyWindow(); }
    void After(std::function<void()> action)
    {
        m_action = std::move(action);
        PostMessage(kAct);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAct) {
            auto action = std::move(m_action);
            if (action)
                action();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_action;
};

class KestrinFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path tmp = std::filesystem::path(PELIDOR_TEST_TMP) / "frame";
        std::filesystem::create_directories(tmp / "run");
        std::filesystem::permissions(tmp / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (tmp / "run").c_str(), 1);
        setenv("PELIDOR_REGISTRY", (tmp / "registry").c_str(), 1);
    }

    void SetUp() override
    {
        ASSERT_FALSE(FixtureFolder().empty());
        std::filesystem::remove_all(std::filesystem::path(PELIDOR_TEST_TMP) / "frame" / "registry");
    }

    void TearDown() override
    {
        SetMessageBoxHook(nullptr, nullptr);
        SetPrintDialogHook(nullptr, nullptr);
        Stop();
    }

    static std::string Fixture(const char* name) { return (FixtureFolder() / name).string(); }

    BOOL Start(std::vector<std::string> arguments)
    {
        Stop();
        m_args = {"Kestrin"};
        m_args.insert(m_args.end(), arguments.begin(), arguments.end());
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        app = std::make_unique<CJqEcgApp>();
        app->m_strProgramPath = PELIDOR_PROGRAM_DIR "/Kestrin";
        app->m_argc = static_cast<int>(m_argv.size());
        app->m_argv = m_argv.data();
        const BOOL started = app->InitInstance();
        Pump();
        return started;
    }

    void Stop()
    {
        if (!app)
            return;
        // The program ends as it does when its frame closes: the frame asks the message loop
        // to quit, and the loop's end runs ExitInstance.
        if (app->m_pMainWnd != nullptr) {
            app->m_pMainWnd->SendMessage(WM_CLOSE);
            app->Run();
        } else {
            app->ExitInstance();
        }
        app.reset();
    }

    static void Pump()
    {
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
    }

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->m_pMainWnd); }
    CEcgDialogBar& Bar() const { return Frame()->GetControlBar(); }
    CEcgInfoBar& Info() const { return Frame()->GetInfoBar(); }
    CJqEcgView* View() const { return dynamic_cast<CJqEcgView*>(Frame()->GetActiveView()); }
    CJqEcgDoc* Doc() const { return dynamic_cast<CJqEcgDoc*>(Frame()->GetActiveDocument()); }

    // A control's click, posted to its bar as the control would.
    static void Click(CWnd& bar, int id)
    {
        bar.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(bar.GetDlgItem(id)->GetSafeHwnd()));
        Pump();
    }
    static void Choose(CComboBox& list, int row)
    {
        list.SetCurSel(row);
        list.GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
        Pump();
    }
    // Paints the view now, so that its geometry is that of the current settings.
    void Paint() const
    {
        View()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    static bool Enabled(CWnd& bar, int id) { return bar.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    std::unique_ptr<CJqEcgApp> app;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST_F(KestrinFrameTest, StartsWithTheFileShownAndTheBarsFilled)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    ASSERT_NE(Frame(), nullptr);
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(FrameText(title), "Waveform Viewer");
    // The frame draws its border and caption from the registered frame theme.
    ASSERT_NE(CJqEcgApp::ResourceManager(), nullptr);
    EXPECT_EQ(static_cast<const void*>(Frame()->GetFrameTheme()),
              dynamic_cast<const CEXFrameWndTheme*>(CJqEcgApp::ResourceManager()->GetTheme(917000022u)));
    EXPECT_NE(Frame()->GetFrameTheme(), nullptr);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->m_nChannels, 12u);
    EXPECT_TRUE(Bar().IsVisible());
    EXPECT_FALSE(Info().IsVisible());
    for (int id : {kestrin::IDC_3CHANNEL, kestrin::IDC_6CHANNEL, kestrin::IDC_12CHANNEL, kestrin::IDC_USER_SELECT,
                   kestrin::IDC_OPEN, kestrin::IDC_CLOSE, kestrin::IDC_INFORMATION, kestrin::IDC_EXIT})
        EXPECT_TRUE(Enabled(Bar(), id)) << id;
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_RHYTHM_LIST));
    CString text;
    Bar().m_gainList.GetLBText(Bar().m_gainList.GetCurSel(), text);
    EXPECT_EQ(FrameText(text), " 10mm");
    Bar().m_speedList.GetLBText(Bar().m_speedList.GetCurSel(), text);
    EXPECT_EQ(FrameText(text), " 25mm/sec");
    Bar().GetDlgItemText(kestrin::IDC_UNIT, text);
    // The channels are in uV; the gain is drawn per millivolt, and the bar says so.
    EXPECT_EQ(FrameText(Doc()->m_strUnitsLabel), "uV");
    EXPECT_EQ(FrameText(text), "/mV");
    EXPECT_EQ(FrameText(Bar().m_open.GetTooltipText()), "Open");
    EXPECT_EQ(Bar().m_open.GetColor(CEcgIconButton::BkOut), RGB(164, 163, 161));
    EXPECT_EQ(Bar().m_open.GetColor(CEcgIconButton::BkPressed), RGB(50, 50, 50));
    Paint();
    EXPECT_EQ(View()->GetRows(), 12);
    EXPECT_EQ(View()->GetRowHeight(), 150);
    EXPECT_FALSE(View()->IsPaging());
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_PAGE_SLIDER));
}

// The themed border and caption: a client 4 pixels inside the window and 29 below its top, a
// caption band of 25, the buttons' hit rectangles from the right and their hit codes.
TEST_F(KestrinFrameTest, ThemedCaptionSizesAndHitCodes)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame->GetFrameTheme(), nullptr);
    frame->UpdateCaptionRects();
    CRect window, client;
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(client.left - window.left, 4);
    EXPECT_EQ(window.right - client.right, 4);
    EXPECT_EQ(window.bottom - client.bottom, 4);
    EXPECT_EQ(client.top - window.top, 4 + 15 + 10);
    const SNcElements& e = frame->GetCaptionRects();
    EXPECT_EQ(e.caption, CRect(client.left, window.top + 4, client.right, client.top));
    const CSize button = frame->GetFrameTheme()->m_pImageSysButton->GetSize();
    ASSERT_GT(button.cx, 0);
    const int offset = std::max(0, (25 - static_cast<int>(button.cy)) / 2);
    EXPECT_EQ(e.close, CRect(e.caption.right - button.cx, e.caption.top + offset, e.caption.right,
                             std::min<int>(e.caption.bottom, e.caption.top + button.cy)));
    EXPECT_EQ(e.maximize.right, e.close.left - 2);
    EXPECT_EQ(e.minimize.right, e.maximize.left - 2);
    auto hit = [&](CPoint p) {
        return frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    };
    EXPECT_EQ(hit(e.close.CenterPoint()), HTCLOSE);
    EXPECT_EQ(hit(e.maximize.CenterPoint()), HTMAXBUTTON);
    EXPECT_EQ(hit(e.minimize.CenterPoint()), HTMINBUTTON);
    EXPECT_EQ(hit(CPoint(e.caption.left + 40, e.caption.top + 5)), HTCAPTION);
    // The system never draws an active or inactive caption over the themed one.
    EXPECT_EQ(frame->SendMessage(WM_NCACTIVATE, FALSE, 0), TRUE);
    // A press on the caption that moves nothing leaves no window locked against drawing.
    const CPoint onCaption(e.caption.left + 40, e.caption.top + 5);
    frame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(onCaption.x), static_cast<WORD>(onCaption.y)));
    Pump();
    EXPECT_TRUE(::LockWindowUpdate(View()->GetSafeHwnd()));
    ::LockWindowUpdate(nullptr);
}

// The layout buttons, the gain and speed lists and the page spinner: the view follows each.
TEST_F(KestrinFrameTest, ControlsDriveTheView)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    struct Case {
        int button;
        int columns, rows, rowHeight;
    };
    for (const Case& c : {Case{kestrin::IDC_3CHANNEL, 4, 4, 450}, Case{kestrin::IDC_6CHANNEL, 2, 7, 257},
                          Case{kestrin::IDC_12CHANNEL, 1, 12, 150}}) {
        Click(Bar(), c.button);
        Paint();
        EXPECT_EQ(View()->GetColumns(), c.columns) << c.button;
        EXPECT_EQ(View()->GetRows(), c.rows) << c.button;
        EXPECT_EQ(View()->GetRowHeight(), c.rowHeight) << c.button;
        EXPECT_EQ(Enabled(Bar(), kestrin::IDC_RHYTHM_LIST), c.columns > 1) << c.button;
    }
    Choose(Bar().m_gainList, 3);
    Paint();
    EXPECT_EQ(View()->GetGainFactor(), 200);

    Choose(Bar().m_speedList, 2);
    Paint();
    EXPECT_DOUBLE_EQ(View()->GetStep(), 1.0);
    ASSERT_TRUE(View()->IsPaging());
    EXPECT_EQ(View()->GetSamplesPerPage(), 2620);
    EXPECT_EQ(FrameText(View()->PageText()), "Current Page : 1/2");
    EXPECT_TRUE(Enabled(Bar(), kestrin::IDC_PAGE_SPIN));
    int low = -1, high = -1;
    Bar().m_pageSpin.GetRange32(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);

    // A press on the spinner's right half steps to the next page; the slider follows.
    RECT r{};
    Bar().m_pageSpin.GetClientRect(&r);
    Bar().m_pageSpin.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 2, r.bottom / 2));
    Bar().m_pageSpin.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.right - 2, r.bottom / 2));
    Pump();
    Paint();
    EXPECT_EQ(Bar().m_pageSlider.GetPos(), 1);
    EXPECT_EQ(View()->GetCurrentPage(), 1);
    EXPECT_EQ(FrameText(View()->PageText()), "Current Page : 2/2");

    // Back to 25 mm/s the slider holds a page beyond the data: the page is clamped.
    Choose(Bar().m_speedList, 1);
    Paint();
    EXPECT_FALSE(View()->IsPaging());
    EXPECT_EQ(View()->GetCurrentPage(), 0);
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_PAGE_SPIN));
}

// Objects of 2 and 3 channels: the layouts the channel count allows.
TEST_F(KestrinFrameTest, LayoutButtonsFollowTheChannelCount)
{
    struct Case {
        const char* file;
        bool three, six;
    };
    for (const Case& c : {Case{"points.dcm", false, true}, Case{"hemodynamic.dcm", false, true},
                          Case{"ecg12.dcm", true, true}}) {
        ASSERT_TRUE(Start({Fixture(c.file)})) << c.file;
        Frame()->UpdateControlBars();
        EXPECT_EQ(Enabled(Bar(), kestrin::IDC_3CHANNEL), c.three) << c.file;
        EXPECT_EQ(Enabled(Bar(), kestrin::IDC_6CHANNEL), c.six) << c.file;
        EXPECT_TRUE(Enabled(Bar(), kestrin::IDC_12CHANNEL)) << c.file;
    }
}

// The user channel dialog lists labelled channels only; its rows name those channels, so the
// second row of the General ECG (whose second channel has no label) draws channel 2.
TEST_F(KestrinFrameTest, UserSelectionMapsRowsToChannels)
{
    ASSERT_TRUE(Start({Fixture("general.dcm")}));
    ModalDriver driver;
    std::string title;
    int listed = 0;
    Bar().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_USER_SELECT, BN_CLICKED),
                      reinterpret_cast<LPARAM>(Bar().GetDlgItem(kestrin::IDC_USER_SELECT)->GetSafeHwnd()));
    driver.After([&] {
        HWND dialog = FindWindowW(nullptr, L" User Channel List");
        ASSERT_NE(dialog, nullptr);
        wchar_t text[64] = {};
        GetWindowTextW(dialog, text, 64);
        title = FrameText(text);
        HWND list = GetDlgItem(dialog, kestrin::IDC_CHANNEL_LIST);
        listed = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        SendMessageW(list, LB_SETSEL, FALSE, -1);
        SendMessageW(list, LB_SETSEL, TRUE, 1);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Pump();
    Paint();
    EXPECT_EQ(title, " User Channel List");
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(Bar().m_bUserLayout, 1);
    ASSERT_EQ(View()->GetChannelCount(), 1);
    EXPECT_EQ(View()->GetChannel(0), 2);
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_RHYTHM_LIST));

    // Cancel keeps the choice.
    Bar().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_USER_SELECT, BN_CLICKED),
                      reinterpret_cast<LPARAM>(Bar().GetDlgItem(kestrin::IDC_USER_SELECT)->GetSafeHwnd()));
    driver.After([&] { PostMessageW(FindWindowW(nullptr, L" User Channel List"), WM_COMMAND, IDCANCEL, 0); });
    Pump();
    Paint();
    ASSERT_EQ(View()->GetChannelCount(), 1);
    EXPECT_EQ(View()->GetChannel(0), 2);

    // The rhythm strip of the 3 Channel layout is the chosen label's channel: V5 is channel 2.
    Click(Bar(), kestrin::IDC_3CHANNEL);
    Choose(Bar().m_rhythmList, 1);
    EXPECT_EQ(Bar().GetViewSettings().nRhythmChannel, 2);
}

TEST_F(KestrinFrameTest, InformationBarListsAnnotationsAndWavePoints)
{
    ASSERT_TRUE(Start({Fixture("points.dcm")}));
    Click(Bar(), kestrin::IDC_INFORMATION);
    EXPECT_TRUE(Info().IsVisible());
    EXPECT_FALSE(Bar().m_information.IsFlat() == FALSE);
    Click(Bar(), kestrin::IDC_INFORMATION);
    EXPECT_FALSE(Info().IsVisible());
    EXPECT_FALSE(Bar().m_information.IsFlat());

    CString text;
    ASSERT_EQ(Info().m_annotations.GetCount(), 3);
    Info().m_annotations.GetText(0, text);
    EXPECT_EQ(FrameText(text), "A note of exactly thirty"
                            "...");
    ASSERT_EQ(Info().m_qrsOnset.GetCount(), 2);
    Info().m_qrsOnset.GetText(0, text);
    EXPECT_EQ(FrameText(text), "1200");
    Info().m_qrsOnset.GetText(1, text);
    EXPECT_EQ(FrameText(text), "3700");
    EXPECT_EQ(Info().m_pOnset.GetCount(), 1);
    EXPECT_EQ(Info().m_index.GetCount(), 2);
    Frame()->UpdateControlBars();
    EXPECT_TRUE(Enabled(Info(), kestrin::IDC_BIT_LINE));
    EXPECT_TRUE(Enabled(Info(), kestrin::IDC_DICOM_INFO));
    Info().m_details.GetWindowText(text);
    EXPECT_EQ(FrameText(text), "Unformatted Text Value : \r\n\r\nA note of exactly thirty chars\r\n\r\nReferenced Channel : 1, 1\r\n");

    // Selecting an index row selects the same row of the point lists.
    Info().m_index.SetSel(1, TRUE);
    Info().m_index.SetCaretIndex(1);
    Info().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_INDEX_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Info().m_index.GetSafeHwnd()));
    Pump();
    EXPECT_GT(Info().m_qrsOnset.GetSel(1), 0);
    EXPECT_EQ(Info().m_qrsOnset.GetSel(0), 0);
}

// A record without a label is not listed, so the rows after it name later records.
TEST_F(KestrinFrameTest, AnnotationRowsShowTheirOwnRecords)
{
    ASSERT_TRUE(Start({Fixture("general.dcm")}));
    CString text;
    Info().m_annotations.GetText(1, text);
    EXPECT_EQ(FrameText(text), "Note 0");
    Info().m_annotations.SetCurSel(1);
    Info().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_ANNOTATION_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Info().m_annotations.GetSafeHwnd()));
    Pump();
    Info().m_details.GetWindowText(text);
    EXPECT_EQ(FrameText(text).rfind("Unformatted Text Value : \r\n\r\nNote 0\r\n", 0), 0u) << FrameText(text);
    // No SCP-ECG wave point of its list's code: no points, no bit-line button.
    EXPECT_EQ(Info().m_index.GetCount(), 0);
    Frame()->UpdateControlBars();
    EXPECT_FALSE(Enabled(Info(), kestrin::IDC_BIT_LINE));
}

TEST_F(KestrinFrameTest, DicomInformationDialogShowsSummaryAndListing)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    ModalDriver driver;
    std::string title, summary, context, listing;
    Info().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_DICOM_INFO, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Info().GetDlgItem(kestrin::IDC_DICOM_INFO)->GetSafeHwnd()));
    driver.After([&] {
        HWND dialog = FindWindowW(nullptr, L" DICOM Information List");
        ASSERT_NE(dialog, nullptr);
        CWnd* d = CWnd::FromHandle(dialog);
        CString text;
        d->GetWindowText(text);
        title = FrameText(text);
        d->GetDlgItemText(kestrin::IDC_SUMMARY, text);
        summary = FrameText(text);
        d->GetDlgItemText(kestrin::IDC_CONTEXT, text);
        context = FrameText(text);
        d->GetDlgItemText(kestrin::IDC_LISTING, text);
        listing = FrameText(text);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Pump();
    EXPECT_EQ(title, " DICOM Information List");
    EXPECT_EQ(summary, " 12 channel, 5000 samples : About 10.00 sec. ");
    EXPECT_EQ(context, "Resting State");
    EXPECT_NE(listing.find("Doe^Jane"), std::string::npos);
}

TEST(EcgDumpDlgTest, NoDurationWithoutFrequency)
{
    CJqEcgDoc doc;
    doc.m_nChannels = 2;
    doc.m_nSamples = 100;
    EXPECT_EQ(std::string(CStringA(CEcgDumpDlg::SummaryText(doc)).GetString()), " 2 channel, 100 samples. ");
    doc.m_nFrequency = 250;
    EXPECT_EQ(std::string(CStringA(CEcgDumpDlg::SummaryText(doc)).GetString()),
              " 2 channel, 100 samples : About 0.40 sec. ");
}

TEST(EcgDumpDlgTest, ListingLinesEndInCrLf)
{
    struct Case {
        const wchar_t* text;
        const char* lines;
    };
    for (const Case& c : {Case{L"a\nb", "a\r\nb"}, Case{L"a\r\nb\n", "a\r\nb\r\n"}, Case{L"\n\n", "\r\n\r\n"},
                          Case{L"", ""}})
        EXPECT_EQ(std::string(CStringA(CEcgDumpDlg::CrLfLines(c.text)).GetString()), c.lines);
}

TEST(MainFramePlacementTest, ReadsTopLeftBottomRight)
{
    struct Case {
        const wchar_t* line;
        BOOL found;
        RECT frame;
    };
    const Case cases[] = {
        {L"/data/ecg.dcm |10,20,610,820|", TRUE, RECT{20, 10, 820, 610}},
        {L"\"/data/a b.dcm\" | 5 , 6 , 7 , 8 |", TRUE, RECT{6, 5, 8, 7}},
        {L"/data/ecg.dcm", FALSE, RECT{}},
        {L"/data/ecg.dcm |10,20,610|", FALSE, RECT{}},
        {L"/data/ecg.dcm |10,x,610,820|", FALSE, RECT{}},
    };
    for (const Case& c : cases) {
        RECT r{};
        EXPECT_EQ(CMainFrame::ParsePlacement(c.line, r), c.found) << CStringA(c.line).GetString();
        if (c.found) {
            EXPECT_EQ(r.left, c.frame.left);
            EXPECT_EQ(r.top, c.frame.top);
            EXPECT_EQ(r.right, c.frame.right);
            EXPECT_EQ(r.bottom, c.frame.bottom);
        }
    }
}

TEST_F(KestrinFrameTest, PlacementBlockThenSavedPlacement)
{
    // Within the test screen's 800 x 600: a frame past its edge would open moved inside it.
    ASSERT_TRUE(Start({Fixture("ecg12.dcm"), "|10,20,560,720|"}));
    RECT r{};
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 550);
    Frame()->MoveWindow(30, 40, 500, 400);
    Stop();
    // The next start without a block takes the rectangle saved at exit.
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 530);
    EXPECT_EQ(r.bottom, 440);
}

TEST_F(KestrinFrameTest, WithoutPlacementTheFrameCoversTheScreen)
{
    ASSERT_TRUE(Start({}));
    RECT r{};
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->m_nChannels, 0u);
    Frame()->UpdateControlBars();
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_CLOSE));
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_12CHANNEL));
}

// A first start with a file that is no waveform object says so and shows the empty viewer.
TEST_F(KestrinFrameTest, UnreadableFirstFileIsToldAndTheViewerStaysEmpty)
{
    struct Seen {
        std::string text;
        int boxes = 0;
    } seen;
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->text += std::string(CStringA(text).GetString()) + "|";
            ++s->boxes;
            return IDOK;
        },
        &seen);
    for (const char* name : {"notdicom.dcm", "truncated.dcm"}) {
        seen = Seen{};
        ASSERT_TRUE(Start({Fixture(name)})) << name;
        ASSERT_NE(Frame(), nullptr) << name;
        EXPECT_EQ(seen.boxes, name == std::string("notdicom.dcm") ? 1 : 0) << name << " " << seen.text;
        if (seen.boxes == 1) {
            EXPECT_NE(seen.text.find("is not a readable DICOM waveform object"), std::string::npos) << seen.text;
        }
    }
}

// Each way of opening goes through OpenDocumentFile: dropped files open in turn, the last stays.
TEST_F(KestrinFrameTest, DroppedFilesOpenInTurn)
{
    ASSERT_TRUE(Start({}));
    const std::wstring a = (FixtureFolder() / "ecg12.dcm").wstring(), b = (FixtureFolder() / "hemodynamic.dcm").wstring();
    const LPCWSTR paths[] = {a.c_str(), b.c_str()};
    Frame()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DragMakeDrop(paths, 2, POINT{5, 5}, TRUE)), 0);
    Pump();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(FrameText(Doc()->m_strModality), "HD");
    ASSERT_EQ(app->GetOpenedPaths().GetCount(), 2);
    POSITION p = app->GetOpenedPaths().GetHeadPosition();
    EXPECT_EQ(std::wstring(app->GetOpenedPaths().GetNext(p).GetString()), a);
    EXPECT_EQ(std::wstring(app->GetOpenedPaths().GetNext(p).GetString()), b);
}

// A later start's atom: the file opens, the atom is gone; the same file only comes forward,
// and a message of this very process is ignored.
TEST_F(KestrinFrameTest, HandOverOpensTheFileOnce)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    const LPARAM other = static_cast<LPARAM>(GetCurrentProcessId()) + 1;
    const std::wstring hd = (FixtureFolder() / "hemodynamic.dcm").wstring();

    ATOM own = GlobalAddAtomW(hd.c_str());
    Frame()->PostMessage(CJqEcgApp::s_msgEcgRunning, own, static_cast<LPARAM>(GetCurrentProcessId()));
    Pump();
    EXPECT_EQ(Doc()->m_nChannels, 12u);
    GlobalDeleteAtom(own);

    const std::wstring quoted = L"\"" + hd + L"\" |1,2,300,400|";
    ATOM atom = GlobalAddAtomW(quoted.c_str());
    ASSERT_NE(atom, 0);
    Frame()->PostMessage(CJqEcgApp::s_msgEcgRunning, atom, other);
    Pump();
    EXPECT_EQ(FrameText(Doc()->m_strModality), "HD");
    CString text;
    EXPECT_FALSE(GlobalGetAtomText(atom, text));
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, Doc()->TitleText());

    // The shown document again: the bar keeps its user layout, as nothing is read again.
    Bar().m_bUserLayout = 1;
    const INT_PTR opened = app->GetOpenedPaths().GetCount();
    atom = GlobalAddAtomW(hd.c_str());
    Frame()->PostMessage(CJqEcgApp::s_msgEcgRunning, atom, other);
    Pump();
    EXPECT_EQ(app->GetOpenedPaths().GetCount(), opened + 1);
    EXPECT_EQ(Bar().m_bUserLayout, 1);
}

// Close empties the view and disables close and print; an unreadable later file leaves an
// empty document through the posted new-document command.
TEST_F(KestrinFrameTest, CloseAndUnreadableLaterFileEmptyTheViewer)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    Click(Bar(), kestrin::IDC_CLOSE);
    EXPECT_EQ(Doc()->m_nChannels, 0u);
    Frame()->UpdateControlBars();
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_CLOSE));
    EXPECT_FALSE(Enabled(Bar(), kestrin::IDC_PRINT));

    ASSERT_NE(app->OpenDocumentFile(CString(Fixture("ecg12.dcm").c_str())), nullptr);
    EXPECT_EQ(Doc()->m_nChannels, 12u);
    EXPECT_EQ(app->OpenDocumentFile(CString(Fixture("notdicom.dcm").c_str())), nullptr);
    Pump();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Doc()->m_nChannels, 0u);
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(FrameText(title), "Waveform Viewer");
}

// The document is never written: the save key's command has no handler.
TEST_F(KestrinFrameTest, SaveCommandLeavesTheFileAlone)
{
    const std::filesystem::path copy = std::filesystem::path(PELIDOR_TEST_TMP) / "frame" / "kept.dcm";
    std::filesystem::copy_file(Fixture("ecg12.dcm"), copy, std::filesystem::copy_options::overwrite_existing);
    const auto bytes = [&] {
        std::ifstream in(copy, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes();
    const auto written = std::filesystem::last_write_time(copy);
    ASSERT_TRUE(Start({copy.string()}));
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EDIT_PASTE})
        Frame()->PostMessage(WM_COMMAND, id, 0);
    Pump();
    Stop();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(std::filesystem::last_write_time(copy), written);
}

// The print command prints the shown page at true scale: 5 mm squares at 254 dpi.
TEST_F(KestrinFrameTest, PrintsThePageAtTrueScale)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    const std::filesystem::path pdf = std::filesystem::path(PELIDOR_TEST_TMP) / "frame" / "printed.pdf";
    std::filesystem::remove(pdf);
    static std::string s_pdf;
    s_pdf = pdf.string();
    SetPrintDialogHook(
        [](CPrintDialog& dialog, void*) {
            dialog.SetPathName(CString(s_pdf.c_str()));
            return static_cast<int>(IDOK);
        },
        nullptr);
    Frame()->PostMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    Pump();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::filesystem::path raster = std::filesystem::path(PELIDOR_TEST_TMP) / "frame" / "printed";
    std::string output;
    ASSERT_EQ(testkit::RunTool("pdftoppm -r 254 -singlefile " + testkit::Quote(pdf) + " " + testkit::Quote(raster), &output),
              0)
        << output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/printed_grid.py") +
                                   " " + testkit::Quote(raster.string() + ".ppm") + " 2970 2100",
                               &output),
              0);
    EXPECT_EQ(output, "ok\n");
}

// The preview draws the page on white paper at screen scale; its close button prints nothing.
TEST_F(KestrinFrameTest, PreviewShowsThePrintedPage)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    ModalDriver driver;
    COLORREF line = 0, paper = 0, lineBelow = 0;
    SIZE page{};
    // The button posts the preview command to the frame: act once that has come too.
    Bar().PostMessage(WM_COMMAND, MAKEWPARAM(kestrin::IDC_PRINT, BN_CLICKED), 0);
    driver.After([&] { driver.After([&] {
        HWND dialog = FindWindowW(nullptr, L"Print Preview");
        ASSERT_NE(dialog, nullptr);
        auto* preview = dynamic_cast<CPrintPreviewDlg*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_NE(preview, nullptr);
        page = preview->GetPageSize();
        // The fifth vertical line lies at 40 mm, 151 pixels at 96 dpi; the grid begins at 15 mm.
        line = preview->GetPageDC()->GetPixel(151, 80);
        lineBelow = preview->GetPageDC()->GetPixel(151, 300);
        paper = preview->GetPageDC()->GetPixel(10, 10);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }); });
    Pump();
    EXPECT_EQ(page.cx, 1123);
    EXPECT_EQ(page.cy, 794);
    EXPECT_EQ(line, CJqEcgView::kGridColor);
    EXPECT_EQ(lineBelow, CJqEcgView::kGridColor);
    EXPECT_EQ(paper, RGB(255, 255, 255));
}

// The information bar takes its room from the view: the page is not covered, and the part of it
// that no longer fits is reached by the view's scroll bar.
TEST_F(KestrinFrameTest, TheInformationBarMakesRoomForThePage)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    Frame()->MoveWindow(0, 0, 1280, 1000);
    Pump();
    Click(Bar(), kestrin::IDC_INFORMATION);
    ASSERT_TRUE(Info().IsVisible());
    CRect view, info, overlap;
    View()->GetWindowRect(&view);
    Info().GetWindowRect(&info);
    EXPECT_FALSE(overlap.IntersectRect(&view, &info)) << view.left << " " << view.right << " | " << info.left;
    CRect client;
    View()->GetClientRect(&client);
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(View()->GetScrollInfo(SB_HORZ, &bar));
    // The page is wider than what is left: the scroll range spans it.
    EXPECT_GT(bar.nMax - bar.nMin + 1, client.Width());
    EXPECT_EQ(static_cast<int>(bar.nPage), client.Width());
    EXPECT_NE(View()->GetStyle() & WS_HSCROLL, 0u);
    // Shift and the wheel bring the covered part in.
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA * 40)), 0);
    EXPECT_EQ(View()->GetScrollPos(SB_HORZ), bar.nMax + 1 - static_cast<int>(bar.nPage));
    Stop();
}

// The information bar lays its controls out in the height the frame gives it. As tall as its
// template or taller it shows the template as it stands; shorter, every control stays within
// the bar, in the template's order from top to bottom without overlapping, and only the lists
// and the details box, which scroll, give up height, each keeping some lines.
TEST_F(KestrinFrameTest, TheInformationBarFitsTheFramesHeight)
{
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    Click(Bar(), kestrin::IDC_INFORMATION);
    ASSERT_TRUE(Info().IsVisible());
    Frame()->MoveWindow(0, 0, 1280, 1000);
    Pump();
    const std::vector<Placed> full = Places(Info());
    ASSERT_GE(full.size(), 12u);
    CRect tall;
    Info().GetClientRect(&tall);
    const std::vector<int> scrolling = {kestrin::IDC_ANNOTATION_LIST, kestrin::IDC_INDEX_LIST, kestrin::IDC_P_ONSET,
                                        kestrin::IDC_P_OFFSET,        kestrin::IDC_QRS_ONSET,  kestrin::IDC_QRS_OFFSET,
                                        kestrin::IDC_T_OFFSET,        kestrin::IDC_DETAILS};
    for (int frameHeight : {1000, 900, 700, 560}) {
        SCOPED_TRACE(frameHeight);
        Frame()->MoveWindow(0, 0, 1280, frameHeight);
        Pump();
        CRect bar;
        Info().GetClientRect(&bar);
        const std::vector<Placed> now = Places(Info());
        ASSERT_EQ(now.size(), full.size());
        for (size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(now[i].id);
            const CRect& r = now[i].rect;
            EXPECT_EQ(r.left, full[i].rect.left);
            EXPECT_EQ(r.Width(), full[i].rect.Width());
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.bottom, bar.bottom);
            const bool scrolls = std::find(scrolling.begin(), scrolling.end(), now[i].id) != scrolling.end();
            if (bar.Height() >= tall.Height() || !scrolls) {
                EXPECT_EQ(r.Height(), full[i].rect.Height());
            } else {
                EXPECT_GE(r.Height(), full[i].rect.Height() / 4);
            }
            if (bar.Height() >= tall.Height()) {
                EXPECT_EQ(r.top, full[i].rect.top);
            }
            for (size_t j = 0; j < now.size(); ++j) {
                if (full[i].rect.bottom <= full[j].rect.top) {
                    EXPECT_LE(r.bottom, now[j].rect.top) << "over " << now[j].id;
                }
            }
        }
    }
}

// A rectangle saved on a larger screen opens within this screen's work area, as large as the
// area, so that the caption and the bars are in reach; one that fits opens as it was saved.
TEST_F(KestrinFrameTest, ASavedRectangleLargerThanTheScreenOpensWithinIt)
{
    MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    Frame()->MoveWindow(work.left + 40, work.top + 30, 1280, 1024);
    Stop();
    ASSERT_TRUE(Start({Fixture("ecg12.dcm")}));
    RECT r{};
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);
}

} // namespace
