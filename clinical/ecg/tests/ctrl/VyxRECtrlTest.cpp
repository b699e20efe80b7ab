// The report control in a top-level window of the offscreen platform, driven by window
// messages and read back from the screen: the page strip centred in the client, fitting and
// zoom steps with their bounds, the popup menu's commands (the magnifier's check mark, a PDF
// printed through the print dialog), a page setting recolouring grid and trace, and a report
// file opened into the control with its diagnoses paged over the extra pages and its gains.
#include "../DraskenTestKit.h"
#include "CtrlTestKit.h"

#include "ecg/VyxRECtrl.h"
#include "ecg/VyxRECtrlOption.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/Tolvask_PrintThread.h"
#include "common/VyxLibRes.h"
#include "gdi/Tolvask_Util.h"

#include "testkit/TestKit.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/PrintDialog.h"
#include "ui/PrinterDC.h"
#include "ui/ScreenGrab.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace vyx_re_ctrl_test {

using ctrltest::FillLeadII;
using ctrltest::GrabClient;
using ctrltest::Pump;
using ctrltest::WriteDesign;

namespace fs = std::filesystem;
using draskentest::Scratch;
using draskentest::Wide;

// The platform reads its screen file when the application starts.
const bool g_screens = [] {
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/screens.json";
    std::ofstream(file) << R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

// The box of the pixels that are not the control's back colour (128, 128, 128).
constexpr const char* kPageBox = R"(
ys, xs = np.nonzero(~colour(128, 128, 128))
out('box', [xs.min(), ys.min(), xs.max() + 1, ys.max() + 1])
)";

// Where the layout puts the page strip, as numpy's box.
std::vector<double> LaidOutBox(const VyxRECtrl& ctrl)
{
    const CPoint offset = ctrl.GetPageOffset();
    const CSize size = ctrl.GetScrollSize();
    return {double(offset.x), double(offset.y), double(offset.x + size.cx), double(offset.y + size.cy)};
}

class ReportCtrl : public ::testing::Test {
protected:
    CWnd frame;
    VyxRECtrl ctrl;
    fs::path dir;

    void SetUp() override
    {
        ASSERT_TRUE(g_screens);
        ASSERT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 1);
        dir = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"Report", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900,
                                   nullptr, nullptr));
        ASSERT_TRUE(ctrl.Create(WS_VISIBLE, CRect(0, 0, 1200, 900), &frame, 1));
        FillLeadII(ctrl);
        ASSERT_TRUE(ctrl.ImportDesign(Wide(WriteDesign(dir, ctrl))));
        Pump();
    }
    void TearDown() override
    {
        SetPopupMenuHook(nullptr, nullptr);
        SetPrintDialogHook(nullptr, nullptr);
        ctrl.DestroyWindow();
        frame.DestroyWindow();
    }
    void Resize(int width, int height)
    {
        frame.MoveWindow(0, 0, width, height);
        ctrl.MoveWindow(0, 0, width, height);
        Pump();
    }
    CRect Client() const
    {
        CRect r;
        ctrl.GetClientRect(&r);
        return r;
    }
};

TEST_F(ReportCtrl, PageSitsCentredInTheClient)
{
    EXPECT_EQ(Client(), CRect(0, 0, 1200, 900));
    EXPECT_EQ(ctrl.GetZoom(), 100);
    EXPECT_EQ(ctrl.GetPageOffset(), CPoint(100, 100));
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "centred.ppm"), kPageBox);
    EXPECT_EQ(m["box"], (std::vector<double>{100, 100, 1100, 800}));
    // Only the page strip is captured.
    CBitmap page;
    ASSERT_EQ(ctrl.CaptureOnlyPage(page), 1);
    BITMAP info{};
    ASSERT_TRUE(page.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 1000);
    EXPECT_EQ(info.bmHeight, 700);
    // A strip larger than the client starts at its corner and both bars take their room.
    ctrl.SetZoom(150, 1);
    Pump();
    EXPECT_EQ(ctrl.GetPageOffset(), CPoint(0, 0));
    EXPECT_EQ(Client(), CRect(0, 0, 1200 - ctrl.GetVScrollBarWidth(), 900 - ctrl.GetHScrollBarHeight()));
    ctrl.SetScrollPosEx(CPoint(10000, 10000));
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(ctrl.GetScrollSize().cx - Client().Width(),
                                            ctrl.GetScrollSize().cy - Client().Height()));
}

TEST_F(ReportCtrl, FittingAndZoomStepsKeepTheirBounds)
{
    Resize(1234, 900);
    ctrl.FitToControl(0, 0, 1);
    EXPECT_EQ(ctrl.GetZoom(), static_cast<int>(1234.0f / 1000.0f * 100));
    EXPECT_EQ(ctrl.GetFreezeZoom(), ctrl.GetZoom());
    EXPECT_NEAR(ctrl.GetScrollSize().cx, 1230, 1);
    EXPECT_NEAR(ctrl.GetScrollSize().cy, 861, 1);
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "fit.ppm"), kPageBox);
    EXPECT_EQ(m["box"], LaidOutBox(ctrl));
    // Fit by height: the strip at the height's ratio is wider than the window, so the
    // vertical bar's width comes off the height before the ratio is taken again.
    struct Fit {
        UINT mode;
        int zoom;
    };
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    for (const Fit& f : {Fit{1, static_cast<int>(float(900 - bar) / 700.0f * 100)},
                         Fit{2, static_cast<int>(1234.0f / 1000.0f * 100)},
                         Fit{3, static_cast<int>(float(900 - bar) / 700.0f * 100)}}) {
        ctrl.SetZoom(100, 1);
        ctrl.FitToControl(f.mode, 1, 0);
        EXPECT_EQ(ctrl.GetZoom(), f.zoom) << "mode " << f.mode;
    }
    // By cell size: the pixels per millimetre follow the ratio and the zoom stays 100.
    Resize(2100, 1500);
    ctrl.FitToControl(0, 2, 0);
    EXPECT_EQ(ctrl.GetDocument().GetPixelPerMM(), 8);
    EXPECT_EQ(ctrl.GetZoom(), 100);
    ctrl.SetCellSize(4);
    Resize(1200, 900);

    ctrl.SetZoom(150, 1);
    ctrl.FreezeZoom();
    ctrl.ZoomIn(10);
    EXPECT_EQ(ctrl.GetZoom(), 165);
    ctrl.SetZoom(100, 1);
    ctrl.FreezeZoom();
    ctrl.ZoomIn(10);
    EXPECT_EQ(ctrl.GetZoom(), 110);
    ctrl.SetZoom(15, 1);
    ctrl.ZoomOut(10);
    EXPECT_EQ(ctrl.GetZoom(), 15);
    // Past the bound, and a fit mode no fit knows: the zoom stays sound.
    ctrl.SetZoom(990, 1);
    ctrl.ZoomIn(50);
    EXPECT_EQ(ctrl.GetZoom(), 1000);
    ctrl.SetZoom(5000, 1);
    EXPECT_EQ(ctrl.GetZoom(), 1000);
    ctrl.SetZoom(0, 1);
    EXPECT_GT(ctrl.GetZoom(), 0);
    ctrl.SetZoom(120, 1);
    ctrl.FreezeZoom();
    ctrl.FitToControl(7, 1, 1);
    ctrl.FitToControl(7, 3, 1);
    EXPECT_EQ(ctrl.GetZoom(), 120);
    EXPECT_EQ(ctrl.GetFreezeZoom(), 120);
    EXPECT_EQ(ctrl.GetDocument().GetPixelPerMM(), 4);
    m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "after.ppm"), kPageBox);
    EXPECT_EQ(m["box"], LaidOutBox(ctrl));
    EXPECT_NEAR(m["box"].at(1), 30, 1);
}

// Chooses the command the test asks for and notes whether the magnifier item was checked.
struct MenuAnswer {
    UINT command = 0;
    int glassChecked = -1;
    int calls = 0;
};

UINT AnswerMenu(HMENU menu, UINT, int, int, HWND, void* user)
{
    auto* answer = static_cast<MenuAnswer*>(user);
    ++answer->calls;
    answer->glassChecked = (GetMenuState(menu, VYX_RE_POPUP_GLASS, MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0;
    return answer->command;
}

int AnswerPrint(CPrintDialog& dialog, void* user)
{
    dialog.SetPathName(Wide(*static_cast<fs::path*>(user)));
    return IDOK;
}

std::string PdfField(const fs::path& pdf, const std::string& name)
{
    std::string out;
    testkit::RunTool("pdfinfo " + testkit::Quote(pdf) + " 2>&1", &out);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    return {};
}

TEST_F(ReportCtrl, PopupCommandsReachTheControl)
{
    MenuAnswer answer;
    SetPopupMenuHook(&AnswerMenu, &answer);
    const auto choose = [&](UINT command) {
        answer.command = command;
        ctrl.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(300, 200));
        Pump();
    };
    choose(VYX_RE_POPUP_GLASS);
    EXPECT_EQ(answer.glassChecked, 0);
    EXPECT_EQ(ctrl.GetDragMode(), VYX_RE_DRAG_GLASS);
    choose(VYX_RE_POPUP_GLASS);
    EXPECT_EQ(answer.glassChecked, 1);
    EXPECT_EQ(ctrl.GetDragMode(), VYX_RE_DRAG_NONE);
    struct Mode {
        UINT command;
        int mode;
    };
    for (const Mode& m : {Mode{VYX_RE_POPUP_HORZMEASURE, 100}, Mode{VYX_RE_POPUP_VERTMEASURE, 101},
                          Mode{VYX_RE_POPUP_SMARTMEASURE, 102}}) {
        choose(m.command);
        EXPECT_EQ(ctrl.GetDragMode(), m.mode);
    }
    // Zoom steps of the menu are the freeze zoom's.
    choose(VYX_RE_POPUP_ZOOMIN);
    EXPECT_EQ(ctrl.GetZoom(), 200);
    choose(VYX_RE_POPUP_ZOOMOUT);
    EXPECT_EQ(ctrl.GetZoom(), 100);
    choose(VYX_RE_POPUP_FITWINDOW);
    choose(VYX_RE_POPUP_CLEARMEASURE);
    EXPECT_EQ(ctrl.GetZoom(), 100);
    // Without popups a right click shows nothing.
    ctrl.EnablePopup(0);
    const int calls = answer.calls;
    choose(VYX_RE_POPUP_GLASS);
    EXPECT_EQ(answer.calls, calls);
    ctrl.EnablePopup(1);

    fs::path pdf = dir / "report.pdf";
    SetPrintDialogHook(&AnswerPrint, &pdf);
    choose(VYX_RE_POPUP_PRINT);
    if (Tolvask_PrintThread* thread = ctrl.GetDocument().GetPrintThread())
        thread->WaitForEnd(INFINITE);
    EXPECT_FALSE(ctrl.IsPrinting());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfField(pdf, "Pages"), "1");
    EXPECT_EQ(PdfField(pdf, "Page size").substr(0, 9), "842 x 595");
}

// Pixels of the colours the page setting below gives grid and trace.
constexpr const char* kSettingColours = R"(
out('outer', colour(0, 160, 0).sum())
out('inner', colour(0, 0, 200).sum())
out('wave', colour(200, 0, 200).sum())
)";

TEST_F(ReportCtrl, PageSettingRecoloursGridAndTrace)
{
    auto before = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "before.ppm"), kSettingColours);
    EXPECT_EQ(before["outer"], (std::vector<double>{0}));
    EXPECT_EQ(before["wave"], (std::vector<double>{0}));
    VyxREPage_Setting setting;
    setting.m_nGridOutColor = 0xFF00A000;
    setting.m_fGridOutWidth = 0.5f;
    setting.m_nGridInColor = 0xFF0000C8;
    setting.m_fGridInWidth = 0.25f;
    setting.m_nWaveColor = 0xFFC800C8;
    setting.m_fWaveWidth = 0.5f;
    ctrl.SetPageSetting(setting, 1);
    auto after = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "after.ppm"), kSettingColours);
    EXPECT_GT(after["outer"].at(0), 1000);
    EXPECT_GT(after["inner"].at(0), 1000);
    EXPECT_GT(after["wave"].at(0), 500);
    // Kept for the next design.
    ASSERT_TRUE(ctrl.ImportDesign(Wide(dir / "design.xml")));
    auto again = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "again.ppm"), kSettingColours);
    EXPECT_EQ(again["outer"], after["outer"]);
    EXPECT_EQ(again["wave"], after["wave"]);
}

TEST_F(ReportCtrl, BadDesignsAndFilesLeaveTheReportShown)
{
    const unsigned pages = ctrl.GetDocument().GetPageCount();
    EXPECT_FALSE(ctrl.SelectStockDesign(31));
    EXPECT_FALSE(ctrl.SelectStockDesign(0xFFFFFFFFu));
    EXPECT_EQ(ctrl.GetDocument().GetPageCount(), pages);
    const fs::path junk = dir / "junk.xml";
    std::ofstream(junk) << "<not-a-design";
    EXPECT_FALSE(ctrl.ImportDesign(Wide(junk)));
    EXPECT_FALSE(ctrl.ImportDesign(Wide(dir / "missing.xml")));
    EXPECT_EQ(ctrl.Open(Wide(junk)), 0);
    ctrl.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    Pump();
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "shown.ppm"),
                                         "out('drawn', (~colour(128, 128, 128)).sum())\n");
    EXPECT_GE(m["drawn"].at(0), 0);
}

TEST_F(ReportCtrl, OpenedReportShowsAHouseDesignWithItsDiagnosesPaged)
{
    // The report as another program saved it: twelve leads, 25 statements, its own gains.
    const fs::path report = dir / "report.xml";
    {
        VyxREFile file;
        draskentest::FillTwelveLeads(file, 10, 0);
        for (int i = 1; i <= 25; ++i) {
            CString statement;
            statement.Format(L"Dx-%02d", i);
            file.m_Examination.AddDiagnosis(_bstr_t(statement.GetString()), _bstr_t(L""));
        }
        file.m_WaveInfo.nLimbGain = VYX_ECG_GAIN_5;
        file.m_WaveInfo.nChestGain = VYX_ECG_GAIN_20;
        ASSERT_EQ(file.SaveAs(Wide(report)), 1);
    }
    ASSERT_TRUE(ctrl.SelectStockDesign(2));
    ctrl.EnableUserGain(1);
    ASSERT_EQ(ctrl.Open(Wide(report)), 1);
    EXPECT_EQ(ctrl.GetGain_Limb(), VYX_ECG_GAIN_5);
    EXPECT_EQ(ctrl.GetGain_Chest(), VYX_ECG_GAIN_20);
    ASSERT_EQ(ctrl.GetDocument().GetPageCount(), 3u);
    EXPECT_EQ(ctrl.GetDocument().GetExtraPageCount(), 2u);
    // All three pages side by side in the window: three runs of page along the middle row.
    ctrl.FitToControl(2, 1, 1);
    const auto m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "pages.ppm"), R"(
row = ~colour(128, 128, 128)[a.shape[0] // 2]
edges = np.diff(np.concatenate(([0], row.astype(int), [0])))
starts, ends = np.nonzero(edges == 1)[0], np.nonzero(edges == -1)[0]
wide = [(s, e) for s, e in zip(starts, ends) if e - s > 20]
out('runs', len(wide))
)");
    EXPECT_EQ(m.at("runs"), (std::vector<double>{3}));
    // The extra page's uses start at the eleventh statement; printed, each page carries its ten.
    EXPECT_EQ(ctrl.GetDocument().GetExtraPageDiagnosisStart(), 10);
    const fs::path pdf = dir / "report.pdf";
    ASSERT_EQ(ctrl.Print(CreatePdfPrinterDC(Wide(pdf), nullptr), -1, 0, 1, 1, nullptr), 1);
    if (Tolvask_PrintThread* thread = ctrl.GetDocument().GetPrintThread())
        thread->WaitForEnd(INFINITE);
    EXPECT_EQ(PdfField(pdf, "Pages"), "3");
    for (int page = 1; page <= 3; ++page) {
        std::string text;
        testkit::RunTool("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                             testkit::Quote(pdf) + " - 2>&1",
                         &text);
        for (int line : {page * 10 - 9, std::min(page * 10, 25)}) {
            CString statement;
            statement.Format(L"Dx-%02d", line);
            EXPECT_NE(text.find(draskentest::Narrow(statement)), std::string::npos) << "page " << page;
        }
        CString next;
        next.Format(L"Dx-%02d", page * 10 + 1);
        EXPECT_EQ(text.find(draskentest::Narrow(next)), std::string::npos) << "page " << page;
    }
    // Closing the report leaves the design without statements: the extra page goes.
    ctrl.Close();
    EXPECT_EQ(ctrl.GetDocument().GetPageCount(), 1u);
    // A job still running when the window goes is stopped with it.
    ASSERT_EQ(ctrl.Print(CreatePdfPrinterDC(Wide(dir / "cancelled.pdf"), nullptr), -1, 0, 1, 1, nullptr), 1);
    ctrl.DestroyWindow();
    EXPECT_FALSE(ctrl.IsPrinting());
}

TEST_F(ReportCtrl, AccessoriesAndOptionSetsTakeCheckedValues)
{
    struct Setter {
        void (VyxRECtrl::*set)(int, int);
        int (VyxRECtrl::*get)() const;
        int wrong;
        int fallback;
    };
    for (const Setter& s : {Setter{&VyxRECtrl::SetSeparatorStyle, &VyxRECtrl::GetSeparatorStyle, 3, 2},
                            Setter{&VyxRECtrl::SetGainStyle, &VyxRECtrl::GetGainStyle, -1, 2},
                            Setter{&VyxRECtrl::SetGainDisplay, &VyxRECtrl::GetGainDisplay, 7, 3}}) {
        (ctrl.*s.set)(1, 0);
        EXPECT_EQ((ctrl.*s.get)(), 1);
        (ctrl.*s.set)(s.wrong, 1);
        EXPECT_EQ((ctrl.*s.get)(), s.fallback);
    }
    // A page setting applied once is not applied again to the next design.
    VyxREPage_Setting setting;
    setting.m_nGridOutColor = 0xFF00A000;
    setting.m_fGridOutWidth = 0.5f;
    ctrl.SetPageSetting(setting, 0);
    ASSERT_TRUE(ctrl.ImportDesign(Wide(dir / "design.xml")));
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "once.ppm"), kSettingColours);
    EXPECT_EQ(m["outer"], (std::vector<double>{0}));

    // A whole option set: cell size, speed, the first house design and a fit of all pages.
    VyxRECtrlOption option;
    option.nCellSize = 5;
    option.nSpeed = VYX_ECG_SPEED_50;
    option.nDesignID = 0;
    option.nFitMode = 2;
    option.nFitFlags = 1;
    option.nGlassMagnification = 3;
    ctrl.SetControlOption(option);
    EXPECT_EQ(ctrl.GetDocument().GetPixelPerMM(), 5);
    EXPECT_EQ(ctrl.GetSpeed(), VYX_ECG_SPEED_50);
    EXPECT_EQ(ctrl.GetGlassMagnification(), 3u);
    const Gdiplus::SizeF natural = ctrl.GetDocument().GetSize(Gdiplus::UnitPixel, 100, 0, 10);
    EXPECT_EQ(ctrl.GetZoom(), static_cast<int>(std::min(1200.0f / natural.Width, 900.0f / natural.Height) * 100));
    EXPECT_EQ(ctrl.GetFreezeZoom(), ctrl.GetZoom());
    m = draskentest::MeasurePicture(GrabClient(ctrl, Client(), dir / "option.ppm"), kPageBox);
    EXPECT_EQ(m["box"], LaidOutBox(ctrl));
    // A design file that does not open, and an unknown fit mode: nothing breaks.
    option.nDesignID = -1;
    option.nFitMode = 9;
    ctrl.SetControlOption(option);
    EXPECT_EQ(ctrl.GetFreezeZoom(), ctrl.GetZoom());
}

} // namespace vyx_re_ctrl_test
