/*
 * Lays out a view as one cell or a grid of cells, draws it, and routes mouse, key and observer
 * events to its own components or to the sub-view under the pointer. Drawing and hit placement
 * share one grid, so a point maps back to the cell it was drawn in. Handlers answer with small
 * result codes: those that ask for a redraw are passed up, and the root or the splitting view
 * turns them into ReDrawView calls on the root's windows. A drag runs from StartDragging through
 * Dragging to EndDragging, and in a split view it stays bound to the cell where it began. Image
 * selection lives in the view's parameter set, not in the view.
 */
#include "api/render2d/VView.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VWnd.h"
#include "ui/DC.h"
#include "ui/Rgn.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <algorithm>

namespace vview {

// Added to a cell index, this parameter's value gives the index of the image in that cell, which
// is also the index kSelected is read and written at. With an offset of 20, cell 3 shows image 23.
constexpr unsigned int kImageOffset = 10419;
constexpr unsigned int kSelected = 10401;
constexpr unsigned int kShiftClickImage = 10015;
constexpr unsigned int kSelectionCleared = 10006;

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// A view's own guard against the composite's lock-free walk.
struct SectionLock {
    // Tying the section to a scope lets the several returns in Update release it without an unlock
    // at each one.
    explicit SectionLock(CCriticalSection& section) : m_section(section) { m_section.Lock(); }
    ~SectionLock() { m_section.Unlock(); }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;
    CCriticalSection& m_section;
};

} // namespace vview

CVView::CVView(int componentId) : CVUIComponent(componentId) {}

CVView::~CVView()
{
    // A bar's window can already be gone by now, for instance destroyed along with its parent
    // window, so the handle is checked before DestroyWindow. The window goes before the CWnd
    // object that wraps it.
    for (std::unique_ptr<CWnd>* bar : {&m_cineBar, &m_batchBar}) {
        if (*bar != nullptr && (*bar)->GetSafeHwnd() != nullptr && ::IsWindow((*bar)->GetSafeHwnd()))
            (*bar)->DestroyWindow();
        bar->reset();
    }
    // The batch component is only referred to here, not owned, so the pointer is cleared without a
    // delete.
    m_uiBatch = nullptr;
}

void CVView::GetFUName(CString& name)
{
    // A name set on the view itself wins over that of the function unit.
    if (!m_fuName.IsEmpty())
        name = m_fuName;
    else
        name = m_parentFU != nullptr ? m_parentFU->GetFUName() : CString();
}

int CVView::GetSubViewStart()
{
    // Sub-views carry the view's own priority, so the start of that priority group is the index of
    // cell 0. Callers treat a negative answer as having no sub-views.
    return GetStartingIndex(GetPriority());
}

CVView* CVView::GetSubView(int cell)
{
    const int start = GetSubViewStart();
    if (start < 0 || cell < 0)
        return nullptr;
    // Null also covers a slot that is past the end of the list or holds something other than a
    // view, so callers test the result instead of counting cells first.
    return dynamic_cast<CVView*>(GetComponent(start + cell));
}

IVParameter* CVView::GetParameterSet()
{
    IVRelationManager* relations = vview::Relations();
    return relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
}

int CVView::ReadParam(unsigned int id, int index, int* value)
{
    // Without a parameter set *value is left as it was, which is why callers set it to a default
    // before the call and some ignore the result.
    IVParameter* params = GetParameterSet();
    if (params == nullptr)
        return -1;
    const int result = params->GetParam(CVParamIDGen::GenID(CString(), 0, id, index), value, nullptr);
    return result == -1 ? -1 : result;
}

int CVView::WriteParam(unsigned int id, int index, int value)
{
    IVParameter* params = GetParameterSet();
    // Failure for want of a set is 0 here, whereas ReadParam answers -1; the two results can't be
    // tested the same way.
    if (params == nullptr)
        return 0;
    return params->SetParam(CVParamIDGen::GenID(CString(), 0, id, index), &value, nullptr);
}

void CVView::SetCursorFlag(int flag)
{
    if (auto* root = dynamic_cast<CVView*>(GetRoot()))
        root->m_cursorFlag = flag;
}

int CVView::GetCursorFlag()
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return root != nullptr ? root->m_cursorFlag : m_cursorFlag;
}

// ---- layout and numbering ----

int CVView::SetPosition(RECT* rect, int flag)
{
    if (rect == nullptr)
        return 0;
    // The bar height follows the window's resolution ratio: 24 pixels at a ratio of 1.0, 36 at
    // 1.5. Without a window the previous heights stay in force.
    if (IVRelationManager* relations = vview::Relations()) {
        if (CVWnd* window = relations->GetWnd(dynamic_cast<CVView*>(GetRoot()), 0)) {
            const int space = static_cast<int>(window->GetResRatioOfWnd() * 24.0);
            m_cineSpace = space;
            m_batchSpace = space;
        }
    }
    m_position = *rect;
    // The position leaves out the bar strip, while the outer rectangle adds it at the bottom,
    // because the content is moved down by that height when drawn.
    m_outerRect = *rect;
    if (IsBarShown())
        m_outerRect.bottom += m_cineSpace;
    if (m_cellCount <= 1) {
        m_cellRect = *rect;
        return 2;
    }
    // A grid of n columns needs a 2-pixel border before the first cell and 2 pixels after each
    // one, 2n + 2 in total. With a width of 1000 and 3 columns, 992 pixels remain and each cell is
    // 330 wide.
    const int width = m_position.Width() - (2 * m_columns + 2);
    const int height = m_position.Height() - (2 * m_rows + 2);
    m_cellRect = CRect(0, 0, std::max(0, width / m_columns), std::max(0, height / m_rows));
    const int start = GetSubViewStart();
    if (start < 0)
        return 0;
    for (int i = start; i < GetComponentCount(); ++i) {
        auto* sub = dynamic_cast<CVView*>(GetComponent(i));
        if (sub == nullptr)
            return 0;
        // Sub-views get a rectangle starting at 0,0, since each draws and receives points in its
        // own cell's coordinates; CellOrigin supplies the offset.
        CRect cell = m_cellRect;
        sub->SetPosition(&cell, flag);
    }
    return 2;
}

CSize CVView::GetLayoutPos(int index)
{
    if (m_monitorCount < 1)
        m_monitorCount = 1;
    if (m_columns < 1 || index < 0)
        return CSize(0, 0);
    // With several monitors, cells are numbered monitor by monitor, so each block of columns fills
    // before the next begins. For 2 rows, 4 columns and 2 monitors a block is 2 columns and 4
    // cells: index 5 is the second cell of the second block, which gives row 0, column 3. Fewer
    // columns than monitors would make the block 0 wide, so plain row order is used then.
    const int group = m_columns / m_monitorCount;
    if (m_monitorCount == 1 || group < 1)
        return CSize(index / m_columns, index % m_columns);
    const int perGroup = group * m_rows;
    const int within = index % perGroup;
    return CSize(within / group, within % group + group * (index / perGroup));
}

int CVView::GetComponentIDFromLayout(int column, int row)
{
    if (m_monitorCount < 1)
        m_monitorCount = 1;
    const int group = m_columns / m_monitorCount;
    if (m_monitorCount == 1 || group < 1)
        return column + row * m_columns;
    // The inverse of GetLayoutPos, and the two must change together. In the same 2 by 4 grid on 2
    // monitors, column 3 and row 0 give 1 + 2 * (0 + 1 * 2) = 5.
    return column % group + group * (row + (column / group) * m_rows);
}

// Cells are drawn 2 pixels apart inside a 2-pixel border, under the bar when it shows; the
// points of the mouse are placed into cells by the same grid. The column and row of a point
// inside the view, or false beyond the grid.
bool CVView::GridSlotAt(POINT point, int& column, int& row) const
{
    if (m_rows < 1 || m_columns < 1)
        return false;
    // The strip of the bar is taken off first, so a point on the bar has a negative y and belongs
    // to no cell.
    const int y = point.y - (IsBarShown() ? m_cineSpace : 0);
    const int stepX = m_cellRect.Width() + 2;
    const int stepY = m_cellRect.Height() + 2;
    if (point.x < 0 || y < 0 || point.x >= m_position.Width() || y >= m_position.Height() || stepX <= 0 || stepY <= 0)
        return false;
    // The border before the first cell and the gap after a cell belong to that cell.
    column = std::clamp((point.x - 2) / stepX, 0, m_columns - 1);
    // The clamp gives pixels left over by the integer division at the right and bottom edges to
    // the last column and row.
    row = std::clamp((y - 2) / stepY, 0, m_rows - 1);
    return true;
}

int CVView::GetComponentIDFromPoint(POINT* point)
{
    int column = 0;
    int row = 0;
    if (point == nullptr || !GridSlotAt(*point, column, row))
        return -1;
    return GetComponentIDFromLayout(column, row);
}

int CVView::TranslateIntoCell(POINT& point)
{
    int column = 0;
    int row = 0;
    if (!GridSlotAt(point, column, row))
        return -1;
    const int cell = GetComponentIDFromLayout(column, row);
    // The point is changed only when a cell was found; on -1 it keeps its view coordinates. With
    // cells 330 wide, x = 700 falls in column 2, whose origin is 2 * 332 + 2 = 666, and becomes
    // 34.
    const POINT origin = CellOrigin(cell);
    point.x -= origin.x;
    point.y -= origin.y;
    return cell;
}

POINT CVView::CellOrigin(int cell)
{
    // GetLayoutPos answers (row, column) in a CSize, so cx is the row and cy the column; that is
    // why cy drives the horizontal offset.
    const CSize rowColumn = GetLayoutPos(cell);
    return POINT{(m_cellRect.Width() + 2) * rowColumn.cy + 2,
                 (m_cellRect.Height() + 2) * rowColumn.cx + 2 + (IsBarShown() ? m_cineSpace : 0)};
}

int CVView::SetViewLayout(int rows, int columns, int reserved)
{
    (void)reserved;
    if (rows == m_rows && columns == m_columns)
        return -1;
    m_rows = rows;
    m_columns = columns;
    m_cellCount = rows * columns;
    {
        // Update walks the children under the same lock, so the sub-views can't be removed halfway
        // through an update. The new cells aren't created here: until sub-views are added at this
        // view's priority, GetSubView answers null for them.
        vview::SectionLock lock(m_lock);
        RemoveAllView();
    }
    // The view's own components work only while it is a single cell; once split, the sub-views
    // take over and the own ones are disabled.
    EnableSiblingUI(m_cellCount == 1 ? 1 : 0);
    if (m_cineShown != 0)
        RefreshCineControl(1);
    return 2;
}

int CVView::RemoveAllView()
{
    RemovePriorityGroup(GetPriority());
    return 2;
}

int CVView::EnableSiblingUI(int flag)
{
    // Stops where the sub-views begin, so only the own components are switched; without sub-views
    // the whole list is.
    int end = GetSubViewStart();
    if (end < 0)
        end = GetComponentCount();
    for (int i = 0; i < end; ++i)
        if (CVUIComponent* child = GetUIComponent(i))
            child->Enable(flag);
    return 2;
}

DWORD CVView::GetToolAttribute(DWORD* group)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    if (root == nullptr || manager == nullptr)
        return 0;
    CVStateVariables* states = manager->GetStateVariable(root->GetStateName());
    if (states == nullptr)
        return 0;
    DWORD value = 0;
    DWORD info = 0;
    // The value and info words come back together: the info word is the tool and is returned, the
    // value word goes to group. On the early returns of 0, group isn't written.
    states->GetParam(1, &value, &info);
    if (group != nullptr)
        *group = value;
    return info;
}

int CVView::SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value)
{
    // Takes the old value and stores its opposite: 0 becomes 1, anything else becomes 0. The
    // answer is 1 even without a parameter set, so a caller that needs to know whether something
    // was written must check the set itself.
    int negated = value == 0 ? 1 : 0;
    if (params != nullptr)
        params->SetParam(id, &negated, nullptr);
    return 1;
}

// ---- drawing ----

int CVView::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    if (m_cellCount <= 1) {
        if (m_suppressDraw != 0)
            return 0;
        const CPoint origin = dc->GetViewportOrg();
        if (IsBarShown())
            dc->SetViewportOrg(origin.x, origin.y + m_cineSpace);
        // Drawn from last to first, so the first component ends up on top. Events are offered from
        // first to last, so the topmost one is also asked first.
        for (int i = GetComponentCount() - 1; i >= 0; --i)
            if (CVUIComponent* child = GetUIComponent(i))
                child->Draw(dc);
        dc->SetViewportOrg(origin);
        return 2;
    }
    const CPoint origin = dc->GetViewportOrg();
    CRgn region;
    region.CreateRectRgnIndirect(&m_position);
    for (int k = 0; k < m_cellCount; ++k) {
        CVView* sub = GetSubView(k);
        if (sub == nullptr)
            continue;
        const POINT cell = CellOrigin(k);
        dc->SetViewportOrg(cell.x, cell.y);
        // Selecting the whole region again undoes the previous cell's clip. IntersectClipRect can
        // only narrow the clip, so without this the second cell would be cut to its overlap with
        // the first, which is empty. The viewport origin must be set first, since the intersected
        // rectangle is in the cell's coordinates.
        dc->SelectClipRgn(&region);
        dc->IntersectClipRect(0, 0, m_cellRect.Width(), m_cellRect.Height());
        sub->Draw(dc);
    }
    // Removes the last cell's clip so that later drawing on the same context isn't confined to it.
    dc->SelectClipRgn(nullptr);
    dc->SetViewportOrg(origin);
    return 2;
}

int CVView::DrawComponent(int index, CDC* dc)
{
    if (m_cellCount <= 1)
        return Draw(dc);
    CVView* sub = GetSubView(index);
    if (sub == nullptr) {
        ZeltoTraceEx(L"NULL exception during CVView::DrawComponent \n");
        return 0;
    }
    return sub->Draw(dc);
}

int CVView::ReDrawView(int index)
{
    IVRelationManager* relations = vview::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (relations == nullptr || root == nullptr)
        return 2;
    const int count = relations->GetWndCount(root);
    for (int i = 0; i < count; ++i) {
        CVWnd* window = relations->GetWnd(root, i);
        if (window == nullptr)
            continue;
        if (index >= m_rows * m_columns)
            return 0;
        // -1 redraws each window in full, with an empty rectangle. Other indexes redraw only the
        // rectangle of that cell, or the bitmap's when there is a single cell.
        if (index == -1) {
            window->RedrawWnd(-1, CRect());
            continue;
        }
        CRect rect;
        if (m_cellCount <= 1) {
            rect = GetBitmapRect();
        } else {
            const POINT cell = CellOrigin(index);
            rect.left = cell.x;
            rect.top = cell.y;
            rect.right = rect.left + m_cellRect.Width();
            rect.bottom = rect.top + m_cellRect.Height();
        }
        window->RedrawWnd(index, rect);
    }
    return 2;
}

// ---- routing ----

int CVView::OfferToComponents(POINT* local, ComponentOp op, void* context, bool& handled)
{
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIComponent* child = GetUIComponent(i);
        if (child == nullptr)
            continue;
        // A 0 passes the event on; 1 asks for a redraw but still passes it on; 2 or more ends the
        // offering, and of those 3 does so without a redraw. The returned result is the last
        // component's, so a 1 followed by a 0 answers 0, and only handled still remembers the
        // redraw.
        result = op(*child, local, context);
        handled = handled || RedrawsAfter(result);
        if (result >= 2)
            break;
    }
    return result;
}

int CVView::RouteOwnAt(POINT* local, ComponentOp op, void* context)
{
    bool handled = false;
    const int result = OfferToComponents(local, op, context, handled);
    // Only a root redraws itself here; a sub-view returns its result and the view that split
    // itself redraws the cell.
    if (handled && IsRoot())
        ReDrawView(GetComponentID());
    return result;
}

int CVView::RouteOwn(POINT* point, ComponentOp op, void* context)
{
    // Components get a copy, so whatever they do to the point doesn't reach the caller's.
    POINT local = point != nullptr ? *point : POINT{0, 0};
    if (IsBarShown())
        local.y -= m_cineSpace;
    return RouteOwnAt(&local, op, context);
}

int CVView::HitTest(POINT* point)
{
    if (m_cellCount < 1 || point == nullptr)
        return -1;
    if (m_cellCount == 1) {
        POINT local = *point;
        if (IsBarShown())
            local.y -= m_cineSpace;
        return CVUIComponent::HitTest(&local);
    }
    POINT local = *point;
    // Outside the grid the cell is -1, for which GetSubView answers null, so the test ends with 0.
    CVView* sub = GetSubView(TranslateIntoCell(local));
    return sub != nullptr ? sub->HitTest(&local) : 0;
}

int CVView::Select(POINT* point)
{
    if (m_cellCount < 1 || point == nullptr)
        return -1;
    if (m_cellCount == 1)
        return RouteOwn(point, [](CVUIComponent& c, POINT* p, void*) { return c.Select(p); }, nullptr);
    POINT local = *point;
    const int cell = TranslateIntoCell(local);
    CVView* sub = GetSubView(cell);
    if (sub == nullptr)
        return 0;
    const int result = sub->Select(&local);
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::Wheel(unsigned int flags, short delta, CPoint point)
{
    struct Args {
        unsigned int flags;
        short delta;
    } args{flags, delta};
    if (m_cellCount < 1)
        return -1;
    // The operation is a plain function pointer and its lambda can't capture, so the arguments
    // travel through the context pointer. Pointing at a local is fine because the components are
    // called before RouteOwn returns.
    if (m_cellCount == 1)
        return RouteOwn(&point, [](CVUIComponent& c, POINT* p, void* a) {
            auto* w = static_cast<Args*>(a);
            return c.Wheel(w->flags, w->delta, CPoint(*p));
        }, &args);
    POINT local = point;
    const int cell = TranslateIntoCell(local);
    CVView* sub = GetSubView(cell);
    if (sub == nullptr)
        return 0;
    const int result = sub->Wheel(flags, delta, CPoint(local));
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::DClick(unsigned int flags, CPoint point)
{
    if (m_cellCount < 1)
        return -1;
    if (m_cellCount == 1)
        return RouteOwn(&point, [](CVUIComponent& c, POINT* p, void* f) {
            return c.DClick(*static_cast<unsigned int*>(f), CPoint(*p));
        }, &flags);
    POINT local = point;
    const int cell = TranslateIntoCell(local);
    CVView* sub = GetSubView(cell);
    if (sub == nullptr)
        return 0;
    const int result = sub->DClick(flags, CPoint(local));
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::WheelDown(unsigned int flags, CPoint point)
{
    if (m_cellCount < 1)
        return -1;
    if (m_cellCount == 1) {
        POINT own = point;
        return RouteOwnAt(&own, [](CVUIComponent& c, POINT* p, void* f) {
            return c.WheelDown(*static_cast<unsigned int*>(f), CPoint(*p));
        }, &flags);
    }
    const int cell = GetComponentIDFromPoint(static_cast<POINT*>(&point));
    CVView* sub = GetSubView(cell);
    if (sub == nullptr)
        return -1;
    const int result = sub->WheelDown(flags, point);
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    if (m_cellCount < 1)
        return -1;
    if (m_cellCount == 1) {
        // Components get only the key, its repeat count and flags, and a null point; the pointer
        // position serves just to pick the cell in a split view.
        unsigned int args[] = {key, repeat, flags};
        return RouteOwnAt(nullptr, [](CVUIComponent& c, POINT*, void* a) {
            const auto* k = static_cast<unsigned int*>(a);
            return c.KeyDown(k[0], k[1], k[2]);
        }, args);
    }
    const int cell = GetComponentIDFromPoint(static_cast<POINT*>(&point));
    CVView* sub = GetSubView(cell);
    if (sub == nullptr)
        return -1;
    int result;
    // An exception from a key handler in a cell stops here: it is logged and answered with -1, and
    // the cell isn't redrawn.
    try {
        result = sub->KeyDown(key, repeat, flags, point);
    } catch (...) {
        if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
            log->WriteLog(2, 2, L"Velorna_API", L"CVViewer", L"HotKey Exception !");
        return -1;
    }
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_cellCount < 1)
        return -1;
    // EndDragging does nothing without this mark, so it is set before either path can return
    // early.
    m_dragging = 1;
    if (m_cellCount > 1)
        return MultiStartDragging(flags, point);
    m_dragStart = *point;
    int offset = 0;
    ReadParam(vview::kImageOffset, -1, &offset);
    const int image = GetComponentID() + offset;
    int selected = 0;
    ReadParam(vview::kSelected, image, &selected);
    bool changed = false;
    // Control toggles the image's selection, Shift records the image and redraws every cell, and a
    // plain press selects an image that wasn't selected. An already selected image is left alone
    // by a plain press, so nothing counts as changed.
    if (flags & MK_LBUTTON) {
        if (flags & MK_CONTROL) {
            IVParameter* params = GetParameterSet();
            if (params != nullptr &&
                SelectViewStatusUpdate(CVParamIDGen::GenID(CString(), 0, vview::kSelected, image), params, selected) == 1)
                changed = true;
        } else if (flags & MK_SHIFT) {
            WriteParam(vview::kShiftClickImage, -1, image);
            ReDrawView(-1);
        } else if (selected == 0) {
            WriteParam(vview::kSelected, image, 1);
            changed = true;
        }
        // Select is virtual and gets the caller's point by pointer; restoring it makes the drag
        // start where the button went down.
        const POINT kept = *point;
        Select(point);
        *point = kept;
    }
    POINT local = *point;
    if (IsBarShown()) {
        local.y -= m_cineSpace;
        m_dragStart.y -= m_cineSpace;
    }
    bool handled = false;
    int result = OfferToComponents(&local, [](CVUIComponent& c, POINT* p, void* f) {
        return c.StartDragging(*static_cast<unsigned int*>(f), p);
    }, &flags, handled);
    // A changed selection has to be drawn even if no component took the press; answering 1 makes
    // the parent view redraw this cell.
    if (changed && result == 0)
        result = 1;
    if ((handled || changed) && IsRoot())
        ReDrawView(GetComponentID());
    return result;
}

int CVView::MultiStartDragging(unsigned int flags, POINT* point)
{
    POINT local = *point;
    const int cell = TranslateIntoCell(local);
    if (local.y < 0 || cell < 0)
        return 0;
    // From here until EndDragging the moves go to this cell, even when the pointer leaves it.
    m_capturedCell = cell;
    int offset = 0;
    ReadParam(vview::kImageOffset, -1, &offset);
    int selected = 0;
    if (ReadParam(vview::kSelected, offset + cell, &selected) == -1)
        return -1;
    const DWORD tool = GetToolAttribute();
    // The other images lose their selection when the pressed one wasn't selected, or on a press of
    // the pointer tool without the right button. A right press on a selected image, or another
    // tool used on it, keeps the group, as do Shift and Control.
    const bool plainTool = selected == 0 || (tool == kPointerTool && (flags & MK_RBUTTON) == 0);
    if (plainTool && (flags & (MK_SHIFT | MK_CONTROL)) == 0) {
        for (int i = 0; i < GetComponentCount(); ++i) {
            int other = 0;
            if (ReadParam(vview::kSelected, offset + i, &other) != -1 && other == 1) {
                WriteParam(vview::kSelected, offset + i, 0);
                ReDrawView(i);
            }
        }
        WriteParam(vview::kSelectionCleared, -1, 0);
    }
    CVView* sub = GetSubView(cell);
    // Must follow the clearing: the sub-view reads its own selection afresh and, on a plain left
    // press, sets it again. Done earlier, the clearing would take the selection off the image just
    // pressed.
    const int result = sub != nullptr ? sub->StartDragging(flags, &local) : 0;
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_cellCount < 1)
        return -1;
    if (m_cellCount > 1)
        return MultiDragging(flags, point);
    POINT local = *point;
    if (IsBarShown())
        local.y -= m_cineSpace;
    const int result = CVUIComponent::Dragging(flags, &local);
    if (RedrawsAfter(result) && IsRoot())
        ReDrawView(GetComponentID());
    return result;
}

int CVView::MultiDragging(unsigned int flags, POINT* point)
{
    // Cleared on each move, so a flag raised by an earlier move doesn't outlast it.
    SetCursorFlag(0);
    const DWORD tool = GetToolAttribute();
    // With the pointer tool a left drag sweeps a selection: each unselected cell it crosses
    // becomes selected, crossing one again doesn't unselect it, and the sub-views don't see the
    // move.
    if ((flags & MK_LBUTTON) && m_dragging != 0 && tool == kPointerTool && ::PtInRect(&m_position, *point)) {
        const int cell = GetComponentIDFromPoint(point);
        int offset = 0;
        ReadParam(vview::kImageOffset, -1, &offset);
        int selected = 0;
        if (ReadParam(vview::kSelected, offset + cell, &selected) != -1 && selected == 0) {
            WriteParam(vview::kSelected, offset + cell, 1);
            ReDrawView(cell);
        }
        return 2;
    }
    POINT local = *point;
    int cell;
    if (m_capturedCell < 0) {
        cell = TranslateIntoCell(local);
        const CSize rowColumn = GetLayoutPos(cell);
        const int hover = rowColumn.cy + rowColumn.cx * m_columns;
        if (m_hoverCell != -1 && m_hoverCell != hover)
            Leave();
        // Stored after Leave, which resets the field to -1. The value is a row-by-row slot number
        // that serves only to notice a change of cell; it isn't the cell index when there are
        // several monitors.
        m_hoverCell = hover;
    } else {
        cell = m_capturedCell;
        // The point is taken relative to the captured cell, so it may be negative or larger than
        // the cell once the pointer has left it.
        const POINT origin = CellOrigin(cell);
        local.x -= origin.x;
        local.y -= origin.y;
    }
    CVView* sub = GetSubView(cell);
    const int result = sub != nullptr ? sub->Dragging(flags, &local) : 0;
    if (RedrawsAfter(result))
        ReDrawView(cell);
    return result;
}

int CVView::EndDragging(unsigned int flags, POINT* point)
{
    // A release without a start reaches no component; it only frees the captured cell.
    if (m_dragging == 0 || point == nullptr) {
        m_capturedCell = -1;
        return 0;
    }
    m_dragging = 0;
    int result = 0;
    if (m_cellCount == 1) {
        result = RouteOwn(point, [](CVUIComponent& c, POINT* p, void* f) {
            return c.EndDragging(*static_cast<unsigned int*>(f), p);
        }, &flags);
    } else if (m_capturedCell >= 0) {
        POINT local = *point;
        const POINT origin = CellOrigin(m_capturedCell);
        local.x -= origin.x;
        local.y -= origin.y;
        CVView* sub = GetSubView(m_capturedCell);
        result = sub != nullptr ? sub->EndDragging(flags, &local) : 0;
        if (RedrawsAfter(result))
            ReDrawView(m_capturedCell);
    }
    // Without this, later moves would still go to the old cell instead of the one under the
    // pointer.
    m_capturedCell = -1;
    return result;
}

int CVView::Leave()
{
    if (m_cellCount < 1)
        return 0;
    int result = 0;
    bool handled = false;
    if (m_cellCount == 1) {
        for (int i = 0; i < GetComponentCount(); ++i)
            if (CVUIComponent* child = GetUIComponent(i)) {
                result = child->Leave();
                handled = handled || RedrawsAfter(result);
            }
    } else {
        // Every cell is told, not just the one last hovered.
        for (int k = 0; k < m_cellCount; ++k)
            if (CVView* sub = GetSubView(k)) {
                result = sub->Leave();
                handled = handled || RedrawsAfter(result);
            }
    }
    m_hoverCell = -1;
    if (handled && IsRoot())
        ReDrawView(-1);
    // A single cell answers 2 if some component asked for a redraw, even when a later one answered
    // 0, so that a parent view can see it.
    return m_cellCount == 1 && handled ? 2 : result;
}

int CVView::Reset()
{
    // The bar is hidden before the components are reset.
    PrepareCineControl(0, 1);
    if (m_cellCount < 1)
        return 0;
    int result = 0;
    bool handled = false;
    // A split view starts at its sub-views and skips its own components, which are disabled then;
    // a single cell resets its whole list.
    const int start = m_cellCount == 1 ? 0 : std::max(0, GetSubViewStart());
    for (int i = start; i < GetComponentCount(); ++i)
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->Reset();
            handled = handled || RedrawsAfter(result);
        }
    if (handled && IsRoot())
        ReDrawView(m_cellCount == 1 ? GetComponentID() : -1);
    return result;
}

int CVView::Hide()
{
    if (m_cellCount < 1)
        return 0;
    int result = 0;
    const int start = m_cellCount == 1 ? 0 : std::max(0, GetSubViewStart());
    for (int i = start; i < GetComponentCount(); ++i)
        if (CVUIComponent* child = GetUIComponent(i))
            result = child->Hide();
    return result;
}

int CVView::Update(CVSubject* subject, std::uint64_t packedId)
{
    vview::SectionLock lock(m_lock);
    if (m_cellCount <= 1) {
        bool handled = false;
        // The call stands to the left of the || so that it runs for every child; the other way
        // round, the first redraw request would keep the rest from being updated.
        for (int i = 0; i < GetComponentCount(); ++i)
            if (CVUIComponent* child = GetUIComponent(i))
                handled = RedrawsAfter(child->Update(subject, packedId)) || handled;
        if (!handled)
            return 0;
        if (IsRoot())
            ReDrawView(GetComponentID());
        return 2;
    }
    int result = 0;
    for (int k = 0; k < m_cellCount; ++k)
        if (CVView* sub = GetSubView(k)) {
            result = sub->Update(subject, packedId);
            // Each cell that asks is redrawn by itself, so an update that concerns one image
            // doesn't repaint the whole grid.
            if (RedrawsAfter(result))
                ReDrawView(k);
        }
    return result;
}
