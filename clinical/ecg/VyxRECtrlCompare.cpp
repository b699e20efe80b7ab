// The report control's compare mode: further report files laid over the report in their own
// colours, or shown in stacked or side-by-side panes; the current one dragged or panned.
#include "ecg/VyxRECtrl.h"

#include "common/VyxGF.h"

#include "ui/User.h"

namespace vyx_re_ctrl_compare {

constexpr float kLabelInset = 20;  // pixels from a pane's corner

// Keeps the colour's red, green and blue but replaces its alpha, so the alpha given with a
// compared report has no effect where this is used.
Gdiplus::Color WithAlpha(Gdiplus::Color color, BYTE alpha)
{
    return Gdiplus::Color(alpha, color.GetR(), color.GetG(), color.GetB());
}

CString Str(const _bstr_t& text)
{
    // A _bstr_t without a string converts to a null pointer, which becomes an empty CString here.
    const wchar_t* p = text;
    return p ? CString(p) : CString();
}

}  // namespace vyx_re_ctrl_compare

void VyxRECtrl::SetCompareMode(int mode)
{
    // Mode 0 lays the reports over each other, 1 stacks panes and 2 sets them side by side. Pane
    // sizes depend on it, hence the new layout.
    m_nCompareMode = VyxGF::ValidValue(mode, 0, 2, 0);
    RecalcLayout(1);
}

// The item is built apart from the list and joins it only after its file has opened, so a failure
// leaves the list, the current report and the id counter unchanged.
BOOL VyxRECtrl::AddCompare(const wchar_t* path, Gdiplus::Color color, UINT& id)
{
    auto item = std::make_unique<__VYXRE_COMPARE_ITEM>();
    item->file = std::make_unique<VyxREFile>(nullptr, 1, nullptr);
    if (!path || !item->file->Open(path))
        return FALSE;
    item->color = color;
    // The counter is raised first, so ids start at 1. RemoveCompareAll sets it back to 0, after
    // which ids are handed out again from 1; an id kept from before may then name another report.
    item->id = static_cast<UINT>(++m_nNextCompareID);
    // A new report starts 1 mm to the right and below, so an identical one does not cover the
    // original exactly.
    item->offsetX = item->offsetY = 1.0f;
    id = item->id;
    // The raw pointer stays valid after the move below and when the vector grows, because only the
    // owning pointers move, not the item.
    m_pCurrentCompare = item.get();
    m_CompareItems.push_back(std::move(item));
    RecalcLayout(1);
    return TRUE;
}

int VyxRECtrl::FindCompare(UINT id) const
{
    for (size_t i = 0; i < m_CompareItems.size(); ++i)
        if (m_CompareItems[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

const VyxRECtrl::__VYXRE_COMPARE_ITEM* VyxRECtrl::GetCompareItem(int index) const
{
    return index >= 0 && index < GetCompareCount() ? m_CompareItems[static_cast<size_t>(index)].get() : nullptr;
}

void VyxRECtrl::RemoveCompare(UINT id)
{
    const int index = FindCompare(id);
    if (index < 0)
        return;
    // The current pointer does not own its item, so it must be cleared before the erase destroys
    // what it points to.
    if (m_pCurrentCompare == m_CompareItems[static_cast<size_t>(index)].get())
        m_pCurrentCompare = nullptr;
    m_CompareItems.erase(m_CompareItems.begin() + index);
}

void VyxRECtrl::RemoveCompareAll(int recalc)
{
    m_CompareItems.clear();
    m_nNextCompareID = 0;
    m_pCurrentCompare = nullptr;
    if (recalc)
        RecalcLayout(1);
}

BOOL VyxRECtrl::SetCurrentCompare(UINT id)
{
    const int index = FindCompare(id);
    if (index < 0)
        return FALSE;
    m_pCurrentCompare = m_CompareItems[static_cast<size_t>(index)].get();
    Refresh();
    return TRUE;
}

BOOL VyxRECtrl::SetCompareOffset(UINT id, float x, float y)
{
    const int index = FindCompare(id);
    if (index >= 0) {
        // Offsets are kept in millimetres at 100 %, so a report keeps its place relative to the
        // page when the zoom changes.
        m_CompareItems[static_cast<size_t>(index)]->offsetX = x;
        m_CompareItems[static_cast<size_t>(index)]->offsetY = y;
    }
    return TRUE;
}

// Gives four lines: ID, full name, age with its unit, and gender. An absent value leaves its part
// empty but keeps the line breaks. A null file gives an empty text.
_bstr_t VyxRECtrl::GetOverlayInfoText(VyxREFile* file)
{
    if (!file)
        return _bstr_t(L"");
    const VyxXMLPatientInfo& patient = file->m_PatientInfo;
    using vyx_re_ctrl_compare::Str;
    const CString text = Str(patient.ID) + L"\n" + Str(patient.Name.GetFullName(VYX_NAME_GIVEN_FIRST, 1)) + L"\n" +
                         Str(patient.Age) + Str(patient.AgeUnit) + L"\n" + Str(patient.Gender);
    return _bstr_t(text.GetString());
}

// The reports share one overlay document, which is filled again from the item's file before each
// drawing. Callers must have checked that the document exists and set its display info, cell size
// and overlay mode. The offsets are in pixels.
void VyxRECtrl::DrawCompareItem(Gdiplus::Graphics* graphics, const Gdiplus::RectF& clip,
                                const __VYXRE_COMPARE_ITEM& item, float offsetX, float offsetY)
{
    // The source is local, so it has to last through both the refresh and the draw below.
    VyxREDataSource source;
    source.SetREFile(item.file.get());
    m_pOverlayDocument->RefreshData(&source);
    m_pOverlayDocument->Draw(graphics, clip, offsetX, offsetY, m_nZoom, m_nPageArrangement, m_fPageGap);
}

void VyxRECtrl::DrawOverlay(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    const Gdiplus::RectF clip(static_cast<Gdiplus::REAL>(rect.X), static_cast<Gdiplus::REAL>(rect.Y),
                              static_cast<Gdiplus::REAL>(rect.Width), static_cast<Gdiplus::REAL>(rect.Height));
    m_Document.Draw(graphics, clip, static_cast<float>(m_nPageOffsetX), static_cast<float>(m_nPageOffsetY), m_nZoom,
                    m_nPageArrangement, m_fPageGap);
    if (!m_pOverlayDocument || m_CompareItems.empty())
        return;
    // The copy takes over the main document's settings on each paint, so speed, gain and cell size
    // match in the reports laid over each other.
    m_pOverlayDocument->SetDisplayInfo(m_Document.GetDisplayInfo());
    m_pOverlayDocument->SetPixelPerMM(m_Document.GetPixelPerMM());
    for (const std::unique_ptr<__VYXRE_COMPARE_ITEM>& item : m_CompareItems) {
        // The one being dragged is drawn alone over the cached rest.
        if (item.get() == m_pCurrentCompare && GetDragMode() == VYX_RE_DRAG_MOVE_COMPARE)
            continue;
        m_pOverlayDocument->EnableOverlayMode(1, vyx_re_ctrl_compare::WithAlpha(item->color, m_nOverlayAlpha));
        // The report's own offset is added to the centring offset in pixels: 1 mm at 4 pixels per
        // mm and 200 % is 8 pixels.
        DrawCompareItem(graphics, clip, *item, static_cast<float>(m_nPageOffsetX) + MMToPixels(item->offsetX, m_nZoom),
                        static_cast<float>(m_nPageOffsetY) + MMToPixels(item->offsetY, m_nZoom));
    }
    // Overlay mode stays set in the shared document until changed, so it is switched off once the
    // loop is done.
    m_pOverlayDocument->EnableOverlayMode(0, Gdiplus::Color(255, 0, 0, 0));
}

void VyxRECtrl::DrawPaneLabel(Gdiplus::Graphics* graphics, const CString& text, Gdiplus::Color color, float x, float y)
{
    m_OverlayText.SetText2(text);
    m_OverlayText.SetTextColor(vyx_re_ctrl_compare::WithAlpha(color, m_nOverlayAlpha));
    m_OverlayText.SetDesignRect(0, 0, 400, 120);
    m_OverlayText.SetModify(1);
    // A fixed 100 is passed instead of the control's zoom, so labels don't grow with the page.
    m_OverlayText.Draw(graphics, x + vyx_re_ctrl_compare::kLabelInset, y + vyx_re_ctrl_compare::kLabelInset, 100);
}

// Divides the rectangle evenly among the control's own report and the compared ones. With two
// compared reports and a height of 900, stacked panes start at 0, 300 and 600. The own report
// comes first, and the clip keeps each report inside its pane.
void VyxRECtrl::DrawPanes(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    const bool stacked = m_nCompareMode == 1;
    const int n = GetCompareCount();
    const float s = static_cast<float>(stacked ? rect.Height : rect.Width) / static_cast<float>(n + 1);
    Gdiplus::RectF clip(static_cast<Gdiplus::REAL>(rect.X), static_cast<Gdiplus::REAL>(rect.Y),
                        static_cast<Gdiplus::REAL>(rect.Width), static_cast<Gdiplus::REAL>(rect.Height));
    if (n > 0)
        (stacked ? clip.Height : clip.Width) = s;
    float px = static_cast<float>(m_nPageOffsetX), py = static_cast<float>(m_nPageOffsetY);
    m_Document.Draw(graphics, clip, px, py, m_nZoom, m_nPageArrangement, m_fPageGap);
    if (n == 0)
        return;
    // Labels and split lines start from the scroll position, so they keep their place in the view
    // while the pages scroll beneath them.
    const CPoint scroll = GetScrollPosEx();
    float sx = static_cast<float>(scroll.x), sy = static_cast<float>(scroll.y);
    m_SplitLine.SetPixelPerMM(m_Document.GetPixelPerMM());
    if (stacked)
        m_SplitLine.SetLine(0, 0, static_cast<float>(rect.Width + 2 * m_nPageOffsetX), 0);
    else
        m_SplitLine.SetLine(0, 0, 0, static_cast<float>(rect.Height + 2 * m_nPageOffsetY));
    DrawPaneLabel(graphics, L"[Original]\n" + vyx_re_ctrl_compare::Str(GetOverlayInfoText(this)),
                  Gdiplus::Color(255, 0x80, 0x80, 0x80), sx, sy);
    // The own report and its label are already drawn at this point; only the compared panes need
    // the copy.
    if (!m_pOverlayDocument)
        return;
    m_pOverlayDocument->SetDisplayInfo(m_Document.GetDisplayInfo());
    m_pOverlayDocument->SetPixelPerMM(m_Document.GetPixelPerMM());
    m_pOverlayDocument->EnableOverlayMode(0, Gdiplus::Color(255, 0, 0, 0));
    // Pane 0 is the control's own report, so pane k shows item k - 1. Position, label origin and
    // clip move on together by one pane before each drawing.
    for (int k = 1; k <= n; ++k) {
        const __VYXRE_COMPARE_ITEM& item = *m_CompareItems[static_cast<size_t>(k - 1)];
        (stacked ? py : px) += s;
        (stacked ? sy : sx) += s;
        (stacked ? clip.Y : clip.X) += s;
        DrawCompareItem(graphics, clip, item, px, py);
        m_SplitLine.SetModify(1);
        m_SplitLine.Draw(graphics, sx, sy, 100);
        CString label;
        label.Format(L"[Compare %d]\n", k);
        DrawPaneLabel(graphics, label + vyx_re_ctrl_compare::Str(GetOverlayInfoText(item.file.get())), item.color, sx, sy);
    }
}

// Records the whole distance from the drag's start, replacing the last value instead of adding to
// it. Moving 80 pixels at 4 pixels per mm and 200 % gives 10 mm. The stored offset is not touched
// here.
void VyxRECtrl::AdjustOverlay(CPoint start, CPoint point)
{
    if (!m_pCurrentCompare || m_nCompareMode != 0)
        return;
    m_pCurrentCompare->dragX = PixelsToMM(static_cast<float>(point.x - start.x), m_nZoom);
    m_pCurrentCompare->dragY = PixelsToMM(static_cast<float>(point.y - start.y), m_nZoom);
    // RDW_UPDATENOW paints before the call returns, so the report follows the mouse without
    // waiting for a later paint message.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void VyxRECtrl::OnDrawNoneCapturedEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    // Only while it is dragged is the current report left out of the cached content.
    if (m_nCompareMode != 0 || !m_pCurrentCompare || !m_pOverlayDocument || GetDragMode() != VYX_RE_DRAG_MOVE_COMPARE)
        return;
    graphics->SetPageUnit(Gdiplus::UnitPixel);
    const Gdiplus::RectF clip(static_cast<Gdiplus::REAL>(rect.X), static_cast<Gdiplus::REAL>(rect.Y),
                              static_cast<Gdiplus::REAL>(rect.Width), static_cast<Gdiplus::REAL>(rect.Height));
    const __VYXRE_COMPARE_ITEM& item = *m_pCurrentCompare;
    // The shared document is set up again here because this drawing does not pass through
    // DrawOverlay's loop.
    m_pOverlayDocument->SetDisplayInfo(m_Document.GetDisplayInfo());
    m_pOverlayDocument->SetPixelPerMM(m_Document.GetPixelPerMM());
    m_pOverlayDocument->EnableOverlayMode(1, vyx_re_ctrl_compare::WithAlpha(item.color, m_nOverlayAlpha));
    // Adds the unfinished drag to the stored offset, so the report appears where it is being held.
    DrawCompareItem(graphics, clip, item,
                    static_cast<float>(m_nPageOffsetX) + MMToPixels(item.offsetX + item.dragX, m_nZoom),
                    static_cast<float>(m_nPageOffsetY) + MMToPixels(item.offsetY + item.dragY, m_nZoom));
    m_pOverlayDocument->EnableOverlayMode(0, Gdiplus::Color(255, 0, 0, 0));
}

// While a compared report is being moved in overlay mode, a pan shifts that report instead of
// going to the window base. Each dx and dy is a step added to the offset, unlike the total
// distance kept in AdjustOverlay.
void VyxRECtrl::OnUpdatePan(POINT position, int dx, int dy)
{
    if (GetDragMode() == VYX_RE_DRAG_MOVE_COMPARE && m_nCompareMode == 0 && m_pCurrentCompare) {
        m_pCurrentCompare->offsetX += PixelsToMM(static_cast<float>(dx), m_nZoom);
        m_pCurrentCompare->offsetY += PixelsToMM(static_cast<float>(dy), m_nZoom);
        Invalidate(FALSE);
        return;
    }
    VyxBaseCtrlEx::OnUpdatePan(position, dx, dy);
}

void VyxRECtrl::OnResetCursor()
{
    const int mode = GetDragMode();
    // Compared reports can be moved only in overlay mode, so in the pane modes the cursor is left
    // as it is.
    if (mode == VYX_RE_DRAG_MOVE_COMPARE && m_nCompareMode != 0)
        return;
    if (mode == VYX_RE_DRAG_GLASS) {
        // Hidden while the glass is dragged: the glass's cross marks the point.
        ::SetCursor(IsDragging() ? nullptr : ::LoadCursorW(nullptr, IDC_CROSS));
        return;
    }
    VyxBaseCtrlEx::OnResetCursor();
}
