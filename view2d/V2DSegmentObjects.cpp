/*
 * Reads and changes the segment objects of the active data unit, and builds the toggle buttons and
 * popup menus that control them. Work on the objects starts with a CurrentUnit, which fetches the
 * unit from the layout manager and sends the layout a closing command on release. An object is
 * addressed by its number k, which ShowObjectMenu derives from the toggle's id, while shading is
 * addressed by the slot that Slot finds for k. RunObjectCommand carries out the menu's command ids
 * and records an undo point before the operations that need one. Parameter calls count as
 * successful when they return 2.
 */
#include "view2d/V2DSegmentObjects.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XButtonBmpToggle.h"
#include "Ylvane/XButtonGroup.h"
#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VButtonThemeTB.h"
#include "api/config/VGUIController.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/host/ObjectIds.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/SegmentStateIds.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/MLSupport/V2DTextIds.h"

namespace v2dsegmentobjects {

// Looked up anew on each call and null when the host has no layout manager, so callers test the
// result.
IVLayoutManager* SegmentLayout()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

// The toolbar theme with the protected mark of an object toggle: a small dark square in the
// top right corner.
class ToggleTheme : public CVButtonThemeTB {
public:
    using CVButtonThemeTB::CVButtonThemeTB;
    int DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button) override
    {
        // The base class draws first, as the mark would otherwise be painted over by the icon.
        const int drawn = CVButtonThemeTB::DrawButtonIcon(dc, itemState, rect, button);
        auto* toggle = dynamic_cast<CXButtonBmpToggle*>(button);
        if (drawn != 0 && toggle != nullptr && toggle->GetToggle() != 0) {
            // A fifth of the width, but at least 4 pixels: a width of 40 gives a side of 8, a
            // width of 15 gives 4 instead of 3. The square keeps one pixel of distance from the
            // top and right edges.
            const int side = std::max(4, rect.Width() / 5);
            dc->FillSolidRect(rect.right - side - 1, rect.top + 1, side, side, RGB(200, 40, 40));
        }
        return drawn;
    }
};

// The plug-in's record of a button: by its loaded module, else among the plug-in's own groups
// by the module's file name (a module the loader does not list by name, as a program that
// links the plug-in's code).
_BUTTON_INFO* ButtonRecord(UINT id)
{
    auto* gui = static_cast<CVGUIDataManager*>(GetHostViewerObject(corbant::kViewerGUIDataManager));
    if (gui == nullptr)
        return nullptr;
    if (_BUTTON_INFO* info = gui->GetBtnInfo(Get2DModuleInstance(), id))
        return info;
    const CString own = GetModuleOwnFileName(Get2DModuleInstance());
    for (const wchar_t* group : {L"3DObject", L"Segment", L"Object"}) {
        const CString caption = CVGUIDataManager::GroupCaption(group);
        // Walks the group by index until the manager returns null, which is the only end of this
        // loop apart from a hit.
        for (int index = 0;; ++index) {
            _BUTTON_INFO* info = gui->GetBtnInfo(caption, &index);
            if (info == nullptr)
                break;
            // The command id alone is not enough, since a group can also hold buttons of other
            // modules.
            if (info->CommandID == id && info->moduleFileName == own)
                return info;
        }
    }
    return nullptr;
}

} // namespace v2dsegmentobjects

CV2DSegmentObjects::CurrentUnit::CurrentUnit()
{
    IVLayoutManager* layout = v2dsegmentobjects::SegmentLayout();
    // Kept apart from the unit, so that an absent layout can be told from a layout without an
    // active unit.
    m_layout = layout != nullptr;
    if (layout != nullptr)
        layout->GetValue(corbant::kQueryActiveDataUnitValue, &m_unit, nullptr);
}

CV2DSegmentObjects::CurrentUnit::~CurrentUnit()
{
    Release();
}

// Sends the closing command at most once, and only if a unit was obtained. That lets
// RunObjectCommand release early while the destructor still calls this.
void CV2DSegmentObjects::CurrentUnit::Release()
{
    if (m_unit == nullptr)
        return;
    // Cleared before the command goes out, so that a second call made meanwhile finds nothing left
    // to release.
    m_unit = nullptr;
    if (IVLayoutManager* layout = v2dsegmentobjects::SegmentLayout())
        layout->DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
}

// Null after Release, so a caller that needs the object longer has to fetch the pointer first.
CVVolumeObject* CV2DSegmentObjects::CurrentUnit::Object() const
{
    return m_unit != nullptr ? m_unit->GetVolumeObject() : nullptr;
}

CVVolumeData* CV2DSegmentObjects::CurrentUnit::Volume() const
{
    return m_unit != nullptr ? m_unit->GetVolumeData() : nullptr;
}

// A failed query or a negative count gives 0, so a check of k against the count rejects k = 0 as
// well.
int CV2DSegmentObjects::Count(CVVolumeObject* object)
{
    int count = 0;
    if (object == nullptr || object->GetParam(corbant::kVolObjCount, &count, nullptr) != 2)
        return 0;
    return std::max(0, count);
}

// Without an object the result is a default ObjectState, so callers need no null check of their
// own.
CV2DSegmentObjects::ObjectState CV2DSegmentObjects::State(CVVolumeObject* object, int k)
{
    ObjectState state;
    if (object == nullptr)
        return state;
    object->GetParam(corbant::kVolObjShown, &state.shown, &k);
    object->GetParam(corbant::kVolObjTemporary, &state.temporary, &k);
    object->GetParam(corbant::kVolObjProtected, &state.locked, &k);
    return state;
}

CString CV2DSegmentObjects::Name(CVVolumeObject* object, int k)
{
    CString name;
    if (object != nullptr)
        object->GetParam(corbant::kVolObjName, &name, &k);
    return name;
}

// Gives -1 when there is no object or the query fails; callers test for slot >= 0 before using it
// for shading.
int CV2DSegmentObjects::Slot(CVVolumeObject* object, int k)
{
    int slot = -1;
    if (object == nullptr || object->GetParam(corbant::kVolObjSlot, &slot, &k) != 2)
        return -1;
    return slot;
}

// The slot is built into the parameter id, which is why no index is passed. Without an object the
// answer is 1, shaded.
int CV2DSegmentObjects::Shading(CVVolumeObject* object, int slot)
{
    int shaded = 1;
    if (object != nullptr)
        object->GetParam(CVParamIDGen::GenID(L"", 0, corbant::kOTFShadeMode, slot), &shaded, nullptr);
    return shaded;
}

void CV2DSegmentObjects::SetShading(CVVolumeObject* object, int slot, int shaded)
{
    if (object != nullptr)
        object->SetParam(CVParamIDGen::GenID(L"", 0, corbant::kOTFShadeMode, slot), &shaded, nullptr);
}

// index tells how the object is addressed: given, it goes along as the object number; null, the
// operation finds the number in value, as with delete. Returns -1 without an object.
int CV2DSegmentObjects::SetInt(CVVolumeObject* object, unsigned int id, int value, const int* index)
{
    if (object == nullptr)
        return -1;
    // A local copy, because the index arrives as const and SetParam is given a plain pointer.
    int k = index != nullptr ? *index : 0;
    return object->SetParam(id, &value, index != nullptr ? &k : nullptr);
}

// Picks the resource set by display ratio: 119 gives the ordinary one, 120 to 159 the high one,
// 160 and above the very high one.
UINT CV2DSegmentObjects::ResourceManagerId(int ratio)
{
    if (ratio < 120)
        return corbant::kGlobalResMngrOrdinary;
    return ratio < 160 ? corbant::kGlobalResMngrHigh : corbant::kGlobalResMngrVeryHigh;
}

CEXResMngr* CV2DSegmentObjects::Resources(int ratio)
{
    return static_cast<CEXResMngr*>(GetHostObject(ResourceManagerId(ratio)));
}

ITheme* CV2DSegmentObjects::Theme(int ratio, UINT id)
{
    CEXResMngr* resources = Resources(ratio);
    return resources != nullptr ? resources->GetTheme(id) : nullptr;
}

// Returns null when the button has no record, the parent has no window or creation fails.
// Otherwise the group owns the button, and the returned pointer is valid only as long as the group
// keeps it. A toggleIndex of 0 or more makes a toggle that can carry the protected mark.
CXButtonBmp* CV2DSegmentObjects::AddButton(CWnd* parent, CXButtonGroup& group, UINT id, int ratio, COLORREF colour,
                                           int toggleIndex)
{
    _BUTTON_INFO* info = v2dsegmentobjects::ButtonRecord(id);
    if (info == nullptr || parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return nullptr;
    // Held here until the group takes over, so that a failed Create frees the button.
    std::unique_ptr<CXButtonBmp> button;
    if (toggleIndex >= 0)
        button = std::make_unique<CXButtonBmpToggle>(toggleIndex);
    else
        button = std::make_unique<CXButtonBmp>(-1);
    if (!button->Create(info->Caption, info->Style | WS_CHILD | WS_VISIBLE, CRect(), parent, id))
        return nullptr;
    auto theme = std::make_unique<v2dsegmentobjects::ToggleTheme>(ratio);
    theme->SetBkColor(colour);
    button->SetTheme(theme.release()); // the button takes its theme
    button->SetMask(RGB(255, 0, 255));
    button->SetHInstance(Get2DModuleInstance());
    button->SetBtnState(info->ImageMask);
    button->SetImgOrder(1);
    // Taken before the release below, after which the smart pointer is empty.
    CXButtonBmp* made = button.get();
    group.AddButton(button.release()); // the group owns its buttons
    return made;
}

// Brings on to 0 or 1 and returns if the mark already has that value, which avoids needless
// repaints. Buttons that are no toggles are ignored.
void CV2DSegmentObjects::SetProtectedMark(CXButtonBmp* toggle, int on)
{
    auto* marked = dynamic_cast<CXButtonBmpToggle*>(toggle);
    if (marked == nullptr || marked->GetToggle() == (on != 0 ? 1 : 0))
        return;
    marked->SetToggle(on != 0 ? 1 : 0);
    if (marked->GetSafeHwnd() != nullptr)
        marked->Invalidate(FALSE);
}

int CV2DSegmentObjects::GetProtectedMark(const CXButtonBmp* toggle)
{
    const auto* marked = dynamic_cast<const CXButtonBmpToggle*>(toggle);
    return marked != nullptr ? marked->GetToggle() : 0;
}

// Sets every third pixel including the start, then repaints the last dot in a lighter colour: from
// 0 to 10 gives dots at 0, 3, 6 and 9, with 9 lighter. If from equals to, a single light dot
// remains.
void CV2DSegmentObjects::DottedLine(CDC* dc, int from, int to, int at, bool vertical)
{
    if (dc == nullptr || to < from)
        return;
    int last = from;
    for (int p = from; p <= to; p += 3) {
        last = p;
        dc->SetPixel(vertical ? at : p, vertical ? p : at, RGB(66, 68, 81));
    }
    dc->SetPixel(vertical ? at : last, vertical ? last : at, RGB(128, 130, 145));
}

// The caller owns the returned menu and has to destroy it. The show and protect entries name the
// state that choosing them leads to, so they depend on the object's state at this moment.
HMENU CV2DSegmentObjects::BuildObjectMenu(CVVolumeObject* object, int k)
{
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr)
        return nullptr;
    const ObjectState state = State(object, k);
    // A temporary object counts as not visible even if its shown flag is set, so its menu offers
    // "Show".
    const bool visible = state.shown != 0 && state.temporary == 0;
    // String 1171 is the view menu's "Image Only": the other state is the menu's own "Show".
    ::AppendMenuW(menu, MF_STRING, kMenuShow,
                  visible ? CV2DMLSupport::GetString(plimsor::kTextHide) : CString(L"Show"));
    ::AppendMenuW(menu, MF_STRING, kMenuHistogram, L"Histogram");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMenuAddNew, L"Add New");
    ::AppendMenuW(menu, MF_STRING, kMenuDuplicate, L"Duplicate");
    ::AppendMenuW(menu, MF_STRING, kMenuDelete, L"Delete");
    ::AppendMenuW(menu, MF_STRING, kMenuRename, L"Rename");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMenuDilate, L"Dilate");
    ::AppendMenuW(menu, MF_STRING, kMenuErode, L"Erode");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMenuProtect, state.locked != 0 ? L"Unprotected" : L"Protected");
    ::AppendMenuW(menu, MF_STRING, kMenuEdit, L"Edit");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMenuShaded, L"Shaded");
    ::AppendMenuW(menu, MF_STRING, kMenuUnshaded, L"Unshaded");
    const int slot = Slot(object, k);
    if (slot >= 0) {
        const int shaded = Shading(object, slot);
        ::CheckMenuItem(menu, kMenuShaded, MF_UNCHECKED);
        ::CheckMenuItem(menu, kMenuUnshaded, MF_UNCHECKED);
        // A shading value other than 0 or 1 leaves both entries unchecked, as does an object
        // without a slot.
        if (shaded == 1)
            ::CheckMenuItem(menu, kMenuShaded, MF_CHECKED);
        else if (shaded == 0)
            ::CheckMenuItem(menu, kMenuUnshaded, MF_CHECKED);
    }
    return menu;
}

// Returns true once the menu was displayed, whatever the user picked; the choice reaches the owner
// window as a WM_COMMAND message.
bool CV2DSegmentObjects::ShowObjectMenu(CWnd* owner, UINT toggleId)
{
    // Signed arithmetic, so an id below the first toggle gives a negative k that the range check
    // rejects; the first toggle's id plus 2 gives k = 2.
    const int k = static_cast<int>(toggleId) - static_cast<int>(kFirstToggle);
    HMENU menu = nullptr;
    {
        // The inner scope releases the unit before TrackPopupMenu, which runs its own message loop
        // and would hold the unit for as long as the menu is open.
        CurrentUnit unit;
        if (unit.Unit() == nullptr || unit.Object() == nullptr)
            return false;
        if (k < 0 || k >= Count(unit.Object()))
            return false;
        menu = BuildObjectMenu(unit.Object(), k);
    }
    // The menu already exists here, so it has to be destroyed when there is no owner window to
    // show it for.
    if (menu == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) {
        if (menu != nullptr)
            ::DestroyMenu(menu);
        return false;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner->GetSafeHwnd(), nullptr);
    ::DestroyMenu(menu);
    return true;
}

// Returns true as soon as there is an active unit, even if it has no volume object and nothing was
// switched. No undo point is recorded.
bool CV2DSegmentObjects::ToggleShown(int k)
{
    CurrentUnit unit;
    if (unit.Unit() == nullptr)
        return false;
    if (CVVolumeObject* object = unit.Object()) {
        int shown = 0;
        object->GetParam(corbant::kVolObjShown, &shown, &k);
        SetInt(object, corbant::kVolObjShown, shown != 0 ? 0 : 1, &k);
    }
    return true;
}

// k is not checked against the count here, so the caller has to pass a valid object number.
void CV2DSegmentObjects::RunObjectCommand(UINT command, int k)
{
    ObjectState state;
    CVVolumeObject* object = nullptr;
    CurrentUnit unit;
    if (unit.Unit() == nullptr)
        return;
    object = unit.Object();
    if (object == nullptr)
        return;
    state = State(object, k);
    // The unit stays the caller's through the object's own lock; the monitor's is given back
    // before the object acts, as its notices may reach the layout again.
    unit.Release();
    // Records the undo state, then runs the operation on k.
    auto withUndo = [&](unsigned int operation, int value, bool indexed) {
        // The undo point gets the operation's id as its value and always k as index. Protecting
        // object 3 thus stores the operation for 3, then sets 1 with index 3; deleting object 3
        // passes 3 as the value and no index.
        SetInt(object, corbant::kVolObjSaveUndoPoint, static_cast<int>(operation), &k);
        SetInt(object, operation, value, indexed ? &k : nullptr);
    };
    switch (command) {
    case kMenuHistogram:
        // The histogram is run by the segment manager and not by the object, so no undo point is
        // set.
        if (auto* segment = static_cast<CVBasicSegmentExManager*>(GetHostViewerObject(corbant::kViewerSegmentManager)))
            segment->ExecuteHistogram(k);
        return;
    case kMenuDilate:
        withUndo(corbant::kVolObjDilate, k, false);
        return;
    case kMenuErode:
        withUndo(corbant::kVolObjErode, k, false);
        return;
    case kMenuDelete:
        withUndo(corbant::kVolObjDelete, k, false);
        return;
    case kMenuProtect:
        withUndo(corbant::kVolObjProtected, state.locked == 0 ? 1 : 0, true);
        return;
    case kMenuEdit:
        // Edit marks the object as temporary, which makes BuildObjectMenu treat it as not visible.
        withUndo(corbant::kVolObjTemporary, 1, true);
        return;
    case kMenuDuplicate:
        withUndo(corbant::kVolObjDuplicate, k, false);
        return;
    case kMenuRename:
        object->SetParam(corbant::kVolObjRename, nullptr, nullptr);
        return;
    case kMenuShaded:
    case kMenuUnshaded: {
        // Shading belongs to the slot, so k is translated first; an object without a slot is left
        // alone. This change records no undo point.
        const int slot = Slot(object, k);
        if (slot >= 0)
            SetShading(object, slot, command == kMenuShaded ? 1 : 0);
        return;
    }
    default:
        return; // "Add New" and the unused entries do nothing
    }
}

// Returns 0 when the plug-in has no controller, otherwise the controller's own answer.
int CV2DSegmentObjects::SendToController(HWND window, UINT command)
{
    auto* manager = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
    CVGUIController* controller = manager != nullptr ? manager->GetGUIController(Get2DModuleInstance()) : nullptr;
    return controller != nullptr ? controller->OnCmd(window, Get2DModuleInstance(), command) : 0;
}

CVToolsInfoData* CV2DSegmentObjects::ToolsInfo()
{
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetHostViewerObject(corbant::kViewerToolboxDataManager));
    return toolbox != nullptr ? toolbox->GetToolsInfoData(Get2DModuleInstance(), 0) : nullptr;
}

int CV2DSegmentObjects::Setting(unsigned int id, int fallback)
{
    auto* states = static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
    // The key is passed by address as a changeable value, hence the local copy of id.
    unsigned int key = id;
    int value = fallback;
    // The fallback is returned explicitly on failure, so a value the failed query may have written
    // is not used.
    if (states == nullptr || states->GetParam(corbant::kSegmentStateGroup, &key, &value) != 2)
        return fallback;
    return value;
}
