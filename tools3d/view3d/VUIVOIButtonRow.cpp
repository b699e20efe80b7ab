/*
 * Lays a row of buttons along one edge of the parent view, paints it and turns a click into a call
 * of SelectButton. DrawButton and HitTest both start at GetStartRect and step by GetButtonOffset,
 * so the picture and the clickable areas agree only while they share these two. A press passes
 * through StartDragging, which notes the button, Dragging, which sets the cursor, and EndDragging,
 * which clears the press and runs the action. The derived class supplies IsShown and SelectButton,
 * and may override the row's place, character set and highlighting.
 */
#include "view3d/VUIVOIButtonRow.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

namespace voibuttons {

constexpr COLORREF kNormal = RGB(0x62, 0x62, 0x62);
constexpr COLORREF kSelected = RGB(0x62, 0xC6, 0x62);
constexpr unsigned short kHoverCursor = 30019;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

} // namespace voibuttons

CVUIVOIButtonRow::CVUIVOIButtonRow(std::vector<CString> labels, int width, int height)
    : CVUIComponent(0), m_labels(std::move(labels)), m_template(0, 0, width, height)
{
}

CVUIVOIButtonRow::~CVUIVOIButtonRow() = default;

// Null when the root is missing or is no CVView; the callers here test for it.
CVView* CVUIVOIButtonRow::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

CVView* CVUIVOIButtonRow::ParentView() { return dynamic_cast<CVView*>(GetParent()); }

CVParameter* CVUIVOIButtonRow::ParameterOf(CVView* view)
{
    IVRelationManager* relations = voibuttons::Relations();
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

// On false, group and id keep the caller's values; on true they are zeroed first, so 0 and 0 can
// also mean that GetParam supplied nothing.
bool CVUIVOIButtonRow::ReadState(unsigned int& group, unsigned int& id)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    CVView* root = RootView();
    CVStateVariables* states = manager != nullptr && root != nullptr ? manager->GetStateVariable(root->GetStateName()) : nullptr;
    if (states == nullptr)
        return false;
    group = 0;
    id = 0;
    states->GetParam(1, &group, &id);
    return true;
}

int CVUIVOIButtonRow::CheckVOI()
{
    CVParameter* parameter = ParameterOf(ParentView());
    int on = 0;
    // Only an answer of 2 with a nonzero flag counts as on; a failed read hides the row.
    if (parameter == nullptr || parameter->GetParam(corbant::kCropEnable, &on, nullptr) != 2 || on == 0)
        return 0;
    CVView* root = RootView();
    if (root != nullptr && (root->IsShowBatchControl() != 0 || root->GetCineFlag() != 0)) {
        CVUIBatch* batch = root->GetUIBatch();
        return batch != nullptr && batch->GetBatchState() == 1 ? 1 : 0;
    }
    return 1;
}

CRect CVUIVOIButtonRow::GetStartRect(int kind)
{
    CVView* parent = ParentView();
    const CRect v = parent != nullptr ? parent->GetPosition() : GetPosition();
    const int w = m_template.Width();
    const int h = m_template.Height();
    const int count = static_cast<int>(m_labels.size());
    // Half the row's length before the middle, truncated for an odd count.
    const int halfW = count % 2 == 0 ? count / 2 * w : count * w / 2;
    const int halfH = count % 2 == 0 ? count / 2 * h : count * h / 2;
    int dx = v.left;
    int dy = v.top;
    switch (kind) {
    case 0:
        dx = (v.right - v.left) / 2 - halfW;
        dy = v.top + m_margin + RowLine() * (m_margin + h);
        break;
    case 1:
        dx = (v.right - v.left) / 2 - halfW;
        dy = v.bottom - h - m_margin;
        break;
    case 2:
        dx = v.left + m_margin;
        dy = (v.bottom - v.top) / 2 - halfH;
        break;
    case 3:
        dx = v.right - w - m_margin;
        dy = (v.bottom - v.top) / 2 - halfH;
        break;
    default: break;
    }
    // The template starts at (0, 0), so shifting it by dx and dy places its corner exactly there.
    CRect r = m_template;
    r.OffsetRect(dx, dy);
    return r;
}

CPoint CVUIVOIButtonRow::GetButtonOffset(int kind) const
{
    // The extra pixel leaves a gap between neighbours: buttons 60 wide start 61 apart.
    return kind == 0 || kind == 1 ? CPoint(m_template.Width() + 1, 0) : CPoint(0, 0);
}

int CVUIVOIButtonRow::HitTest(POINT* point)
{
    if (point == nullptr || IsShown() == 0)
        return 0;
    CVView* parent = ParentView();
    const CRect v = parent != nullptr ? parent->GetPosition() : GetPosition();
    // The part of a row that sticks out of its view takes no clicks.
    if (!v.PtInRect(*point))
        return 0;
    const int kind = RowKind();
    CRect r = GetStartRect(kind);
    const CPoint offset = GetButtonOffset(kind);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        if (r.PtInRect(*point))
            return static_cast<int>(i) + 1;
        r.OffsetRect(offset);
    }
    return 0;
}

int CVUIVOIButtonRow::Select(POINT* point) { return HitTest(point) != 0 ? 2 : 0; }

int CVUIVOIButtonRow::StartDragging(unsigned int flags, POINT* point)
{
    if (m_pressing != 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    const int button = HitTest(point);
    if (button == 0)
        return 0;
    m_pressing = 1;
    // HitTest counts from 1 and m_pressed from 0, with -1 for none.
    m_pressed = button - 1;
    return 2;
}

int CVUIVOIButtonRow::Dragging(unsigned int flags, POINT* point)
{
    if (IsShown() == 0)
        return 0;
    const int button = HitTest(point);
    // No hand cursor off the buttons or for a left drag that began elsewhere; a press begun on
    // this row still claims the move with 2.
    if (button == 0 || ((flags & MK_LBUTTON) != 0 && m_pressing == 0))
        return m_pressing != 0 ? 2 : 0;
    IVRelationManager* relations = voibuttons::Relations();
    CVView* root = RootView();
    if (auto* window = relations != nullptr && root != nullptr ? dynamic_cast<CVWnd*>(relations->GetWnd(root, 0)) : nullptr) {
        root->SetCursorFlag(1);
        window->ChangeMouseCursor(voibuttons::kHoverCursor, GetLibraryModuleUI2());
    }
    return 2;
}

int CVUIVOIButtonRow::EndDragging(unsigned int flags, POINT* point)
{
    if (m_pressing == 0)
        return 0;
    // Cleared before the other tests, so the press ends on every path below.
    m_pressing = 0;
    // The row may have been hidden during the press; it is then dropped without running the
    // action.
    if (IsShown() == 0) {
        m_pressed = -1;
        return 0;
    }
    if ((flags & MK_LBUTTON) != 0 && HitTest(point) == m_pressed + 1)
        SelectButton(m_pressed);
    m_pressed = -1;
    return 2;
}

int CVUIVOIButtonRow::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    // A hidden row of kind 0 answers 2 although it paints nothing; the other kinds answer 0.
    if (IsShown() == 0)
        return RowKind() == 0 ? 2 : 0;
    DrawButton(dc, RowKind());
    return 2;
}

void CVUIVOIButtonRow::DrawButton(CDC* dc, int kind)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush normal;
    normal.CreateSolidBrush(voibuttons::kNormal);
    CBrush selected;
    selected.CreateSolidBrush(voibuttons::kSelected);
    CFont font;
    font.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, CharSet(), OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, 0, 0,
                    L"Tahoma");
    // Declared after the pen, brushes and font, the scopes are destroyed before them, so nothing
    // is deleted while still selected.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF text = dc->SetTextColor(RGB(255, 255, 255));
    CRect r = GetStartRect(kind);
    const CPoint offset = GetButtonOffset(kind);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        CBrush& brush = IsSelectedButton(static_cast<int>(i)) ? selected : normal;
        // Lives for one turn of the loop, so each button's brush is deselected before the next one
        // is chosen.
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Rectangle(&r);
        // DrawText takes a writable rectangle; the copy keeps r intact for the next offset.
        CRect label = r;
        dc->DrawText(m_labels[i], &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        r.OffsetRect(offset);
    }
    dc->SetTextColor(text);
    dc->SetBkMode(mode);
}
