/*
 * Runs one pane of a viewer layout: a view window, a bar strip above it and the function unit
 * shown in them. The pane owns both windows, but only borrows the unit through m_pFU, which it
 * stops, hides and forgets without deleting. Requests arrive as numeric ids in SetValue and
 * GetValue, and the pane's record is read afresh from the parameter layout by pane id when it is
 * needed. Binding a unit goes through SetFU and AttachToolWindow, and letting it go through
 * DetachFU, which has to happen while the windows still exist. Move stores the rectangles that
 * ShowPane, ShowToolbars and UpdatePositionInfo later rely on.
 */
#include "viewer/vmonitor/VWindowPane.h"

#include "api/framework/FUBarCommands.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/framework/VStateVariables.h"
#include "ui/WinApp.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/VWndFUBar.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "api/render3d/VolumeNoticeIds.h"

#include <cwchar>
#include <utility>
#include <vector>

namespace vwindowpane {

// A CWnd object can exist without a window behind it, so a null check alone is not enough before
// calls such as MoveWindow or RedrawWindow.
bool IsWindowOf(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr;
}

template <typename T>
void DestroyAndFree(std::unique_ptr<T>& window)
{
    // The window goes first, while the derived object is still whole and its own message handlers
    // can run. The reset then leaves a null pointer, so a second call does nothing.
    if (IsWindowOf(window.get()))
        window->DestroyWindow();
    window.reset();
}

// Loading statuses 0 to 100 are a percentage; -1 (none) and 1000 (volume) fall outside.
bool IsPercent(int status)
{
    // The cast turns -1 into 4294967295, so one comparison rejects negative values as well as
    // those above 100.
    return static_cast<unsigned int>(status) <= 100U;
}

// Expects the point in client coordinates of the window's parent, which is why the screen
// rectangle is converted below. Left and top edges count as inside, right and bottom do not, so a
// point on the seam between bar and view belongs to one of them only, and an empty rectangle
// contains nothing.
bool Contains(CWnd* window, POINT point)
{
    if (!IsWindowOf(window))
        return false;
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    if (CWnd* parent = window->GetParent())
        parent->ScreenToClient(&rect);
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace vwindowpane

CVWindowPane::CVWindowPane(CVVirtualMonitor* owner) : m_pOwner(owner)
{
    // Paired with ReleaseDS in the destructor; both depend on m_pOwner staying the same for the
    // life of the pane.
    if (m_pOwner != nullptr)
        m_pOwner->GetDS();
}

CVWindowPane::~CVWindowPane()
{
    // The qualified name fixes which Destroy runs inside the destructor. It comes before ReleaseDS
    // so that the unit is stopped and the windows are gone by the time the owner is told.
    CVWindowPane::Destroy();
    if (m_pOwner != nullptr)
        m_pOwner->ReleaseDS();
}

int CVWindowPane::Create(CWnd* parent)
{
    // A record on a frame without a window gets a pane without windows.
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return 1;
    // A window object that is already there is kept, so a repeated call makes only what is
    // missing. Both windows are children of the same parent, not of each other, and start with an
    // empty rectangle until Move places them.
    if (m_pWnd == nullptr) {
        m_pWnd = std::make_unique<CVWnd>();
        m_pWnd->Create(nullptr, L"WindowPane", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, parent, 102);
    }
    if (m_pFUBar == nullptr) {
        m_pFUBar = std::make_unique<CVWndFUBar>(this);
        m_pFUBar->Create(L"WindowPaneBar", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, parent, 103);
    }
    return 1;
}

int CVWindowPane::Destroy()
{
    // FreeWindows detaches the unit only when there is a view window, so a pane without one has to
    // do it here.
    if (m_pWnd == nullptr)
        DetachFU();
    FreeWindows(true);
    return 1;
}

void CVWindowPane::DestroyWindows()
{
    FreeWindows(false);
}

void CVWindowPane::FreeWindows(bool releaseID)
{
    if (m_pWnd != nullptr) {
        // The order matters: the relation is looked up through the id stored in m_pWnd, and the
        // unit is stopped and hidden before the windows it was bound to are destroyed.
        ReleaseViewWindow(releaseID);
        DetachFU();
    }
    vwindowpane::DestroyAndFree(m_pWnd);
    vwindowpane::DestroyAndFree(m_pFUBar);
}

// Needs a non-null m_pWnd; FreeWindows checks that before calling.
void CVWindowPane::ReleaseViewWindow(bool releaseID)
{
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    if (relations == nullptr)
        return;
    const int id = m_pWnd->GetRelationID();
    // A window that the relation keeps beside the view window outlives the pane.
    CWnd* held = relations->GetWnd(id, 0);
    // Windows destroys children along with their parent, so a different window held by the
    // relation is moved under the main window first. Without a main window it stays where it is.
    if (held != nullptr && held != m_pWnd.get() && vwindowpane::IsWindowOf(held) && AfxGetMainWnd() != nullptr)
        held->SetParent(AfxGetMainWnd());
    relations->RemoveWndFromRelations(m_pWnd.get());
    if (releaseID)
        m_pWnd->SetRelationID(0);
}

HWND CVWindowPane::GetViewWindow()
{
    return m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr;
}

CVWnd* CVWindowPane::GetWnd()
{
    return m_pWnd.get();
}

// A result of 2 from GetParam means the value was found, here and in the other layout reads. The
// id is copied to a local because GetParam takes a non-const pointer and this method is const.
bool CVWindowPane::ReadRecord(_WINDOWPANE_INFO& record) const
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    int key = m_nPaneID;
    return layout != nullptr && layout->GetParam(CVParamLayout::kPaneRecord, &record, &key) == 2;
}

// Turns a percentage into a factor, for example 150 into 1.5. The zoom is asked for the parent of
// the view window, or for null while there is no such window.
float CVWindowPane::ZoomRatio() const
{
    CWnd* parent = vwindowpane::IsWindowOf(m_pWnd.get()) ? m_pWnd->GetParent() : nullptr;
    return static_cast<float>(vmonitorlookups::ZoomPercentOf(parent)) / 100.0f;
}

// Without a bar the command is dropped, so callers need no check of their own.
void CVWindowPane::SendBar(int command, void* first, void* second)
{
    if (m_pFUBar != nullptr)
        m_pFUBar->SetValue(command, first, second);
}

// Splits the rectangle into bar and view and moves both windows with repainting off; a caller that
// wants the pane painted does so afterwards, as MoveTo does.
void CVWindowPane::Move(const RECT& rect, int flag)
{
    int showBar = 1;
    // A missing layout or a failed read counts as "show the bar".
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        if (layout->GetParam(CVParamLayout::kViewTitlebars, &showBar, nullptr) != 2)
            showBar = 1;
    m_bShowBar = showBar;
    // Kept so that ShowToolbars can run the same split again after the bar setting has changed.
    m_rcLayout = rect;
    const int hidden = m_pOwner != nullptr ? m_pOwner->Core().IsToolbarHidden() : 0;
    if (hidden == 0 && showBar != 0 && rect.right - rect.left >= 1 && rect.bottom - rect.top >= 1) {
        // The height is 24 scaled by the zoom and cut to a whole number. At 150 percent it is 36,
        // so a rectangle from 0 to 300 gives a bar from 0 to 36 and a view from 36 to 300.
        const int height = static_cast<int>(ZoomRatio() * 24);
        m_rcBar = RECT{rect.left, rect.top, rect.right, rect.top + height};
        m_rcView = RECT{rect.left, m_rcBar.bottom, rect.right, rect.bottom};
    } else {
        m_rcBar = RECT{0, 0, 0, 0};
        m_rcView = rect;
    }
    if (vwindowpane::IsWindowOf(m_pFUBar.get())) {
        m_pFUBar->MoveWindow(&m_rcBar, FALSE);
        // The bar is painted again where it now stands, also in a pane that shows no series.
        if (m_rcBar.right > m_rcBar.left)
            m_pFUBar->Invalidate(FALSE);
    }
    if (vwindowpane::IsWindowOf(m_pWnd.get()))
        m_pWnd->MoveWindow(&m_rcView, FALSE);
    UpdatePositionInfo(flag);
}

void CVWindowPane::ShowToolbars(int flag)
{
    (void)flag;
    Move(m_rcLayout, 0);
}

void CVWindowPane::GetCombineMatrix(POINT& position, SIZE& size)
{
    _WINDOWPANE_INFO record;
    position = POINT{0, 0};
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    // On this path size is left as the caller set it, so callers start it at 1 by 1. Past this
    // point layout is known to be non-null, because ReadRecord succeeds only with one.
    if (!ReadRecord(record))
        return;
    const int n = record.CombinedNum > 0 ? record.CombinedNum : 1;
    ZeltoTraceEx(L"CVWindowPane::GetCombineMatrix Start %d\n", n);
    std::vector<_WINDOWPANE_INFO> records(static_cast<size_t>(n) + 1);
    _WINDOWPANE_ARRAY room;
    room.Panes = records.data();
    room.Room = n + 1;
    int key = record.DisplaySetIndex;
    layout->GetParam(CVParamLayout::kPanesOfDisplaySet, &room, &key);
    ZeltoTraceEx(L"CVWindowPane::GetCombineMatrix End %d\n", n);
    int rows = 1;
    int columns = 1;
    int row = 0;
    int column = 0;
    // Only the records written count: the combination size may be stale.
    const int count = room.Count < n ? room.Count : n;
    if (count > 0) {
        // The pane is found by its distance from the first record, which relies on the set's
        // records having consecutive indexes in the order returned. For the first record k is 0,
        // the loop never matches, and position stays at 0, 0.
        const int k = record.Index - records[0].Index;
        // Frame ids offset each frame's panes in the grid, the first record's as well.
        double right = records[0].ViewerFrmIndex + records[0].Ratio[1];
        double bottom = records[0].ViewerFrmIndex + records[0].Ratio[3];
        // Ratio[1] acts as the right edge and Ratio[3] as the bottom edge. A record reaching
        // further right opens a column, one reaching further down opens a row, and any other just
        // steps one column on. With right edges 0.5, 1, 0.5, 1 and bottoms 0.5, 0.5, 1, 1 in one
        // frame, the second record gives column 1, the third row 1 and column 0, the fourth column
        // 1, so the grid is 2 by 2.
        for (int i = 1; i < count; ++i) {
            const _WINDOWPANE_INFO& other = records[static_cast<size_t>(i)];
            const int m = other.ViewerFrmIndex;
            if (m + other.Ratio[1] > right) {
                ++columns;
                right = m + other.Ratio[1];
                ++column;
            } else if (m + other.Ratio[3] > bottom) {
                ++rows;
                ++row;
                column = 0;
                bottom = m + other.Ratio[3];
            } else {
                ++column;
            }
            if (i == k)
                position = POINT{row, column};
        }
    }
    size = SIZE{rows, columns};
}

// Tells the window and the unit which part of the combined picture this pane covers, based on the
// view rectangle Move has just set.
void CVWindowPane::UpdatePositionInfo(int flag)
{
    POINT position{0, 0};
    SIZE size{1, 1};
    GetCombineMatrix(position, size);
    const int w = m_rcView.right - m_rcView.left;
    const int h = m_rcView.bottom - m_rcView.top;
    // All panes of the set are taken to be as large as this one. For a 400 by 300 view at row 1,
    // column 2 of a grid with 2 rows and 3 columns, area is 0, 0, 1200, 600 and place is 800, 300,
    // 1200, 600.
    RECT area{0, 0, w * size.cy, h * size.cx};
    RECT place{w * position.y, h * position.x, w * position.y + w, h * position.x + h};
    if (m_pWnd != nullptr)
        m_pWnd->SetPositionInfo(CRect(place), CRect(area));
    if (m_pFU == nullptr)
        return;
    int grid[2] = {static_cast<int>(size.cx), static_cast<int>(size.cy)};
    m_pFU->SetValue(corbant::kUnitCellPair, grid, nullptr);
    m_pFU->SetValue(corbant::kUnitPosition, &area, &flag);
    if (!vwindowpane::IsWindowOf(m_pWnd.get()))
        return;
    // Move placed the window without repainting, so a window in one of these states is redrawn
    // here at once.
    const int state = m_pWnd->GetSeriesMatchingStatus();
    if (state == CVWnd::kNoImage || state == CVWnd::kNoMatchingSeries || state == CVWnd::kNoUnit ||
        m_pWnd->GetUnitState() == CVWnd::kNoUnit)
        m_pWnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Hides a pane by shrinking its windows to nothing rather than by changing their visible style.
// The stored m_rcBar and m_rcView are left alone, so showing it again needs no new layout pass.
void CVWindowPane::ShowPane(int show)
{
    const RECT empty{0, 0, 0, 0};
    POINT position{0, 0};
    SIZE size{1, 1};
    RECT place = empty;
    RECT area = empty;
    if (show != 0) {
        if (vwindowpane::IsWindowOf(m_pFUBar.get()))
            m_pFUBar->MoveWindow(&m_rcBar, TRUE);
        if (vwindowpane::IsWindowOf(m_pWnd.get()))
            m_pWnd->MoveWindow(&m_rcView, TRUE);
        GetCombineMatrix(position, size);
        const int w = m_rcView.right - m_rcView.left;
        const int h = m_rcView.bottom - m_rcView.top;
        area = RECT{0, 0, w * size.cy, h * size.cx};
        place = RECT{w * position.y, h * position.x, w * position.y + w, h * position.x + h};
    } else {
        if (vwindowpane::IsWindowOf(m_pFUBar.get()))
            m_pFUBar->MoveWindow(&empty, TRUE);
        if (vwindowpane::IsWindowOf(m_pWnd.get()))
            m_pWnd->MoveWindow(&empty, TRUE);
    }
    if (m_pFU == nullptr)
        return;
    if (m_pWnd != nullptr)
        m_pWnd->SetPositionInfo(CRect(place), CRect(area));
    // When hiding, the unit gets a 1 by 1 grid and an empty area, as neither was recomputed above.
    int grid[2] = {static_cast<int>(size.cx), static_cast<int>(size.cy)};
    int redraw = 1;
    m_pFU->SetValue(corbant::kUnitCellPair, grid, nullptr);
    m_pFU->SetValue(corbant::kUnitPosition, &area, &redraw);
}

void CVWindowPane::EnablePane(int enable)
{
    if (vwindowpane::IsWindowOf(m_pWnd.get()))
        m_pWnd->EnableWindow(enable != 0 ? TRUE : FALSE);
    if (vwindowpane::IsWindowOf(m_pFUBar.get()))
        m_pFUBar->EnableWindow(enable != 0 ? TRUE : FALSE);
}

void CVWindowPane::LoadingProgress(int value, int secondKind)
{
    if (m_pFU == nullptr) {
        // With no unit only the bar follows the progress: 40 disables it, while -1 or 1000 enables
        // it.
        int enabled = static_cast<unsigned int>(value) > 100U ? 1 : 0;
        if (vwindowpane::IsWindowOf(m_pFUBar.get()))
            m_pFUBar->EnableWindow(enabled);
        SendBar(corbant::kFUBarEnableButtons, &enabled, nullptr);
        return;
    }
    // Starts at 1, so a unit that leaves the value unwritten is treated as using a volume. Such a
    // unit has its whole pane locked while loading; for others only the bar's buttons are
    // switched.
    int usesVolume = 1;
    m_pFU->GetValue(corbant::kUnitUsesVolume, &usesVolume, nullptr);
    // Set only for the progress variant that passes secondKind, and not for its start and finish
    // values.
    const int statusFlag =
        secondKind != 0 && value != corbant::kLayoutProgressStarted && value != corbant::kLayoutProgressFinished ? 1
                                                                                                                 : 0;
    int barFlag = 0;
    switch (value) {
    case 0:
        if (usesVolume != 0) {
            if (m_pWnd != nullptr)
                m_pWnd->SetLoadingStatus(0, statusFlag);
            EnablePane(0);
        } else {
            SendBar(corbant::kFUBarEnableButtons, &barFlag, nullptr);
        }
        break;
    case -1:
        if (usesVolume != 0) {
            if (m_pWnd != nullptr)
                m_pWnd->SetLoadingStatus(-1, 0);
            EnablePane(1);
        } else {
            barFlag = 1;
            SendBar(corbant::kFUBarEnableButtons, &barFlag, nullptr);
        }
        break;
    case corbant::kLayoutProgressFinished: {
        // A finish for which the unit still reports 0 marks a volume pane as failed. The pane and
        // its buttons are enabled in either case, so the user is not left with a locked pane.
        int loading = 0;
        m_pFU->GetValue(corbant::kVolumeNoticeWanted, &loading, nullptr);
        if (loading == 0 && usesVolume != 0 && m_pWnd != nullptr)
            m_pWnd->SetLoadingStatus(CVWnd::kLoadingFailed, 0);
        EnablePane(1);
        barFlag = 1;
        SendBar(corbant::kFUBarEnableButtons, &barFlag, nullptr);
        break;
    }
    // Intermediate values change only the status shown; enabling and disabling is left to the
    // cases above.
    default:
        if (usesVolume != 0 && m_pWnd != nullptr)
            m_pWnd->SetLoadingStatus(value, statusFlag);
        break;
    }
}

// The id decides what the untyped pointers refer to: an int for progress and flags, a CString for
// unit names and properties, a _WINDOWPANE_INFO for records. A known id returns 2 even if a null
// pointer or a missing unit meant nothing was done; an unknown one returns 0.
int CVWindowPane::SetValue(UINT id, void* first, void* second)
{
    switch (id) {
    case corbant::kFUBarToolTexts:
        if (m_pFU != nullptr) {
            SendBar(corbant::kFUBarToolTexts, first, second);
            // Passing false refreshes just the tool window and leaves the relation and the unit's
            // visibility alone.
            AttachToolWindow(false);
        }
        return 2;
    case corbant::kLayoutProgress:
    case corbant::kLayoutProgressUnlocked:
        if (first != nullptr)
            LoadingProgress(*static_cast<int*>(first), id == corbant::kLayoutProgressUnlocked ? 1 : 0);
        return 2;
    case corbant::kLayoutActivateVirtualMonitor: {
        int value = first != nullptr ? *static_cast<int*>(first) : 0;
        int flag = second != nullptr ? *static_cast<int*>(second) : 1;
        if (m_pFU != nullptr)
            m_pFU->SetValue(corbant::kUnitRendererValue, &value, &flag);
        return 2;
    }
    case corbant::kLayoutCrossLink:
        if (m_pFU != nullptr)
            m_pFU->SetValue(corbant::kUnitSingleCell, first, second);
        return 2;
    case corbant::kLayoutResetPane: {
        // The wish comes in the second argument, and null means disable.
        int enable = second != nullptr ? *static_cast<int*>(second) : 0;
        // A load in progress wins over the request: with status 40 a request to enable ends up as
        // 0.
        if (m_pWnd != nullptr && vwindowpane::IsPercent(m_pWnd->GetLoadingStatus()))
            enable = 0;
        EnablePane(enable);
        SendBar(corbant::kFUBarEnableButtons, &enable, nullptr);
        return 2;
    }
    case corbant::kLayoutShowNamedUnit:
    case corbant::kLayoutShowNamedUnitWithProperty:
        return first != nullptr ? ShowNamedFU(id, first, second) : 2;
    case corbant::kLayoutPaneRecords:
        if (first != nullptr)
            ChangeFU(*static_cast<_WINDOWPANE_INFO*>(first), 0);
        return 2;
    case corbant::kLayoutPaneNothing:
        return 2;
    default:
        return 0;
    }
}

// Puts the named unit in this pane. If another pane of the same image set shows it, the two trade
// units; otherwise this pane's record is rewritten and the unit is loaded here.
int CVWindowPane::ShowNamedFU(UINT id, void* name, void* property)
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    _WINDOWPANE_INFO record;
    if (layout == nullptr || !ReadRecord(record))
        return 2;
    const CString unitName = *static_cast<CString*>(name);
    _WINDOWPANE_INFO found;
    found.ImageSetIndex = record.ImageSetIndex;
    found.FUName = unitName;
    const bool known = layout->GetParam(CVParamLayout::kPaneOfFU, &found, nullptr) == 2;
    // The record of a unit this pane showed before is parked, with no pane of its own: a swap
    // with it would rename this pane's record and leave its unit on screen. The unit comes
    // back here with the settings it kept instead.
    const bool parked =
        known && (found.Index < 0 || m_pOwner == nullptr || m_pOwner->FindPaneOf(found.Index) == nullptr);
    if (known && !parked) {
        if (id == corbant::kLayoutShowNamedUnitWithProperty)
            return 2;
        // The manager receives both records with their old names, before the swap below changes
        // them.
        if (CVLayoutManager* manager = vmonitorlookups::LayoutManager())
            manager->DoCommand(corbant::kLayoutPaneRecords, &record, &found, nullptr);
        // Only name and property change places. Index and position stay with each record, so the
        // panes keep their place in the layout and trade content.
        std::swap(record.FUName, found.FUName);
        std::swap(record.FUProperty, found.FUProperty);
        int recordKey = record.Index;
        int foundKey = found.Index;
        layout->SetParam(CVParamLayout::kPaneRecord, &record, &recordKey);
        layout->SetParam(CVParamLayout::kPaneRecord, &found, &foundKey);
        return 2;
    }
    _WINDOWPANE_INFO changed = record;
    changed.ImageSetIndex = m_pOwner != nullptr ? m_pOwner->GetMonitorWnd() : record.ImageSetIndex;
    changed.FUName = unitName;
    const CString text = id == corbant::kLayoutShowNamedUnitWithProperty && property != nullptr
                             ? *static_cast<CString*>(property)
                             : CString();
    // The caller's property comes first, then the one kept in a parked record, and last an empty
    // element, which the format expands to <FU_Property/>.
    if (!text.IsEmpty())
        changed.FUProperty = text;
    else if (parked && !found.FUProperty.IsEmpty())
        changed.FUProperty = found.FUProperty;
    else
        changed.FUProperty.Format(L"<%s/>", L"FU_Property");
    int key = changed.Index;
    // The record is stored before the unit changes, because SetFU reads the property back from the
    // layout rather than taking it from a caller.
    layout->SetParam(CVParamLayout::kReplacePaneRecord, &changed, &key);
    DetachFU();
    if (id == corbant::kLayoutShowNamedUnit)
        ChangeFU(changed, 1);
    else
        ChangeFUKeepData(changed, 1);
    if (m_pFU != nullptr) {
        int one = 1;
        m_pFU->SetValue(corbant::kUnitRendererValue, &one, nullptr);
    }
    return 2;
}

// Without a unit out is left untouched, so callers have to initialise it; GetFUName relies on this
// to return an empty name.
int CVWindowPane::GetValue(UINT id, void* out, void* arg)
{
    (void)arg;
    switch (id) {
    case corbant::kQueryUnitOfWindow:
        if (m_pFU != nullptr && out != nullptr)
            *static_cast<CVFunctionUnit**>(out) = m_pFU;
        return 2;
    case corbant::kQueryUnitNameOfWindow:
        if (m_pFU != nullptr && out != nullptr)
            m_pFU->GetValue(corbant::kUnitName, out, nullptr);
        return 2;
    case corbant::kQueryPaneUnitLayout:
        if (m_pFU != nullptr && out != nullptr)
            m_pFU->GetValue(corbant::kUnitDisplayProperty, out, nullptr);
        return 0;
    default:
        return 0;
    }
}

// Empties the pane but keeps its windows, ready for another unit. A pane without a view window is
// left as it is, unit included.
void CVWindowPane::Reset()
{
    if (m_pWnd == nullptr)
        return;
    if (m_pFUBar != nullptr)
        m_pFUBar->Reset();
    if (m_pFU != nullptr) {
        // The bar lets go of the tool window before the unit that supplied it is stopped and
        // hidden.
        if (m_pFUBar != nullptr)
            m_pFUBar->SetToolWindow(nullptr);
        m_pFU->Stop();
        m_pFU->HideFU();
        m_pFU = nullptr;
    }
    m_pWnd->SetLoadingStatus(-1, 0);
    m_pWnd->SetSeriesMatchingStatus(CVWnd::kDisplayReset);
    m_pWnd->SetUnitState(CVWnd::kUnitBound);
}

// Applies a display state to the window, the bar and the unit, and hands the same value back, also
// for states it does not handle.
int CVWindowPane::SetPaneState(int state)
{
    int flag = 0;
    switch (state) {
    case CVWnd::kDisplayReset:
        if (m_pWnd != nullptr)
            m_pWnd->SetSeriesMatchingStatus(CVWnd::kDisplayReset);
        return state;
    case CVWnd::kDataShown:
        if (m_pWnd != nullptr)
            m_pWnd->SetSeriesMatchingStatus(CVWnd::kDataShown);
        if (m_pFU == nullptr)
            RedrawAll();
        // Enables the pane through the reset request, which still refuses while a percentage is
        // being loaded.
        flag = 1;
        SetValue(corbant::kLayoutResetPane, nullptr, &flag);
        return state;
    // With nothing to show, flag stays 0, so the reset request below disables the pane and its
    // buttons.
    case CVWnd::kNoImage:
    case CVWnd::kNoMatchingSeries:
    case CVWnd::kAutoLayoutPicker:
        if (m_pWnd != nullptr) {
            m_pWnd->SetSeriesMatchingStatus(state);
            m_pWnd->SetBusy(0);
        }
        RedrawAll();
        // The relation may hold a different window from the pane's own, so that one is drawn as
        // well.
        if (CVRelationManager* relations = vmonitorlookups::RelationManager();
            relations != nullptr && m_pWnd != nullptr)
            if (auto* held = dynamic_cast<CVWnd*>(relations->GetWnd(m_pWnd->GetRelationID(), 0));
                held != nullptr && vwindowpane::IsWindowOf(held))
                held->DrawWindow(0, CRect());
        SetValue(corbant::kLayoutResetPane, nullptr, &flag);
        return state;
    case CVWnd::kUnitBound:
        if (m_pWnd != nullptr) {
            m_pWnd->SetUnitState(CVWnd::kUnitBound);
            if (vwindowpane::IsWindowOf(m_pWnd.get()))
                m_pWnd->EnableWindow(TRUE);
        }
        return state;
    case CVWnd::kNoUnit: {
        if (m_pWnd != nullptr) {
            m_pWnd->SetUnitState(CVWnd::kNoUnit);
            m_pWnd->SetBusy(0);
            if (vwindowpane::IsWindowOf(m_pWnd.get()))
                m_pWnd->EnableWindow(FALSE);
        }
        CString empty;
        // An empty name clears the caption, as the bar itself stays in place after the unit is
        // gone.
        SendBar(corbant::kFUBarName, &empty, nullptr);
        if (m_pFUBar != nullptr)
            m_pFUBar->SetToolWindow(nullptr);
        if (m_pFU != nullptr) {
            m_pFU->Stop();
            m_pFU->HideFU();
            m_pFU = nullptr;
        }
        return state;
    }
    default:
        return state;
    }
}

void CVWindowPane::SetExpanded(int flag)
{
    _WINDOWPANE_INFO record;
    ReadRecord(record);
    m_bExpanded = flag;
    if (CVLayoutManager* manager = vmonitorlookups::LayoutManager())
        manager->DoCommand(corbant::kLayoutPaneExpanded, &record, &flag, nullptr);
}

void CVWindowPane::ToggleExpanded()
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    _WINDOWPANE_INFO record;
    if (layout == nullptr || !ReadRecord(record))
        return;
    int monitor = record.ImageSetIndex;
    int panes = 0;
    int expandedKey = -1;
    layout->GetParam(CVParamLayout::kPaneCount, &panes, &monitor);
    // The layout's answer corrects the local flag: -1 clears it and this pane's index sets it. If
    // another pane is the expanded one, the flag keeps its value.
    layout->GetParam(CVParamLayout::kExpandedPane, &expandedKey, &monitor);
    if (expandedKey == -1)
        m_bExpanded = 0;
    else if (expandedKey == record.Index)
        m_bExpanded = 1;
    // A lone pane has nothing to expand over, yet one that is already expanded may still be
    // collapsed.
    if (m_bExpanded == 0 && panes <= 1)
        return;
    int flag = m_bExpanded != 0 ? 0 : 1;
    m_bExpanded = flag;
    if (CVLayoutManager* manager = vmonitorlookups::LayoutManager())
        manager->DoCommand(corbant::kLayoutPaneValue, &record, &flag, nullptr);
}

// Takes the point in the parent's client coordinates. A pane hidden by ShowPane has empty windows
// and is never hit.
int CVWindowPane::HitTest(POINT point)
{
    return vwindowpane::Contains(m_pWnd.get(), point) || vwindowpane::Contains(m_pFUBar.get(), point) ? 1 : 0;
}

// Paints the bar alone; RedrawAll adds the view window.
void CVWindowPane::Redraw()
{
    if (vwindowpane::IsWindowOf(m_pFUBar.get()))
        m_pFUBar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_INVALIDATE);
}

// A null rectangle collapses the pane to an empty one at 0, 0.
void CVWindowPane::MoveTo(const RECT* rect, int flag)
{
    Move(rect != nullptr ? *rect : RECT{0, 0, 0, 0}, flag);
    if (flag != 0)
        RedrawAll();
}

CString CVWindowPane::GetFUName()
{
    CString name;
    GetValue(corbant::kQueryUnitNameOfWindow, &name, nullptr);
    return name;
}

int CVWindowPane::GetLoadingProgress()
{
    // Uses the same -1 that stands for no loading when there is no window to ask.
    return m_pWnd != nullptr ? m_pWnd->GetLoadingStatus() : -1;
}

void CVWindowPane::RedrawAll()
{
    Redraw();
    if (vwindowpane::IsWindowOf(m_pWnd.get()))
        m_pWnd->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_INVALIDATE);
}

void CVWindowPane::DetachFU()
{
    if (m_pFU != nullptr) {
        CVLayoutManager* manager = vmonitorlookups::LayoutManager();
        // The tool values are cleared only if this unit is the active one under its name, so
        // detaching another unit of the same name does not disturb them.
        if (manager != nullptr && manager->GetActiveFU(m_pFU->GetFUName()) == m_pFU)
            if (CVStateVariables* group = m_pFU->GetStateVariable()) {
                group->SetToolInfoValue(0);
                group->SetToolInfoPair(0, 0);
            }
        if (m_pFUBar != nullptr)
            m_pFUBar->SetToolWindow(nullptr);
        m_pFU->Stop();
        m_pFU->HideFU();
    }
    m_pFU = nullptr;
}

// Links the current unit to the bar and, with wholeBinding, also to the view window and its
// relation. Needs m_pFU to be set already.
void CVWindowPane::AttachToolWindow(bool wholeBinding)
{
    if (m_pFU == nullptr)
        return;
    CWnd* tool = m_pFUBar != nullptr ? m_pFU->GetToolWindow(m_pFUBar.get()) : nullptr;
    if (m_pFUBar != nullptr)
        m_pFUBar->SetToolWindow(tool);
    if (tool != nullptr) {
        if (auto* panel = dynamic_cast<CVWndFUToolBase*>(tool))
            panel->SetRelatedFU(m_pFU);
        CString name = m_pFU->GetFUName();
        SendBar(corbant::kFUBarName, &name, nullptr);
    }
    if (!wholeBinding)
        return;
    CVView* view = m_pFU->GetView(0);
    // A unit without a first view binds with id 0, the value ReleaseViewWindow also uses to clear
    // it.
    const int id = view != nullptr ? view->GetRelationID() : 0;
    if (m_pWnd != nullptr) {
        m_pWnd->SetRelationID(id);
        // Registered in slot 0, the slot ReleaseViewWindow and SetPaneState look up, and done
        // before the unit is shown.
        if (CVRelationManager* relations = vmonitorlookups::RelationManager())
            relations->SetWnd(id, m_pWnd.get(), 0);
    }
    if (m_pFU->IsShowFU() == 0)
        m_pFU->ShowFU();
}

// Reads the column count from the layout name, which holds one digit per frame. With the name
// "1223" and frame 2 the digit is 2, giving the pair 1, 2. A name whose number is 1, an empty name
// or a frame outside the text leaves 1, 1 before the owner adjusts the columns.
void CVWindowPane::GetCellLayoutPair(const _WINDOWPANE_INFO& record, int pair[2])
{
    pair[0] = 1;
    pair[1] = 1;
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    const CString name = manager != nullptr ? manager->GetCurrentHPName() : CString();
    const int frame = record.ViewerFrmIndex;
    if (!name.IsEmpty() && std::wcstol(name.GetString(), nullptr, 10) != 1 && frame >= 0 && frame < name.GetLength()) {
        // The digit is copied with its own terminator, otherwise wcstol would read on into the
        // digits of the following frames.
        const wchar_t digit[2] = {name[frame], L'\0'};
        pair[1] = static_cast<int>(std::wcstol(digit, nullptr, 10));
    }
    if (m_pOwner != nullptr)
        pair[1] = m_pOwner->FitCellColumns(pair[0], pair[1]);
}

// Replaces the pointer without stopping the previous unit, which is the job of DetachFU. Null just
// leaves the pane without a unit.
void CVWindowPane::SetFU(CVFunctionUnit* unit)
{
    m_pFU = unit;
    if (unit == nullptr)
        return;
    // Works on m_pFU, so it has to follow the assignment above. The unit may therefore already be
    // shown when its display property arrives.
    AttachToolWindow(true);
    _WINDOWPANE_INFO record;
    // Without a stored record the unit still gets a default property and a cell pair, under this
    // pane's id.
    if (!ReadRecord(record))
        record.Index = m_nPaneID;
    int pair[2] = {1, 1};
    GetCellLayoutPair(record, pair);
    CString property = record.FUProperty;
    unit->SetValue(corbant::kUnitDisplayProperty, &property, pair);
    int key = m_nPaneID;
    unit->SetValue(corbant::kUnitHeldValue, &key, nullptr);
}
