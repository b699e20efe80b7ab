// The manager's selection, removal, clipboard, popup menu and property commands.
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIMeasureAreaCircle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgAnnotateProperty.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VAnnotateClipboard.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "base/PtrArray.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"

#include <algorithm>
#include <memory>

namespace vuiannotatemanagerselection {

CVAnnotateClipboard* Clipboard()
{
    return static_cast<CVAnnotateClipboard*>(GetViewerObjectUI1(corbant::kViewerAnnotateClipboard));
}

} // namespace vuiannotatemanagerselection

// ---- selection ----

int CVUIAnnotateManager::UnSelectAll()
{
    m_multiSelectedCount = 0;
    int result = CVUIComponent::IsSelected();
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i))
            result |= child->UnSelectAll();
        if (CVUIAnnotate* object = GetObjectAt(i))
            result |= object->ChangeStatusOnly(4);
    }
    return result;
}

void CVUIAnnotateManager::UnSelectWOThis(int index)
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (i != index)
            if (CVUIComponent* child = GetUIComponent(i))
                child->UnSelectAll();
}

void CVUIAnnotateManager::ConfirmModifyStatus(int id)
{
    for (CVUIAnnotate* object : m_objects)
        if (object->GetID() != id)
            if (auto* component = dynamic_cast<CVUIComponent*>(object))
                component->UnSelectAll();
}

void CVUIAnnotateManager::SetSelectedIndex(int id)
{
    m_selectedIndex = -1;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (m_objects[static_cast<size_t>(i)]->GetID() == id)
            m_selectedIndex = i;
}

CVUIAnnotate* CVUIAnnotateManager::GetCurSelAnnotate() const
{
    return GetObjectAt(m_selectedIndex);
}

int CVUIAnnotateManager::SelectByPress(unsigned int flags, int id, int& multiSelected, int& status)
{
    if ((flags & MK_CONTROL) != 0) {
        if (multiSelected != 0)
            DecreaseMultiSelectCount();
        else
            IncreaseMultiSelectCount();
        multiSelected = multiSelected != 0 ? 0 : 1;
        status = multiSelected != 0 ? 5 : 4;
        return 2;
    }
    if (multiSelected == 0)
        ConfirmModifyStatus(id);
    return 2;
}

int CVUIAnnotateManager::MultiSelectbyRect(CRect rect)
{
    m_multiSelectedCount = 0;
    for (CVUIAnnotate* object : m_objects) {
        const int in = object->IsThisInRect(rect);
        object->SetMultiSelected(in);
        if (in != 0)
            ++m_multiSelectedCount;
    }
    return 2;
}

int CVUIAnnotateManager::HitTestMultiAnnotates(CPoint point, int& id)
{
    for (CVUIAnnotate* object : m_objects) {
        const int hit = object->HitTestThis(point);
        if (hit != 0) {
            id = object->GetID();
            return hit;
        }
    }
    return 0;
}

int CVUIAnnotateManager::MoveSelectedAnnotates(int dx, int dy)
{
    int result = 0;
    for (CVUIAnnotate* object : m_objects)
        if (object->MoveThis(CPoint(dx, dy)) != 0)
            result = 2;
    return result;
}

int CVUIAnnotateManager::ArrangeSelectedAnnotates()
{
    for (CVUIAnnotate* object : m_objects)
        object->ArrangeThis();
    return 2;
}

// ---- removal ----

int CVUIAnnotateManager::RemoveOne(int index, bool tellCurves)
{
    IVParameter* params = ViewParameter();
    CVUIAnnotate* object = GetObjectAt(index);
    if (params == nullptr || object == nullptr)
        return 0;
    int id = object->GetID();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_objects.erase(m_objects.begin() + index);
        RemoveComponent(dynamic_cast<CVUIComponent*>(object));
    }
    const int imageIndex = ImageIndex();
    const unsigned int removal = m_mode == 0 ? corbant::kAnnotate2DRemove : corbant::kAnnotate3DRemove;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, removal, imageIndex), &id, nullptr);
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (tellCurves && curves != nullptr) {
        curves->DeleteTICInfoforInstKey(GetInstKey(), id);
        curves->ReDrawafterDeletion();
    }
    return 2;
}

int CVUIAnnotateManager::RemoveAnnotateAnnotateAt(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return 0;
    return RemoveOne(index, true) != 0 ? 2 : 0;
}

int CVUIAnnotateManager::RemoveSelectedAnnotateOnly()
{
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (m_objects[static_cast<size_t>(i)]->IsRemovable() == 0)
            continue;
        if (RemoveOne(i, true) == 0)
            return 0;
        if (m_view != nullptr)
            m_view->ReDrawView(-1);
        return 2;
    }
    return 0;
}

int CVUIAnnotateManager::RemoveLatestAnnotateOnly()
{
    if (m_objects.empty() || RemoveOne(GetObjectCount() - 1, true) == 0)
        return 0;
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
    return 2;
}

int CVUIAnnotateManager::RemoveViewAnnotate()
{
    if (ViewParameter() == nullptr)
        return 0;
    while (!m_objects.empty())
        if (RemoveOne(GetObjectCount() - 1, true) == 0)
            return 0;
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
    return 2;
}

int CVUIAnnotateManager::RemoveSelectedAnnotateList()
{
    IVParameter* params = ViewParameter();
    if (params == nullptr)
        return 0;
    std::vector<std::unique_ptr<int>> ids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (int i = GetObjectCount() - 1; i >= 0; --i) {
            CVUIAnnotate* object = m_objects[static_cast<size_t>(i)];
            if (object->IsRemovable() == 0)
                continue;
            ids.push_back(std::make_unique<int>(object->GetID()));
            m_objects.erase(m_objects.begin() + i);
            RemoveComponent(dynamic_cast<CVUIComponent*>(object));
        }
    }
    if (ids.empty())
        return 0;
    CPtrArray pointers;
    for (auto& id : ids)
        pointers.Add(id.get());
    params->SetParam(CVParamIDGen::GenID(CString(), 0, m_mode == 0 ? 11123 : 11124, ImageIndex()), &pointers, nullptr);
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
    return 2;
}

int CVUIAnnotateManager::CancelAnnotateDrawing()
{
    if (m_objects.empty() || m_objects.back()->IsCancelable() == 0)
        return 0;
    CVUIAnnotate* object = m_objects.back();
    int id = object->GetID();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_objects.pop_back();
        RemoveComponent(dynamic_cast<CVUIComponent*>(object));
    }
    IVParameter* params = ViewParameter();
    if (params == nullptr)
        return 0;
    const unsigned int removal = m_mode == 0 ? corbant::kAnnotate2DRemove : corbant::kAnnotate3DRemove;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, removal, ImageIndex()), &id, nullptr);
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
    return 2;
}

int CVUIAnnotateManager::RemoveAnnotateFromParam(unsigned int paramId)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    IVParameter* params = ViewParameter();
    int id = -1;
    if (params == nullptr ||
        params->GetParam(CVParamIDGen::GenID(CString(), 0, paramId, ImageIndex()), &id, nullptr) <= 0)
        id = -1;
    for (int i = 0; i < GetObjectCount(); ++i) {
        CVUIAnnotate* object = m_objects[static_cast<size_t>(i)];
        if (object->GetID() != id)
            continue;
        m_objects.erase(m_objects.begin() + i);
        RemoveComponent(dynamic_cast<CVUIComponent*>(object));
        return 2;
    }
    return 0;
}

// ---- clipboard ----

int CVUIAnnotateManager::CopyClipBoardAnnotate()
{
    CVUIAnnotate* selected = GetCurSelAnnotate();
    if (selected == nullptr)
        return 2;
    auto element = std::make_unique<ANNOTATE_INFO>();
    int kind = 0;
    int graphic = 0;
    selected->GetAnnotateInfo(kind, graphic, element.get());
    element->id = -1;
    element->kind = kind;
    CVAnnotateClipboard* clipboard = vuiannotatemanagerselection::Clipboard();
    if (clipboard != nullptr)
        clipboard->SetClipboardData(kind, graphic, element.release());
    else
        CVParamAnnotate2D::ReleaseElement(element.release());
    return 2;
}

int CVUIAnnotateManager::PasteClipBoardAnnotate()
{
    CVAnnotateClipboard* clipboard = vuiannotatemanagerselection::Clipboard();
    if (clipboard == nullptr || clipboard->IsEmpty() != 0)
        return 0;
    int kind = 0;
    int graphic = 0;
    ANNOTATE_INFO* held = clipboard->GetClipboardData(kind, graphic);
    const int last = m_objects.empty() ? -1 : std::max(m_objects.back()->GetID(), -1);
    if (AddNewAnnotateUI(last + 1, held, 0) == 0)
        return 0;
    CVUIAnnotate* pasted = m_objects.back();
    pasted->UpdateAnnotateValue();
    pasted->StoreInOwnImage();
    return 2;
}

int CVUIAnnotateManager::ClearClipBoard()
{
    if (CVAnnotateClipboard* clipboard = vuiannotatemanagerselection::Clipboard())
        clipboard->Empty();
    return 2;
}

int CVUIAnnotateManager::CopyAnnotate()
{
    m_copyList.clear();
    for (CVUIAnnotate* object : m_objects)
        if (object->IsRemovable() != 0)
            m_copyList.push_back(object->GetID());
    return 2;
}

int CVUIAnnotateManager::PasteAnnotate()
{
    if (m_copyList.empty() || m_objects.empty())
        return 0;
    const int count = GetObjectCount();
    const int base = m_objects.back()->GetID() + 1;
    for (size_t j = 0; j < m_copyList.size(); ++j) {
        const int noted = m_copyList[j];
        const int newId = base + static_cast<int>(j);
        for (int i = 0; i < count; ++i) {
            if (m_objects[static_cast<size_t>(i)]->GetID() != noted)
                continue;
            if (CVUIAnnotate* copy = m_objects[static_cast<size_t>(i)]->CopyThis(newId))
                m_objects.push_back(copy);
        }
        m_copyList[j] = newId;
    }
    return 2;
}

// ---- popup menu and properties ----

int CVUIAnnotateManager::RightClickSelect()
{
    CVUIAnnotate* last = nullptr;
    m_selectedIndex = -1;
    for (int i = 0; i < GetObjectCount(); ++i) {
        CVUIAnnotate* object = m_objects[static_cast<size_t>(i)];
        const bool picked = object->IsRemovable() != 0;
        object->ChangeStatusOnly(picked ? 5 : 4);
        if (m_view != nullptr)
            m_view->ReDrawView(-1);
        if (picked) {
            last = object;
            m_selectedIndex = i;
        }
    }
    if (last == nullptr)
        return 0;
    return ShowPopupMenuAt(true);
}

void CVUIAnnotateManager::ShowPopupMenu()
{
    ShowPopupMenuAt(false);
}

int CVUIAnnotateManager::ShowPopupMenuAt(bool extras)
{
    fendrixpopup::OwnedMenu menu(fendrixpopup::LoadAnnotateMenu());
    if (menu.Get() == nullptr)
        return 2;
    m_popupFlag = 1;
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    if (root != nullptr)
        root->SetPopupComponentID(GetComponentID());
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    CVUIAnnotate* selected = GetCurSelAnnotate();
    fendrixpopup::OwnedMenu area(
        extras && selected != nullptr ? fendrixpopup::AddExtras(*this, popup, *selected, UnitName()) : nullptr);
    if (area.Get() != nullptr)
        popup = area.Get();
    if (window != nullptr)
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    return 2;
}

int CVUIAnnotateManager::SetInfoToParam(CVUIAnnotate* object)
{
    IVParameter* params = ViewParameter();
    if (params == nullptr || object == nullptr)
        return 0;
    ANNOTATE_INFO element;
    int kind = 0;
    int graphic = 0;
    object->GetAnnotateInfo(kind, graphic, &element);
    std::unique_ptr<ANNOTATE_BASIC> record(element.record);
    auto* shape = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(element.record);
    std::unique_ptr<ANNOTATE_BASIC> ownedShape(shape != nullptr ? shape->shape : nullptr);
    auto* rectangle = shape != nullptr ? dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(shape->shape) : nullptr;
    if (rectangle == nullptr)
        return 0;
    const CVPoint3D<double> a = VP2IP(rectangle->p[0]);
    const CVPoint3D<double> b = VP2IP(rectangle->p[1]);
    double corners[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    params->SetParam(
        CVParamIDGen::GenID(CString(), m_view != nullptr ? m_view->GetFUIndex() : 0, corbant::kView2DVectors, -1),
        corners, nullptr);
    return 2;
}

int CVUIAnnotateManager::PopupProperty()
{
    CVDlgAnnotateProperty dialog(this, fendrixpopup::ViewWindowOf(*this));
    dialog.DoModal();
    return 2;
}

void CVUIAnnotateManager::GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                        _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (m_multiSelectedCount < 1) {
        if (CVUIAnnotate* selected = GetCurSelAnnotate())
            selected->GetProperty(line, font, fill, box);
        return;
    }
    bool first = true;
    for (CVUIAnnotate* object : m_objects) {
        if (object->GetMultiSelected() == 0)
            continue;
        if (first)
            object->GetProperty(line, font, fill, box);
        else
            object->GetPropertyDiff(line, font, fill, box);
        first = false;
    }
}

double CVUIAnnotateManager::GetMeasureDiameter()
{
    auto* circle = dynamic_cast<CVUIMeasureAreaCircle*>(GetCurSelAnnotate());
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    if (circle != nullptr && root != nullptr) {
        const double diameter =
            circle->ConvertRadiusToDiameter(static_cast<unsigned int>(root->GetRelationID()), GetComponentID());
        if (diameter > 0)
            m_measureDiameter = diameter;
    }
    return m_measureDiameter;
}

int CVUIAnnotateManager::SetMeasureNewRadius(int position)
{
    if (position < 0 || position >= static_cast<int>(m_objects.size()))
        return 0;
    auto* circle = dynamic_cast<CVUIMeasureAreaCircle*>(m_objects[static_cast<std::size_t>(position)]);
    if (circle == nullptr)
        return 0;
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    if (m_measureNewDiameter != m_measureDiameter && root != nullptr) {
        m_measureDiameter = m_measureNewDiameter;
        circle->SetMeasureNewRadius(circle->ConvertDiameterToRadius(static_cast<unsigned int>(root->GetRelationID()),
                                                                    GetComponentID(), m_measureNewDiameter));
    }
    return 2;
}

void CVUIAnnotateManager::SetProperties(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    const auto positionOf = [this](CVUIAnnotate* object) {
        const auto at = std::find(m_objects.begin(), m_objects.end(), object);
        return at != m_objects.end() ? static_cast<int>(at - m_objects.begin()) : -1;
    };
    const auto apply = [&](CVUIAnnotate* object) {
        if (object->GetType() == annotatekind::kAreaCircle)
            SetMeasureNewRadius(positionOf(object));
        object->SetPropertyDiff(line, font, fill, box);
    };
    if (m_multiSelectedCount >= 1)
        for (CVUIAnnotate* object : m_objects)
            if (object->GetMultiSelected() != 0)
                apply(object);
    if (CVUIAnnotate* selected = GetCurSelAnnotate())
        apply(selected);
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
}

void CVUIAnnotateManager::ChangeSpineBackPosition(int side)
{
    m_spineBackRight = side;
    for (CVUIAnnotate* object : m_objects)
        if (object->GetType() == annotatekind::kSpineCobb)
            object->UpdateAnnotateValue();
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
}
