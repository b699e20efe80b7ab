/*
 * Shows a grey-value histogram with two draggable markers and a table of statistics for the marked
 * range and for the whole. SetHistogramInfo stores a copy of the record, LayOutPlot places the
 * plot and puts the markers at its edges, and UpdateSelection turns marker pixels into grey values
 * and statistics. Axis and bars are cached in m_plot, which Draw rebuilds only when it is null, so
 * whatever changes the bars has to reset it before calling Redraw. Markers and the pointer readout
 * are drawn over the cached plot on each paint. The record may be set before or after the window
 * exists.
 */
#include "api/dialogs/VDlgHistogram.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "ui/BitmapDC.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>

namespace vdlghistogram {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kStaticTheme = 912000022;
constexpr int kRows = 7; // a header and six statistics per column
const wchar_t* const kNames[kRows] = {L"  Item list ",    L"  Voxel count", L"  Volume size (mm\u00b3)",
                                      L"  Min value",     L"  Max value",   L"  Average",
                                      L"  Std dev"};
// The order is the scale mode: the list index goes straight to SetScale, and index 3 is the mode
// that DrawBars treats separately.
const wchar_t* const kScales[] = {L" Normal", L" Root square", L" Log scale", L" Dynamic normalize"};

CString Whole(long long value)
{
    CString text;
    text.Format(L" %d  ", static_cast<int>(value));
    return text;
}

CString Real(double value)
{
    CString text;
    text.Format(L" %.2lf  ", value);
    return text;
}

// Rounds to the nearest pixel, halves away from zero: 10 at a zoom of 1.25 is 12.5 and gives 13.
int Scaled(double value, float zoom)
{
    return static_cast<int>(std::lround(value * zoom));
}

} // namespace vdlghistogram

CVDlgHistogram::CVDlgHistogram(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
    m_texts[0] = vdlghistogram::kNames[0];
    for (int row = 0; row < vdlghistogram::kRows; ++row)
        m_texts[row] = vdlghistogram::kNames[row];
    // m_texts holds three columns of kRows cells, indexed column * kRows + row, so these headers
    // are cells 7 and 14. Cells 21 and 22 are the two lines below the plot.
    m_texts[vdlghistogram::kRows] = L"  Selected  ";
    m_texts[2 * vdlghistogram::kRows] = L"  Total  ";
    m_texts[21] = L"Selected : 100 %";
    m_texts[22] = L" Scale  ";
}

CVDlgHistogram::~CVDlgHistogram() = default;

CDialogTemplate CVDlgHistogram::MakeTemplate()
{
    CDialogTemplate d(L"Histogram", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 340, 320);
    // The two buttons are one unit in size and OnInitDialog hides them, so the dialog has its IDOK
    // and IDCANCEL controls without showing any.
    d.ComboBox(kScaleList, 250, 296, 80, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .DefPushButton(L"OK", IDOK, 0, 0, 1, 1, 0)
        .PushButton(L"Cancel", IDCANCEL, 0, 0, 1, 1, 0);
    return d;
}

CString CVDlgHistogram::LabelText(int label) const
{
    return label >= 0 && label < 23 ? m_texts[label] : CString();
}

// Writes the six statistics of a column and leaves its header alone: column 2 fills cells 15 to
// 20. With zero set, each of the six shows 0 and s is not read.
void CVDlgHistogram::FillColumn(int column, const HistogramSelection& s, bool zero)
{
    namespace h = vdlghistogram;
    CString* cells = &m_texts[column * h::kRows + 1];
    if (zero) {
        for (int i = 0; i < 6; ++i)
            cells[i] = h::Whole(0);
        return;
    }
    cells[0] = h::Whole(s.count);
    cells[1] = h::Real(s.volume);
    cells[2] = h::Whole(s.lowest);
    cells[3] = h::Whole(s.highest);
    // An empty selection has no average and no deviation.
    cells[4] = s.count > 0 ? h::Real(s.average) : CString();
    cells[5] = s.count > 0 ? h::Real(s.deviation) : CString();
}

// A null record or null bins leaves the previous histogram in place. Before the window exists only
// the data and texts are stored, and OnInitDialog does the layout later.
void CVDlgHistogram::SetHistogramInfo(const _SEG_INFO_HISTOGRAM* record)
{
    if (record == nullptr || record->bins == nullptr)
        return;
    m_record = *record;
    m_bins.assign(record->bins, record->bins + std::max(0, record->binCount));
    // The struct copy still points at the caller's bins, which may be freed after the call, so it
    // is redirected to the copy held in m_bins.
    m_record.bins = m_bins.data();
    m_hasRecord = true;
    HistogramSelection totals;
    totals.count = m_record.counted;
    // Voxel count times the volume of one voxel: 1000 voxels of 0.5 x 0.5 x 1 mm give 250 mm³.
    totals.volume = m_record.counted * m_record.spacingX * m_record.spacingY * m_record.spacingZ;
    totals.lowest = m_record.minimum;
    totals.highest = m_record.maximum;
    totals.average = m_record.mean;
    totals.deviation = m_record.deviation;
    FillColumn(2, totals, m_record.counted <= 0);
    // The selection starts as the whole range, so its column first shows the totals;
    // UpdateSelection overwrites it once there is a layout.
    FillColumn(1, totals, m_record.counted <= 0);
    // The cached bitmap shows the former record, and Draw would go on using it.
    m_plot.reset();
    if (m_hWnd != nullptr) {
        for (int i = 0; i < 23; ++i)
            SetDlgItemText(kFirstLabel + i, m_texts[i]);
        // Also moves both markers back to the edges, so a new record discards the user's
        // selection.
        LayOutPlot();
        if (IsWindowVisible())
            Redraw();
    }
}

// Creates the 21 table cells and the two lines below the plot, with whatever m_texts holds at that
// time. Positions are unscaled, so this has to run before ScaleByDisplayRatio.
void CVDlgHistogram::MakeLabels()
{
    namespace h = vdlghistogram;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < h::kRows; ++row) {
            const int label = column * h::kRows + row;
            // The header sits at 10 and the statistics follow from 34 in steps of 24, so the last
            // row ends at 174, above the plot's unscaled top margin of 200.
            const int y = row == 0 ? 10 : 34 + 24 * (row - 1);
            const CRect cell(9 + 108 * column, y, 9 + 108 * column + 104, y + 20);
            m_labels[label].Create(m_texts[label], WS_CHILD | WS_VISIBLE | SS_LEFT, cell, this,
                                   static_cast<UINT>(kFirstLabel + label));
            m_labels[label].SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_VAR_FONT)), 0);
            if (row == 0)
                m_labels[label].SetTextColor(RGB(0, 255, 0), RGB(0, 255, 0));
            else if (column == 0)
                m_labels[label].SetTextColor(RGB(0, 0, 255), RGB(0, 0, 255));
            else if (column == 1)
                m_labels[label].TransparentBk(0);
        }
    }
    m_selectedLine.Create(m_texts[21], WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 0, 200, 20), this, kSelectedLine);
    m_scaleLabel.Create(m_texts[22], WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 0, 50, 20), this, kScaleLabel);
}

// Lines up the selection text, scale label and scale list in the strip below the plot. The label
// ends where the list begins: in a client area 500 wide, the label spans 321 to 371 and the list
// 371 to 491. Like MakeLabels, it works in unscaled pixels.
void CVDlgHistogram::PlaceControls()
{
    CRect client;
    GetClientRect(&client);
    m_selectedLine.MoveWindow(9, client.Height() - 32, 200, 20, FALSE);
    m_scaleLabel.MoveWindow(client.Width() - 179, client.Height() - 32, 50, 20, FALSE);
    CRect list;
    m_scaleList.GetWindowRect(&list);
    m_scaleList.MoveWindow(client.Width() - 129, client.Height() - 32, 120, list.Height(), FALSE);
}

BOOL CVDlgHistogram::OnInitDialog()
{
    namespace h = vdlghistogram;
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(59));
    for (const UINT hidden : {IDOK, IDCANCEL}) {
        if (CWnd* button = GetDlgItem(hidden))
            button->ShowWindow(SW_HIDE);
    }
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // A ratio below 1 is raised to 1, so the plot margins never shrink below their base values. At
    // 1.5 the top margin becomes 300 and the bottom one 54.
    const float zoom = std::max(1.0f, GetResRatio(rect.CenterPoint()));
    m_marginLeft = h::Scaled(10, zoom);
    m_marginTop = h::Scaled(200, zoom);
    m_marginRight = h::Scaled(10, zoom);
    m_marginBottom = h::Scaled(36, zoom);
    m_barLeft = h::Scaled(20, zoom);
    m_barTop = h::Scaled(10, zoom);
    m_barRight = h::Scaled(20, zoom);
    m_barBottom = h::Scaled(20, zoom);
    m_scaleList.SubclassDlgItem(kScaleList, this);
    MakeLabels();
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(h::kDialogTheme));
        m_scaleList.SetTheme(resources->GetTheme(h::kComboTheme));
        for (CEXStatic& label : m_labels)
            label.SetTheme(resources->GetTheme(h::kStaticTheme));
        m_selectedLine.SetTheme(resources->GetTheme(h::kStaticTheme));
        m_scaleLabel.SetTheme(resources->GetTheme(h::kStaticTheme));
    }
    for (const wchar_t* scale : h::kScales)
        m_scaleList.AddString(scale);
    const UINT itemHeight = static_cast<UINT>(6.0f + 10.0f * zoom);
    // Index -1 sets the height of the closed selection field, index 0 that of the rows in the
    // list.
    m_scaleList.SetItemHeight(-1, itemHeight);
    m_scaleList.SetItemHeight(0, itemHeight);
    m_scaleList.SetCurSel(0);
    PlaceControls();
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    // Has to follow the scaling, because PlotFrame measures the client area and the markers are
    // placed in its pixels.
    if (m_hasRecord)
        LayOutPlot();
    return TRUE;
}

void CVDlgHistogram::SetScale(int mode)
{
    // Wraps in both directions, also for negative values, where % alone would stay negative: 4
    // becomes 0 and -1 becomes 3. A double click can therefore just pass the current mode plus
    // one.
    m_scale = ((mode % 4) + 4) % 4;
    if (m_scaleList.GetSafeHwnd() != nullptr)
        m_scaleList.SetCurSel(m_scale);
    // Bar heights depend on the mode, so the cached plot no longer fits.
    m_plot.reset();
    Redraw();
}

// Derives the value range from the marker positions, then its statistics, the texts of column 1
// and the percentage line. Needs m_barArea from LayOutPlot. The texts are kept even without a
// window, and LabelText returns them.
void CVDlgHistogram::UpdateSelection()
{
    const int width = m_barArea.Width();
    m_first = CVHistogramMath::ValueAt(m_leftX, m_record.minimum, Span(), m_barArea.left, width, false);
    m_last = CVHistogramMath::ValueAt(m_rightX, m_record.minimum, Span(), m_barArea.left, width, true);
    // With a single grey value there is no range to map pixels onto, so both ends take that value.
    if (Span() <= 0)
        m_first = m_last = m_record.minimum;
    m_selection = CVHistogramMath::Select(m_record, m_first, m_last);
    FillColumn(1, m_selection, m_record.counted <= 0);
    m_texts[21].Format(L"Selected : %.1lf %%", m_selection.share);
    if (m_hWnd == nullptr)
        return;
    // Only the six statistics change; the header in row 0 keeps its text.
    for (int row = 1; row < vdlghistogram::kRows; ++row)
        SetDlgItemText(kFirstLabel + vdlghistogram::kRows + row, m_texts[vdlghistogram::kRows + row]);
    SetDlgItemText(kSelectedLine, m_texts[21]);
}

// Draws a vertical line and a centred number at each multiple of the step. The step is both
// divisor and increment here, so TickStep has to return more than zero.
void CVDlgHistogram::DrawAxis(CDC& dc, const CRect& area)
{
    const int span = Span();
    const int step = CVHistogramMath::TickStep(span);
    CPen grey(PS_SOLID, 1, RGB(70, 70, 70));
    CPen* old = dc.SelectObject(&grey);
    dc.SelectStockObject(ANSI_VAR_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(70, 70, 70));
    // Integer division rounds towards zero: with a minimum of -950 and a step of 100, the first
    // tick is -900.
    const int from = m_record.minimum / step * step;
    const int to = m_record.maximum / step * step;
    for (int tick = from; tick <= to; tick += step) {
        const int x = CVHistogramMath::ColumnOf(tick, m_record.minimum, span, area.left, area.Width());
        // LineTo leaves out its end point, so the extra pixel makes the line include area.bottom.
        dc.MoveTo(x, area.top);
        dc.LineTo(x, area.bottom + 1);
        CString label;
        label.Format(L"%d", tick);
        CRect text(x - 40, area.bottom + 4, x + 40, area.bottom + 20);
        dc.DrawText(label, &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    // The grey pen must be out of the DC before it is destroyed at the end of the scope.
    dc.SelectObject(old);
}

void CVDlgHistogram::DrawBars(CDC& dc, const CRect& area)
{
    const int span = Span();
    double reference = m_record.peak;
    // Mode 3 measures bars against the highest bin between the markers instead of the peak of the
    // whole record. With a peak of 5000 but at most 200 in the selection, the reference is 200.
    // This makes the plot depend on the markers.
    if (m_scale == 3) {
        reference = 0;
        for (int v = std::max(m_first, m_record.low); v <= m_last && v - m_record.low < m_record.binCount; ++v)
            reference = std::max<double>(reference, m_bins[static_cast<size_t>(v - m_record.low)]);
    }
    auto pass = [&](COLORREF colour, int from, int to) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc.SelectObject(&pen);
        int previous = -1;
        for (int v = from; v <= to; ++v) {
            // Bins start at m_record.low while the axis starts at minimum, so a value has to be
            // converted and checked before it can index m_bins.
            const int index = v - m_record.low;
            if (index < 0 || index >= m_record.binCount || m_bins[static_cast<size_t>(index)] <= 0)
                continue;
            const int x = CVHistogramMath::ColumnOf(v, m_record.minimum, span, area.left, area.Width());
            const int height = CVHistogramMath::BarHeight(m_scale, m_bins[static_cast<size_t>(index)], reference,
                                                          area.Height());
            // Repeated leftwards, pixel by pixel, to close the gap to the bar before.
            const int last = previous >= 0 && x - previous > 1 ? previous + 1 : x;
            // With the previous bar at 100 and this one at 103, the same height is drawn at 103,
            // 102 and 101. The first bar has no predecessor and draws only its own column.
            for (int fill = x; fill >= last; --fill) {
                dc.MoveTo(fill, area.bottom);
                dc.LineTo(fill, area.bottom - height);
            }
            previous = x;
        }
        dc.SelectObject(old);
    };
    // The dark pass over the whole range has to come first, so that the brighter bars of the
    // selection cover it. The other modes need one pass only.
    if (m_scale == 3)
        pass(RGB(50, 30, 30), m_record.minimum, m_record.maximum);
    pass(RGB(120, 50, 50), m_scale == 3 ? m_first : m_record.minimum, m_scale == 3 ? m_last : m_record.maximum);
}

void CVDlgHistogram::MakePlot(CDC& dc, CRect frame)
{
    // The bitmap is 20 pixels lower than the frame; Draw uses that strip for the values at the
    // markers.
    const int height = std::max(1, frame.Height() - 20);
    m_plot = std::make_unique<CBitmapDC>(dc, frame.Width(), height);
    const CRect all(0, 0, frame.Width(), height);
    m_plot->dc().FillSolidRect(&all, RGB(0, 0, 0));
    // The axis goes first, so bars are drawn over its lines.
    DrawAxis(m_plot->dc(), m_barAreaInPlot);
    DrawBars(m_plot->dc(), m_barAreaInPlot);
}

CRect CVDlgHistogram::PlotFrame() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(client.left + m_marginLeft, client.top + m_marginTop, client.right - m_marginRight,
                 client.bottom - m_marginBottom);
}

// The bar area of the plot, and a selection of the whole range with the markers at its edges.
void CVDlgHistogram::LayOutPlot()
{
    const CRect frame = PlotFrame();
    const int height = std::max(1, frame.Height() - 20);
    // The same area is kept twice: relative to the bitmap for drawing, and in client coordinates
    // for the mouse and markers. Unscaled, a client area of 600 x 700 gives a frame from (10,200)
    // to (590,664), a bar area from (20,10) to (560,424) in the bitmap, and (30,210) to (570,624)
    // in the client.
    m_barAreaInPlot = CRect(m_barLeft, m_barTop, frame.Width() - m_barRight, height - m_barBottom);
    m_barArea = m_barAreaInPlot;
    m_barArea.OffsetRect(frame.left, frame.top);
    m_leftX = m_barArea.left;
    m_rightX = m_barArea.right;
    UpdateSelection();
}

// Builds the whole frame in an off-screen bitmap and copies it to the screen in one step, so a
// drag does not flicker. Frames no higher than the 20-pixel value strip are not drawn.
void CVDlgHistogram::Draw(CDC& dc)
{
    if (!m_hasRecord)
        return;
    const CRect frame = PlotFrame();
    if (frame.Width() <= 0 || frame.Height() <= 20)
        return;
    if (!m_plot)
        MakePlot(dc, frame);
    CBitmapDC work(dc, frame.Width(), frame.Height());
    const CRect all(0, 0, frame.Width(), frame.Height());
    work.dc().FillSolidRect(&all, RGB(0, 0, 0));
    work.dc().BitBlt(0, 0, frame.Width(), frame.Height() - 20, &m_plot->dc(), 0, 0, SRCCOPY);
    const CRect area = m_barAreaInPlot;
    CDC& w = work.dc();
    w.SetBkMode(TRANSPARENT);
    w.SetTextColor(RGB(255, 0, 0));
    w.SelectStockObject(ANSI_VAR_FONT);
    if (m_record.counted > 0) {
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = w.SelectObject(&red);
        // Marker positions are client coordinates, so the frame's left edge is subtracted to get
        // positions in the work bitmap.
        for (const auto& [x, value] : {std::pair{m_leftX - frame.left, m_first}, std::pair{m_rightX - frame.left, m_last}}) {
            w.MoveTo(x, area.top);
            w.LineTo(x, area.bottom);
            CString text;
            text.Format(L"%d", value);
            CRect box(x - 40, area.bottom + 22, x + 40, area.bottom + 38);
            w.DrawText(text, &box, DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
        w.SelectObject(old);
    }
    if (m_readoutShown) {
        const CPoint at(m_readoutAt.x - frame.left, m_readoutAt.y - frame.top);
        const CSize extent = w.GetTextExtent(m_readout);
        // The text goes on the side of the pointer facing the middle, so it stays inside the plot:
        // with the middle at 290, a text 80 wide at pointer 400 starts at 316. The vertical
        // position follows the same idea.
        const int x = at.x > area.CenterPoint().x ? at.x - extent.cx - 4 : at.x + 10;
        const int y = at.y > area.CenterPoint().y ? at.y - extent.cy : at.y + extent.cy;
        w.TextOut(x, y, m_readout);
        CPen dotted(PS_DOT, 1, RGB(255, 0, 0));
        CPen* old = w.SelectObject(&dotted);
        w.MoveTo(at.x, area.top);
        w.LineTo(at.x, area.bottom);
        w.SelectObject(old);
    }
    dc.BitBlt(frame.left, frame.top, frame.Width(), frame.Height(), &work.dc(), 0, 0, SRCCOPY);
}

void CVDlgHistogram::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    if (dc != nullptr)
        Draw(*dc);
}

void CVDlgHistogram::Redraw()
{
    // No background erase is needed for the plot, since Draw fills its whole frame.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// Markers can be caught one pixel to either side, and the left one is tested first. The bottom row
// still counts for the markers, but PtInRect excludes it for the plot. Without counted voxels
// nothing can be hit.
CVDlgHistogram::Hit CVDlgHistogram::HitTest(CPoint point) const
{
    if (m_record.counted <= 0 || point.y < m_barArea.top || point.y > m_barArea.bottom)
        return kHitNothing;
    if (std::abs(point.x - m_leftX) <= 1)
        return kHitLeft;
    if (std::abs(point.x - m_rightX) < 2)
        return kHitRight;
    return m_barArea.PtInRect(point) ? kHitPlot : kHitNothing;
}

// Moves the dragged marker, or without a drag updates the readout under the pointer. Over a marker
// the readout stays as it is; outside the bar area it is removed.
void CVDlgHistogram::OnMouseMove(CPoint point)
{
    if (m_drag == kLeftMarker) {
        // Keeps the markers 10 pixels apart: with the right one at 300, the left stops at 290. The
        // inner max, like the min below, keeps the lower bound from exceeding the upper, which
        // std::clamp requires.
        m_leftX = std::clamp(point.x, m_barArea.left, std::max(m_barArea.left, m_rightX - 10));
    } else if (m_drag == kRightMarker) {
        m_rightX = std::clamp(point.x, std::min(m_barArea.right, m_leftX + 10), m_barArea.right);
    } else {
        const Hit hit = HitTest(point);
        // Windows can send WM_MOUSEMOVE without any movement; comparing the point avoids a repaint
        // for those.
        if (hit == kHitPlot && point != m_readoutAt) {
            const int v = CVHistogramMath::ValueAt(point.x, m_record.minimum, Span(), m_barArea.left,
                                                   m_barArea.Width(), false);
            const int index = v - m_record.low;
            const double count = index >= 0 && index < m_record.binCount ? m_bins[static_cast<size_t>(index)] : 0;
            // The volume of the voxels with this one value: 40 voxels of 0.5 x 0.5 x 1 mm show as
            // 10.00. Values without a bin show 0.
            m_readout.Format(L"[%d] %.2lf (mm\u00b3)", v,
                             count * m_record.spacingX * m_record.spacingY * m_record.spacingZ);
            m_readoutAt = point;
            m_readoutShown = true;
            Redraw();
        } else if (hit == kHitNothing && m_readoutShown) {
            m_readoutShown = false;
            Redraw();
        }
        return;
    }
    UpdateSelection();
    // Only mode 3 scales its bars by the selection; the others keep the cached plot while
    // dragging.
    if (m_scale == 3)
        m_plot.reset();
    Redraw();
}

BOOL CVDlgHistogram::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Every notification of the scale list ends here, but only a changed selection has an effect.
    if (LOWORD(wParam) == kScaleList) {
        if (HIWORD(wParam) == CBN_SELCHANGE)
            SetScale(m_scaleList.GetCurSel());
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

LRESULT CVDlgHistogram::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: during a captured drag the pointer may be left of or above
    // the client area, and -5 arrives as 65531.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_PAINT:
        if (GetTheme() == nullptr) {
            CPaintDC dc(this);
            Draw(dc);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        const Hit hit = HitTest(point);
        if (hit == kHitLeft || hit == kHitRight) {
            m_drag = hit == kHitLeft ? kLeftMarker : kRightMarker;
            // Capture keeps move and button-up messages coming when the pointer leaves the window,
            // so a drag ends properly outside it too.
            SetCapture();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        m_drag = kNoDrag;
        ::ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (m_barArea.PtInRect(point))
            SetScale(m_scale + 1);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_DESTROY:
        // Releases the bitmap along with the window; the message still goes on to the base class.
        m_plot.reset();
        break;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
