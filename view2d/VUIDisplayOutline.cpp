/*
 * Draws the frame around one image cell: a solid outline for the current pane, a narrower one in
 * another colour for a synchronised pane that is not current, or a dashed frame for the scout
 * source. Draw gathers the cell's state from its parent view, its root view and the layout and
 * scout managers, then picks at most one frame, the dashed one taking precedence. Widths and
 * colours are members that Update refreshes from the "2D" properties, so painting itself never
 * reads the property manager.
 */
#include "view2d/VUIDisplayOutline.h"

#include "api/config/VProperties.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VWnd.h"
#include "base/CString.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"

#include <algorithm>

namespace vuidisplayoutline {

constexpr UINT kOutlineWidth = 10203;
constexpr UINT kOutlineColour = 10204;
constexpr UINT kCrossOutlineColour = 10207;
// COLORREF holds its bytes as 0x00BBGGRR, so 0x0080FF is red 255, green 128, blue 0: orange, not
// blue.
constexpr COLORREF kSyncColour = 0x0080FF;
constexpr COLORREF kLockTextColour = 0x0032FF;

IVLayoutManager* OutlineLayout()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

// The field is written only when GetProperty returns 2; with no property set or any other result
// it keeps its earlier value.
template <typename Value>
void ReadOutlineProperty(CVProperties* properties, UINT id, Value& field)
{
    int value = 0;
    if (properties != nullptr && properties->GetProperty(id, &value, nullptr) == 2)
        field = static_cast<Value>(value);
}

} // namespace vuidisplayoutline

CVUIDisplayOutline::CVUIDisplayOutline() : CVUIComponent(0) {}

// The base is built afresh with 0 and just its position, enabled and visible state are carried
// over, as in the assignment below. A new setting has to be added to both.
CVUIDisplayOutline::CVUIDisplayOutline(const CVUIDisplayOutline& other)
    : CVUIComponent(0), m_bShowOutline(other.m_bShowOutline), m_nOutlineWidth(other.m_nOutlineWidth),
      m_nOutlineColor(other.m_nOutlineColor), m_nCrossOutlineColor(other.m_nCrossOutlineColor)
{
    m_position = other.m_position;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
}

CVUIDisplayOutline& CVUIDisplayOutline::operator=(const CVUIDisplayOutline& other)
{
    if (this == &other)
        return *this;
    m_position = other.m_position;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
    m_bShowOutline = other.m_bShowOutline;
    m_nOutlineWidth = other.m_nOutlineWidth;
    m_nOutlineColor = other.m_nOutlineColor;
    m_nCrossOutlineColor = other.m_nCrossOutlineColor;
    return *this;
}

CVUIDisplayOutline::~CVUIDisplayOutline() = default;

// Both arguments are ignored: whatever the notice, all three settings are read again.
// m_bShowOutline is not among them.
int CVUIDisplayOutline::Update(CVSubject*, std::uint64_t)
{
    using namespace vuidisplayoutline;
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    ReadOutlineProperty(properties, kOutlineWidth, m_nOutlineWidth);
    ReadOutlineProperty(properties, kOutlineColour, m_nOutlineColor);
    ReadOutlineProperty(properties, kCrossOutlineColour, m_nCrossOutlineColor);
    return 0;
}

bool CVUIDisplayOutline::IsCurrentCinePlaying()
{
    IVLayoutManager* layout = vuidisplayoutline::OutlineLayout();
    return layout != nullptr && layout->IsMonitorCinePlaying(dynamic_cast<CVView*>(GetRoot())) != 0;
}

// With no layout manager, or no active unit reported, every unit counts as current, so the outline
// then depends on selection and playback alone.
bool CVUIDisplayOutline::IsCurrentUnit(CVDataUnit* unit)
{
    IVLayoutManager* layout = vuidisplayoutline::OutlineLayout();
    if (layout == nullptr)
        return true;
    CVDataUnit* active = nullptr;
    layout->GetValue(corbant::kQueryActiveDataUnitValue, &active, nullptr);
    // A query that named a unit holds the active monitor's lock until it is closed; closing it
    // changes no layout state.
    if (active != nullptr)
        layout->DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    return active == nullptr || active == unit;
}

// True only while scout lines are on, the root's pane window yields a non-zero monitor value, and
// the unit is the scout source.
bool CVUIDisplayOutline::IsScoutUnit(CVDataUnit* unit)
{
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    IVLayoutManager* layout = vuidisplayoutline::OutlineLayout();
    auto* root = dynamic_cast<CV2DView*>(GetRoot());
    if (scouts == nullptr || layout == nullptr || root == nullptr || scouts->GetScoutLine() == 0)
        return false;
    CVWnd* window = root->Geometry().GetPaneWindow();
    HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    int linked = 0;
    layout->GetValue(corbant::kQueryMonitorValueOfWindow, &linked, &handle);
    if (linked == 0)
        return false;
    // The frame marks the scout source, the series the lines come from: not the pane the
    // pointer happens to rest on, which a zoom from the menu or a look at another pane moves.
    CVDataUnit* source = scouts->GetSourceUnit();
    return source != nullptr && source == unit;
}

// GDI dashes only pens one unit wide, so thickness comes from repeated lines moving inwards. In a
// 100 by 80 cell with width 3, k runs 0 to 2 and covers rows 0-2 and 77-79, columns 0-2 and 97-99.
void CVUIDisplayOutline::DrawScoutFrame(CDC* dc, int width, int height) const
{
    CPen pen(PS_DASH, 1, m_nCrossOutlineColor);
    CPen* previous = dc->SelectObject(&pen);
    const int right = width - 1;
    const int bottom = height - 1;
    for (int k = 0; k < m_nOutlineWidth; ++k) {
        dc->MoveTo(0, k);
        dc->LineTo(right, k);
        dc->MoveTo(right - k, 0);
        dc->LineTo(right - k, bottom);
        dc->MoveTo(right, bottom - k);
        dc->LineTo(0, bottom - k);
        dc->MoveTo(k, bottom);
        dc->LineTo(k, 0);
    }
    // The pen must leave the DC before its destructor runs, since GDI does not delete a selected
    // object.
    dc->SelectObject(previous);
}

// Returns 0 when the outline is switched off and 2 otherwise, even if nothing could be or was
// drawn. Coordinates start at 0,0, so the DC origin must lie at the cell's corner.
int CVUIDisplayOutline::Draw(CDC* dc)
{
    if (m_enabled == 0 || m_bShowOutline == 0)
        return 0;
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    auto* root = dynamic_cast<CV2DView*>(GetRoot());
    CV2DParamSet* set = view != nullptr ? view->Geometry().GetRelatedParamSet() : nullptr;
    if (dc == nullptr || set == nullptr || root == nullptr)
        return 2;
    const CRect cell = view->GetPosition();
    const int w = cell.Width();
    const int h = cell.Height();
    // Selection belongs to this cell's image, while playback, capture and the data unit belong to
    // the whole root view.
    const bool selected = set->IsSelectedAt(view->Geometry().GetCellImageIndex()) != 0;
    const bool busy = root->GetCinePlayStatus() != 0 || root->GetCaptureFlag() != 0;
    CVDataUnit* unit = root->Geometry().GetRelatedDataUnit();
    const bool current = IsCurrentUnit(unit);
    const bool scout = IsScoutUnit(unit);

    CVFunctionUnit* function = set->GetParentFU();
    int syncValue = 0;
    if (function != nullptr)
        function->GetValue(corbant::kUnitSyncFlag, &syncValue, nullptr);
    const bool synced = function != nullptr && syncValue != 0;
    CString text;
    // The text needs the global switch as well as the unit's own flag; the synchronised outline
    // below needs the flag alone.
    if (synced && CV2DSyncManager::Instance().IsSyncOn() != 0)
        text = L"LOCK";

    bool outline = false;
    int width = m_nOutlineWidth;
    COLORREF colour = m_nOutlineColor;
    if (current && selected && !busy)
        outline = true;
    // Applies regardless of selection or playback. A set width of 5 gives 3, while 2 would give 0
    // and is held at 1.
    if (!current && synced) {
        outline = true;
        colour = vuidisplayoutline::kSyncColour;
        width = std::max(m_nOutlineWidth - 2, 1);
    }
    if (!text.IsEmpty()) {
        CRect top(0, 0, w, h);
        dc->SetBkMode(TRANSPARENT);
        const COLORREF previousText = dc->SetTextColor(vuidisplayoutline::kLockTextColour);
        dc->DrawText(text, &top, DT_CENTER);
        dc->SetTextColor(previousText);
    }
    // Leaving here keeps the solid outline from covering the dashes; the LOCK text is already
    // drawn and stays.
    if (scout) {
        DrawScoutFrame(dc, w, h);
        return 2;
    }
    if (!outline)
        return 2;
    CPen pen(PS_SOLID, width, colour);
    CPen* previous = dc->SelectObject(&pen);
    const POINT outer[5] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}};
    dc->Polyline(outer, 5);
    // A second rectangle one pixel further in makes the current pane's frame thicker than a merely
    // synchronised one.
    if (current) {
        const POINT inner[5] = {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}};
        dc->Polyline(inner, 5);
    }
    dc->SelectObject(previous);
    return 2;
}
