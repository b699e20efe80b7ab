/*
 * Renders page 1 of a view once into an off-screen bitmap and shows it scaled to fit the window.
 * Opening the dialog runs RenderPage, which fills m_pageDC and m_pageSize. OnPaint only stretches
 * that bitmap, so resizing never calls the view again.
 */
#include "ui/PrintPreviewDlg.h"

#include "ui/DialogTemplate.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/PrintInfo.h"
#include "ui/User.h"
#include "ui/View.h"

#include <algorithm>
#include <cmath>

namespace print_preview {

constexpr int kPrintId = 0x0501;
constexpr int kMargin = 8;
constexpr int kButtonBand = 24;  // dialog units

const CDialogTemplate& Template()
{
    static const CDialogTemplate t = [] {
        CDialogTemplate d(L"Print Preview", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME, 0, 0,
                          480, 360);
        d.PushButton(L"&Print...", kPrintId, 4, 4, 50, 14);
        d.DefPushButton(L"&Close", IDCANCEL, 58, 4, 50, 14);
        return d;
    }();
    return t;
}

} // namespace print_preview

BEGIN_MESSAGE_MAP(CPrintPreviewDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(print_preview::kPrintId, OnPrintButton)
END_MESSAGE_MAP()

CPrintPreviewDlg::CPrintPreviewDlg(CView* view, SIZE paper, CWnd* parent)
    : CDialog(print_preview::Template(), parent), m_pView(view), m_paper(paper)
{
}

CPrintPreviewDlg::~CPrintPreviewDlg()
{
    // m_page is destroyed before m_pageDC, and GDI won't delete a bitmap that is still selected,
    // so the old one goes back first.
    if (m_oldPage != nullptr)
        ::SelectObject(m_pageDC.m_hDC, m_oldPage);
}

BOOL CPrintPreviewDlg::RenderPage()
{
    if (m_pView == nullptr || m_paper.cx <= 0 || m_paper.cy <= 0)
        return FALSE;
    if (m_pageDC.m_hDC == nullptr) {
        m_pageDC.CreateCompatibleDC(nullptr);
        // Pixels per tenth of a millimetre: at 96 dpi, A4 (2100 x 2970) becomes 794 x 1123 pixels.
        const double perTenth = m_pageDC.GetDeviceCaps(LOGPIXELSX) / 254.0;
        m_pageSize = SIZE{static_cast<LONG>(std::max(1L, std::lround(m_paper.cx * perTenth))),
                          static_cast<LONG>(std::max(1L, std::lround(m_paper.cy * perTenth)))};
        m_page.CreateBitmap(m_pageSize.cx, m_pageSize.cy, 1, 32, nullptr);
        m_oldPage = ::SelectObject(m_pageDC.m_hDC, m_page.m_hObject);
    }
    // Later calls reuse the bitmap, so the previous drawing must be covered.
    m_pageDC.FillSolidRect(0, 0, m_pageSize.cx, m_pageSize.cy, RGB(255, 255, 255));
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_nCurPage = 1;
    info.m_rectDraw = RECT{0, 0, m_pageSize.cx, m_pageSize.cy};
    // The view may change mapping or clipping; restoring keeps OnPaint's source coordinates in
    // plain pixels.
    const int saved = m_pageDC.SaveDC();
    CView::SetPrintingDC(m_pageDC.m_hDC);
    m_pView->OnPrepareDC(&m_pageDC, &info);
    m_pView->OnPrint(&m_pageDC, &info);
    CView::SetPrintingDC(nullptr);
    m_pageDC.RestoreDC(saved);
    return TRUE;
}

BOOL CPrintPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The result is ignored: without a page the dialog still opens, showing only the grey
    // background.
    RenderPage();
    return TRUE;
}

void CPrintPreviewDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    RECT band{0, 0, 0, print_preview::kButtonBand};
    MapDialogRect(&band);
    dc.FillSolidRect(&client, RGB(128, 128, 128));
    if (m_pageDC.m_hDC == nullptr)
        return;
    // The whole page, as large as the window lets it be.
    const int availW = client.right - 2 * print_preview::kMargin;
    const int availH = client.bottom - band.bottom - 2 * print_preview::kMargin;
    if (availW <= 0 || availH <= 0)
        return;
    // The smaller ratio keeps the whole page visible. With 600 x 700 available for 794 x 1123,
    // height decides (0.623) and w is 494. A large window enlarges the page.
    const double zoom = std::min(static_cast<double>(availW) / m_pageSize.cx, static_cast<double>(availH) / m_pageSize.cy);
    const int w = std::max(1, static_cast<int>(m_pageSize.cx * zoom));
    const int h = std::max(1, static_cast<int>(m_pageSize.cy * zoom));
    const int x = (client.right - w) / 2;
    const int y = band.bottom + print_preview::kMargin + (availH - h) / 2;
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(x, y, w, h, &m_pageDC, 0, 0, m_pageSize.cx, m_pageSize.cy, SRCCOPY);
}
