// The PDF viewer dialog made offscreen as a child: its control's place fills it at every size,
// and no outside component stands behind it.
#include "api/dialogs/cvDlgPDFViewer.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

TEST(PDFViewer, TheControlsPlaceFillsTheDialogAtEverySize)
{
    ASSERT_TRUE(MakeUiThread());
    CWnd view;
    view.CreateEx(0, AfxRegisterWndClass(0), L"view", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    cvDlgPDFViewer viewer(&view);
    ASSERT_TRUE(viewer.Create(cvDlgPDFViewer::kTemplateId, &view));
    for (const CSize size : {CSize(400, 300), CSize(640, 480), CSize(1, 1)}) {
        viewer.MoveWindow(0, 0, size.cx, size.cy);
        CRect client;
        CRect control;
        viewer.GetClientRect(&client);
        viewer.GetDlgItem(cvDlgPDFViewer::kViewer)->GetWindowRect(&control);
        viewer.ScreenToClient(&control);
        EXPECT_EQ(control, client) << size.cx;
    }
    EXPECT_EQ(viewer.GetDlgItem(cvDlgPDFViewer::kViewer), &viewer.GetViewer());
    EXPECT_EQ(::GetWindow(viewer.GetViewer().m_hWnd, GW_CHILD), nullptr) << "no outside control inside";
    viewer.DestroyWindow();
    view.DestroyWindow();
}
