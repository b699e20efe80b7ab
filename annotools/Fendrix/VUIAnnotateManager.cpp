// Construction, the entry test and the routing of the view's events to the objects.
#include "Fendrix/VUIAnnotateManager.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VRegionCalManager.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "Fendrix/ViewPropertyIds.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VView.h"
#include "ui/User.h"

namespace vuiannotatemanager {

// The tool state is kept per unit name, so views of the same unit share one group. Null when there
// is no view or no state manager.
CVStateVariables* StateGroup(CVView* view)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    if (view == nullptr || manager == nullptr)
        return nullptr;
    CString unit;
    view->GetFUName(unit);
    return manager->GetStateVariable(unit);
}

bool IsFlatUnit(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

} // namespace vuiannotatemanager

CVUIAnnotateManager::CVUIAnnotateManager(CVView* view, CVUIWholeAnnotateManager* layer, int mode)
    : CVUIComponent(0), m_view(view), m_layer(layer), m_mode(mode),
      m_regions(std::make_unique<CVRegionCalManager>(this))
{
    // The ids are taken over before Reset runs, because Reset calls SyncAnnotate and the component
    // id is part of every image index.
    if (view != nullptr) {
        SetComponentID(view->GetComponentID());
        SetInstanceIndex(view->GetInstanceIndex());
    }
    Reset();
    m_spineBackRight = 1;
}

// The clipboard is the viewer's: a cell that closes leaves what the user copied.
CVUIAnnotateManager::~CVUIAnnotateManager()
{
    // The list holds plain pointers, so clearing it destroys no object; Append gave them to the
    // component as children.
    m_objects.clear();
}

CVUIAnnotate* CVUIAnnotateManager::GetObjectAt(int index) const
{
    // An index out of range gives null, including the -1 that IndexOfObject returns for an unknown
    // object.
    return index >= 0 && index < GetObjectCount() ? m_objects[static_cast<size_t>(index)] : nullptr;
}

CString CVUIAnnotateManager::UnitName() const
{
    CString unit;
    if (m_view != nullptr)
        m_view->GetFUName(unit);
    return unit;
}

// Differs from UnitName when the view sits inside another one: this names the unit of the
// outermost view. Empty if the root is no CVView.
CString CVUIAnnotateManager::RootUnitName() const
{
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    CString unit;
    if (root != nullptr)
        root->GetFUName(unit);
    return unit;
}

// The parameter set belongs to the root view, not to the manager's own view. Null if the relation
// manager or the root is missing, so callers have to test it.
IVParameter* CVUIAnnotateManager::ViewParameter() const
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

int CVUIAnnotateManager::ImageIndex()
{
    IVParameter* params = ViewParameter();
    int base = 0;
    if (params != nullptr && m_view != nullptr)
        params->GetParam(CVParamIDGen::GenID(CString(), m_view->GetFUIndex(), corbant::kView2DFirstImage, -1), &base,
                         nullptr);
    // The index of the image in this cell: the first image shown plus the cell's number. With
    // first image 8 and component id 2 it is 10. If the first image cannot be read, the base stays
    // 0.
    return GetComponentID() + base;
}

void CVUIAnnotateManager::OwnerId(int& low, int& high) const
{
    // The 64-bit id is split into two halves because the record keeps it as two ints:
    // 0x0000000500000007 gives low 7 and high 5.
    const std::uint64_t id = CVParamIDGen::GenID(UnitName(), m_view != nullptr ? m_view->GetFUIndex() : 0, 0, 0);
    low = static_cast<int>(id & 0xFFFFFFFFU);
    high = static_cast<int>(id >> 32);
}

int CVUIAnnotateManager::StoreElement(CVView* view, int cell, ANNOTATE_INFO* info)
{
    // Takes ownership before the tests, so the element is released on every return, the early ones
    // and the one after SetParam alike. Callers must not touch it afterwards.
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> element(info, &CVParamAnnotate2D::ReleaseElement);
    IVParameter* params = ViewParameter();
    if (params == nullptr || view == nullptr || info == nullptr)
        return 0;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), view->GetFUIndex(), corbant::kView2DFirstImage, -1), &base,
                     nullptr);
    OwnerId(info->ownerIdLow, info->ownerIdHigh);
    int frame = 0;
    // If no frame index is known for the image, the one already in the element stays.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, base + cell), &frame, nullptr) >
        0)
        info->frameIndex = frame;
    // The key is built from first image plus cell, the same sum that ImageIndex forms, so an
    // element stored under the manager's own cell is found again by UpdateImgData.
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate2DElement, base + cell), info, nullptr);
    return 2;
}

int CVUIAnnotateManager::IsValidToolAttribute()
{
    // Besides answering, this refreshes m_currentTool, which later steps of the same event read.
    // It is -1 when the state group cannot be reached, so an old tool is never left standing.
    m_currentTool = -1;
    CVStateVariables* group = vuiannotatemanager::StateGroup(m_view);
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int state = 0;
    group->GetParam(1, &groupId, &state);
    m_currentTool = static_cast<int>(state);
    return 1;
}

int CVUIAnnotateManager::IsSelectStatus()
{
    CVStateVariables* group = vuiannotatemanager::StateGroup(m_view);
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int state = 0;
    group->GetParam(1, &groupId, &state);
    // Both the group and the state have to match. Unlike IsValidToolAttribute, this leaves
    // m_currentTool alone.
    return groupId == 10100 && state == 10101 ? 1 : 0;
}

int CVUIAnnotateManager::IsEnableFromProperty()
{
    int value = 1;
    CString unit = RootUnitName();
    // Every longer name that starts with MPR is cut to MPR, so those units share one property set.
    if (unit.GetLength() > 3 && unit.Left(3) == L"MPR")
        unit = L"MPR";
    if (!vuiannotatemanager::IsFlatUnit(unit)) {
        auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
        CVProperties* set = properties != nullptr ? properties->GetProperties(unit) : nullptr;
        int read = 1;
        // Only a result of 2 counts as read; otherwise the default of 1 keeps annotations shown.
        if (set != nullptr && set->GetProperty(fendrixview::kProp3DAnnotation, &read, nullptr) == 2)
            value = read;
    } else {
        IVParameter* params = ViewParameter();
        // Without a parameter set 0 is returned, but m_displayEnabled keeps its last value, and
        // that is what Draw and EntryTest go by.
        if (params == nullptr)
            return 0;
        int read = 1;
        if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DShowAnnotation, -1), &read, nullptr) > 0)
            value = read;
    }
    m_displayEnabled = value;
    return value;
}

int CVUIAnnotateManager::EntryTest()
{
    // The tool is tested first so that m_currentTool is fresh for the event even when annotations
    // are hidden. The display flag is the one from the last reading; it is not read again for each
    // event.
    return IsValidToolAttribute() != 0 && m_displayEnabled != 0 ? 1 : 0;
}

bool CVUIAnnotateManager::InPosition(const POINT& point)
{
    const CRect rect = m_view != nullptr ? m_view->GetPosition() : CRect();
    // All four edges count as inside, unlike PtInRect: with right at 100, x = 100 passes.
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

CVUIAnnotate* CVUIAnnotateManager::AnnotateOf(int childIndex)
{
    // Child indexes and object indexes are different counts, since a child need not be an
    // annotation. For such a child this gives null, and IndexOfObject then gives -1.
    return dynamic_cast<CVUIAnnotate*>(GetComponent(childIndex));
}

int CVUIAnnotateManager::IndexOfObject(const CVUIAnnotate* object) const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (m_objects[static_cast<size_t>(i)] == object)
            return i;
    return -1;
}

// Takes the object over. One that is no component is destroyed and null returned; otherwise it
// enters both the object list and the child list, and the pointer returned is for use, not for
// deleting.
CVUIAnnotate* CVUIAnnotateManager::Append(std::unique_ptr<CVUIAnnotate> object)
{
    auto* component = dynamic_cast<CVUIComponent*>(object.get());
    if (component == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_objects.push_back(object.get());
    component->SetPriority(0);
    AddComponent(component);
    // Ownership is given up only after the component has been added.
    return object.release();
}

// ---- routing ----

int CVUIAnnotateManager::Draw(CDC* dc)
{
    // The setting is read again at each drawing, and the flag it leaves then decides whether mouse
    // and key events are let in.
    IsEnableFromProperty();
    if (m_displayEnabled == 0)
        return 0;
    // Append takes the same lock, so no object is added from another thread while the children are
    // drawn. It is recursive, so a call back into Append on this thread does not block itself.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIComponent* child = GetUIComponent(i))
            child->Draw(dc);
    return 2;
}

namespace vuiannotatemanager {

// The first result above 1, else the last.
template <typename Op>
int FirstAboveOne(CVUIComponent& self, Op op)
{
    int result = 0;
    for (int i = 0; i < self.GetComponentCount(); ++i) {
        CVUIComponent* child = self.GetUIComponent(i);
        if (child == nullptr)
            continue;
        result = op(*child);
        if (result > 1)
            return result;
    }
    return result;
}

} // namespace vuiannotatemanager

int CVUIAnnotateManager::HitTest(POINT* point)
{
    if (EntryTest() == 0)
        return 0;
    return vuiannotatemanager::FirstAboveOne(*this, [point](CVUIComponent& c) { return c.HitTest(point); });
}

int CVUIAnnotateManager::IsSelected()
{
    if (EntryTest() == 0)
        return 0;
    return vuiannotatemanager::FirstAboveOne(*this, [](CVUIComponent& c) { return c.IsSelected(); });
}

int CVUIAnnotateManager::Wheel(unsigned int flags, short delta, CPoint point)
{
    if (EntryTest() == 0)
        return 0;
    return vuiannotatemanager::FirstAboveOne(*this, [&](CVUIComponent& c) { return c.Wheel(flags, delta, point); });
}

int CVUIAnnotateManager::Select(POINT* point)
{
    if (EntryTest() == 0 || point == nullptr || !InPosition(*point))
        return 0;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIComponent* child = GetUIComponent(i))
            result = child->Select(point);
    return result;
}

int CVUIAnnotateManager::RouteToChildren(int (CVUIComponent::*call)(unsigned int, POINT*), unsigned int flags,
                                         POINT* point)
{
    bool some = false;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIComponent* child = GetUIComponent(i);
        if (child == nullptr)
            continue;
        // The call through the member pointer is still virtual, so each child's own override runs.
        result = (child->*call)(flags, point);
        if (result > 1)
            return result;
        some = some || result == 1;
    }
    // A 1 from any child survives later zeros: results 0, 1, 0 give 1.
    return some ? 1 : result;
}

int CVUIAnnotateManager::StartDragging(unsigned int flags, POINT* point)
{
    if (EntryTest() == 0 || point == nullptr || !InPosition(*point))
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // EndDragging compares the release with this point to tell a right click from a right
        // drag.
        m_pressX = point->x;
        m_pressY = point->y;
    }
    m_popupFlag = 0;
    return RouteToChildren(&CVUIComponent::StartDragging, flags, point);
}

int CVUIAnnotateManager::Dragging(unsigned int flags, POINT* point)
{
    // EntryTest is not used because the cursor has to be updated even with annotations hidden. The
    // cell's rectangle is not tested either, so a drag that started inside goes on outside it.
    if (IsValidToolAttribute() == 0 || point == nullptr)
        return 0;
    if (m_displayEnabled == 0) {
        UpdateMouseCursor();
        return 0;
    }
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0)
        UpdateMouseCursor();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int result = RouteToChildren(&CVUIComponent::Dragging, flags, point);
    // With a button held, the cursor is updated only when a child reported a result above 1.
    if (result > 1)
        UpdateMouseCursor();
    return result;
}

int CVUIAnnotateManager::EndDragging(unsigned int flags, POINT* point)
{
    if (EntryTest() == 0 || point == nullptr)
        return 0;
    // Only a release on the very pixel of the press is a click; a move by one pixel makes it a
    // drag.
    const bool rightAtPress = (flags & MK_RBUTTON) != 0 && point->x == m_pressX && point->y == m_pressY;
    bool some = false;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIComponent* child = GetUIComponent(i);
        if (child == nullptr)
            continue;
        result = child->EndDragging(flags, point);
        if (result == 100) {
            // The child asked to be removed. Its child index is first turned into an object index,
            // and the loop ends at once because the lists it runs over have changed.
            RemoveAnnotateAnnotateAt(IndexOfObject(AnnotateOf(i)));
            return 2;
        }
        if (result > 1) {
            const int tool = m_currentTool;
            const bool picks = tool == corbant::kToolText || tool == corbant::kToolMemo ||
                               tool == corbant::kToolCurve || tool == corbant::kToolProfile ||
                               tool == corbant::kToolTable || IsSelectStatus() != 0;
            if (picks && rightAtPress) {
                // The last removable object wins: if objects 1 and 3 are removable, the index ends
                // as 3. It stays -1 if there is none.
                m_selectedIndex = -1;
                for (int k = 0; k < GetObjectCount(); ++k)
                    if (m_objects[static_cast<size_t>(k)]->IsRemovable() != 0)
                        m_selectedIndex = k;
            }
            return result;
        }
        some = some || result == 1;
    }
    // Reached only when no child took the event with a result above 1.
    if (rightAtPress)
        return RightClickSelect();
    return some ? 1 : result;
}

int CVUIAnnotateManager::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    if (EntryTest() == 0)
        return 0;
    // Only the low 16 bits hold the key code. 27 is Escape and 46 is Delete in the Windows key
    // codes.
    const unsigned int code = key & 0xFFFF;
    int result = 0;
    if (code == 27)
        result = CancelAnnotateDrawing();
    else if (code == 46)
        result = RemoveSelectedAnnotateOnly();
    // A key that cancelled or removed something is used up; otherwise the children get it as well.
    if (result > 1)
        return result;
    return vuiannotatemanager::FirstAboveOne(*this, [&](CVUIComponent& c) { return c.KeyDown(key, repeat, flags); });
}

// Turns one child's double-click result into the manager's. done tells DClick to stop and return
// the value; it is cleared only for results of 0 or 1, which let the next child have its turn.
int CVUIAnnotateManager::DClickChild(int result, int option, int countBefore, int index, bool& done)
{
    done = true;
    const int tool = m_currentTool;
    const bool multiPoint =
        tool == corbant::kToolCurve || tool == corbant::kToolCurve3D || tool == corbant::kToolCurveAnnotation;
    const CString unit = UnitName();
    if (result == 100) {
        // Removal by double click is switched off: the click ends here with 0 and the object
        // stays.
        if (option == 0)
            return 0;
        if (IsSelectStatus() != 0) {
            RemoveAnnotateAnnotateAt(index);
            static constexpr int kPressMakers[] = {10217, 10218, 10219, 10223, 10224, 10225, 10226, 10236, 10238,
                                                   10239, 10240, 10242, 10244, 10245, 10246, 10247, 10248, 10249};
            bool makesOnPress = false;
            for (int t : kPressMakers)
                makesOnPress = makesOnPress || t == tool;
            if (countBefore > 1 && makesOnPress)
                RemoveAnnotateAnnotateAt(countBefore - 2);
            return 2;
        }
        if (multiPoint)
            RemoveLatestAnnotateOnly();
        return 0;
    }
    // Unlike 100, this result never removes the object that was clicked; only the latest one goes,
    // and only with a multi-point tool.
    if (result == 101) {
        if (option == 0) {
            if (!vuiannotatemanager::IsFlatUnit(unit) && multiPoint)
                RemoveLatestAnnotateOnly();
            return 0;
        }
        if (multiPoint)
            RemoveLatestAnnotateOnly();
        return unit == L"2D" ? 0 : 2;
    }
    if (result >= 2)
        return result;
    done = false;
    return result;
}

int CVUIAnnotateManager::DClick(unsigned int flags, CPoint point)
{
    if (EntryTest() == 0)
        return 0;
    // Stays 0 if the option cannot be read, so nothing is deleted by accident.
    int option = 0;
    GetOptionProperty(corbant::kOptionDeleteByDoubleClick, &option);
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIComponent* child = GetUIComponent(i);
        if (child == nullptr)
            continue;
        // Counted before the child handles the click, which may itself change the number of
        // objects.
        const int countBefore = GetObjectCount();
        bool done = false;
        result = DClickChild(child->DClick(flags, point), option, countBefore, IndexOfObject(AnnotateOf(i)), done);
        if (done)
            return result;
    }
    return result;
}

int CVUIAnnotateManager::SetPosition(RECT* rect)
{
    // Flat units return at once. For the others each object reloads its stored element, and the
    // results are combined bit by bit, so one 2 among zeros gives 2.
    if (vuiannotatemanager::IsFlatUnit(UnitName()))
        return 0;
    int result = 0;
    for (CVUIAnnotate* object : m_objects)
        result |= object->UpdateImgData(1);
    (void)rect;
    return result;
}

int CVUIAnnotateManager::Reset()
{
    // Shown until the next Draw reads the setting.
    m_displayEnabled = 1;
    m_multiSelectedCount = 0;
    // -1 stands for no selected object.
    m_selectedIndex = -1;
    SyncAnnotate();
    return 0;
}
