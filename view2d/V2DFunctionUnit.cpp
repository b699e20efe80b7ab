/*
 * Joins a parameter set, a view, a renderer and a tool window into one 2D unit and serves the
 * host's reads and writes by value id. A write usually changes a member such as the rows, columns
 * or monitor pair and then passes it on to the parameter set, the tool and the view, which must be
 * kept in step. SetRelation stores the key under which ShowFU registers the parameter set for
 * syncing, so it has to come first. ShowFU attaches the observers and HideFU detaches them. Most
 * methods answer 2 when the request was handled and 0 when it was refused; the demo folder pair
 * answers 1 on success.
 */
#include "view2d/V2DFunctionUnit.h"

#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/XEvalTime.h"
#include "api/framework/ZeltoTrace.h"
#include "api/config/VProperties.h"
#include "api/host/IV2DUnitExtension.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VStateVariables.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "base/MemFile.h"
#include "ui/User.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"
#include "view2d/Wnd2DFUTool.h"
#include "api/render2d/FUToolCommandIds.h"

namespace v2dfunctionunit {

// Both numbers are written into saved states as tags, so changing one would leave existing states
// unreadable. The mark carries no data and frames a block; the element holds the four layout
// integers.
constexpr unsigned short kLayoutMark = 5700;
constexpr unsigned short kLayoutElement = 5501;

IVRelationManager* RelationManager()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

// Null when the host has no property manager, so callers test the result before they attach or
// detach.
CVProperties* Properties(LPCWSTR name)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(name) : nullptr;
}

} // namespace v2dfunctionunit

// The base class is handed plain pointers while the unique_ptr members keep ownership. The tool
// object exists from here on, but its window is made only by GetToolWindow.
CV2DFunctionUnit::CV2DFunctionUnit(CVDisplay* display) : CVFunctionUnit(display)
{
    SetFUName(L"2D");
    m_paramSet = std::make_unique<CV2DParamSet>(0);
    AddParameter(m_paramSet.get());
    m_view = std::make_unique<CV2DView>(0);
    AddView(m_view.get());
    m_renderer = std::make_unique<CV2DRenderer>(0);
    AddEngine(m_renderer.get());
    m_tool = std::make_unique<CVWnd2DFUTool>();
    m_tool->SetRelatedFU(this);
    plimsor::RegisterUnit(this);
}

// Everything here runs while the members still exist. The parameter set leaves the sync manager
// before it is freed, so the manager keeps no pointer to it, and the tool's window is destroyed
// before the object behind it.
CV2DFunctionUnit::~CV2DFunctionUnit()
{
    m_extension.reset();
    plimsor::UnregisterUnit(this);
    Stop();
    CV2DSyncManager::Instance().RemoveParamSet(m_paramSet.get());
    if (m_tool != nullptr && ::IsWindow(m_tool->GetSafeHwnd()))
        m_tool->DestroyWindow();
}

bool CV2DFunctionUnit::ToolIsWindow() const
{
    return m_tool != nullptr && ::IsWindow(m_tool->GetSafeHwnd());
}

// The lock value goes along only with kFUToolLayoutAndLock; for any other command the last
// argument is null and "on" is ignored. Both pointers lead to locals and are valid only during the
// call.
void CV2DFunctionUnit::TellToolLayout(UINT what, int rows, int cols, int on)
{
    if (m_tool == nullptr)
        return;
    int pair[2] = {rows, cols};
    m_tool->Process(static_cast<int>(what), pair, what == corbant::kFUToolLayoutAndLock ? &on : nullptr);
}

// Sends the display settings as one array of twelve integers in which the position alone tells
// what a value is, so the order must not change. The first image is an argument, not m_firstImage,
// because ApplyLayoutInfo sends -1 in its place.
void CV2DFunctionUnit::SendDisplayRecord(int firstImage)
{
    int record[12] = {m_zoom,           m_windowWidth,      m_windowLevel,         m_filterType,
                      m_filterStrength, m_displayPageType,  m_displayPageLocation, firstImage,
                      m_rotateType,     m_autoPresentation, m_pagePrefix,          m_overlay};
    m_paramSet->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kUnitDisplayProperty, 0), record, nullptr);
}

// Only an answer of 2 counts as a value read; with any other answer the fallback is returned, even
// if the call wrote something into the local.
int CV2DFunctionUnit::ReadParamInt(UINT paramId, int paramIndex, int fallback)
{
    int value = fallback;
    if (m_paramSet->GetParam(CVParamIDGen::GenID(CString(), 0, paramId, paramIndex), &value, nullptr) != 2)
        return fallback;
    return value;
}

int CV2DFunctionUnit::GetValue(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    // The extension is asked first, with the full id, and any answer other than 0 is final. It can
    // therefore override the unit's own values below.
    if (m_extension != nullptr) {
        if (const int answer = m_extension->GetValue(id, value, extra); answer != 0)
            return answer;
    }
    // The id is reduced to its parameter part here, whereas SetValue compares the id whole.
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kUnitName:
        *static_cast<CString*>(value) = L"2D";
        return 2;
    case corbant::kUnitUsesVolume:
        *static_cast<int*>(value) = 0;
        return 2;
    case corbant::kUnitDisplayProperty:
        *static_cast<CString*>(value) = GetXMLProperty();
        return 2;
    case corbant::kUnitSortOption:
        *static_cast<int*>(value) = m_sortOption;
        return 2;
    case corbant::kUnitFirstImage: {
        int current = 0;
        m_paramSet->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DFirstImage, 0), &current, nullptr);
        *static_cast<int*>(value) = current;
        // The value is already filled when this answers 0. With extra given, it receives the first
        // image plus the offset of the first visible cell: 12 and 4 give 16.
        if (extra == nullptr)
            return 0;
        *static_cast<int*>(extra) = current + m_view->State().GetFirstVisibleIndex();
        return 2;
    }
    case corbant::kUnitSyncFlag:
        *static_cast<int*>(value) = m_syncFlag;
        return 2;
    case corbant::kUnitLayoutInfo:
        static_cast<int*>(value)[0] = m_rows;
        static_cast<int*>(value)[1] = m_cols;
        return 2;
    case corbant::kUnitHeldValue:
        *static_cast<int*>(value) = m_value5727;
        return 2;
    default:
        return 0;
    }
}

int CV2DFunctionUnit::SetValue(std::uint64_t id, void* value, void* extra)
{
    const int* in = static_cast<const int*>(value);
    switch (id) {
    case corbant::kUnitMode: {
        if (in == nullptr)
            return 0;
        const int old = m_mode;
        m_mode = *in;
        // Here 0 also means that nothing changed: setting mode 3 over 3 answers 0, setting it over
        // 1 answers 2.
        return old == m_mode ? 0 : 2;
    }
    case corbant::kUnitLayout:
        if (in == nullptr)
            return 0;
        m_rows = in[0];
        m_cols = in[1];
        // The view is laid out at once only when extra points to 1. Otherwise the new rows and
        // columns are just stored, and a later call that lays out the view uses them.
        if (extra != nullptr && *static_cast<int*>(extra) == 1)
            m_view->SetViewLayout(m_rows, m_cols, 1);
        return 2;
    case corbant::kUnitPosition:
        return ApplyPosition(value, extra);
    case corbant::kUnitCellPair:
        if (in != nullptr)
            m_view->Geometry().SetCellPair(in[0], in[1]);
        return 2;
    case corbant::kUnitDisplayProperty:
        return ApplyPropertyText(value, extra);
    case corbant::kUnitRendererValue:
        return ApplyRendererValue(value, extra);
    case corbant::kUnitReset:
        m_paramSet->Reset(-1);
        ResetFU();
        return 2;
    case corbant::kUnitSingleCell:
        return ApplySingleCell(value, extra);
    case corbant::kUnitFirstImage:
        return SetFirstImage(value, extra);
    case corbant::kUnitMonitors:
        // A null value is ignored but still answered with 2, as in the other cases that only test
        // the pointer before they store or forward it.
        if (in != nullptr)
            m_monitors = {in[0], in[1]};
        return 2;
    case corbant::kUnitMoveToImage:
        return MoveToImage(value);
    case corbant::kUnitSyncFlag:
        return SetSyncFlag(value);
    case corbant::kUnitSequenceMode:
        if (in != nullptr)
            m_paramSet->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kUnitSequenceMode, 0), value, nullptr);
        return 2;
    case corbant::kUnitLayoutInfo:
        return ApplyLayoutInfo(value, extra);
    case corbant::kUnitHeldValue:
        if (in != nullptr)
            m_value5727 = *in;
        return 2;
    case corbant::kUnitExtension:
        // The unit takes ownership: the extension held before is deleted, and a null value just
        // removes it. The caller must pass an IV2DUnitExtension pointer and must not delete it
        // afterwards.
        m_extension.reset(static_cast<IV2DUnitExtension*>(value));
        return 2;
    case corbant::kUnitSendSelectedKeys:
    case corbant::kUnitEmptyView:
    case corbant::kUnitSendToTeachingFile:
    case corbant::kUnitSavePresentation:
    case corbant::kUnitDataLayout:
    case corbant::kUnitRefreshCine:
    case corbant::kUnitPlayCine:
    case corbant::kUnitNoOperation:
        return ViewCommand(id, value);
    default:
        return CVFunctionUnit::SetValue(id, value, extra);
    }
}

// A null value is read as 0, which for kUnitSavePresentation selects the study presentation and
// not the archive one.
int CV2DFunctionUnit::ViewCommand(std::uint64_t id, void* value)
{
    if (m_view == nullptr)
        return 2;
    const int in = value != nullptr ? *static_cast<int*>(value) : 0;
    switch (id) {
    case corbant::kUnitSendSelectedKeys:
        return m_view->SendSelectedInstanceKeys();
    case corbant::kUnitEmptyView:
        m_view->Actions().ActionEmpty(0, 0);
        return 2;
    case corbant::kUnitSendToTeachingFile:
        return m_view->Commands().SendToTeachingFile();
    case corbant::kUnitSavePresentation:
        return in != 0 ? m_view->Actions().ActionArchivePresentation(0, 0)
                       : m_view->Actions().ActionStudyPresentation(0, 0);
    case corbant::kUnitDataLayout:
        return m_view->Commands().SetDataLayout(in);
    case corbant::kUnitRefreshCine:
        m_view->Geometry().RefreshCine();
        return 2;
    case corbant::kUnitPlayCine:
        return m_view->Geometry().PlayCine(in);
    // Of the ids SetValue forwards, only kUnitNoOperation gets here.
    default:
        return m_view->Commands().SaveImageForSite(1);
    }
}

int CV2DFunctionUnit::ApplyPosition(void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    RECT rect = *static_cast<const RECT*>(value);
    m_view->Geometry().SetPosition(&rect, extra != nullptr ? *static_cast<int*>(extra) : 0);
    // An all-zero rectangle is still set on the view, but it is not reported as a position.
    if (rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0)
        m_view->Geometry().ReportPosition();
    return 2;
}

int CV2DFunctionUnit::ApplyPropertyText(void* value, void* extra)
{
    // A null or empty text leaves the properties as they are; the rest of the method still runs
    // and sends out the present values.
    const CString text = value != nullptr ? *static_cast<const CString*>(value) : CString();
    if (!text.IsEmpty())
        SetXMLProperty(text);
    // The pair is read as cx, then cy. A zero cy means that no pair was given, so the monitors
    // held are kept.
    if (const int* pair = static_cast<const int*>(extra)) {
        if (pair[1] != 0 && (pair[0] != m_monitors.cx || pair[1] != m_monitors.cy))
            m_monitors = {pair[0], pair[1]};
    }
    int monitors[2] = {m_monitors.cx, m_monitors.cy};
    m_paramSet->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DPair, 0), monitors, nullptr);
    if (ToolIsWindow())
        TellToolLayout(corbant::kFUToolLayout, m_rows, m_cols, 0);
    // The view takes cy as its number of monitor columns, so it has to be set before the layout
    // that follows.
    m_view->State().SetMonitorCols(m_monitors.cy);
    m_view->SetViewLayout(m_rows, m_cols, 0);
    SendDisplayRecord(m_firstImage);
    return 2;
}

int CV2DFunctionUnit::ApplyLayoutInfo(void* value, void* extra)
{
    // Taken before SetXMLProperty runs, so that the keep flag further down can put the old layout
    // back.
    const int oldRows = m_rows;
    const int oldCols = m_cols;
    const CString text = value != nullptr ? *static_cast<const CString*>(value) : CString();
    if (!text.IsEmpty())
        SetXMLProperty(text);
    // None of the four counts may go on as zero from here, so each zero is traced and raised to 1.
    if (m_monitors.cy == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::MV_FU_LAYOUT_INFO\t- NumOfMonitor.cy is 0\n");
        m_monitors.cy = 1;
    }
    if (m_monitors.cx == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::MV_FU_LAYOUT_INFO\t- NumOfMonitor.cx is 0\n");
        m_monitors.cx = 1;
    }
    if (m_rows == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::MV_FU_LAYOUT_INFO\t- m_iRow is 0\n");
        m_rows = 1;
    }
    if (m_cols == 0) {
        ZeltoTraceEx(L"[CV2DFunctionUnit::MV_FU_LAYOUT_INFO\t- m_iCol is 0\n");
        m_cols = 1;
    }
    if (extra != nullptr) {
        // The text reads "keep|cx,cy". With "1|2,3" the old rows and columns are kept and the
        // monitors become 2 and 3; with "0|2" the layout from the property text stands and the
        // monitors become 2 and 1.
        const CString layout = *static_cast<const CString*>(extra);
        const int bar = layout.Find(L'|');
        const CString keepText = bar < 0 ? layout : layout.Left(bar);
        const int keep = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(keepText), nullptr, 10));
        SIZE pair = {1, 1};
        bool hasSecond = bar >= 0;
        if (hasSecond) {
            const CString second = layout.Mid(bar + 1);
            const int comma = second.Find(L',');
            const CString first = comma < 0 ? second : second.Left(comma);
            if (!first.IsEmpty())
                pair.cx = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(first), nullptr, 10));
            if (comma >= 0)
                pair.cy = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(second.Mid(comma + 1)), nullptr, 10));
        }
        // A cy written as 0 leaves the monitors alone. A text without a bar does not: its pair
        // stays at 1 and 1, and that replaces any other pair held.
        if (!(hasSecond && pair.cy == 0) && (pair.cx != m_monitors.cx || pair.cy != m_monitors.cy))
            m_monitors = pair;
        if (keep != 0) {
            m_rows = oldRows;
            m_cols = oldCols;
        } else {
            // Only a layout that is really taken over becomes the new drag origin; a kept one
            // leaves the origin untouched.
            m_view->SetDragOrigin(m_rows, m_cols);
        }
    }
    if (ToolIsWindow())
        TellToolLayout(corbant::kFUToolLayout, m_rows, m_cols, 0);
    // The parameter set is told that a layout change is running for as long as the values below
    // are sent. A return added before the closing call would leave it in that state.
    m_paramSet->SetLayoutChanging(1);
    int monitors[2] = {m_monitors.cx, m_monitors.cy};
    m_paramSet->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DPair, 0), monitors, nullptr);
    m_view->State().SetMonitorCols(m_monitors.cy);
    m_view->SetViewLayout(m_rows, m_cols, 0);
    // The record goes out with a page prefix of 0 and a first image of -1. The member gets its own
    // value back right after, so only this one record differs.
    const int prefix = m_pagePrefix;
    m_pagePrefix = 0;
    SendDisplayRecord(-1);
    m_pagePrefix = prefix;
    m_paramSet->SetLayoutChanging(0);
    return 2;
}

int CV2DFunctionUnit::ApplyRendererValue(void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    int v = *static_cast<int*>(value);
    // The renderer applies the views' commands (flip, rotate, invert ...) only on the active monitor.
    m_renderer->SetActiveVMFlag(v);
    m_view->State().SetSyncValue(v);
    // Switched off with syncing off, the unit clears the select-all parameter and redraws. The
    // sync flag is cleared as well, unless extra points to 0.
    if (v == 0 && !CV2DSyncManager::Instance().IsSyncOn()) {
        if (extra == nullptr || *static_cast<int*>(extra) != 0)
            m_syncFlag = 0;
        m_paramSet->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DSelectAll, -1), &v, nullptr);
        m_view->Geometry().ReDrawView(-1);
    } else if (m_rows == 1 && m_cols == 1) {
        // Reached only with a 1 x 1 layout, for a value other than 0 or while syncing is on. The
        // single image shown is marked as selected, so the user need not pick it.
        const int current = ReadParamInt(corbant::kView2DFirstImage, -1, 0);
        int one = 1;
        m_paramSet->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, current), &one, nullptr);
        m_view->Geometry().ReDrawView(-1);
    }
    return 2;
}

// Switches the unit to one cell and back again. From 2 x 3, switching on saves {2, 3} and shows 1
// x 1; switching off finds that the layout differs from the saved one and restores 2 x 3.
int CV2DFunctionUnit::ApplySingleCell(void* value, void* extra)
{
    if (value == nullptr || extra == nullptr)
        return 0;
    const int on = *static_cast<int*>(value);
    const int refreshOnly = *static_cast<int*>(extra);
    // The layout manager's cross-link lays the panes out itself: the view follows its cells.
    m_view->State().SetLayoutByManager(on);
    // Syncing is ended in both directions, before the layout changes.
    if (CV2DSyncManager::Instance().IsSyncOn())
        CV2DSyncManager::Instance().ToggleSync();
    if (on != 0) {
        if (m_rows == 1 && m_cols == 1) {
            // Saved even though nothing shrinks, so that switching off later finds the layout
            // equal to the saved one and has nothing to restore.
            m_savedLayout = {1, 1};
            TellToolLayout(corbant::kFUToolLayoutAndLock, 1, 1, on);
            return 2;
        }
        m_savedLayout = {m_rows, m_cols};
        m_rows = 1;
        m_cols = 1;
        TellToolLayout(corbant::kFUToolLayoutAndLock, 1, 1, on);
        m_view->SetViewLayout(1, 1, 1);
        return 2;
    }
    // Only the tool is told; the layout and the saved pair stay, so a later call can still
    // restore.
    if (refreshOnly != 0) {
        TellToolLayout(corbant::kFUToolLayoutAndLock, m_rows, m_cols, on);
        return 2;
    }
    if (m_rows == m_savedLayout.cx && m_cols == m_savedLayout.cy) {
        if (!(m_rows == 1 && m_cols == 1))
            TellToolLayout(corbant::kFUToolLayoutAndLock, m_rows, m_cols, on);
    } else if (m_savedLayout.cx != 0 || m_savedLayout.cy != 0) {
        m_rows = m_savedLayout.cx;
        m_cols = m_savedLayout.cy;
        // Emptied once used, so that switching off a second time does not restore an outdated
        // layout. {0, 0} stands for nothing saved.
        m_savedLayout = {0, 0};
        TellToolLayout(corbant::kFUToolLayoutAndLock, m_rows, m_cols, on);
        m_view->SetViewLayout(m_rows, m_cols, 1);
    }
    return 2;
}

int CV2DFunctionUnit::SetFirstImage(void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    // The old value has to be handed back before the next line overwrites it.
    if (extra != nullptr)
        *static_cast<int*>(extra) = m_firstImage;
    m_firstImage = *static_cast<int*>(value);
    SendDisplayRecord(m_firstImage);
    return 2;
}

int CV2DFunctionUnit::MoveToImage(void* value)
{
    if (value == nullptr)
        return 0;
    int current = 0;
    m_paramSet->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DFirstImage, 0), &current, nullptr);
    // The parameter set scrolls by a distance, so the target is turned into one: from image 10, a
    // target of 25 gives 15 and a target of 4 gives -6.
    int distance = *static_cast<int*>(value) - current;
    m_paramSet->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DScroll, -1), &distance, nullptr);
    return 2;
}

int CV2DFunctionUnit::SetSyncFlag(void* value)
{
    if (value == nullptr)
        return 0;
    const int old = m_syncFlag;
    m_syncFlag = *static_cast<int*>(value);
    // Setting the same flag again costs no redraw, but is still answered with 2.
    if (old != m_syncFlag)
        m_view->Geometry().ReDrawView(-1);
    return 2;
}

int CV2DFunctionUnit::SetRelation(int relationKey, int reserved)
{
    if (IVRelationManager* relations = v2dfunctionunit::RelationManager()) {
        relations->SetParamSet(relationKey, m_paramSet.get(), 0);
        relations->SetView(relationKey, m_view.get(), 0);
        relations->SetEngine(relationKey, m_renderer.get(), 0);
        relations->SetToolWnd(relationKey, m_tool.get(), 0);
    }
    // Stored even without a relation manager, since ShowFU hands this key to the sync manager.
    m_relationKey = relationKey;
    return 2;
}

// Each Attach here has its Detach in HideFU. An observer added to one must be added to the other,
// or a hidden unit would go on being notified.
int CV2DFunctionUnit::ShowFU()
{
    CVFunctionUnit::ShowFU();
    m_paramSet->Attach(m_view.get());
    m_paramSet->Attach(m_renderer.get());
    // The segmentation add-on tells the view's segmentation layer of each new drawing.
    if (CVParamBasicSegment* segment = m_paramSet->GetBasicSegment()) {
        segment->Attach(m_view.get());
        segment->Attach(m_renderer.get());
    }
    CV2DSyncManager::Instance().AddParamSet(m_relationKey, m_paramSet.get());
    if (CVStateVariables* group = GetStateVariable()) {
        group->Attach(m_view.get());
        group->Attach(m_renderer.get());
    }
    // Only the view follows these two property sets; the renderer is not attached to them.
    for (LPCWSTR name : {L"2D", L"OPTION"})
        if (CVProperties* properties = v2dfunctionunit::Properties(name))
            properties->Attach(m_view.get());
    return 2;
}

// Undoes ShowFU, then brings the view to rest: it is hidden and its cine stopped.
int CV2DFunctionUnit::HideFU()
{
    CVFunctionUnit::HideFU();
    m_paramSet->Detach(m_renderer.get());
    m_paramSet->Detach(m_view.get());
    if (CVParamBasicSegment* segment = m_paramSet->GetBasicSegment()) {
        segment->Detach(m_renderer.get());
        segment->Detach(m_view.get());
    }
    CV2DSyncManager::Instance().RemoveParamSet(m_paramSet.get());
    if (CVStateVariables* group = GetStateVariable()) {
        group->Detach(m_renderer.get());
        group->Detach(m_view.get());
    }
    for (LPCWSTR name : {L"2D", L"OPTION"})
        if (CVProperties* properties = v2dfunctionunit::Properties(name))
            properties->Detach(m_view.get());
    // Written directly and not through SetSyncFlag, which would redraw a view that is about to be
    // hidden.
    m_syncFlag = 0;
    m_view->Geometry().HideView();
    m_view->Geometry().StopCineControl();
    m_view->SelectComponent(-1, 0);
    return 2;
}

// Parameters are reset first, then the view, and the tool is updated last, when both are in their
// new state. The trace lines carry timings that show which step is slow.
int CV2DFunctionUnit::ResetFU()
{
    ZeltoTraceEx(L"[CV2DFunctionUnit::ResetFU] Start\n");
    CXEvalTime timer;
    m_syncFlag = 0;
    m_paramSet->Reset(0);
    ZeltoTraceEx(L"[CV2DFunctionUnit::ResetFU] 1[%f]\n", timer.GetElapsedTime(1));
    m_view->Geometry().ResetView();
    ZeltoTraceEx(L"[CV2DFunctionUnit::ResetFU] 2[%f]\n", timer.GetElapsedTime(1));
    m_tool->UpdateTool();
    ZeltoTraceEx(L"[CV2DFunctionUnit::ResetFU] End[%f]\n", timer.GetElapsedTime(1));
    return 2;
}

int CV2DFunctionUnit::RefreshFU()
{
    m_syncFlag = 0;
    m_tool->UpdateTool();
    // A 1 x 1 layout skips the selection change and the redraw; the parameter set is notified
    // below in either case.
    if (!(m_rows == 1 && m_cols == 1)) {
        m_view->SelectComponent(-1, 0);
        m_view->Geometry().ReDrawView(-1);
    }
    m_paramSet->SetParam(CVParamIDGen::GenID(CString(), 0, 11, -1), nullptr, nullptr);
    return 2;
}

int CV2DFunctionUnit::ResetFUParam()
{
    // Touches the parameter set alone; unlike ResetFU, it leaves the sync flag, the view and the
    // tool as they are.
    m_paramSet->Reset(2);
    return 2;
}

int CV2DFunctionUnit::AttachAddOnParam(IVParameter* param)
{
    if (param == nullptr)
        return 0;
    m_paramSet->AddOnParam(param);
    // An add-on that is not a CVSubject still joins the parameter set, but the renderer and the
    // view are not attached to it.
    if (auto* subject = dynamic_cast<CVSubject*>(param)) {
        subject->Attach(m_renderer.get());
        subject->Attach(m_view.get());
    }
    return 2;
}

int CV2DFunctionUnit::DetachAddOnParam(IVParameter* param)
{
    // Removal comes first and doubles as the test: a parameter the set did not hold answers 0 and
    // its observers are left alone.
    if (param == nullptr || m_paramSet->RemoveAddOnParam(param) <= 0)
        return 0;
    if (auto* subject = dynamic_cast<CVSubject*>(param)) {
        subject->Detach(m_renderer.get());
        subject->Detach(m_view.get());
    }
    return 2;
}

CWnd* CV2DFunctionUnit::GetToolWindow(CWnd* parent)
{
    // The window handle is tested, not a flag, so a tool window destroyed in the meantime is
    // created again. An existing one only moves to the new parent. The unit keeps ownership of the
    // object returned.
    if (ToolIsWindow())
        m_tool->SetParent(parent);
    else
        m_tool->Create(nullptr, nullptr, 0x50000000, RECT{0, 0, 0, 0}, parent, CVWnd2DFUTool::kWindowId);
    return m_tool.get();
}

int CV2DFunctionUnit::SaveFUPS(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    // The same empty mark opens and closes the block, and LoadFUPS steps over the opening one.
    // Parameter data must stay between the two.
    agent->SaveElement(v2dfunctionunit::kLayoutMark, 0, nullptr);
    m_paramSet->SaveParam(agent);
    agent->SaveElement(v2dfunctionunit::kLayoutMark, 0, nullptr);
    return 2;
}

int CV2DFunctionUnit::LoadFUPS(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    m_view->Geometry().StopCineControl();
    // The opening mark is stepped over when the caller has not read it already: a state read
    // from its start and one whose first tag was taken load the same.
    if (CMemFile* file = agent->GetTarget()) {
        // Reading a tag moves the position, so it is put back when the tag was not the mark;
        // otherwise LoadParam would miss its first element.
        const ULONGLONG start = file->GetPosition();
        if (agent->GetNextTag() != v2dfunctionunit::kLayoutMark)
            file->Seek(static_cast<LONGLONG>(start), CMemFile::begin);
    }
    // The saved values go onto the data now bound, not onto what the unit showed before.
    m_paramSet->Reset(0);
    // Read before LoadParam, so the tool and the view get the layout the unit had before the load.
    const int rows = m_rows;
    const int cols = m_cols;
    // The answer is only kept for the caller: the tool, the scroll position and LoadDone follow
    // even when the load did not succeed.
    const int answer = m_paramSet->LoadParam(agent);
    TellToolLayout(corbant::kFUToolLayout, rows, cols, 0);
    m_view->ScrollByCells(rows, cols);
    m_paramSet->LoadDone();
    m_tool->UpdateTool();
    return answer;
}

int CV2DFunctionUnit::SaveLayoutInfo(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    int dragRows = 0;
    int dragCols = 0;
    m_view->Geometry().GetDragOrigin(dragRows, dragCols);
    // Four 32-bit integers in the order rows, columns, drag rows, drag columns. LoadLayoutInfo
    // reads them by position, so size and order are part of the saved format.
    const std::int32_t values[4] = {m_rows, m_cols, dragRows, dragCols};
    agent->SaveElement(v2dfunctionunit::kLayoutMark, 0, nullptr);
    agent->SaveElement(v2dfunctionunit::kLayoutElement, sizeof(values), reinterpret_cast<const unsigned char*>(values));
    agent->SaveElement(v2dfunctionunit::kLayoutMark, 0, nullptr);
    return 2;
}

int CV2DFunctionUnit::LoadLayoutInfo(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    int tag = agent->GetNextTag();
    // The opening mark is optional here too: a caller may have read it already.
    if (tag == v2dfunctionunit::kLayoutMark)
        tag = agent->GetNextTag();
    std::int32_t values[4] = {1, 1, 1, 1};
    if (tag == v2dfunctionunit::kLayoutElement && agent->LoadElement(values)) {
        m_rows = values[0];
        m_cols = values[1];
        // Restores the members and the drag origin only; the view is not laid out here.
        m_view->SetDragOrigin(values[2], values[3]);
    } else if (tag >= 0) {
        // An element of another kind is passed over so that the next read starts at a tag; a
        // negative tag leaves nothing to skip.
        agent->SkipElement();
    }
    // Takes the closing mark, so the next reader starts behind this block.
    agent->GetNextTag();
    return 2;
}

int CV2DFunctionUnit::SaveFUToDemoFolder(void* node)
{
    // The untyped argument must point to an IXMLDOMNodePtr; the parameter set is given its own
    // node in the same way below.
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    CString row;
    CString col;
    row.Format(L"%d", m_rows);
    col.Format(L"%d", m_cols);
    // The 4 counts the strings that follow, two names and two values, and must grow with them.
    AppendChildElement(*parent, L"_2DFUInfo", CString(), 4, L"Row", static_cast<LPCWSTR>(row), L"Col",
                       static_cast<LPCWSTR>(col));
    IXMLDOMNodePtr setNode = AppendChildElement(*parent, L"_2DParamSet", CString(), 0);
    m_paramSet->SaveParam(&setNode);
    return 1;
}

int CV2DFunctionUnit::LoadFUToDemoFolder(void* node)
{
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    // Comes before the attributes are checked, so the cine is stopped even when the load then
    // answers 0.
    m_view->Geometry().StopCineControl();
    IXMLDOMNodePtr info = SelectSingleNode(*parent, L"_2DFUInfo");
    CString row;
    CString col;
    // Both attributes are required, and a missing one ends the load before any parameter has
    // changed.
    if (!info || !GetAttribute(info, L"Row", row) || !GetAttribute(info, L"Col", col))
        return 0;
    const int rows = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(row), nullptr, 10));
    const int cols = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(col), nullptr, 10));
    IXMLDOMNodePtr setNode = SelectSingleNode(*parent, L"_2DParamSet");
    // The parameter node is optional: without it the layout is still passed on and the load
    // succeeds.
    if (setNode)
        m_paramSet->LoadParam(&setNode);
    TellToolLayout(corbant::kFUToolLayout, rows, cols, 0);
    m_view->ScrollByCells(rows, cols);
    m_paramSet->LoadDone();
    m_tool->UpdateTool();
    return 1;
}

int CV2DFunctionUnit::UpdateFUPSToData()
{
    m_paramSet->UpdateAllPSToData();
    return 2;
}

int CV2DFunctionUnit::UpdateFUFromDataToPS()
{
    // Covers only what is visible, whereas UpdateFUPSToData goes the other way for all
    // presentation states.
    m_paramSet->UpdateVisibleFromData();
    return 2;
}
