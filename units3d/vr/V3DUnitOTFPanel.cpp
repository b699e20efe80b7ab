/*
 * Draws two small buttons in a cell's bottom right corner, finds the one under a point and turns a
 * press into showing or hiding the editor window. Drawing, hit test and hover take their places
 * from the same ButtonRect, so what is seen is what can be pressed. The editor is made on the
 * first press that needs it and kept from then on, hidden or shown.
 */
#include "units3d/vr/V3DUnitOTFPanel.h"

#include "otf/VDlgOTFControl.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

namespace v3dunitotfpanel {

constexpr int kWidth = 48;
constexpr int kHeight = 16;
constexpr int kMargin = 6;

} // namespace v3dunitotfpanel

CV3DUnitOTFPanel::CV3DUnitOTFPanel() = default;

// Defined here because the unique_ptr needs the complete editor type to delete it, and the header
// only declares that type.
CV3DUnitOTFPanel::~CV3DUnitOTFPanel() = default;

CRect CV3DUnitOTFPanel::ButtonRect(const CRect& cell, Button button)
{
    using namespace v3dunitotfpanel;
    // A cell under 144 by 48 gets an empty rectangle, which Draw skips and no point can hit.
    if (button == kNone || cell.Width() < 3 * kWidth || cell.Height() < 3 * kHeight)
        return CRect();
    // With the cell's right at 500, "Presets" spans 446 to 494 and "OTF" 392 to 440, six pixels
    // apart.
    const int right = cell.right - kMargin - (button == kEditor ? kWidth + kMargin : 0);
    return CRect(right - kWidth, cell.bottom - kMargin - kHeight, right, cell.bottom - kMargin);
}

void CV3DUnitOTFPanel::Draw(CDC* dc, const CRect& cell)
{
    if (dc == nullptr)
        return;
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(150, 150, 150));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    const bool shown = IsEditorShown();
    for (const Button button : {kEditor, kPresets}) {
        CRect r = ButtonRect(cell, button);
        if (r.IsRectEmpty())
            continue;
        // The editor's button stays pressed while the editor shows.
        const bool pressed = button == kEditor && shown;
        dc->FillSolidRect(&r, pressed ? RGB(70, 90, 130) : RGB(45, 45, 45));
        dc->MoveTo(r.left, r.top);
        // LineTo leaves out its end point, so the fourth line runs back to the start to close the
        // frame.
        dc->LineTo(r.right - 1, r.top);
        dc->LineTo(r.right - 1, r.bottom - 1);
        dc->LineTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top);
        dc->SetTextColor(RGB(230, 230, 230));
        dc->DrawText(button == kEditor ? L"OTF" : L"Presets", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

CV3DUnitOTFPanel::Button CV3DUnitOTFPanel::HitTest(const CRect& cell, POINT point) const
{
    for (const Button button : {kEditor, kPresets})
        if (ButtonRect(cell, button).PtInRect(point))
            return button;
    return kNone;
}

bool CV3DUnitOTFPanel::Hover(const CRect& cell, POINT point)
{
    CRect near = ButtonRect(cell, kEditor);
    near.UnionRect(&near, ButtonRect(cell, kPresets));
    near.InflateRect(3 * v3dunitotfpanel::kWidth, 3 * v3dunitotfpanel::kHeight);
    const bool hovered = !near.IsRectEmpty() && near.PtInRect(point) && cell.PtInRect(point);
    // True is returned on a change alone, so moves that stay near or stay away ask for no redraw.
    if (hovered == m_hovered)
        return false;
    m_hovered = hovered;
    return true;
}

bool CV3DUnitOTFPanel::IsEditorShown() const
{
    return m_editor != nullptr && m_editor->GetSafeHwnd() != nullptr && m_editor->IsWindowVisible();
}

void CV3DUnitOTFPanel::Press(Button button, int relationId, CWnd* viewWindow)
{
    if (button == kNone || relationId < 0)
        return;
    if (button == kEditor && IsEditorShown()) {
        m_editor->HideOTFDialog();
        return;
    }
    // Later presses reuse this window, and their viewWindow is not looked at.
    if (m_editor == nullptr)
        m_editor = std::make_unique<CVDlgOTFControl>(nullptr, viewWindow);
    if (button == kPresets && IsEditorShown()) {
        m_editor->ShowOTFPreset();
        return;
    }
    m_editor->ShowOTFDialog(static_cast<unsigned int>(relationId), nullptr);
    if (button == kPresets && m_editor->IsGalleryShown() == FALSE)
        m_editor->ShowOTFPreset();
}

void CV3DUnitOTFPanel::ForgetData()
{
    if (m_editor != nullptr)
        m_editor->ForgetData();
}
