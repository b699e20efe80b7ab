/*
 * Builds a 2D view from its tool and display components, splits it into cell views, and connects
 * both to the parameter set and data of the root view. A layout change stops the renderer,
 * replaces the cell views, starts the renderer again, and then reports page and cell size to the
 * parameter set. Images arrive through SetDibInfo, which a view with several cells passes down to
 * the addressed cell. CV2DView and CV2DViewGeometry work on one shared state, and the geometry's
 * lookups go through the root, so cells depend on the root's relation or function unit.
 */
#include "view2d/V2DView.h"

#include "Fendrix/VUIAnnotateTIC.h"
#include "Fendrix/VUIAutoScroll.h"
#include "Fendrix/VUIDICOMShutter.h"
#include "Fendrix/VUIDeleteImage.h"
#include "Fendrix/VUIDisplayMsg.h"
#include "Fendrix/VUIErrorImage.h"
#include "Fendrix/VUILens.h"
#include "Fendrix/VUILocalizer.h"
#include "Fendrix/VUIMagicGlass.h"
#include "Fendrix/VUIMeasureCalibration.h"
#include "Fendrix/VUISequenceCtrl.h"
#include "Fendrix/VUIShutterEllipse.h"
#include "Fendrix/VUIShutterEllipseEdge.h"
#include "Fendrix/VUIShutterPolyline.h"
#include "Fendrix/VUIShutterPolylineEdge.h"
#include "Fendrix/VUIShutterRectangle.h"
#include "Fendrix/VUIShutterRectangleEdge.h"
#include "Fendrix/VUISpineLabel.h"
#include "Fendrix/VUIVolumeMeasure.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/VProperties.h"
#include "api/framework/IVRelationEntity.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "api/render2d/V2DUIDisplayScaleBar.h"
#include "api/render2d/V2DUIObjectPick.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VUIDcmHeaderInfo.h"
#include "api/render2d/VUIEncapsulatedPDFctrl.h"
#include "api/render2d/VUIKO.h"
#include "api/render2d/VUIMpegControl.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/IVEngine.h"
#include "api/framework/VStateVariables.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/CmdUI.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DMaskFrameWait.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DUICapture.h"
#include "view2d/V2DUIDynamicScoutNavigation.h"
#include "view2d/V2DUIROIWindowing.h"
#include "view2d/VUIDisplayOutline.h"
#include "view2d/VUIOPTScoutLine.h"
#include "view2d/VUIScoutLine.h"
#include "view2d/ViewMenu2DIds.h"
#include "api/framework/ActionGroupIds.h"
#include "view2d/Property2DIds.h"

#include <algorithm>

namespace v2dview {

bool StripShown(const CVView& view)
{
    return view.IsShowCineControl() != 0 || view.IsShowBatchControl() != 0;
}

constexpr UINT kSyncAll = 12122;
constexpr UINT kPageIndicator = 10131;
constexpr UINT kIgnorePadding = 10138;

CVProperties* Properties2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

int ReadProperty(CVProperties* properties, UINT id, int fallback)
{
    int value = fallback;
    // Only an answer of 2 counts as a successful read. On any other the fallback is returned, even
    // if the call has written to value.
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

std::uint64_t Id2D(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

// The cell of a layout: 2 pixels of border per cell plus 2.
int CellExtent(int length, int count)
{
    // There is one gap of 2 pixels more than there are cells: 1000 pixels for 2 cells leave (1000
    // - 6) / 2 = 497 each. A length too small for its borders gives 0, not a negative size.
    return count > 0 ? std::max(0, (length - (2 * count + 2)) / count) : 0;
}

// The first relation that holds the view's root. The relation manager holds the root as the
// whole object, not as its composite base, so it is named that way.
int RootRelation(IVRelationManager& relations, CVComposite* root)
{
    return root != nullptr ? relations.GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root)) : -1;
}

} // namespace v2dview

// Settings that cannot be read take their defaults: synchronising on, no page indicator, padding
// not ignored. The components are made here because SetDibInfo and Draw use their pointers without
// testing them. Cell views run this constructor too, so each has its own full set.
CV2DView::CV2DView(int kind) : CV2DViewCore(kind)
{
    SetStateName(L"2D");
    m_fuName = L"2D";
    CVProperties* properties = v2dview::Properties2D();
    m_syncAllFlag = v2dview::ReadProperty(properties, v2dview::kSyncAll, 1);
    Geometry().ReadMouseSettings(properties);
    Geometry().CreateComponents();
    State().m_pageIndicatorWidth = v2dview::ReadProperty(properties, v2dview::kPageIndicator, 0) != 0 ? 20 : 0;
    State().m_bIgnorePaddingValue = v2dview::ReadProperty(properties, v2dview::kIgnorePadding, 0) != 0 ? 1 : 0;
}

void CV2DView::SelectComponent(int component, int flag)
{
    State().m_selectedComponent = component;
}

CV2DView::~CV2DView()
{
    // A view closed during a drag lets its monitor's cine run again.
    Mouse().ReleaseMonitorCineHold();
    // The wait is told that its view is going, not deleted, so the view does not act as its sole
    // owner here.
    if (State().m_pMaskWait != nullptr)
        State().m_pMaskWait->OwnerGone();
}

void CV2DViewGeometry::ReadMouseSettings(CVProperties* properties)
{
    // Runs at construction and again on each property notice in Update. A setting that cannot be
    // read falls back to 0 instead of keeping its former value.
    m_state.m_nRButtonMode = v2dview::ReadProperty(properties, plimsor::kProp2DRButtonMode, 0);
    m_state.m_nRButtonWindowingVertical =
        v2dview::ReadProperty(properties, plimsor::kProp2DRButtonWindowingVertical, 0);
    m_state.m_nRButtonWindowingHorizontal =
        v2dview::ReadProperty(properties, plimsor::kProp2DRButtonWindowingHorizontal, 0);
    m_state.m_bRButtonOppositePanZoom = v2dview::ReadProperty(properties, plimsor::kProp2DRButtonOppositePanZoom, 0);
    m_state.m_nLRButtonMode = v2dview::ReadProperty(properties, plimsor::kProp2DLRButtonMode, 0);
}

// Created in one order and attached in another: the attach order is the order in which the
// composite draws, hit-tests and forwards events.
void CV2DViewGeometry::CreateComponents()
{
    // The position in this list is the index into kAttach, so a component inserted here needs its
    // entry at the same place there. Those also stored in m_state are reached directly by other
    // methods; the rest are reached only as attached components.
    CVUIComponent* made[36] = {
        new CVUIMpegControl(),
        m_state.m_pDisplayMsg = new cvUIDisplayMsg(0),
        m_state.m_pEncapsulatedPDF = new CVUIEncapsulatedPDFctrl(),
        m_state.m_pDisplayImage = new CV2DUIDisplayImage(-1),
        m_state.m_pDisplayDICOM = new CV2DUIDisplayDICOM(),
        new CVUIBasicSegmentManager(&View()),
        new CVUIMagicGlass(),
        m_state.m_pScaleBar = new CV2DUIDisplayScaleBar(),
        new CV2DUIROIWindowing(),
        m_state.m_pCineControl = new CVUICineControl(),
        new CVUIKO(),
        new CVUIDICOMShutter(),
        m_state.m_pShutterEllipse = new CVUIShutterEllipse(),
        m_state.m_pShutterRectangle = new CVUIShutterRectangle(),
        m_state.m_pShutterPolyline = new CVUIShutterPolyline(&View()),
        new CVUIShutterEllipseEdge(),
        new CVUIShutterRectangleEdge(),
        new CVUIShutterPolylineEdge(&View()),
        m_state.m_pWholeAnnotateManager = new CVUIWholeAnnotateManager(&View(), 0),
        m_state.m_pAnnotateTIC = new CVUIAnnotateTIC(),
        new CVUILens(),
        new CVUILocalizer(),
        new CVUIMeasureCalibration(),
        new CVUIOPTScoutLine(),
        new CV2DUIObjectPick(),
        new CVUIDcmHeaderInfo(),
        new CV2DUIDynamicScoutNavigation(),
        m_state.m_pCapture = new CV2DUICapture(),
        m_state.m_pSpineLabel = new CVUISpineLabel(&View()),
        m_state.m_pVolumeMeasure = new CVUIVolumeMeasure(&View()),
        new CVUIAutoScroll(),
        m_state.m_pErrorImage = new CVUIErrorImage(0),
        m_state.m_pDeleteImage = new CVUIDeleteImage(),
        m_state.m_pSequenceCtrl = new CVUISequenceCtrl(),
        m_state.m_pScoutLine = new CVUIScoutLine(),
        m_state.m_pDisplayOutline = new CVUIDisplayOutline(),
    };
    // Attach position (1-based) of each component in creation order.
    static constexpr int kAttach[36] = {1,  2,  3,  34, 24, 12, 10, 25, 16, 15, 14, 26, 31, 32, 30, 27, 28, 29,
                                        18, 17, 13, 20, 19, 21, 35, 5,  9,  36, 33, 23, 11, 6,  4,  8,  22, 7};
    // kAttach must hold each number from 1 to 36 once. The fourth component made, the image
    // display, has 34 and so lands in attached[33]. A repeated number would overwrite one
    // component and leave a null slot for AddComponent. A new component means changing the three
    // array sizes and the loop bound together.
    CVUIComponent* attached[36] = {};
    for (int i = 0; i < 36; ++i) {
        made[i]->SetPriority(0);
        attached[kAttach[i] - 1] = made[i];
    }
    for (CVUIComponent* component : attached)
        View().AddComponent(component); // the view owns its components from here
}

int CV2DViewGeometry::ReDrawView(int index)
{
    ++m_state.m_redraws;
    // The qualified call runs the base class's redraw directly, whatever CV2DView overrides.
    return View().CVView::ReDrawView(index);
}

CVWnd* CV2DViewGeometry::PaneWindow()
{
    IVRelationManager* relations = v2dview::Relations();
    auto* root = dynamic_cast<CVView*>(View().GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

float CV2DViewGeometry::PaneRatio()
{
    CVWnd* window = PaneWindow();
    // Without a window the ratio is neutral, so a caller can multiply or divide by it unchecked.
    return window != nullptr ? window->GetResRatioOfWnd() : 1.0F;
}

IVEngine* CV2DViewGeometry::Renderer()
{
    // The renderer belongs to the root's function unit, so a cell view gets the same one as its
    // root. Null means there is nothing to stop or start, and the layout methods go on without it.
    auto* root = dynamic_cast<CVView*>(View().GetRoot());
    CVFunctionUnit* unit = root != nullptr ? root->GetParentFU() : nullptr;
    return unit != nullptr ? unit->GetEngine(0) : nullptr;
}

void CV2DViewGeometry::SetLayoutFactors(int rows, int cols)
{
    // SetViewLayout and ToggleMaximizedLayout multiply the requested rows and columns by these
    // factors; ApplyViewLayout takes its numbers as they come.
    m_state.m_nRowFactor = rows;
    m_state.m_nColFactor = cols;
}

void CV2DViewGeometry::CreateChildViews()
{
    // Reads the layout back from the base class, so CVView::SetViewLayout must have run first. A
    // single cell gets no child, as the view then shows the image itself.
    const CSize layout = View().GetViewLayout();
    const int cells = layout.cx * layout.cy;
    if (cells <= 1)
        return;
    for (int i = 0; i < cells; ++i) {
        auto* child = new CV2DView(i);
        child->SetInstanceIndex(i);
        child->SetParentFU(View().GetParentFU());
        // The child's constructor has read the flag from the properties; the parent's current
        // value replaces it, as it may have been changed since.
        child->SetSyncAllFlag(View().m_syncAllFlag);
        View().AddComponent(child); // the view owns its cell views
    }
}

void CV2DViewGeometry::InvalidateLeaves()
{
    // Recurses down to the views that show an image themselves. Each is marked invalid until
    // SetDibInfo delivers its next image, and its cine display is erased.
    const int start = View().GetSubViewStart();
    if (start < 0 || View().GetChildViewCount() <= 1) {
        m_state.m_imageInvalid = 1;
        if (m_state.m_pCineControl != nullptr)
            m_state.m_pCineControl->EraseCine();
        return;
    }
    for (int i = start; i < View().GetComponentCount(); ++i)
        if (auto* child = dynamic_cast<CV2DView*>(View().GetComponent(i)))
            child->Geometry().InvalidateLeaves();
}

// Steps shared by the three layout operations: the renderer stopped while the child views are
// replaced, the page size told to the parameter.
int CV2DViewGeometry::LayoutCommon(int rows, int cols, int flag, bool traced)
{
    CV2DParamSet* set = GetRelatedParamSet();
    if (set == nullptr)
        return -1;
    // The parameter set is tested before the renderer is stopped, so the early return cannot leave
    // it stopped.
    IVEngine* renderer = Renderer();
    if (renderer != nullptr)
        renderer->Stop();
    if (traced) {
        ZeltoTraceEx(L"[CV2DView::SetViewLayout] Cell layout : %d x %d\n", rows, cols);
        // The callers test only the product, which two negative numbers pass: -2 x -3 gives 6 and
        // becomes 1 x 1 here.
        if (rows < 1) {
            ZeltoTraceEx(L"[CV2DView::SetViewLayout] Row Error : %d => 1\n", rows);
            rows = 1;
        }
        if (cols < 1) {
            ZeltoTraceEx(L"[CV2DView::SetViewLayout] Col Error : %d => 1\n", cols);
            cols = 1;
        }
    }
    // The layout spans all monitors, so the columns are counted per monitor: 2 x 2 on two monitors
    // becomes 2 x 4, and the page reported below has the same size.
    const int monitors = std::max(1, View().GetMonitorCount());
    if (View().CVView::SetViewLayout(rows, cols * monitors, flag) == 2)
        CreateChildViews();
    if (renderer != nullptr)
        renderer->Start();
    int page[2] = {rows, cols * monitors};
    set->SetParam(v2dview::Id2D(corbant::kView2DPageLayout, -1), page, nullptr);
    return 2;
}

int CV2DViewGeometry::CellRectParam(CV2DParamSet* set, int width, int height, int rows, int cols, int index)
{
    // A root view's one cell lies inside its border, where the image is placed and the mouse is
    // mapped from; a layout's cells are sub-views of their own.
    const bool inside = rows * cols == 1 && View().GetParent() == nullptr;
    const int left = inside ? m_state.m_viewRect.left + 2 : 0;
    const int top = inside ? m_state.m_viewRect.top + 2 : 0;
    // The width is shared out by columns and the height by rows. A root view of 512 x 512 at (0,
    // 0) with one cell gives (2, 2, 510, 510); 1000 x 800 in 2 x 2 gives (0, 0, 497, 397), the
    // size of a cell without its place.
    RECT cell = {left, top, left + v2dview::CellExtent(width, cols), top + v2dview::CellExtent(height, rows)};
    return set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewRectChanged, index), &cell, nullptr);
}

int CV2DView::SetViewLayout(int rows, int cols, int flag)
{
    rows *= State().m_nRowFactor;
    cols *= State().m_nColFactor;
    // The product is taken in 64 bits, since an overflow in int could turn a large layout negative
    // or a bad one positive.
    if (static_cast<long long>(rows) * cols < 1)
        return -1;
    const CSize current = GetViewLayout();
    // Keeps the layout to go back to. Leaving the maximised state keeps the saved size, and a
    // change between two layouts of several cells saves 1 x 1. Otherwise the first request is
    // saved if nothing was yet, and later the layout being left: going from 2 x 2 to 1 x 1 saves 2
    // x 2. In current, cx holds the rows and cy the columns.
    if (State().m_bMaximized != 0) {
        State().m_bMaximized = 0;
        if (auto* root = dynamic_cast<CV2DView*>(GetRoot()))
            root->State().m_nMaximizedCell = 0;
    } else if (rows * cols != 1 && current.cx * current.cy != 1) {
        State().m_nSavedRows = State().m_nSavedCols = 1;
    } else if (State().m_nSavedRows == 0 && State().m_nSavedCols == 0) {
        State().m_nSavedRows = std::max(rows, 1);
        State().m_nSavedCols = std::max(cols, 1);
    } else {
        State().m_nSavedRows = current.cx;
        State().m_nSavedCols = current.cy;
    }
    if (Geometry().GetRelatedParamSet() == nullptr)
        return -1;
    const int answer = Geometry().LayoutCommon(rows, cols, flag, true);
    if (answer != 2)
        return answer;
    // LayoutCommon corrects only its own copies, so the same lower limit is applied again for the
    // tests below.
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    const bool single = rows == 1 && cols == 1;
    CVWnd* window = Geometry().PaneWindow();
    // Both rows and columns must differ from the saved ones. The window's ignore-draw flag is then
    // 0 while the leaves are invalidated and the view is placed, and gets its former value back
    // afterwards.
    const bool keepIgnore = !single && State().m_bLayoutByManager == 0 && State().m_nSavedRows != rows &&
                            State().m_nSavedCols != cols && window != nullptr;
    const int ignore = window != nullptr ? window->GetIgnoreDrawFlag() : 0;
    if (keepIgnore)
        window->SetIgnoreDrawFlag(0);
    if (!single)
        Geometry().InvalidateLeaves();
    CRect rect = CalRealViewRect(CRect());
    SetPosition(&rect, flag);
    if (keepIgnore)
        window->SetIgnoreDrawFlag(ignore);
    const CSize layout = GetViewLayout();
    ZeltoTraceEx(L"CV2DView::SetViewLayout = %d x %d\n", layout.cy, layout.cx);
    // The layout is read back because its columns include the monitors: a request for 2 x 2 on two
    // monitors reads as 2 x 4. The size sent below must match the cells as laid out.
    const int r = std::max(1, static_cast<int>(layout.cx));
    const int k = std::max(1, static_cast<int>(layout.cy));
    ZeltoTraceEx(L"CV2DView::SetViewLayout = %d x %d (new)\n", k, r);
    if (CV2DParamSet* set = Geometry().GetRelatedParamSet())
        Geometry().CellRectParam(set, State().m_viewRect.Width(), State().m_viewRect.Height(), r, k, -1);
    return 2;
}

int CV2DView::CanMaximizeCell()
{
    // The layout manager's own flag is not reached yet: a cell can be maximised when the root
    // view has more than one.
    auto* root = dynamic_cast<CVView*>(GetRoot());
    const CSize layout = root != nullptr ? root->GetViewLayout() : CSize(1, 1);
    int cells = layout.cx * layout.cy;
    const int divisor = std::max(1, GetMonitorCount());
    // One cell per monitor counts as a single cell: 1 x 2 on two monitors gives 1 and cannot be
    // maximised, 2 x 4 gives 4 and can.
    cells /= divisor;
    return cells > 1 ? 1 : 0;
}

int CV2DView::ToggleMaximizedLayout(int rows, int cols, int pageStart)
{
    rows *= State().m_nRowFactor;
    cols *= State().m_nColFactor;
    // The state comes from the root's layout, not from a flag that flips. With several cells per
    // monitor the request is replaced by 1 x 1; once there is one cell per monitor, the caller's
    // rows and columns are used, so the caller has to pass the layout to return to.
    State().m_bMaximized = CanMaximizeCell();
    if (State().m_bMaximized != 0)
        rows = cols = 1;
    if (static_cast<long long>(rows) * cols < 1)
        return -1;
    const CSize current = GetViewLayout();
    const int monitors = std::max(1, GetMonitorCount());
    // The columns are saved per monitor, as they will be multiplied again on the way back: 2 x 4
    // on two monitors is saved as 2 x 2.
    if (rows * cols == 1 || current.cx * current.cy == 1) {
        State().m_nSavedRows = current.cx;
        State().m_nSavedCols = std::max(static_cast<int>(current.cy) / monitors, 1);
    } else {
        State().m_nSavedRows = State().m_nSavedCols = 1;
    }
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return -1;
    IVEngine* renderer = Geometry().Renderer();
    if (renderer != nullptr)
        renderer->Stop();
    if (CVView::SetViewLayout(rows, cols * monitors, 1) == 2)
        Geometry().CreateChildViews();
    if (renderer != nullptr)
        renderer->Start();
    int page[2] = {rows, cols * monitors};
    // The page start travels as the index of the parameter id, where the other layout methods send
    // -1.
    set->SetParam(v2dview::Id2D(corbant::kView2DPageLayout, pageStart), page, nullptr);
    if (rows * cols > 1) {
        Geometry().InvalidateLeaves();
        ReDrawView(-1);
    }
    CRect rect = CalRealViewRect(CRect());
    SetPosition(&rect, 1);
    // Every layout, one cell too, keeps its border of 2 pixels a cell and 2 around.
    const CSize layout = GetViewLayout();
    Geometry().CellRectParam(set, State().m_viewRect.Width(), State().m_viewRect.Height(), std::max<int>(1, layout.cx),
                             std::max<int>(1, layout.cy), -1);
    return 2;
}

int CV2DView::ApplyViewLayout(int rows, int cols)
{
    const int monitors = std::max(1, GetMonitorCount());
    // One cell per monitor counts as maximised only if it differs from the saved layout. On one
    // monitor, 1 x 1 after a saved 2 x 2 sets the flag, while 1 x 1 with 1 x 1 saved clears it.
    // The flag is updated even if the call then fails.
    State().m_bMaximized = rows == 1 && cols * monitors == monitors &&
                                   (rows != State().m_nSavedRows || cols * monitors != State().m_nSavedCols)
                               ? 1
                               : 0;
    if (static_cast<long long>(rows) * cols < 1 || Geometry().GetRelatedParamSet() == nullptr)
        return -1;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    IVEngine* renderer = Geometry().Renderer();
    if (renderer != nullptr)
        renderer->Stop();
    if (CVView::SetViewLayout(rows, cols * monitors, 1) == 2)
        Geometry().CreateChildViews();
    if (renderer != nullptr)
        renderer->Start();
    int page[2] = {rows, cols * monitors};
    set->SetParam(v2dview::Id2D(corbant::kView2DPageLayout, -1), page, nullptr);
    if (rows * cols > 1) {
        Geometry().InvalidateLeaves();
        ReDrawView(-1);
    }
    const CRect rect = CalRealViewRect(CRect());
    // The rectangle goes straight to the view and cell sizes, where the other two layout methods
    // place the view with SetPosition.
    SetViewRectAndCellSize(rect.left, rect.top, rect.right, rect.bottom);
    return 2;
}

int CV2DView::SetSyncAllFlag(int flag)
{
    m_syncAllFlag = flag;
    if (GetChildViewCount() > 1) {
        const int start = GetSubViewStart();
        // Each child passes the flag on to its own children in turn. A negative start means there
        // are no sub-views, and the loop does not run.
        for (int i = std::max(start, 0); start >= 0 && i < GetComponentCount(); ++i)
            if (auto* child = dynamic_cast<CVView*>(GetComponent(i)))
                child->SetSyncAllFlag(flag);
    }
    return 2;
}

int CV2DViewGeometry::SetDibInfo(int pane, const _DISPLAY_INFO& info)
{
    // A view without cells takes the image itself, whatever the pane number, and so does any view
    // addressed with -1. The image, scale bar, error and message displays all get the same info,
    // so what they show belongs to one image.
    if (pane < 0 || View().GetChildViewCount() <= 1) {
        m_state.m_imageInvalid = 0;
        m_state.m_shownImage = info.image;
        m_state.m_pDisplayImage->SetDibInfo(info);
        m_state.m_pScaleBar->SetDibInfo(info);
        m_state.m_pErrorImage->SetDibInfo(info);
        m_state.m_pDisplayMsg->SetDibInfo(info);
        m_state.m_pCineControl->SetDibInfo();
        return 2;
    }
    if (CVView* child = View().GetSubView(pane))
        child->SetDibInfo(-1, info);
    return 2;
}

int CV2DViewGeometry::Draw(CDC* dc)
{
    if (dc == nullptr || View().GetChildViewCount() > 1 || m_state.m_pDisplayImage->GetDib() == nullptr)
        return View().CVView::Draw(dc);
    // Compares the study of the picture held with the study the data now gives for this cell. If
    // either is unknown the view draws as usual; only a definite mismatch blanks it.
    const CString& pictured = m_state.m_pDisplayImage->GetStudyUID();
    const CString shown = pictured.IsEmpty() ? CString() : ShownStudyUID();
    if (shown.IsEmpty() || shown == pictured)
        return View().CVView::Draw(dc);
    const CRect cell = View().GetPosition();
    // The cell is filled with black, and the components are not drawn either, so a picture from
    // one study cannot appear in a cell that now belongs to another.
    dc->FillSolidRect(&cell, RGB(0, 0, 0));
    return 2;
}

CString CV2DViewGeometry::ShownStudyUID()
{
    IVRelationManager* relations = v2dview::Relations();
    const int relation = relations != nullptr ? v2dview::RootRelation(*relations, View().GetRoot()) : -1;
    auto* unit = relation >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
    if (unit == nullptr)
        return CString();
    auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
    CV2DParamSet* set = root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
    // An image's index is the page's first image plus the cell's place on the page: cell 3 of a
    // page starting at 8 shows image 11. Any missing link on the way to the series gives an empty
    // string, which Draw takes as unknown.
    const int index = View().GetInstanceIndex() + (set != nullptr ? PageStart(set) : 0);
    CVDataInstanceInfo* instance = index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetStudyUID() : CString();
}

bool CV2DViewGeometry::IsShowingImage(int index)
{
    if (View().GetChildViewCount() <= 1)
        return m_state.m_shownImage == index;
    // A view with several cells answers for its first cell alone, so the index of an image shown
    // in another cell gives false.
    CVView* first = View().GetSubView(0);
    return first != nullptr && first->IsShowingImage(index);
}

CVDib* CV2DViewGeometry::GetDib(int index)
{
    if (index < 0 || View().GetChildViewCount() <= 1)
        return m_state.m_pDisplayImage->GetDib();
    const CSize layout = View().GetViewLayout();
    const int cells = std::max(1, static_cast<int>(layout.cx * layout.cy));
    // The remainder turns an image index into a cell: image 11 in a 2 x 2 layout is looked up in
    // cell 3. The child gets -1 and returns its own bitmap.
    CVView* child = View().GetSubView(index % cells);
    return child != nullptr ? child->GetDib(-1) : nullptr;
}

int CV2DViewGeometry::GetAbsolutePostion(POINT* point)
{
    auto* parent = dynamic_cast<CVView*>(View().GetParent());
    if (point == nullptr)
        return 2;
    // The cells lie below the view's cine or batch strip while it is shown, as they are drawn.
    if (parent == nullptr) {
        if (v2dview::StripShown(View()))
            point->y += View().GetCineSpace();
        return 2;
    }
    // Turns a point in the cell into one in the parent, with the same 2-pixel gaps as CellExtent.
    // With 2 columns and cells of 497 x 397, cell 3 is in column 1 and row 1, so x grows by 499 +
    // 2 = 501 and y by 399 + 2 = 401, plus the strip if shown.
    const int columns = std::max(1, parent->GetColumnCount());
    const int index = View().GetComponentID();
    const CRect own = View().GetPosition();
    point->x += (index % columns) * (own.Width() + 2) + 2;
    point->y +=
        (index / columns) * (own.Height() + 2) + 2 + (v2dview::StripShown(*parent) ? parent->GetCineSpace() : 0);
    return 2;
}

int CV2DViewGeometry::ChangePalette(const void* entries, CString name)
{
    CV2DParamSet* set = GetRelatedParamSet();
    if (set == nullptr)
        return 2;
    const int index = View().GetInstanceIndex() + PageStart(set);
    // The table goes in before its name, and the write-back request comes last so that it follows
    // both changes. The cast only meets SetParam's signature, which takes a non-const pointer.
    set->SetParam(v2dview::Id2D(corbant::kImage2DColourTable, index), const_cast<void*>(entries), nullptr);
    set->SetParam(v2dview::Id2D(corbant::kImage2DColourTableName, index), &name, nullptr);
    set->SetParam(v2dview::Id2D(corbant::kImage2DAnnotationWriteBack, index), nullptr, nullptr);
    return 2;
}

int CV2DViewGeometry::RemovePalette()
{
    CV2DParamSet* set = GetRelatedParamSet();
    if (set == nullptr)
        return 2;
    const int index = View().GetInstanceIndex() + PageStart(set);
    // Only the switch for the colour table is turned off; the table and its name are not touched
    // here.
    int off = 0;
    set->SetParam(v2dview::Id2D(corbant::kImage2DColourTableOn, index), &off, nullptr);
    set->SetParam(v2dview::Id2D(corbant::kImage2DAnnotationWriteBack, index), nullptr, nullptr);
    return 2;
}

int CV2DViewGeometry::UpdateCellSize()
{
    auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
    CV2DParamSet* set = root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
    if (set == nullptr)
        return 2;
    // The size sent is this view's own cell, but it goes to the root's parameter set under index
    // -1, not under the cell's index.
    RECT cell = View().GetCellRect();
    set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewRectChanged, -1), &cell, nullptr);
    return 2;
}

int CV2DViewGeometry::SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value)
{
    if (View().GetParent() != nullptr)
        return View().CVView::SelectViewStatusUpdate(id, params, value);
    ZeltoTraceEx(L"Possibly Want to Select Image Set\n");
    // At the root only the value 0 is written to params and answered with 1; any other value
    // leaves them unchanged and gives 0. Cells leave the matter to the base class.
    if (value != 0 || params == nullptr)
        return 0;
    params->SetParam(id, &value, nullptr);
    return 1;
}

int CV2DViewGeometry::UpdateCommandState(CCmdUI* cmdUI)
{
    IVRelationManager* relations = v2dview::Relations();
    if (relations == nullptr)
        return 0;
    const int relation = v2dview::RootRelation(*relations, View().GetRoot());
    IVData* data = relation >= 0 ? relations->GetData(relation, 0) : nullptr;
    if (data == nullptr)
        return 0;
    auto* unit = dynamic_cast<CVDataUnit*>(data);
    if (cmdUI == nullptr || unit == nullptr)
        return 2;
    // A data unit without a volume series falls back to the series of the image in this cell,
    // provided it has a base study. The series may still be null afterwards, which disables the
    // commands that need one.
    CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo();
    if (series == nullptr && unit->GetBaseStudy() != nullptr) {
        auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
        CV2DParamSet* set = root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
        const int index = View().GetInstanceIndex() + (set != nullptr ? PageStart(set) : 0);
        // The index is limited to 0 before the cast, since -1 would become 4294967295 as an
        // unsigned number.
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(std::max(index, 0)));
        series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    }
    switch (cmdUI->m_nID) {
    case plimsor::kMenu2DKeyImageNote:
        cmdUI->Enable(series != nullptr && series->IsKOSeries() != 0);
        break;
    case plimsor::kMenu2DKeyObjectSave:
        cmdUI->Enable(unit->GetNumOfSelectedKO() > 0);
        break;
    case plimsor::kMenu2DSaveAnnotations:
    case plimsor::kMenu2DSaveSelectedAnnotations:
        cmdUI->Enable(series != nullptr);
        break;
    default:
        break;
    }
    return 2;
}

int CV2DViewGeometry::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (v2dview::Relations() == nullptr || subject == nullptr)
        return 0;
    auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
    CV2DParamSet* set = root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
    if (set == nullptr)
        return 0;
    const UINT id = CVParamIDGen::FetchID(packedId);
    const int kind = subject->GetSubjectType();
    // Kind 13 carries a changed state variable, whose new value is fetched by the view's state
    // name. Kind 14 stands for changed properties, which are all read again. Branches that return
    // 2 end the handling here; everything else goes on to the base class.
    if (kind == 13 && (id == 2 || id == 10100)) {
        auto* manager =
            static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
        CVStateVariables* variables = manager != nullptr ? manager->GetStateVariable(View().GetStateName()) : nullptr;
        std::uint64_t state = 0;
        if (variables != nullptr)
            variables->GetParam(CVParamIDGen::GenID(View().GetStateName(), id), &state, nullptr);
        const UINT value = CVParamIDGen::FetchID(state);
        if (id == 2 && value == 10122) {
            View().Reset();
            View().ReDrawView(-1);
            return 2;
        }
        // Unlike its neighbours this case does not return, so the base class also receives the
        // notice after the write-back request.
        if (id == 2 && value == 12302)
            set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotateWriteBack, -1), nullptr, nullptr);
        if (id == 2 && value == 12303 && m_state.m_bOperationMode != 0) {
            View().RunOperation(V2DOperation::OpenMferECG, 0, 0);
            return 2;
        }
        if (id == corbant::kActionGroupView && value == CVView::kPointerTool)
            View().ChangeCursor(corbant::kActionGroupView, CVView::kPointerTool);
    } else if (kind == 14) {
        CVProperties* properties = v2dview::Properties2D();
        ReadMouseSettings(properties);
        const int before = View().GetPageIndicatorWidth();
        m_state.m_pageIndicatorWidth = v2dview::ReadProperty(properties, v2dview::kPageIndicator, 0) != 0 ? 20 : 0;
        const int after = View().GetPageIndicatorWidth();
        bool moved = false;
        CRect rect = m_state.m_viewRect;
        // Only the root view is placed again. When the indicator goes away its width is given back
        // first: a right edge at 1004 moves to 1024.
        if (before != after && View().GetParent() == nullptr && rect.Width() > after) {
            if (after == 0)
                rect.right += before;
            m_state.m_bPageIndicatorChanged = 1;
            View().SetPosition(&rect, 1);
            moved = true;
        }
        const int padding = v2dview::ReadProperty(properties, v2dview::kIgnorePadding, 0) != 0 ? 1 : 0;
        // A view already placed for the page indicator is not placed a second time when both
        // settings change together.
        if (padding != m_state.m_bIgnorePaddingValue && !moved) {
            rect = m_state.m_viewRect;
            View().SetPosition(&rect, 1);
        }
        m_state.m_bIgnorePaddingValue = padding;
        if (View().IsShowCineControl() != 0)
            View().PrepareCineControl(1, 1);
        View().ReDrawView(-1);
    }
    return View().CVView::Update(subject, packedId);
}

void CV2DViewGeometry::ReportPosition()
{
    // The images fit into the cells inside the border, as the layout places them.
    if (CV2DParamSet* set = GetRelatedParamSet()) {
        // Uses the bitmap rectangle, where the layout methods use the whole view rectangle. The
        // layout is raised to at least 1 x 1 so that CellExtent does not answer 0 for a missing
        // count.
        const CRect bitmap = View().GetBitmapRect();
        const CSize layout = View().GetViewLayout();
        CellRectParam(set, bitmap.Width(), bitmap.Height(), std::max<int>(1, layout.cx), std::max<int>(1, layout.cy),
                      -1);
    }
}

void CV2DView::SetDragOrigin(int rows, int cols)
{
    State().m_dragRows = rows;
    State().m_dragCols = cols;
}

void CV2DViewGeometry::GetDragOrigin(int& rows, int& cols) const
{
    rows = m_state.m_dragRows;
    cols = m_state.m_dragCols;
}

void CV2DView::ScrollByCells(int rows, int cols)
{
    // The two numbers become the new layout's rows and columns, not an offset: 2 and 3, with both
    // factors at 1, give 2 x 3 cells.
    SetViewLayout(rows, cols, 1);
}

void CV2DViewGeometry::SetCellPair(int first, int second)
{
    m_state.m_pairFirst = first;
    m_state.m_pairSecond = second;
}

void CV2DViewGeometry::GetCellPair(int& first, int& second) const
{
    first = m_state.m_pairFirst;
    second = m_state.m_pairSecond;
}

void CV2DViewGeometry::ResetView()
{
    // Goes further than Reset alone: it also drops the component selection, for which -1 stands
    // for none, and returns to the first visible position.
    View().Reset();
    m_state.m_selectedComponent = -1;
    m_state.m_firstVisible = 0;
}

CV2DParamSet* CV2DViewGeometry::GetRelatedParamSet()
{
    IVRelationManager* relations = v2dview::Relations();
    if (relations != nullptr) {
        // A cell's parameter is its root view's.
        auto* root = dynamic_cast<CVView*>(View().GetRoot());
        // Tried in order: the relation manager by root view, then by relation number, and last the
        // first parameter of the root's function unit. The last way also works without a relation
        // manager. Callers must expect null, as each step can fail or give a parameter of another
        // type.
        if (auto* set = dynamic_cast<CV2DParamSet*>(relations->GetParamSet(root, 0)))
            return set;
        const int relation = v2dview::RootRelation(*relations, View().GetRoot());
        if (relation >= 0)
            if (auto* set = dynamic_cast<CV2DParamSet*>(relations->GetParamSet(relation, 0)))
                return set;
    }
    auto* root = dynamic_cast<CVView*>(View().GetRoot());
    CVFunctionUnit* unit = root != nullptr ? root->GetParentFU() : nullptr;
    return unit != nullptr ? dynamic_cast<CV2DParamSet*>(unit->GetParameter(0)) : nullptr;
}

CVDataStudyInfo* CV2DViewCore::GetViewStudy()
{
    IVRelationManager* relations = v2dview::Relations();
    if (relations == nullptr)
        return nullptr;
    // The data linked to the root may be the study itself or a data unit. The study is looked for
    // by view and then by relation number; only then is the unit asked for its base study.
    if (auto* study = dynamic_cast<CVDataStudyInfo*>(relations->GetData(dynamic_cast<CVView*>(GetRoot()), 0)))
        return study;
    const int relation = v2dview::RootRelation(*relations, GetRoot());
    IVData* data = relation >= 0 ? relations->GetData(relation, 0) : nullptr;
    if (auto* study = dynamic_cast<CVDataStudyInfo*>(data))
        return study;
    // A pane's view shows a data unit: its study is the unit's.
    auto* unit = dynamic_cast<CVDataUnit*>(data);
    return unit != nullptr ? unit->GetBaseStudy() : nullptr;
}

CWnd* CV2DViewGeometry::GetRelatedToolWindow()
{
    IVRelationManager* relations = v2dview::Relations();
    if (relations == nullptr)
        return nullptr;
    const int relation = v2dview::RootRelation(*relations, View().GetRoot());
    // A negative relation means that the root is in no relation, so the manager is not asked and
    // the answer is null.
    return relation >= 0 ? relations->GetToolWnd(relation, 0) : nullptr;
}
