// The VOI properties dialog run modally: the cut-plane and MPR modes open with both fields read
// only and "Slab" frees them with their contents kept; OK refuses a thickness that is no number
// and keeps the dialog open, then takes a fractional thickness and a whole step.
#include "view3d/VUIDisplayVOI3DDlg.h"

#include "ui/UiThread.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <functional>

namespace voidialogtest {

// Runs the action on the dialog once it shows.
void WhenShown(std::function<void(CVUIDisplayVOI3DDlg&)> act, int tries = 4000)
{
    MakeUiThread();
    RunOnUiThreadAfter(5, [act, tries] {
        auto* dialog = dynamic_cast<CVUIDisplayVOI3DDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (dialog != nullptr && ::IsWindowVisible(dialog->GetSafeHwnd()))
            act(*dialog);
        else if (tries > 0)
            WhenShown(act, tries - 1);
    });
}

bool ReadOnly(CWnd& dialog, UINT id)
{
    CWnd* edit = dialog.GetDlgItem(id);
    return edit != nullptr && (::GetWindowLongW(edit->GetSafeHwnd(), GWL_STYLE) & ES_READONLY) != 0;
}

CString Text(CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(static_cast<int>(id), text);
    return text;
}

} // namespace voidialogtest

TEST(VOIDialog, OtherModesOpenReadOnlyAndSlabFreesTheFieldsKeepingThem)
{
    using namespace voidialogtest;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CVUIDisplayVOI3DDlg dialog(nullptr);
        dialog.m_nMode = mode;
        dialog.m_fThickness = 7.5f;
        dialog.m_nStep = 3;
        bool lockedThickness = false;
        bool lockedStep = false;
        bool freed = false;
        CString kept;
        WhenShown([&](CVUIDisplayVOI3DDlg& d) {
            lockedThickness = ReadOnly(d, CVUIDisplayVOI3DDlg::kThickness);
            lockedStep = ReadOnly(d, CVUIDisplayVOI3DDlg::kStep);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CVUIDisplayVOI3DDlg::kSlab, BN_CLICKED), 0);
            freed = !ReadOnly(d, CVUIDisplayVOI3DDlg::kThickness) && !ReadOnly(d, CVUIDisplayVOI3DDlg::kStep);
            kept = Text(d, CVUIDisplayVOI3DDlg::kThickness);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(lockedThickness, mode != 0);
        EXPECT_EQ(lockedStep, mode != 0);
        EXPECT_TRUE(freed);
        EXPECT_EQ(kept.Left(3), CString(L"7.5"));
    }
}

TEST(VOIDialog, OkRefusesANonNumberThenTakesAFractionalThicknessAndAWholeStep)
{
    using namespace voidialogtest;
    CVUIDisplayVOI3DDlg dialog(nullptr);
    bool stayed = false;
    bool refused = false;
    WhenShown([&](CVUIDisplayVOI3DDlg& d) {
        d.SetDlgItemText(CVUIDisplayVOI3DDlg::kThickness, L"abc");
        const HWND own = d.GetSafeHwnd();
        // The framework's message, where one shows over the dialog, closed; then the dialog is
        // still there to take a good value.
        RunOnUiThreadAfter(50, [&, own] {
            const HWND box = ::GetActiveWindow();
            refused = box != nullptr && box != own;
            if (refused)
                ::SendMessageW(box, WM_COMMAND, IDOK, 0);
            RunOnUiThreadAfter(50, [&, own] {
                stayed = ::IsWindow(own) && ::IsWindowVisible(own);
                d.SetDlgItemText(CVUIDisplayVOI3DDlg::kThickness, L"2.25");
                d.SetDlgItemText(CVUIDisplayVOI3DDlg::kStep, L"4");
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
        });
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed) << "the dialog closed on \"abc\"";
    EXPECT_FLOAT_EQ(dialog.m_fThickness, 2.25f);
    EXPECT_EQ(dialog.m_nStep, 4);
    EXPECT_EQ(dialog.m_nMode, 0);
}
