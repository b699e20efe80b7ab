// The curve window's drawing: the panes, axes, labels, curves and legend.
#include "api/render2d/VDlgTICGraph.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VTICManager.h"
#include "ui/BitmapDC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace vdlgticgraphdraw {

constexpr COLORREF kFace = RGB(108, 111, 133);
constexpr COLORREF kAxis = RGB(150, 150, 150);
constexpr COLORREF kZeroLine = RGB(128, 128, 128);
constexpr UINT kMissingPixelsText = 107;

void Text(CDC& dc, int x, int y, const CString& text) { dc.TextOut(x, y, text.GetString(), text.GetLength()); }

} // namespace vdlgticgraphdraw

// Fills in a font the caller owns, which must outlive its selection into the device context. The
// height follows the zoom: at 1.5 the 14 becomes 21 pixels.
void CVDlgTICGraph::MakeAxisFont(CFont& font) const
{
    font.CreateFont(Scaled(14), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
}

// The plotting box inside a pane, shared by the drawing and by ValueToY and PositionToX. A pane
// 400 wide and 300 high loses 40 on the left and 30 at the bottom for labels, and 10 at the top
// and right, which leaves a box of 350 by 260.
CVDlgTICGraph::AxesBox CVDlgTICGraph::BoxOf(const CRect& pane) const
{
    return AxesBox{pane.left + static_cast<int>(0.1 * pane.Width()), pane.top + 10, pane.right - 10,
                   pane.bottom - static_cast<int>(0.1 * pane.Height())};
}

// Maps linearly from the box's bottom at the scale's minimum to its top at the maximum. With a box
// 200 high and a scale of 0 to 100, the value 25 lies 50 pixels above the bottom.
int CVDlgTICGraph::ValueToY(double value) const
{
    const AxesBox box = BoxOf(m_upper);
    // A scale without a range would divide by zero below.
    if (m_scale.maximum == m_scale.minimum)
        return box.bottom;
    return box.bottom - static_cast<int>((value - m_scale.minimum) / (m_scale.maximum - m_scale.minimum) *
                                             box.Height() + 0.5);
}

// Must keep the same spacing as DrawCurves, or the returned x no longer meets the drawn point.
// With indexes 0 to 9, n is 10 and a box 350 wide gives 35 pixels a position; the last one drawn,
// 8, lies at left + 280.
int CVDlgTICGraph::PositionToX(int position) const
{
    const AxesBox box = BoxOf(m_upper);
    const int n = m_nEndIndex - m_nFirstIndex + 1;
    return static_cast<int>(box.left + static_cast<double>(position - m_nFirstIndex) * box.Width() / n);
}

// Takes back the missing-pixels message, so the next paint can show the curves again. The curves
// themselves are not touched.
void CVDlgTICGraph::ClearUpperPane()
{
    m_bMissingPixels = false;
    if (m_hWnd != nullptr)
        InvalidateRect(&m_upper, FALSE);
}

void CVDlgTICGraph::ClearLowerPane()
{
    // An empty vector means there is no cursor curve, so there is nothing to erase and no repaint
    // is requested.
    if (m_cursorValues.empty())
        return;
    m_cursorValues.clear();
    if (m_hWnd != nullptr)
        InvalidateRect(&m_lower, FALSE);
}

// The message replaces the whole upper graph until the flag is reset, as ClearUpperPane does.
void CVDlgTICGraph::ShowMissingPixels()
{
    m_bMissingPixels = true;
    if (m_hWnd != nullptr)
        InvalidateRect(&m_upper, FALSE);
}

void CVDlgTICGraph::DrawGraph()
{
    // No background erase is requested, because Paint covers the full client area itself.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// Composes everything in an off-screen bitmap and copies it over in one step, so the fills and
// lines never appear one after another on the screen.
void CVDlgTICGraph::Paint(CDC& target)
{
    CRect client;
    GetClientRect(&client);
    // An empty client area, as in a minimised window, gives no size for a bitmap.
    if (client.IsRectEmpty())
        return;
    CBitmapDC canvas(target, client.Width(), client.Height());
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, vdlgticgraphdraw::kFace);
    dc.FillSolidRect(&m_upper, RGB(0, 0, 0));
    dc.FillSolidRect(&m_lower, RGB(0, 0, 0));
    if (m_bMissingPixels) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 0));
        CRect text(m_upper.left, m_upper.CenterPoint().y, m_upper.right, m_upper.bottom);
        dc.DrawText(CVAPIMLSupport::GetString(vdlgticgraphdraw::kMissingPixelsText), &text, DT_CENTER | DT_TOP);
    } else {
        DrawGraph(dc);
    }
    // Drawn in both cases: the missing-pixels message concerns the upper pane alone.
    DrawCursorPane(dc);
    target.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
}

void CVDlgTICGraph::DrawGraph(CDC& dc)
{
    // An empty index range leaves nothing to plot, and a scale without a range would make the
    // divisions by it meaningless.
    if (!m_bShown || m_nEndIndex == m_nFirstIndex || m_scale.maximum == m_scale.minimum)
        return;
    const AxesBox box = BoxOf(m_upper);
    // The axes come first: they switch the text background to transparent, which DrawXLabels
    // relies on without setting it.
    DrawAxes(dc, box, m_scale.minimum, m_scale.maximum, m_scale.step);
    DrawXLabels(dc, box);
    DrawCurves(dc, box);
    DrawLegend(dc, box);
}

void CVDlgTICGraph::DrawAxes(CDC& dc, const AxesBox& box, double minimum, double maximum, double step)
{
    namespace d = vdlgticgraphdraw;
    dc.SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, 1, d::kAxis);
    CFont font;
    MakeAxisFont(font);
    // Declared after the pen and the font, so these two selections are destroyed before the
    // objects they refer to.
    const CSelectedObject penIn(dc.GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject fontIn(dc.GetSafeHdc(), font.GetSafeHandle());
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.left, box.bottom);
    dc.LineTo(box.right, box.bottom);
    dc.SetTextColor(RGB(255, 255, 255));
    // Eleven ticks from the top down, labels cut to whole numbers. With a minimum of -100 and a
    // step of 25 they run from 150 through 0 at k = 6 to -100. The labels match the curve when the
    // step is a tenth of the range.
    for (int k = 0; k <= 10; ++k) {
        const int y = box.top + static_cast<int>(k * box.Height() / 10.0 + 0.5);
        CString label;
        label.Format(L"%d", static_cast<int>((10 - k) * step + minimum));
        d::Text(dc, Scaled(15), y - Scaled(7), label);
        dc.MoveTo(box.left - 5, y);
        dc.LineTo(box.left + 5, y);
    }
    // True when zero lies strictly between the limits; if a limit is itself zero, no separate line
    // is drawn.
    if (minimum * maximum < 0) {
        CPen dotted(PS_DOT, 1, d::kZeroLine);
        const CSelectedObject dottedIn(dc.GetSafeHdc(), dotted.GetSafeHandle());
        // The offset is negative, so subtracting 0.5 before the cut rounds to the nearest pixel.
        // From -50 to 150 in a box 200 high it is -50, the height ValueToY gives for zero.
        const int y0 = box.bottom + static_cast<int>(minimum * box.Height() / (maximum - minimum) - 0.5);
        dc.MoveTo(box.left - 5, y0);
        dc.LineTo(box.right, y0);
        dc.SetTextColor(d::kZeroLine);
        // Puts the digit's lower edge on the line. The former alignment is restored because the
        // other labels are placed by their top.
        const UINT align = dc.SetTextAlign(TA_BOTTOM);
        d::Text(dc, box.right, y0, L"0");
        dc.SetTextAlign(align);
    }
}

void CVDlgTICGraph::DrawXLabels(CDC& dc, const AxesBox& box)
{
    const int n = m_nEndIndex - m_nFirstIndex + 1;
    const double dx = static_cast<double>(box.Width()) / n;
    // Whole division thins the labels to about ten: n = 45 labels each 4th index. Below 10 it
    // gives 0, which the test in the loop catches before the modulo and labels every tick that has
    // room.
    const int every = n / 10;
    CPen pen(PS_SOLID, 1, vdlgticgraphdraw::kAxis);
    CFont font;
    MakeAxisFont(font);
    const CSelectedObject penIn(dc.GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject fontIn(dc.GetSafeHdc(), font.GetSafeHandle());
    dc.SetTextColor(RGB(255, 255, 255));
    for (int i = m_nFirstIndex; i < m_nEndIndex; ++i) {
        const int x = box.left + static_cast<int>((i - m_nFirstIndex) * dx + 0.5);
        dc.MoveTo(x, box.bottom);
        dc.LineTo(x, box.bottom + 5);
        if ((every == 0 || i % every == 0) && x + 10 < box.right) {
            CString label;
            label.Format(L"%d", m_nXAxisMode == 1 ? i + 1 : CVTICCurveMath::ImageSeconds(m_imageTimes, i, m_nImageCount));
            vdlgticgraphdraw::Text(dc, x, box.bottom + 10, label);
        }
    }
    if (m_nXAxisMode == 0)
        vdlgticgraphdraw::Text(dc, box.right - 15, box.bottom + 15, L"sec.");
}

void CVDlgTICGraph::DrawCurves(CDC& dc, const AxesBox& box)
{
    IVTICManager* manager = GetViewerObject<IVTICManager>(corbant::kViewerTICManager);
    // -1 matches no curve, so none is marked when there is no manager.
    const int selected = manager != nullptr ? manager->GetSelectedIndex() : -1;
    const int n = m_nEndIndex - m_nFirstIndex + 1;
    for (size_t c = 0; c < m_curves.size(); ++c) {
        const _TIME_INTENSITY_CURVE* record = m_curves[c];
        if (record == nullptr || record->values.empty())
            return;
        if (!IsCurveShown(static_cast<int>(c)))
            continue;
        CPen pen(PS_SOLID, 1, record->colour);
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        const CSelectedObject penIn(dc.GetSafeHdc(), pen.GetSafeHandle());
        // A record may hold fewer values than the range has positions; its line then simply ends
        // early.
        for (int i = m_nFirstIndex; i < m_nEndIndex && i < static_cast<int>(record->values.size()); ++i) {
            const int k = i - m_nFirstIndex;
            const int x = static_cast<int>(box.left + static_cast<double>(k) * box.Width() / n);
            const int y = ValueToY(record->values[static_cast<size_t>(i)]);
            if (k == 0)
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
            if (static_cast<int>(c) == selected) {
                // The white pen is selected just for this block, so the next segment is drawn in
                // the curve's colour again. The ellipse excludes its right and bottom edges,
                // giving a hollow ring 3 pixels wide centred on the point.
                const CSelectedObject whiteIn(dc.GetSafeHdc(), white.GetSafeHandle());
                const CSelectedObject hollow(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
                dc.Ellipse(x - 1, y - 1, x + 2, y + 2);
                dc.MoveTo(x, y);
            }
        }
    }
}

// Also places the check boxes, so they follow the zoom and the pane each time the graph is
// painted. Above kMaxLegend curves, neither the colour bars nor the boxes are handled here.
void CVDlgTICGraph::DrawLegend(CDC& dc, const AxesBox& box)
{
    const int count = static_cast<int>(m_curves.size());
    if (count < 1 || count > kMaxLegend)
        return;
    for (int i = 0; i < count; ++i) {
        if (m_curves[static_cast<size_t>(i)] == nullptr)
            continue;
        // Rows are 20 units apart before zoom: at 1.5, row 2 starts 60 pixels below the box's top.
        const int y = box.top + Scaled(20.0 * i);
        dc.FillSolidRect(box.right + Scaled(32), y, Scaled(24), Scaled(10), m_curves[static_cast<size_t>(i)]->colour);
        if (CEXButton* check = GetCheck(i))
            if (check->GetSafeHwnd() != nullptr)
                check->MoveWindow(box.right + Scaled(16), y, Scaled(12), Scaled(11), FALSE);
    }
}

// Uses the cursor curve's own minimum and maximum, independent of m_scale and of the check boxes.
void CVDlgTICGraph::DrawCursorPane(CDC& dc)
{
    if (m_cursorValues.empty())
        return;
    // A flat curve has no vertical scale: it is drawn along the middle of the pane.
    const AxesBox box = BoxOf(m_lower);
    const double step = CVTICCurveMath::CursorStep(m_cursorMinimum, m_cursorMaximum);
    DrawAxes(dc, box, m_cursorMinimum, m_cursorMaximum, step);
    CPen yellow(PS_SOLID, 1, RGB(255, 255, 0));
    const CSelectedObject penIn(dc.GetSafeHdc(), yellow.GetSafeHandle());
    // One more than the number of values, as in the upper pane, so the last point stays clear of
    // the right edge.
    const int n = static_cast<int>(m_cursorValues.size()) + 1;
    for (size_t k = 0; k < m_cursorValues.size(); ++k) {
        const int x = static_cast<int>(box.left + static_cast<double>(k) * box.Width() / n);
        const int y =
            CVTICCurveMath::ValueY(m_cursorValues[k], m_cursorMinimum, m_cursorMaximum, box.bottom, box.Height());
        if (k == 0)
            dc.MoveTo(x, y);
        else
            dc.LineTo(x, y);
    }
}
