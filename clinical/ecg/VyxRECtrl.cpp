/*
 * Sets the report control's defaults and keeps its zoom, cell size, layout and painting in step
 * with the open report file. The control is its own data source: opening or closing a file, or
 * changing the cell size, runs RefreshData to fill m_Document again and then asks for a new
 * layout. OnRecalcLayout turns the document's size and the zoom into page offsets and pane sizes,
 * which painting and page capture read later. The compare mode and the number of compared reports
 * decide how the client is divided.
 */
#include "ecg/VyxRECtrl.h"

#include "common/VyxGF.h"

#include "ui/User.h"

#include <algorithm>

namespace vyx_re_ctrl {

constexpr int kMinimumZoom = 1;
constexpr int kMaximumZoom = 1000;
// ZoomOut refuses to go below this, while SetZoom goes down to kMinimumZoom, so fitting a very
// large strip can still give a smaller zoom.
constexpr int kZoomOutFloor = 10;

} // namespace vyx_re_ctrl

// Virtual calls made in this body, such as SetDragMode, run this class's version and not that of a
// class derived from it.
VyxRECtrl::VyxRECtrl(VyxLog* log, int inheritPrefix, const wchar_t* name)
    : VyxBaseCtrlEx(L"VyxRECtrl"), VyxREFile(log, inheritPrefix, name)
{
    m_DataSource.SetREFile(this);
    EnablePopup(1);
    SetDragMode(VYX_RE_DRAG_NONE);
    SetDragShape(VYX_DRAG_SHAPE_LINE);
    SetDragPenColorEx(255, 0, 0, 128);
    SetDragPenStyleEx(Gdiplus::DashStyleDot, Gdiplus::LineJoinRound, Gdiplus::DashCapRound);
    SetDragPenCapEx(Gdiplus::LineCapDiamondAnchor, Gdiplus::LineCapCustom, nullptr, &m_ArrowCap);
    ShowTick(0);
    m_TickPen.SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
    // Colours are ARGB: the leading 0x80 makes the tick half transparent, while 0xFF in the pens
    // below is opaque.
    m_TickPen.SetPenColor(0x800000FFul);
    m_MeasureLine.GetLinePen().SetPenWidth(Gdiplus::UnitMillimeter, 1.0f);
    SetCompareMode(1);
    m_nOverlayAlpha = 204;
    m_SplitLine.SetPenColor(0xFF000000ul);
    m_SplitLine.SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
    m_OverlayText.SetFontSize(16, Gdiplus::UnitPoint);
    m_OverlayText.SetFontStyle(Gdiplus::FontStyleBold);
    m_OverlayText.SetTextAlignHorizontal(Gdiplus::StringAlignmentNear);
    m_OverlayText.SetTextAlignVertical(Gdiplus::StringAlignmentNear);
    m_OverlayText.TextOutline(1);
    SetGlassInfo(500, 500, 4, 1, 1);
    for (Tolvask_Pen* pen : {&m_GlassOutlinePen, &m_GlassCenterPen}) {
        pen->SetPenColor(0xFFFF0000ul);
        pen->SetPenWidth(Gdiplus::UnitPixel, 1.0f);
    }
    m_QTcBox.SetDesignRect(0, 0, 360, 26);
    m_QTcBox.EnableFill(1);
    m_QTcBox.SetFillColor(0xFFFF0000ul);
    m_QTcBox.SetPenNull(1);
    m_QTcBox.SetTextColor(0xFFFFFFFFul);
    m_QTcBox.TextOutline(1);
    m_QTcBox.SetFontStyle(Gdiplus::FontStyleBold);
    m_QTcBox.SetFontSize(14, Gdiplus::UnitPoint);
    m_QTcBox.SetTextAlign(Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear);
    ClearMeasure(0);
    SelectDefaultDesign();
}

VyxRECtrl::~VyxRECtrl()
{
    // The window goes while this object can still answer its last messages.
    if (m_hWnd)
        DestroyWindow();
    m_pGlassDocument.reset();
    m_pOverlayDocument.reset();
    ClearMeasure(0);
    RemoveCompareAll(0);
}

// Clamping comes before the comparison, so asking for 2000 when the zoom is already 1000 changes
// nothing and triggers no layout.
void VyxRECtrl::SetZoom(int zoom, int recalc)
{
    // Beyond these bounds every size of the page strip is empty or unreasonably large.
    zoom = std::clamp(zoom, vyx_re_ctrl::kMinimumZoom, vyx_re_ctrl::kMaximumZoom);
    if (zoom == m_nZoom)
        return;
    m_nZoom = zoom;
    // The drag pen follows the size of a millimetre on screen: 4 pixels per mm at 150 % gives 6,
    // and at 10 % the integer result 0 is raised to 1.
    SetDragPenWidth(std::max(1, m_Document.GetPixelPerMM() * zoom / 100));
    RecalcLayout(recalc);
}

// A step is a percentage of the freeze zoom: with a freeze zoom of 50, a step of 10 adds 5.
void VyxRECtrl::ZoomIn(int step) { SetZoom(m_nZoom + step * m_nFreezeZoom / 100, 1); }

void VyxRECtrl::ZoomOut(int step)
{
    // A step that would pass the floor is dropped, not shortened: from 12 with a step of 10 and a
    // freeze zoom of 100 the result is 2, so the zoom stays 12.
    const int zoom = m_nZoom - step * m_nFreezeZoom / 100;
    if (zoom >= vyx_re_ctrl::kZoomOutFloor)
        SetZoom(zoom, 1);
}

void VyxRECtrl::ZoomToFreeze() { SetZoom(m_nFreezeZoom, 1); }

void VyxRECtrl::SetCellSize(int pixelsPerMM)
{
    if (pixelsPerMM < 1)
        return;
    m_Document.SetPixelPerMM(pixelsPerMM);
    // The data is refreshed after the new cell size is set and before the layout, which measures
    // the document.
    RefreshData(0);
    RecalcLayout(1);
}

float VyxRECtrl::FitRatio(UINT mode, const Gdiplus::SizeF& size) const
{
    // The window less its border on both sides.
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    // Adds up to the window's width less twice the left border: edges at 100 and 900 with the
    // client starting at 104 give 1000 - 208 = 792. Scroll bars now showing are not subtracted, so
    // they don't sway the fit.
    float width = static_cast<float>(window.left + window.right - 2 * origin.x);
    float height = static_cast<float>(window.top + window.bottom - 2 * origin.y);
    if (mode == 3)
        mode = size.Height >= size.Width ? 0 : 1;
    switch (mode) {
    case 0: {
        float r = width / size.Width;
        // If the strip overflows in the other direction at this ratio, a scroll bar takes room, so
        // the ratio is worked out again with less.
        if (static_cast<int>(size.Height * r) > height) {
            width -= static_cast<float>(::GetSystemMetrics(SM_CYHSCROLL));
            r = width / size.Width;
        }
        return r;
    }
    case 1: {
        float r = height / size.Height;
        if (static_cast<int>(size.Width * r) > width) {
            height -= static_cast<float>(::GetSystemMetrics(SM_CXVSCROLL));
            r = height / size.Height;
        }
        return r;
    }
    case 2: return std::min(width / size.Width, height / size.Height);
    default: return 0;
    }
}

// The strip is measured at 100 %, so the ratio times 100 is the zoom itself: a ratio of 0.5 gives
// 50. Flags with neither bit set count as fitting by zoom.
void VyxRECtrl::FitToControl(UINT mode, UINT flags, BOOL freeze)
{
    const Gdiplus::SizeF size = m_Document.GetSize(Gdiplus::UnitPixel, 100, m_nPageArrangement, m_fPageGap);
    // An unknown mode or an empty page strip has nothing to fit: the zoom stays.
    if (mode > 3 || !m_hWnd || size.Width <= 0 || size.Height <= 0)
        return;
    const bool byCell = (flags & 2) != 0;
    const bool byZoom = (flags & 1) != 0 || !byCell;
    const float r = FitRatio(mode, size);
    const int cells = static_cast<int>(static_cast<float>(m_Document.GetPixelPerMM()) * r);
    // With both flags the cell size takes the whole-pixel part and the zoom the rest. Ten pixels
    // per mm at a ratio of 0.57 becomes 5; the nested call measures the strip again and fits what
    // remains. Its flags of 1 end the recursion.
    if (byCell && byZoom) {
        if (cells > 0)
            m_Document.SetPixelPerMM(cells);
        FitToControl(mode, 1, freeze);
        return;
    }
    if (byCell) {
        // A small ratio can leave no whole pixel, as 4 * 0.2 does, and then the zoom does the
        // fitting.
        if (cells <= 0) {
            FitToControl(mode, 1, freeze);
            return;
        }
        // The ratio holds for a zoom of 100 %. No layout is asked for here because SetCellSize
        // does it next.
        SetZoom(100, 0);
        SetCellSize(cells);
    } else {
        SetZoom(static_cast<int>(r * 100), 1);
    }
    if (freeze)
        m_nFreezeZoom = m_nZoom;
}

// Works out the room for one pane: with two compared reports stacked, a height of 900 becomes 300.
// The returned size is that of one page strip, not of the panes together.
CSize VyxRECtrl::OnRecalcLayout(int cx, int cy)
{
    const Gdiplus::SizeF size = m_Document.GetSize(Gdiplus::UnitPixel, m_nZoom, m_nPageArrangement, m_fPageGap);
    const int width = static_cast<int>(size.Width), height = static_cast<int>(size.Height);
    int columns = 1, rows = 1;
    const int items = GetCompareCount();
    if (items > 0 && m_nCompareMode == 1) {
        rows = items + 1;
        cy /= rows;
    } else if (items > 0 && m_nCompareMode == 2) {
        columns = items + 1;
        cx /= columns;
    }
    SetPaneGrid(columns, rows);
    if (!IsScrollBarSuppressed()) {
        // One scroll bar serves the whole grid, so each pane gives up just its share of the
        // thickness.
        if (width > cx)
            cy -= GetHScrollBarHeight() / rows;
        if (height > cy)
            cx -= GetVScrollBarWidth() / columns;
    }
    // Centres a strip smaller than its pane; a larger one starts at 0.
    m_nPageOffsetX = cx > width ? (cx - width) / 2 : 0;
    m_nPageOffsetY = cy > height ? (cy - height) / 2 : 0;
    m_fPaneHeight = static_cast<float>(cy);
    m_fPaneWidth = static_cast<float>(cx);
    return CSize(width, height);
}

BOOL VyxRECtrl::OnDrawPrepareEx(Gdiplus::Graphics*, Gdiplus::Rect) { return TRUE; }

void VyxRECtrl::OnDrawEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    graphics->SetPageUnit(Gdiplus::UnitPixel);
    if (m_nCompareMode == 0)
        DrawOverlay(graphics, rect);
    else
        DrawPanes(graphics, rect);
    // Measures, ticks and the QTc box come last so that they lie on top of the reports.
    DrawMeasure(graphics);
    DrawTick(graphics, rect);
    DrawQTc(graphics, rect);
}

float VyxRECtrl::PixelsToMM(float pixels, int zoom) const
{
    return pixels * 100.0f / static_cast<float>(zoom) / static_cast<float>(m_Document.GetPixelPerMM());
}

float VyxRECtrl::MMToPixels(float mm, int zoom) const
{
    return mm * static_cast<float>(m_Document.GetPixelPerMM()) * static_cast<float>(zoom) / 100.0f;
}

void VyxRECtrl::ApplyWaveAccessory(VyxREDocument& document) const
{
    document.SetWaveAccessory(static_cast<VYX_ECG_SEPARATOR_STYLE>(m_nSeparatorStyle),
                              static_cast<VYX_ECG_GAIN_STYLE>(m_nGainStyle),
                              static_cast<VYX_ECG_GAIN_DISPLAY>(m_nGainDisplay));
}

void VyxRECtrl::Refresh()
{
    ApplyWaveAccessory(m_Document);
    for (VyxREDocument* copy : {m_pGlassDocument.get(), m_pOverlayDocument.get()})
        if (copy)
            ApplyWaveAccessory(*copy);
    // The flag spares the document a refill when only the look has changed.
    if (m_DataSource.IsModified()) {
        m_Document.RefreshData(&m_DataSource);
        m_DataSource.SetModify(0);
    }
    VyxBaseCtrlEx::Refresh();
}

void VyxRECtrl::RefreshData(int refresh)
{
    m_Document.RefreshData(&m_DataSource);
    m_DataSource.SetModify(0);
    if (refresh)
        Refresh();
}



void VyxRECtrl::SetGlassInfo(UINT width, UINT height, UINT magnification, UINT shape, UINT mode)
{
    m_fGlassWidth = static_cast<float>(width);
    m_fGlassHeight = static_cast<float>(height);
    m_nGlassMagnification = magnification;
    m_nGlassShape = shape;
    m_nGlassMode = mode;
}

int VyxRECtrl::OnFileOpen(LPCTSTR path)
{
    const int result = VyxREFile::OnFileOpen(path);
    // The gains go in before the refresh below, and a failed open leaves the displayed gains
    // alone.
    if (result && m_bUseFileGain) {
        m_Document.GetDisplayInfo().nLimbGain = m_WaveInfo.nLimbGain;
        m_Document.GetDisplayInfo().nChestGain = m_WaveInfo.nChestGain;
    }
    CreateCloneDocuments();
    RefreshData(0);
    RecalcLayout(1);
    return result;
}

void VyxRECtrl::OnFileClose()
{
    VyxREFile::OnFileClose();
    ClearMeasure(0);
    RemoveCompareAll(0);
    RefreshData(0);
    RecalcLayout(1);
}

void VyxRECtrl::OnHistoryChanged() { Refresh(); }

int VyxRECtrl::CaptureOnlyPage(CBitmap& bitmap)
{
    if (!m_hWnd)
        return 0;
    CRect client;
    GetClientRect(&client);
    // Cuts the centring margin from both sides: a client 1000 wide with an offset of 100 yields
    // 800.
    const int x = std::max(m_nPageOffsetX, 0), y = std::max(m_nPageOffsetY, 0);
    return Capture(bitmap, x, y, client.Width() - 2 * x, client.Height() - 2 * y);
}
