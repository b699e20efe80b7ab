// The small operations of a virtual monitor over its panes, toolbars and function units.
#include "viewer/vmonitor/VVirtualMonitor.h"

#include "api/framework/VFunctionUnit.h"
#include "api/framework/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VStateVariables.h"
#include "api/study/VDataUnit.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutQueryIds.h"

#include <algorithm>
#include <cwchar>

namespace vvirtualmonitorpanes {

// The comparison is on the exact end of the name, so "Fusion Axial" ends with "Axial", while a
// name shorter than the suffix is turned down before any text is cut.
bool EndsWith(const CString& name, LPCWSTR suffix)
{
    const int length = static_cast<int>(std::wcslen(suffix));
    return name.GetLength() >= length && name.Right(length) == suffix;
}

// The name stays empty when the pane does not fill it in, and an empty name matches none of the 2D
// or 3D suffixes.
CString UnitNameOfPane(CVWindowPane* pane)
{
    CString name;
    pane->GetValue(corbant::kQueryUnitNameOfWindow, &name, nullptr);
    return name;
}

// Right and bottom edges are outside, so of two adjoining rectangles only one claims a point on
// their common edge.
bool ContainsPoint(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace vvirtualmonitorpanes

CVWindowPane* CVVirtualMonitor::GetPane(int index)
{
    return index >= 0 && index < GetPaneCount() ? m_arrPane[static_cast<size_t>(index)].get() : nullptr;
}

// Compares the pane's own id, not its position in the list; the pointer stays owned by the monitor
// and is valid only as long as the pane is.
CVWindowPane* CVVirtualMonitor::FindPaneOf(int paneKey)
{
    for (const auto& pane : m_arrPane)
        if (pane->GetPaneID() == paneKey)
            return pane.get();
    return nullptr;
}

CVWindowPane* CVVirtualMonitor::FindPaneByFUName(CString name)
{
    // The name is asked from each pane afresh, so the result follows the unit a pane has now. The
    // match is on the exact name, whereas FindFUByName ignores case.
    for (const auto& pane : m_arrPane)
        if (vvirtualmonitorpanes::UnitNameOfPane(pane.get()) == name)
            return pane.get();
    return nullptr;
}

int CVVirtualMonitor::HitTest(int x, int y, int frame)
{
    // The point is relative to one frame, and the same x and y exist on every other frame, so the
    // panes are tested only when one of the layout entries lies on the asked frame.
    bool onFrame = false;
    for (int entry = 0; entry < GetInfo().GetCount(); ++entry)
        onFrame = onFrame || GetInfo().GetPaneID(entry) == frame;
    if (!onFrame)
        return 0;
    for (const auto& pane : m_arrPane)
        if (pane->HitTest(POINT{x, y}) != 0)
            return 1;
    for (const auto& toolbar : m_arrToolBar) {
        // A toolbar whose window does not exist has no rectangle to test.
        if (toolbar->GetSafeHwnd() == nullptr)
            continue;
        RECT rect{0, 0, 0, 0};
        toolbar->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, while x and y are client coordinates, so
        // the rectangle is converted through the toolbar's parent before the comparison.
        if (CWnd* parent = toolbar->GetParent())
            parent->ScreenToClient(&rect);
        if (vvirtualmonitorpanes::ContainsPoint(rect, x, y))
            return 1;
    }
    return 0;
}

// Every pane gets the same rectangle; a null pointer stands for the empty one.
void CVVirtualMonitor::MovePanes(const RECT* rect)
{
    const RECT target = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    for (const auto& pane : m_arrPane)
        pane->Move(target, 0);
}

void CVVirtualMonitor::ResetPanes()
{
    for (const auto& pane : m_arrPane)
        pane->ApplyLayoutInfo();
}

int CVVirtualMonitor::RedrawPanes()
{
    for (const auto& pane : m_arrPane)
        pane->Redraw();
    return 1;
}

int CVVirtualMonitor::SetPanesBusy(int busy)
{
    // A pane may have no view window yet; it is skipped, and the answer is 1 all the same.
    for (const auto& pane : m_arrPane)
        if (CVWnd* view = pane->GetWnd())
            view->SetBusy(busy);
    return 1;
}

// One view without an image, without a matching series or in the layout picker state is enough for
// 0. Panes without a view window do not count, so a monitor that has none answers 1.
int CVVirtualMonitor::IsLoadingFinished()
{
    for (const auto& pane : m_arrPane)
        if (CVWnd* view = pane->GetWnd()) {
            const int state = view->GetSeriesMatchingStatus();
            if (state == CVWnd::kNoImage || state == CVWnd::kNoMatchingSeries || state == CVWnd::kAutoLayoutPicker)
                return 0;
        }
    return 1;
}

// Shows the status on toolbars and panes, then lets go of the data unit if there is one. The
// status is kept and shown even when the monitor holds no data.
void CVVirtualMonitor::SetLoadingStatus(int status)
{
    m_nLoadingStatus = status;
    for (const auto& toolbar : m_arrToolBar) {
        toolbar->UpdateStudyItem(7, CString(), CString());
        // Only the picker status disables the toolbars; nothing here enables them again, which is
        // left to EnableToolbars.
        if (status == CVWnd::kAutoLayoutPicker && toolbar->GetSafeHwnd() != nullptr)
            toolbar->EnableWindow(FALSE);
    }
    for (const auto& pane : m_arrPane)
        pane->SetPaneState(status);
    if (m_pDataUnit == nullptr)
        return;
    // From here the order matters: the tool and display parameters are reset while the data is
    // still set, then each unit's first view is detached from it, and only then is the data unit
    // handed back to the data manager.
    SetCurrentTool(0, 0, 0);
    ResetDisplayParams();
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        for (const auto& unit : m_arrFU)
            if (CVView* view = unit->GetView(0))
                relations->SetData(view->GetRelationID(), nullptr, 0);
    if (IVDataManager* data = vmonitorlookups::DataManager())
        data->RemoveDataUnit(m_pDataUnit);
    // Clearing the pointer makes a second call stop at the null check above, so the same data unit
    // is not handed back twice.
    m_pDataUnit = nullptr;
}

void CVVirtualMonitor::SetActive(int active)
{
    for (const auto& toolbar : m_arrToolBar)
        toolbar->SetActiveLook(active);
}

// Toolbars without a window are passed over, since enabling needs an existing window handle.
void CVVirtualMonitor::EnableToolbars(int enable)
{
    for (const auto& toolbar : m_arrToolBar)
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->EnableWindow(enable != 0 ? TRUE : FALSE);
}

int CVVirtualMonitor::RedrawToolbars()
{
    // RDW_UPDATENOW paints before the call returns, so the toolbars, their frames and child
    // controls are up to date when the caller goes on.
    for (const auto& toolbar : m_arrToolBar)
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 1;
}

void CVVirtualMonitor::UpdateToolbars()
{
    for (const auto& toolbar : m_arrToolBar)
        toolbar->RefreshLayout();
}

void CVVirtualMonitor::UpdateSequenceList(CString sequenceUID)
{
    for (const auto& toolbar : m_arrToolBar)
        toolbar->UpdateSequenceList(sequenceUID);
}

CString CVVirtualMonitor::GetToolbarName(int index)
{
    // The layout manager asks for toolbar 0 of monitors that may have none.
    // The title without the padding it is drawn with.
    const CVWndVMToolBar* toolbar = GetToolbar(index);
    CString name = toolbar != nullptr ? toolbar->GetTitle() : CString();
    name.TrimLeft();
    return name;
}

// The toolbar stays owned by the monitor; null for an index outside the list, which callers have
// to check.
CVWndVMToolBar* CVVirtualMonitor::GetToolbar(int index) const
{
    return index >= 0 && index < GetToolbarCount() ? m_arrToolBar[static_cast<size_t>(index)].get() : nullptr;
}

CVFunctionUnit* CVVirtualMonitor::GetFU(int index) const
{
    return index >= 0 && index < GetFUCount() ? m_arrFU[static_cast<size_t>(index)].get() : nullptr;
}

// Upper and lower case are treated alike, and the first unit in list order wins when names repeat.
CVFunctionUnit* CVVirtualMonitor::FindFUByName(CString name)
{
    for (const auto& unit : m_arrFU)
        if (unit->GetFUName().CompareNoCase(name) == 0)
            return unit.get();
    return nullptr;
}

CVFunctionUnit* CVVirtualMonitor::FindFUByEntity(void* entity)
{
    // The cast is unchecked: the caller must pass a pointer that really is an IVRelationEntity,
    // otherwise the units are asked about a meaningless address.
    for (const auto& unit : m_arrFU)
        if (unit->IsExist(static_cast<IVRelationEntity*>(entity)) != 0)
            return unit.get();
    return nullptr;
}

int CVVirtualMonitor::StartFUs(int which)
{
    // Only -1, meaning all units, is accepted; a single unit's index starts nothing and gives 0.
    if (which != -1)
        return 0;
    // Each unit overwrites the result, so the answer is that of the last unit, or 0 when the
    // monitor has none.
    int result = 0;
    for (const auto& unit : m_arrFU)
        result = unit->Start();
    return result;
}

int CVVirtualMonitor::StopFUs(int which)
{
    if (which != -1)
        return 0;
    int result = 0;
    // The answer is the last unit's, as in StartFUs.
    for (const auto& unit : m_arrFU)
        result = unit->Stop();
    return result;
}

int CVVirtualMonitor::StartViewedFUs()
{
    int result = 0;
    // A unit takes part only when its first view exists and has a relation id other than 0; the
    // rest are left as they are. StopViewedFUs applies the same test, so the two form a pair.
    for (const auto& unit : m_arrFU)
        if (CVView* view = unit->GetView(0); view != nullptr && view->GetRelationID() != 0)
            result = unit->Start();
    return result;
}

int CVVirtualMonitor::StopViewedFUs()
{
    int result = 0;
    for (const auto& unit : m_arrFU)
        if (CVView* view = unit->GetView(0); view != nullptr && view->GetRelationID() != 0)
            result = unit->Stop();
    return result;
}

void CVVirtualMonitor::ResetParamForChangingHP()
{
    for (const auto& unit : m_arrFU)
        unit->ResetParamForChangingHP();
}

// Stops the unit, then offers its shared objects to all units in the list, so that the others can
// go on with them. The unit itself remains in the list; 0 when no unit has the name, else 2.
int CVVirtualMonitor::StopFU(CString name)
{
    CVFunctionUnit* stopped = FindFUByName(name);
    if (stopped == nullptr)
        return 0;
    stopped->Stop();
    static const LPCWSTR kOwnReference[] = {L"Fusion Axial",       L"Fusion Coronal",  L"Fusion Sagittal",
                                            L"Fusion 3DMPR",       L"Reference Axial", L"Reference Coronal",
                                            L"Reference Sagittal", L"Reference 3DMPR"};
    bool keepsKindOne = false;
    for (LPCWSTR own : kOwnReference)
        keepsKindOne = keepsKindOne || stopped->GetFUName() == own;
    // For the names listed above only kind 0 is passed on, and their kind 1 object stays their
    // own. Stopping "Fusion Axial" therefore shares kind 0 alone, while stopping "2D" shares kinds
    // 0 and 1.
    for (int kind = 0; kind < (keepsKindOne ? 1 : 2); ++kind)
        if (void* object = stopped->GetSharedObject(kind))
            for (const auto& unit : m_arrFU)
                unit->PutSharedObject(object, kind);
    return 2;
}

int CVVirtualMonitor::DeleteFUs()
{
    // All units are stopped before the first is freed, because StopFU looks units up in the list
    // and calls into every one of them.
    for (size_t i = 0; i < m_arrFU.size(); ++i)
        StopFU(m_arrFU[i]->GetFUName());
    FreeFUs();
    return 2;
}

void CVVirtualMonitor::FreeFUs()
{
    // The list is emptied by the swap before any unit is destroyed, so code that runs during a
    // unit's destruction and looks at the monitor finds no units instead of half-destroyed ones.
    std::vector<std::unique_ptr<CVFunctionUnit>> units;
    units.swap(m_arrFU);
    for (std::unique_ptr<CVFunctionUnit>& unit : units)
        unit.reset();
}

// Goes by the units the panes show, so a unit in the list without a pane does not count.
int CVVirtualMonitor::Has3DFU()
{
    for (const auto& pane : m_arrPane)
        if (Is3DFUName(vvirtualmonitorpanes::UnitNameOfPane(pane.get())))
            return 1;
    return 0;
}

// Only the end of the name counts, so a prefixed name ending in "2D" qualifies too. A name can be
// neither 2D nor 3D, so a false answer here does not imply true from Is3DFUName.
bool CVVirtualMonitor::Is2DFUName(const CString& name)
{
    using vvirtualmonitorpanes::EndsWith;
    return EndsWith(name, L"2D") || EndsWith(name, L"FMX") || EndsWith(name, L"Mammo");
}

bool CVVirtualMonitor::Is3DFUName(const CString& name)
{
    using vvirtualmonitorpanes::EndsWith;
    for (LPCWSTR suffix : {L"VR", L"MIP", L"Endo", L"Axial", L"Coronal", L"Sagittal", L"3DMPR"})
        if (EndsWith(name, suffix))
            return true;
    return false;
}

void CVVirtualMonitor::SetFirstImageIndex(int index)
{
    ZeltoTraceEx(L"CVVirtualMonitor::SetFirstImageIndex Start : Index(%d)\n", index);
    // All units receive the address of the same local index, so a unit that wrote through it would
    // change what the next one gets.
    for (const auto& unit : m_arrFU)
        unit->SetValue(corbant::kUnitFirstImage, &index, nullptr);
    ZeltoTraceEx(L"CVVirtualMonitor::SetFirstImageIndex End : Index(%d)\n", index);
}

void CVVirtualMonitor::SetImageDataToFU(int index)
{
    // Differs from SetFirstImageIndex in the value id: the units are told to move to the image,
    // not which one is their first.
    ZeltoTraceEx(L"CVVirtualMonitor::SetImageDataToFU Start : Index(%d)\n", index);
    for (const auto& unit : m_arrFU)
        unit->SetValue(corbant::kUnitMoveToImage, &index, nullptr);
    ZeltoTraceEx(L"CVVirtualMonitor::SetImageDataToFU End : Index(%d)\n", index);
}

// The first unit that answers 2 ends the search. When none does, nothing here sets the two
// outputs, so the caller should initialise them.
void CVVirtualMonitor::GetFirstImageIndex(int& first, int& second)
{
    for (const auto& unit : m_arrFU)
        if (unit->GetValue(corbant::kUnitFirstImage, &first, &second) == 2)
            return;
}

void CVVirtualMonitor::ResetFULayoutInfo()
{
    for (const auto& pane : m_arrPane) {
        CVFunctionUnit* unit = nullptr;
        pane->GetValue(corbant::kQueryUnitOfWindow, &unit, nullptr);
        // A pane without a unit keeps the null set above and is skipped.
        if (unit == nullptr)
            continue;
        CString empty;
        // Puts the unit back to a single cell, one row by one column.
        int grid[2] = {1, 1};
        unit->SetValue(corbant::kUnitDisplayProperty, &empty, grid);
    }
}

// The text holds one digit per frame, found by the frame id of the first layout entry: with "132"
// and frame 1 the digit is 3. That count is fitted to the monitor's share of the screen and sent
// to the "2D" unit as one row of cells.
void CVVirtualMonitor::ApplyFULayoutString(const CString& text)
{
    const int position = GetInfo().GetPaneID(0);
    // Also covers a monitor without layout entries, whose frame id is -1.
    if (position < 0 || position >= text.GetLength())
        return;
    const wchar_t digit[2] = {text[position], L'\0'};
    const int count = static_cast<int>(std::wcstol(digit, nullptr, 10));
    CVFunctionUnit* unit = FindFUByName(L"2D");
    // A character that is not a digit converts to 0 and is dropped here along with a real 0,
    // leaving the unit's layout as it was.
    if (count < 1 || unit == nullptr)
        return;
    CString empty;
    int grid[2] = {1, FitCellColumns(1, count)};
    unit->SetValue(corbant::kUnitDisplayProperty, &empty, grid);
}

// Works out how many of the requested cells fit in the part of the window this monitor covers.
// With a 1920 pixel window and 4 columns a cell is 480 wide; a monitor covering ratios 0 to 0.5 is
// 960 wide and gets 2 columns.
int CVVirtualMonitor::FitCellColumns(int rows, int columns)
{
    (void)rows;
    if (columns == 1)
        return 1;
    CArrayWindowPane records;
    int monitor = m_nMonitorIndex;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    // Without pane records the monitor's share is unknown, so the requested count goes back
    // unchanged, as it does further down when the window is not there.
    if (records.GetSize() == 0)
        return columns;
    const _WINDOWPANE_INFO first = records.GetAt(0);
    double left = first.Ratio[0];
    double right = first.Ratio[1];
    double top = first.Ratio[2];
    double bottom = first.Ratio[3];
    for (int k = 1; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO other = records.GetAt(k);
        // Only records on the first record's frame that touch or overlap the area gathered so far
        // widen it, the same rule as in CVVirtualMonitorInfo::AddPane.
        if (other.ViewerFrmIndex != first.ViewerFrmIndex || right < other.Ratio[0] || left > other.Ratio[1] ||
            other.Ratio[2] > bottom || top > other.Ratio[3])
            continue;
        left = std::min(left, other.Ratio[0]);
        right = std::max(right, other.Ratio[1]);
        top = std::min(top, other.Ratio[2]);
        bottom = std::max(bottom, other.Ratio[3]);
    }
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    IXMonitor* physical = monitors != nullptr ? monitors->GetMonitor(first.ViewerFrmIndex) : nullptr;
    CWnd* window = physical != nullptr ? physical->GetFrame() : nullptr;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return columns;
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    // A count below 1 is taken as one cell of full width, which also keeps the division away from
    // zero.
    const int cell = columns < 1 ? width : width / columns;
    const int own = static_cast<int>(right * width) - static_cast<int>(left * width);
    // With more columns than pixels the cell width is 0; this answers 1 before the division below
    // could use it.
    if (own <= cell || cell <= 0)
        return 1;
    return static_cast<int>(static_cast<double>(own) / cell);
}

int CVVirtualMonitor::MoveImageInCombine(void* instance)
{
    ZeltoTraceEx(L"Start MoveImageInCombine\n");
    int active = -1;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    int result = 0;
    // The instance is only compared by address with those of the data unit and never read, so a
    // pointer from elsewhere simply finds no match and gives 0.
    if (m_pDataUnit != nullptr && instance != nullptr)
        for (int i = 0; i < m_pDataUnit->GetNumOfInstance(); ++i)
            if (static_cast<void*>(m_pDataUnit->GetInstanceInfo(static_cast<unsigned int>(i))) == instance) {
                SetImageDataToFU(i);
                result = 1;
                break;
            }
    // Tool 1 is selected only on the active virtual monitor, and there even when no image matched,
    // so the result tells about the image alone.
    if (active == m_nMonitorIndex)
        SetCurrentTool(1, 0, 0);
    ZeltoTraceEx(L"End MoveImageInCombine Set FU\n");
    return result;
}

void CVVirtualMonitor::SetCurrentTool(int tool, int setSelected, int extra)
{
    IVGUIControllerManager* controllers = vmonitorlookups::GUIControllers();
    // Nothing is changed while the viewer's button controller is not registered; the same holds
    // when the relation or state manager is absent.
    if (controllers == nullptr || controllers->GetGUIController(CVViewerGUIController::ButtonModule()) == nullptr)
        return;
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    CVStateVariablesManager* states = vmonitorlookups::StateVariables();
    if (relations == nullptr || states == nullptr)
        return;
    for (const auto& pane : m_arrPane) {
        CVWnd* window = pane->GetWnd();
        // The tool state is reached in steps: the pane's window gives a relation id, that gives
        // the view, and the view's state name gives the group of variables. A pane where one step
        // yields nothing is skipped.
        CVView* view = window != nullptr ? relations->GetView(window->GetRelationID(), 0) : nullptr;
        CVStateVariables* group = view != nullptr ? states->GetStateVariable(view->GetStateName()) : nullptr;
        if (group == nullptr)
            continue;
        // The tool value is replaced only on request, while the tool and extra pair is written
        // every time.
        if (setSelected != 0)
            group->SetToolInfoValue(tool);
        group->SetToolInfoPair(tool, extra);
    }
}

void CVVirtualMonitor::ResetDisplayParams()
{
    ResetDSParams();
}
