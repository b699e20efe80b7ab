#include "TestSupport.h"

#include "Ylvane/XResize.h"
#include "base/Profile.h"
#include "base/ProfileStruct.h"
#include "ui/ClientDC.h"
#include "ui/WindowPlacement.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// A resizable window that hands its size messages to its CXResize, as a dialog does.
class CResizable : public CWnd {
public:
    CResizable() : resize(this) {}
    BOOL Open(const CRect& r)
    {
        if (!CreateEx(0, AfxRegisterWndClass(0), L"resizable", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, r, nullptr, 0))
            return FALSE;
        for (const auto& [id, rect] : {std::pair{1001, CRect(10, 10, 60, 40)}, std::pair{1002, CRect(100, 50, 120, 60)},
                                       std::pair{1003, CRect(5, 70, 25, 80)}})
            children.emplace_back(new CWnd)->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, rect, this, id);
        resize.InitResize();
        return TRUE;
    }
    ~CResizable() override
    {
        for (CWnd* c : children)
            delete c;
    }
    CRect ChildRect(int id) const
    {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    CSize Size() const
    {
        CRect r;
        GetWindowRect(&r);
        return r.Size();
    }

    CXResize resize;
    std::vector<CWnd*> children;
    std::vector<WPARAM> ncDowns;

protected:
    afx_msg void OnSize(UINT, int, int) { resize.Resize(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { resize.GetMinMaxInfo(info); }
    afx_msg void OnNcLButtonDown(UINT hit, CPoint) { ncDowns.push_back(hit); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResizable, CWnd)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

} // namespace

TEST(XResize, GrowingMovesTheGripAndStretchesMovesOrKeepsControls)
{
    CResizable dialog;
    ASSERT_TRUE(dialog.Open(CRect(50, 50, 350, 250)));
    ASSERT_NE(dialog.resize.GetGrip(), nullptr);
    dialog.resize.AddControl(1001, CXResize::SIZE_STRETCH, CXResize::SIZE_STRETCH, true);
    dialog.resize.AddControl(1002, CXResize::SIZE_RATIO, CXResize::SIZE_RATIO, false);
    dialog.resize.AddControl(1003, CXResize::SIZE_KEEP, CXResize::SIZE_MOVE, false);
    dialog.resize.AddControl(4242, CXResize::SIZE_MOVE, CXResize::SIZE_MOVE, false);  // no such control
    CRect grip;
    dialog.resize.GetGrip()->GetWindowRect(&grip);
    dialog.ScreenToClient(&grip);
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(grip.BottomRight(), client.BottomRight());
    EXPECT_EQ(grip.Width(), 17);
    // The grip shows the library's 17 x 17 bitmap: face colour, and a ridge towards the corner.
    AfxPumpPendingMessages();
    {
        CClientDC gripDC(dialog.resize.GetGrip());
        EXPECT_EQ(gripDC.GetPixel(1, 1), RGB(212, 208, 200));
        EXPECT_EQ(gripDC.GetPixel(4, 16), RGB(128, 128, 128));
        EXPECT_EQ(gripDC.GetPixel(3, 16), RGB(255, 255, 255));
    }

    const CSize before = dialog.Size();
    dialog.SetWindowPos(nullptr, 0, 0, before.cx + 30, before.cy + 20, SWP_NOMOVE | SWP_NOZORDER);
    CRect movedGrip;
    dialog.resize.GetGrip()->GetWindowRect(&movedGrip);
    dialog.ScreenToClient(&movedGrip);
    EXPECT_EQ(movedGrip, CRect(grip.left + 30, grip.top + 20, grip.right + 30, grip.bottom + 20));
    EXPECT_EQ(dialog.ChildRect(1001), CRect(10, 10, 90, 60));
    EXPECT_EQ(dialog.ChildRect(1003), CRect(5, 90, 25, 100));
    // The near edge keeps its share of the window, the size stays.
    const CSize now = dialog.Size();
    const int left = static_cast<int>(std::trunc(now.cx * (100.0 / before.cx)));
    const int top = static_cast<int>(std::trunc(now.cy * (50.0 / before.cy)));
    EXPECT_NEAR(dialog.ChildRect(1002).left, left, 1);
    EXPECT_NEAR(dialog.ChildRect(1002).top, top, 1);
    EXPECT_EQ(dialog.ChildRect(1002).Width(), 20);
    dialog.DestroyWindow();
}

TEST(XResize, MinimumAndForbiddenWidthHoldAlsoWhenMaximised)
{
    CResizable dialog;
    ASSERT_TRUE(dialog.Open(CRect(40, 40, 340, 240)));
    const CSize initial = dialog.Size();
    dialog.SetWindowPos(nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(dialog.Size(), initial);
    dialog.resize.AllowSizing(CXResize::SIZE_KEEP, CXResize::SIZE_STRETCH);
    dialog.SetWindowPos(nullptr, 0, 0, initial.cx + 80, initial.cy + 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(dialog.Size(), CSize(initial.cx, initial.cy + 40));
    dialog.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(dialog.IsZoomed());
    EXPECT_EQ(dialog.Size().cx, initial.cx);
    EXPECT_GT(dialog.Size().cy, initial.cy + 40);
    dialog.ShowWindow(SW_RESTORE);
    dialog.resize.UnLockMinimizeFix();
    dialog.SetWindowPos(nullptr, 0, 0, initial.cx, 5, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(dialog.Size().cy, 10);
    dialog.DestroyWindow();
}

TEST(XResize, ClickOnTheGripStartsTheSizeLoop)
{
    CResizable dialog;
    ASSERT_TRUE(dialog.Open(CRect(40, 40, 340, 240)));
    CRect client;
    dialog.GetClientRect(&client);
    dialog.resize.LbuttonDown(CPoint(20, 20));
    dialog.resize.LbuttonDown(CPoint(client.right - 3, client.bottom - 3));
    AfxPumpPendingMessages();
    ASSERT_EQ(dialog.ncDowns.size(), 1u);
    EXPECT_EQ(dialog.ncDowns[0], static_cast<WPARAM>(HTBOTTOMRIGHT));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENWSE));
    dialog.resize.HideSizeIcon();
    EXPECT_FALSE(dialog.resize.GetGrip()->IsWindowVisible());
    dialog.DestroyWindow();
}

TEST(XResize, SavedPlacementReadsBackInPythonAndMinimisedComesBackNormal)
{
    const std::filesystem::path file = ylvane_test::ScratchDir("placement") / "dialogs.ini";
    std::filesystem::remove(file);
    CRect saved;
    {
        CResizable dialog;
        ASSERT_TRUE(dialog.Open(CRect(60, 70, 360, 290)));
        dialog.resize.AutoLoadPlacement(L"Export", file.wstring().c_str());  // nothing there yet
        dialog.GetWindowRect(&saved);
        EXPECT_EQ(saved, CRect(60, 70, 360, 290));
        dialog.resize.SavePlacement();
        dialog.DestroyWindow();
    }
    std::ostringstream script;
    script << "import struct\n"
           << "raw = open('" << file.string() << "', 'rb').read()\n"
           << "text = raw.decode('utf-16') if raw[:2] in (b'\\xff\\xfe', b'\\xfe\\xff') else raw.decode('latin-1')\n"
           << "value = [l.split('=', 1)[1].strip() for l in text.splitlines() if l.startswith('ZeltoWndPlacement=')][0]\n"
           << "data = bytes.fromhex(value)\n"
           << "assert len(data) == 45, len(data)\n"
           << "assert sum(data[:44]) % 256 == data[44]\n"
           << "length, flags, show, *points = struct.unpack('<3I8i', data[:44])\n"
           << "print(length, show, *points[4:])\n";
    int status = 0;
    const std::string output = ylvane_test::RunPython("placement", script.str(), &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, "44 1 60 70 360 290\n");

    // A minimised dialog's placement comes back in the normal state at its normal rectangle.
    {
        CResizable dialog;
        ASSERT_TRUE(dialog.Open(CRect(100, 120, 400, 320)));
        dialog.resize.AutoLoadPlacement(L"Minimised", file.wstring().c_str());
        dialog.ShowWindow(SW_MINIMIZE);
        EXPECT_TRUE(dialog.IsIconic());
        dialog.resize.SavePlacement();
        dialog.DestroyWindow();
    }
    CResizable again;
    ASSERT_TRUE(again.Open(CRect(10, 10, 310, 210)));
    again.resize.AutoLoadPlacement(L"Minimised", file.wstring().c_str());
    EXPECT_FALSE(again.IsIconic());
    CRect restored;
    again.GetWindowRect(&restored);
    EXPECT_EQ(restored, CRect(100, 120, 400, 320));
    again.DestroyWindow();
}

TEST(XResize, BadPlacementsChangeNothing)
{
    const std::filesystem::path file = ylvane_test::ScratchDir("placement") / "bad.ini";
    std::filesystem::remove(file);
    WINDOWPLACEMENT good{};
    good.length = sizeof(good);
    good.showCmd = SW_SHOWNORMAL;
    good.rcNormalPosition = RECT{200, 200, 500, 400};
    WritePrivateProfileStructW(L"Good", L"ZeltoWndPlacement", &good, sizeof(good), file.wstring().c_str());
    wchar_t value[200] = {};
    GetPrivateProfileStringW(L"Good", L"ZeltoWndPlacement", L"", value, 200, file.wstring().c_str());
    std::wstring wrongSum(value);
    wrongSum.back() = wrongSum.back() == L'0' ? L'1' : L'0';
    const std::wstring cut(value, 40);
    WINDOWPLACEMENT badLength = good;
    badLength.length = 12;
    WritePrivateProfileStructW(L"Length", L"ZeltoWndPlacement", &badLength, sizeof(badLength), file.wstring().c_str());
    WritePrivateProfileStringW(L"Sum", L"ZeltoWndPlacement", wrongSum.c_str(), file.wstring().c_str());
    WritePrivateProfileStringW(L"Cut", L"ZeltoWndPlacement", cut.c_str(), file.wstring().c_str());
    WritePrivateProfileStringW(L"Text", L"ZeltoWndPlacement", L"not a placement", file.wstring().c_str());
    for (const wchar_t* section : {L"Sum", L"Cut", L"Text", L"Length", L"Missing", L""}) {
        CResizable dialog;
        ASSERT_TRUE(dialog.Open(CRect(10, 10, 310, 210)));
        dialog.resize.AutoLoadPlacement(section, file.wstring().c_str());
        CRect r;
        dialog.GetWindowRect(&r);
        EXPECT_EQ(r, CRect(10, 10, 310, 210));
        dialog.DestroyWindow();
    }
}

TEST(XResize, RelativeCellsShareTheClientLength)
{
    CResizable dialog;
    ASSERT_TRUE(dialog.Open(CRect(0, 0, 300, 200)));
    CRect client;
    dialog.GetClientRect(&client);
    std::vector<CRect> cells;
    EXPECT_EQ(dialog.resize.GetCtrlRelativeRepos(10, 20, 5, 3, CRect(0, 7, 0, 30), cells, 1), 1);
    ASSERT_EQ(cells.size(), 3u);
    const int cell = (client.Width() - 30 - 10) / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].left, 10 + i * (cell + 5));
        EXPECT_EQ(cells[i].Width(), cell);
        EXPECT_EQ(cells[i].top, 7);
        EXPECT_EQ(cells[i].bottom, 30);
    }
    EXPECT_EQ(dialog.resize.GetCtrlRelativeRepos(0, 0, 4, 2, CRect(3, 0, 9, 0), cells, 0), 1);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[3].top, 0);
    EXPECT_EQ(cells[4].bottom, (client.Height() - 4) / 2 * 2 + 4);
    EXPECT_EQ(cells[4].left, 3);
    EXPECT_EQ(dialog.resize.GetCtrlRelativeRepos(0, 0, 0, 0, CRect(), cells, 1), 1);
    EXPECT_EQ(cells.size(), 5u);
    dialog.DestroyWindow();
}
