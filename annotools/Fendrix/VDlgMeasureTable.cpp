/*
 * Paints a square grid of pixel values with an OK button under it. SetTableData copies the values
 * and bounds before the window opens, so the caller's array may go afterwards. OnInitDialog places
 * the button from the table's area, and each paint draws the grid anew from the copy.
 */
#include "Fendrix/VDlgMeasureTable.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/MeasureGraph.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/WinStyles.h"

namespace vdlgmeasuretable {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Table", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 255, 200, L"Tahoma", 9);
    t.DefPushButton(L"OK", IDOK, 198, 180, 50, 14);
    return t;
}

} // namespace vdlgmeasuretable

BEGIN_MESSAGE_MAP(CVDlgMeasureTable, CEXDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgMeasureTable::CVDlgMeasureTable(CWnd* parent) : m_template(vdlgmeasuretable::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgMeasureTable::~CVDlgMeasureTable() = default;

void CVDlgMeasureTable::SetTableData(const int* values, int n, int lower, int upper)
{
    m_values.clear();
    // A null pointer or an n of 0 or less means a table without cells. Otherwise values has to
    // hold n * n numbers: an n of 3 reads 9.
    m_n = values != nullptr && n > 0 ? n : 0;
    // Both factors are widened before multiplying, as the product of two ints could overflow.
    if (m_n > 0)
        m_values.assign(values, values + static_cast<size_t>(m_n) * static_cast<size_t>(m_n));
    m_lower = lower;
    m_upper = upper;
}

BOOL CVDlgMeasureTable::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    m_zoom = look.Zoom();
    look.Theme(m_ok, IDOK, annotatedialog::kButtonTheme);
    look.Finish(true);
    CRect client;
    CWnd::GetClientRect(&client);
    const CRect area = measuregraph::TableArea(client);
    const int width = static_cast<int>(80 * m_zoom);
    const int height = static_cast<int>(25 * m_zoom);
    // Overrides the template's position: the button's right edge meets the table's, 15 pixels
    // below it. Its size follows the zoom, cut to whole pixels: 80 x 25 at zoom 1, 120 x 37 at
    // 1.5.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->MoveWindow(area.right - width, area.bottom + 15, width, height, TRUE);
    return TRUE;
}

void CVDlgMeasureTable::PaintAll(CDC& dc)
{
    CRect client;
    CWnd::GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    // The bitmap is made compatible with the target, since a new memory DC holds a monochrome one.
    // If either object can't be created, nothing is painted.
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
        return;
    // Declared after the DC and the bitmap, so it is destroyed before them.
    const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    memory.FillSolidRect(&client, measuregraph::kBackground);
    // A table without cells has nothing to divide: the background and OK only.
    measuregraph::PaintTable(memory, client, m_values, m_n, m_lower, m_upper);
    // The finished picture is copied in one step, so the grid is never seen half drawn.
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CVDlgMeasureTable::DrawDialog(CPaintDC* dc)
{
    if (dc != nullptr)
        PaintAll(*dc);
}

void CVDlgMeasureTable::OnDestroy()
{
    m_values.clear();
}
