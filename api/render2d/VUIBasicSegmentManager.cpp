/*
 * Turns mouse, wheel and key events in a 2D view into segmentation drawings, which are kept as
 * child components and receive the later events. The press, drag, wheel and key handlers first
 * check that the view's tool attribute is a segmentation tool and a volume is loaded. Immediate
 * commands come before drawings, and a press that no drawing takes creates a new one from the tool
 * table. View parameters are looked up by the slot of the image on show, and the matrices found
 * there convert between view pixels, raw slice and volume coordinates. Handlers return 2 for an
 * event they have dealt with.
 */
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/SegmentToolIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VUIBasicSegBrush.h"
#include "api/render2d/VUIBasicSegCurve.h"
#include "api/render2d/VUIBasicSegEllipse.h"
#include "api/render2d/VUIBasicSegFreehand.h"
#include "api/render2d/VUIBasicSegRect.h"
#include "api/render2d/VUIBasicSegSeed.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/segmentation/VSegmentInfo.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <cmath>

namespace {
// A zero command or draw type reads the same as an unlisted attribute, so a row with both at zero
// supplies just a cursor.
struct SegmentToolRow {
    int attribute;
    int command;
    int drawType;
    int cursor;
};

// Attributes 12201 and 12208 share draw type 202 and differ in command, 101 against 102, so the
// type alone does not identify a tool.
constexpr SegmentToolRow kSegmentToolRows[] = {
    {12201, 101, 202, 30013}, {12202, 103, 203, 30016}, {12203, 103, 204, 30015}, {12204, 103, 207, 30017},
    {12205, 103, 210, 30018}, {12206, 105, 205, 30011}, {12207, 104, 206, 30014}, {12208, 102, 202, 30012},
    {12270, 0, 0, 30061},     {12271, 0, 0, 30062},     {12272, 0, 0, 30063},     {12273, 0, 0, 30064},
    {12281, 0, 0, 30065},
};

const SegmentToolRow* SegmentToolRowOf(int attribute)
{
    for (const SegmentToolRow& row : kSegmentToolRows)
        if (row.attribute == attribute)
            return &row;
    return nullptr;
}

// Has to match the brush's row in the table; Dragging, Wheel and Leave treat this attribute apart.
constexpr int kBrushAttribute = 12206;
constexpr int kBrushMinimum = 1;
constexpr int kBrushMaximum = 50;
constexpr int kBrushWheelMinimum = 3;
constexpr unsigned int kShiftFlag = 0x0004;
constexpr unsigned int kLeftFlag = 0x0001;
constexpr unsigned int kRightFlag = 0x0002;
constexpr unsigned int kKeyLeft = 37;
constexpr unsigned int kKeyRight = 39;
constexpr unsigned int kKeyDelete = 46;
constexpr WORD kCursorTextBoxMove = 319;
constexpr WORD kCursorTextBoxHover = 317;
} // namespace

CVUIBasicSegmentManager::CVUIBasicSegmentManager(CVView* view) : CVUIComponent(0), m_view(view)
{
    if (m_view != nullptr)
        m_viewComponentId = m_view->GetComponentID();
    // Attach hands out this pointer, so the destructor must detach it, or the viewer's manager
    // could be left with a dangling one.
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Attach(this);
}

CVUIBasicSegmentManager::~CVUIBasicSegmentManager()
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Detach(this);
}

int CVUIBasicSegmentManager::GetCommandFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->command : 0;
}

int CVUIBasicSegmentManager::GetTypeFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->drawType : 0;
}

int CVUIBasicSegmentManager::GetCursorFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->cursor : 0;
}

CVView* CVUIBasicSegmentManager::RelatedView() const
{
    // A cell of a unit's view (an MPR reslice) is known to the relation manager by that view.
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    return root != nullptr ? root : m_view;
}

// The view's own parameter set wins and the root view's set is the fallback. The result can be
// null; the readers below then keep the defaults they set beforehand.
IVParameter* CVUIBasicSegmentManager::GetViewParam() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr || m_view == nullptr)
        return nullptr;
    IVParameter* param = relations->GetParamSet(m_view, 0);
    return param != nullptr ? param : relations->GetParamSet(RelatedView(), 0);
}

// Same lookup order as GetViewParam. Data of another kind becomes null in the cast, so it too
// leads on to the root view.
CVDataUnit* CVUIBasicSegmentManager::GetDataUnit() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr || m_view == nullptr)
        return nullptr;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0));
    return unit != nullptr ? unit : dynamic_cast<CVDataUnit*>(relations->GetData(RelatedView(), 0));
}

int CVUIBasicSegmentManager::GetFUIndex() const
{
    return m_view != nullptr ? m_view->GetFUIndex() : 0;
}

// Adds the index of the first image to this view's component id: id 2 with first image 10 gives
// slot 12. Scrolling can change the result, so it is worked out on each call and should not be
// stored. Without parameters base stays 0.
int CVUIBasicSegmentManager::GetSlot() const
{
    int base = 0;
    if (IVParameter* param = GetViewParam())
        param->GetParam(CVParamIDGen::GenID(L"", GetFUIndex(), corbant::kView2DFirstImage, -1), &base, nullptr);
    return m_viewComponentId + base;
}

std::uint64_t CVUIBasicSegmentManager::ViewSlotId(unsigned int id) const
{
    return CVParamIDGen::GenID(L"", GetFUIndex(), id, GetSlot());
}

int CVUIBasicSegmentManager::CurrentAttribute() const
{
    return m_view != nullptr ? static_cast<int>(m_view->GetToolAttribute(nullptr)) : 0;
}

// Gate of the event handlers. Both ends of the attribute range count as inside, and outside it no
// volume is looked up. Each call also refreshes m_toolValid.
int CVUIBasicSegmentManager::IsValidToolAttribute()
{
    const int attribute = CurrentAttribute();
    int valid = 0;
    if (attribute >= kFirstAttribute && attribute <= kLastAttribute) {
        CVDataUnit* unit = GetDataUnit();
        CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
        valid = volume != nullptr && volume->IsVolumeLoaded() != 0 ? 1 : 0;
    }
    m_toolValid = valid;
    return valid;
}

int CVUIBasicSegmentManager::HitTest(POINT* point)
{
    return IsValidToolAttribute() != 0 ? CVUIComponent::HitTest(point) : 0;
}

bool CVUIBasicSegmentManager::IsViewChangeId(unsigned int id)
{
    switch (id) {
    case 11:
    case corbant::kView2DScroll:
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kView2DViewRect:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
    case corbant::kImage2DZoomAndPan:
    case corbant::kImage2DNewImage:
    case corbant::kImage2DFlip:
    case corbant::kImage2DRotation:
        return true;
    default:
        return false;
    }
}

// Null for a child that is not an IVUI, which is why each loop tests the pointer.
IVUI* CVUIBasicSegmentManager::Tool(int index)
{
    return dynamic_cast<IVUI*>(GetComponent(index));
}

int CVUIBasicSegmentManager::StartDragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0 || point == nullptr)
        return 0;
    const bool left = (flags & kLeftFlag) != 0;
    // The text box is kept in raw coordinates while the pointer comes in view pixels, so the
    // corners are converted first. PtInRect counts the left and top edges as inside but not the
    // right and bottom ones, and an empty box never matches.
    const CVPoint3D<double> topLeft = VP2IP(CVPoint3D<double>(m_textBox.left, m_textBox.top, 0));
    const CVPoint3D<double> bottomRight = VP2IP(CVPoint3D<double>(m_textBox.right, m_textBox.bottom, 0));
    const RECT box{static_cast<LONG>(topLeft.x), static_cast<LONG>(topLeft.y), static_cast<LONG>(bottomRight.x),
                   static_cast<LONG>(bottomRight.y)};
    if (left && ::PtInRect(&box, *point)) {
        m_lastMouse[0] = point->x;
        m_lastMouse[1] = point->y;
        m_textBoxFlag = 1;
        return 2;
    }
    if (left && DoClickProcess(1) != 0)
        return 2;
    m_textBoxFlag = 0;
    // Drawings are asked in list order and the first result above 1 ends the press, so later ones
    // do not see it.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (IVUI* child = Tool(i))
            if (child->StartDragging(flags, point) > 1)
                return 2;
    // Where nothing was hit, a press without the right button starts a new drawing. A press with
    // it creates nothing and counts as handled if some drawing is selected.
    if ((flags & kRightFlag) == 0)
        return CreateDraw(flags, point);
    for (int i = 0; i < GetComponentCount(); ++i)
        if (IVUI* child = Tool(i))
            if (child->IsSelected() > 0)
                return 2;
    return 0;
}

// With execute 0 this tells whether the attribute is an immediate command, setting the cursor for
// some of them; otherwise it runs the command as well. Dragging and EndDragging must pass 0, or
// the command started by the press would run again on each move and on the release. A nonzero
// result keeps the event from the drawings.
int CVUIBasicSegmentManager::DoClickProcess(int execute)
{
    const int attribute = CurrentAttribute();
    switch (attribute) {
    case corbant::kSegmentApplyTemplates:
    case corbant::kSegmentClearTemplates:
        if (execute != 0)
            CallSegmentModule(attribute == corbant::kSegmentApplyTemplates ? 6 : 9, 0);
        // Zero even after the call, so the press still goes on to the drawings, unlike the
        // commands below.
        return 0;
    case corbant::kSegmentDilate:
    case corbant::kSegmentErode:
    case corbant::kSegmentSubtract:
    case corbant::kSegmentFillHoles:
    case corbant::kSegment3DNoOperation:
        if (execute != 0)
            CallSegmentModule(8, attribute);
        else
            UpdateMouseCursor(0);
        return 1;
    case corbant::kSegmentUndo:
    case corbant::kSegmentUndoToo:
        if (execute != 0)
            Undo();
        return 1;
    case corbant::kSegmentClearSliceObject:
        if (execute != 0)
            CallSegmentModule(7, attribute);
        else
            UpdateMouseCursor(0);
        return 1;
    default:
        return 0;
    }
}

namespace {
// The caller owns the result, which is null for an unknown type. The command matters to the seed
// alone, where it selects volume coordinates, and the width to the brush alone.
CVUIComponent* MakeSegmentTool(CVUIBasicSegmentManager* component, int type, int command, int brushWidth)
{
    switch (type) {
    case SEG_TOOL_SEED:
        return new CVUIBasicSegSeed(component, command == SEG_KIND_GROW_3D ? 1 : 0);
    case SEG_TOOL_RECTANGLE:
        return new CVUIBasicSegRect(component);
    case SEG_TOOL_ELLIPSE:
        return new CVUIBasicSegEllipse(component);
    case SEG_TOOL_BRUSH:
        return new CVUIBasicSegBrush(component, brushWidth);
    case SEG_TOOL_FENCE:
        return new CVUIBasicSegFreehand(component, 0, 0);
    case SEG_TOOL_FREEHAND:
        return new CVUIBasicSegFreehand(component, 1, 1);
    case SEG_TOOL_CURVE:
        return new CVUIBasicSegCurve(component, 1);
    default:
        return nullptr;
    }
}
} // namespace

int CVUIBasicSegmentManager::CreateDraw(unsigned int flags, POINT* point)
{
    const int attribute = CurrentAttribute();
    const int command = GetCommandFromAttrib(attribute);
    const int type = GetTypeFromAttrib(attribute);
    int width = 0;
    // The 0 asks for the stored width, not divided by the zoom.
    GetBrushWidth(&width, 0);
    CVUIComponent* tool = MakeSegmentTool(this, type, command, width);
    // The component and the drawing are separate bases of a tool, so this casts sideways. If it
    // fails, nothing else owns the tool yet and it is deleted here; deleting null does no harm.
    auto* drawing = dynamic_cast<CVBasicSegTemplate*>(tool);
    if (tool == nullptr || drawing == nullptr) {
        delete tool;
        return 0;
    }
    tool->Enable(1);
    tool->Show(1);
    // Lines and curves start their drawing in their selection.
    if (type == SEG_TOOL_FENCE || type == SEG_TOOL_FREEHAND || type == SEG_TOOL_CURVE)
        tool->Select(point);
    // Type, command and id have to be in place before StartDragging below, since a drawing uses
    // them when it saves: the seed passes all three to SavePoint2Param.
    drawing->SetDrawType(type);
    drawing->SetCommand(command);
    tool->SetPriority(0);
    {
        // The lock covers the change of the list and is released before the drawing gets its first
        // press.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        AddComponent(tool);
    }
    drawing->SetID(GetNewID());
    tool->StartDragging(flags, point);
    return 2;
}

// Moves the text box while it is held, or shows the hover cursor when the pointer is over it.
// Either gives 2, so Dragging leaves the drawings alone.
int CVUIBasicSegmentManager::TextBoxDragging(unsigned int flags, POINT* point)
{
    const CVPoint3D<double> p = IP2VP(CVPoint3D<double>(point->x, point->y, 0));
    const CVPoint3D<double> q = IP2VP(CVPoint3D<double>(m_lastMouse[0], m_lastMouse[1], 0));
    CVWnd* window = nullptr;
    if (auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager))
        window = m_view != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    if (m_textBoxFlag != 0 && (flags & kLeftFlag) != 0) {
        if (window != nullptr)
            window->ChangeMouseCursor(kCursorTextBoxMove, GetLibraryInstance());
        // The shift is taken in raw coordinates, like the box itself: at a scale of 2, a move of
        // 10 view pixels shifts it by 5.
        const LONG dx = static_cast<LONG>(std::lround(p.x - q.x)), dy = static_cast<LONG>(std::lround(p.y - q.y));
        ::OffsetRect(&m_textBox, dx, dy);
        const CVPoint3D<double> back = VP2IP(p);
        m_lastMouse[0] = static_cast<int>(std::lround(back.x));
        m_lastMouse[1] = static_cast<int>(std::lround(back.y));
        return 2;
    }
    const POINT raw{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    if (::PtInRect(&m_textBox, raw)) {
        if (window != nullptr)
            window->ChangeMouseCursor(kCursorTextBoxHover, GetLibraryInstance());
        return 2;
    }
    return 0;
}

int CVUIBasicSegmentManager::Dragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0 || point == nullptr)
        return 0;
    m_hover = 1;
    if (TextBoxDragging(flags, point) != 0)
        return 2;
    if (DoClickProcess(0) != 0)
        return 2;
    // Has to come after TextBoxDragging, which measures its shift from the previous position.
    m_lastMouse[0] = point->x;
    m_lastMouse[1] = point->y;
    // With no button down, the brush and the temporary growth answer the move themselves and the
    // drawings are not asked.
    if ((flags & (kLeftFlag | kRightFlag)) == 0) {
        if (CurrentAttribute() == kBrushAttribute) {
            UpdateMouseCursor(flags);
            return 2;
        }
        if (IsTempGrowMode(CurrentAttribute()) != 0) {
            UpdateMouseCursor(flags);
            return ToleranceGrowingTemp(point);
        }
    }
    int result = 0;
    // Ends at the first drawing that returns 2; otherwise the highest result is passed on.
    for (int i = 0; i < GetComponentCount() && result != 2; ++i)
        if (IVUI* child = Tool(i))
            result = std::max(result, child->Dragging(flags, point));
    UpdateMouseCursor(flags);
    return result;
}

int CVUIBasicSegmentManager::EndDragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    // A held text box takes the release for itself. An immediate command has already run on the
    // press, so its release is just reported as handled.
    if (m_textBoxFlag != 0) {
        m_textBoxFlag = 0;
    } else if (DoClickProcess(0) == 0) {
        bool taken = false;
        for (int i = 0; i < GetComponentCount() && !taken; ++i)
            if (IVUI* child = Tool(i))
                taken = child->EndDragging(flags, point) >= 2;
        // Has to follow the loop: until the drawings have seen the release, one without a shape
        // may still be in progress.
        RemoveEmptyDraws();
        if (!taken) {
            // Both at -1 mark that no pointer position is held.
            m_lastMouse[0] = -1;
            m_lastMouse[1] = -1;
            return 0;
        }
    }
    m_lastMouse[0] = -1;
    m_lastMouse[1] = -1;
    return 2;
}

int CVUIBasicSegmentManager::Wheel(unsigned int flags, short delta, CPoint point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    if (CurrentAttribute() == kBrushAttribute && (flags & kShiftFlag) != 0) {
        int width = 0;
        GetBrushWidth(&width, 0);
        // A wheel notch is 120, and the negative divisor makes turning forward narrow the brush:
        // from width 20, a delta of 120 gives 19 and one of -240 gives 22. A delta below a full
        // notch divides to 0 and changes nothing. The wheel stops at 3, although SetBrushWidth
        // goes down to 1.
        SetBrushWidth(std::max(kBrushWheelMinimum, width + delta / -120));
        return 2;
    }
    return CVUIComponent::Wheel(flags, delta, point);
}

int CVUIBasicSegmentManager::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    // The arrow keys stop here, so the base class does not see them. Delete goes on to it unless
    // RemoveSelectedDraw returns more than 1.
    switch (key & 0xFFFF) {
    case kKeyLeft:
        NextSlice(-1);
        return 2;
    case kKeyRight:
        NextSlice(1);
        return 2;
    case kKeyDelete: {
        const int removed = RemoveSelectedDraw();
        if (removed > 1)
            return removed;
        break;
    }
    default:
        break;
    }
    return CVUIComponent::KeyDown(key, repeat, flags);
}

int CVUIBasicSegmentManager::DClick(unsigned int flags, CPoint point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUIComponent::DClick(flags, point);
    // Comes after the base class has handled the click, so that a drawing it leaves empty is
    // dropped at once.
    RemoveEmptyDraws();
    return result;
}

void CVUIBasicSegmentManager::RemoveEmptyDraws()
{
    // A dropped drawing would start again on the next press, whatever the tool is then.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Counts down because a removal shifts the later children; counting up would skip the one
    // after each removed child.
    for (int i = GetComponentCount() - 1; i >= 0; --i) {
        CVComposite* child = GetComponent(i);
        // Seeds match none of the casts below and so stay. A curve in drawing mode is kept even
        // without points, since they may still come.
        bool empty = false;
        if (auto* box = dynamic_cast<CVUIBasicSegRect*>(child))
            empty = box->GetState() == CVUIBasicSegRect::kEmpty;
        else if (auto* line = dynamic_cast<CVUIBasicSegFreehand*>(child))
            empty = line->GetMode() != 1 && line->GetPointCount() == 0;
        else if (auto* curve = dynamic_cast<CVUIBasicSegCurve*>(child))
            empty = curve->GetCurveMode() != CVUICurve::kModeDrawing && curve->GetCurve().GetNumPoint() == 0;
        if (empty)
            RemoveAtComponent(i);
    }
}

int CVUIBasicSegmentManager::IsSelected()
{
    return IsValidToolAttribute() != 0 ? CVUIComponent::IsSelected() : 0;
}

int CVUIBasicSegmentManager::Select(POINT* point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (IVUI* child = Tool(i))
            result = child->Select(point);
    return result;
}

int CVUIBasicSegmentManager::Leave()
{
    m_hover = 0;
    const int result = CVUIComponent::Leave();
    const int attribute = CurrentAttribute();
    // These tools react to the pointer with no button down, so its leaving counts as handled even
    // when no drawing responds.
    if (attribute == kBrushAttribute || IsTempGrowMode(attribute) != 0)
        return std::max(result, 2);
    return result;
}

void CVUIBasicSegmentManager::UpdateMouseCursor(unsigned int flags)
{
    if (IsValidToolAttribute() == 0 || m_view == nullptr)
        return;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVWnd* window = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    if (window == nullptr)
        return;
    // A selected drawing takes precedence over the tool's own cursor. An attribute without a table
    // cursor leaves the present one unchanged.
    if (IsSelected() != 0) {
        m_view->SetCursorFlag(1);
        window->ChangeMouseCursor((flags & kLeftFlag) != 0 ? kCursorTextBoxMove : kCursorTextBoxHover,
                                  GetLibraryInstance());
        return;
    }
    if (const int cursor = GetCursorFromAttrib(CurrentAttribute()))
        window->ChangeMouseCursor(static_cast<WORD>(cursor), GetLibraryInstance());
}

// Shared first step of Reset and UpdateFromParam. It takes no lock and leaves the drawings in
// place; both callers remove them next, which a new caller must do too, as m_nextId restarts at 1.
void CVUIBasicSegmentManager::ClearForReset()
{
    m_undo.ResetAll();
    m_lastMouse[0] = -1;
    m_lastMouse[1] = -1;
    m_textBox = RECT{0, 0, 0, 0};
    m_nextId = 1;
    m_textBoxFlag = 1;
    m_notifyGuard = 0;
    // Called for its side effect of bringing m_toolValid up to date.
    IsValidToolAttribute();
}

int CVUIBasicSegmentManager::Reset()
{
    ClearForReset();
    {
        // The inner scope lets go of the lock before the base class Reset runs.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        RemoveAllComponent();
        m_imageBackup.clear();
        m_backupSize = CSize(0, 0);
        std::fill(std::begin(m_statistics), std::end(m_statistics), 0.0);
    }
    return CVUIComponent::Reset();
}

// Clears the same state as Reset, but removes the drawings one by one and does not call the base
// class Reset.
int CVUIBasicSegmentManager::UpdateFromParam()
{
    ClearForReset();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    while (GetComponentCount() > 0)
        RemoveAtComponent(0);
    m_imageBackup.clear();
    m_backupSize = CSize(0, 0);
    std::fill(std::begin(m_statistics), std::end(m_statistics), 0.0);
    return 2;
}

// Gives the stored width, or 20 without a segment manager. With imagePixels set it is converted by
// the zoom: 20 at zoom 2 gives 10, and at zoom 3 it gives 6.67, rounded to 7. width may be null,
// as the value is also returned.
int CVUIBasicSegmentManager::GetBrushWidth(int* width, int imagePixels)
{
    auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager);
    int stored = manager != nullptr ? manager->GetBrushWidth() : 20;
    if (imagePixels != 0) {
        double zoom = 1.0;
        if (IVParameter* param = GetViewParam())
            param->GetParam(ViewSlotId(corbant::kImage2DZoom), &zoom, nullptr);
        // A zoom that is zero, negative or not finite gives 1 instead of a bad division, and a
        // small brush at high zoom never drops below one pixel.
        const double pixels = std::isfinite(zoom) && zoom > 0.0 ? std::max(1.0, stored / zoom) : 1.0;
        stored = static_cast<int>(std::floor(pixels + 0.5));
    }
    if (width != nullptr)
        *width = stored;
    return stored;
}

// The width is kept in the viewer's segment manager and not here, so others that read it there see
// the change. Values outside 1 to 50 are clamped: 60 becomes 50.
void CVUIBasicSegmentManager::SetBrushWidth(int width)
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->SetBrushWidth(std::clamp(width, kBrushMinimum, kBrushMaximum));
}

// Starts as the identity, so without a parameter set the coordinates pass through the conversions
// unchanged.
CVMatrix4D CVUIBasicSegmentManager::ViewMatrix(unsigned int id) const
{
    CVMatrix4D matrix;
    matrix.LoadIdentity();
    if (IVParameter* param = GetViewParam())
        param->GetParam(ViewSlotId(id), &matrix, nullptr);
    return matrix;
}

// Overwrites the points in place, so callers that need the old values must pass copies. Null
// entries are skipped; a null array gives 0.
int CVUIBasicSegmentManager::Transform(CPtrArray* points, const CVMatrix4D& matrix) const
{
    if (points == nullptr)
        return 0;
    for (INT_PTR i = 0; i < points->GetSize(); ++i)
        if (auto* p = static_cast<CVPoint3D<double>*>(points->GetAt(i)))
            *p = matrix * *p;
    return 1;
}

int CVUIBasicSegmentManager::VP2IP(CPtrArray* points)
{
    return Transform(points, ViewMatrix(corbant::kImage2DRawToView));
}

// Raw to view: with a scale of 2 and a shift of 10 in x, raw (5, 5) becomes (20, 10).
CVPoint3D<double> CVUIBasicSegmentManager::VP2IP(CVPoint3D<double> point)
{
    return ViewMatrix(corbant::kImage2DRawToView) * point;
}

int CVUIBasicSegmentManager::IP2VP(CPtrArray* points)
{
    // The stored matrix runs from raw to view, so the way back needs its inverse, worked out once
    // for the whole list.
    return Transform(points, ViewMatrix(corbant::kImage2DRawToView).Inverse());
}

CVPoint3D<double> CVUIBasicSegmentManager::IP2VP(CVPoint3D<double> point)
{
    return ViewMatrix(corbant::kImage2DRawToView).Inverse() * point;
}

int CVUIBasicSegmentManager::VP2VP3D(CPtrArray* points)
{
    // This parameter maps volume to raw, the opposite of what is wanted, hence the inverse. A
    // volume seed sends its points through here before saving.
    return Transform(points, ViewMatrix(corbant::kImage2DVolumeToRaw).Inverse());
}

CVPoint3D<double> CVUIBasicSegmentManager::VP2VP3D(CVPoint3D<double> point)
{
    return ViewMatrix(corbant::kImage2DVolumeToRaw).Inverse() * point;
}

// fuIndex and slot come from the caller, so the image need not be the one on show. The result is 1
// on both paths and says nothing about success; check the image itself, which is cleared first and
// stays blank without a parameter set.
int CVUIBasicSegmentManager::GetImage(_IMAGE_2D* image, int fuIndex, int slot)
{
    if (image == nullptr)
        return 1;
    *image = _IMAGE_2D{};
    if (IVParameter* param = GetViewParam())
        param->GetParam(CVParamIDGen::GenID(L"", fuIndex, corbant::kImage2DPixels, slot), image, nullptr);
    return 1;
}
