/*
 * Builds the right-click menu of an annotation from a resource or in code, and tracks it over the
 * view's window. Raw menu handles pass between the functions, so ownership follows the calls:
 * LoadAnnotateMenu gives the bar to its caller, while AddExtras either works on the popup it got
 * and returns null or returns a separate menu. The manager's component id goes to the root view
 * before the edit menu is tracked, and CVUIAnnotateShape::SetParamAnnotate reads it back when its
 * flag is nonzero.
 */
#include "Fendrix/VUIAnnotatePopupMenu.h"

#include "Fendrix/AnnotateMenuIds.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix_MLSupport/FendrixTextIds.h"
#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/ResourceModule.h"

namespace fendrixpopup {

constexpr UINT kMenuId = 17100;

OwnedMenu::~OwnedMenu()
{
    // DestroyMenu also frees the submenus, so a popup taken from this menu with GetSubMenu must
    // not be destroyed separately or used after the owner is gone.
    if (m_menu != nullptr)
        ::DestroyMenu(m_menu);
}

// The library's menu resource; the built-in table stands in where no resource folder holds it.
HMENU LoadAnnotateMenu()
{
    if (HMENU loaded = ::LoadMenuW(GetFendrixInstance(), MAKEINTRESOURCEW(kMenuId)))
        return loaded;
    // The table keeps the layout of a menu resource, a bar with the popup at position 0, because
    // ShowEditTextMenu takes GetSubMenu(bar, 0). Once appended with MF_POPUP the popup belongs to
    // the bar.
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kAnnotationDelete, L"Delete");
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kAnnotationDeleteInImage, L"Delete all in this image");
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kAnnotationDeleteInSeries, L"Delete all in this series");
    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kAnnotationProperties, L"Properties..");
    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kAnnotationCopy, L"Copy");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"");
    return bar;
}

void CopyItems(HMENU source, HMENU target, int from)
{
    // An invalid source gives -1, so the loop copies nothing.
    const int count = ::GetMenuItemCount(source);
    for (int i = from; i < count; ++i) {
        const UINT state = ::GetMenuState(source, static_cast<UINT>(i), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            ::AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Texts longer than 127 characters are cut; the last place stays for the terminator.
        wchar_t text[128] = {};
        ::GetMenuStringW(source, static_cast<UINT>(i), text, 127, MF_BYPOSITION);
        ::AppendMenuW(target, MF_STRING, ::GetMenuItemID(source, i), text);
    }
}

HMENU AddExtras(CVUIAnnotateManager& manager, HMENU popup, CVUIAnnotate& selected, const CString& unit)
{
    // This case extends popup in place, so null here means that the caller goes on with popup, not
    // that nothing was added.
    if ((unit == L"2D" || unit == L"FMX") && selected.GetGraphicType() == 6) {
        ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(popup, MF_STRING, annotatemenu::kCopyRegion,
                      CVFendrixMLSupport::GetString(fendrixtext::kTextCopyRegion));
        manager.SetInfoToParam(&selected);
        return nullptr;
    }
    const int kind = selected.GetType();
    if (unit != L"2D" || (kind != 16 && kind != 17 && kind != 18 && kind != 33))
        return nullptr;
    selected.SetPopupMenuOwner();
    if (auto* root = dynamic_cast<CVView*>(manager.GetParentView()->GetRoot()))
        root->SetPopupComponentID(manager.GetComponentID());
    manager.SetSelectedIndex(selected.GetID());
    // A new menu is needed because the area items come before those of popup: histogram, curve,
    // separator, popup's items, separator, export.
    HMENU area = ::CreatePopupMenu();
    ::AppendMenuW(area, MF_STRING, annotatemenu::kAreaHistogram,
                  CVFendrixMLSupport::GetString(fendrixtext::kTextHistogram));
    ::AppendMenuW(area, MF_STRING, annotatemenu::kAreaTimeIntensityCurve,
                  CVFendrixMLSupport::GetString(fendrixtext::kTextTimeIntensityCurve));
    ::AppendMenuW(area, MF_SEPARATOR, 0, nullptr);
    CopyItems(popup, area);
    ::AppendMenuW(area, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(area, MF_STRING, annotatemenu::kAreaExportToCsv,
                  CVFendrixMLSupport::GetString(fendrixtext::kTextExportToCsv));
    return area;
}

CWnd* ViewWindowOf(CVUIAnnotateManager& manager)
{
    CVView* view = manager.GetParentView();
    auto* root = view != nullptr ? dynamic_cast<CVView*>(view->GetRoot()) : nullptr;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

int ShowEditTextMenu(CVUIAnnotateManager& manager, int objectId)
{
    CWnd* window = ViewWindowOf(manager);
    OwnedMenu menu(LoadAnnotateMenu());
    // Both checks come before the manager is changed, so a return of 0 leaves the selected index
    // as it was.
    if (window == nullptr || menu.Get() == nullptr)
        return 0;
    if (auto* root = dynamic_cast<CVView*>(manager.GetParentView()->GetRoot()))
        root->SetPopupComponentID(manager.GetComponentID());
    manager.SetPopupMenuOwner();
    manager.SetSelectedIndex(objectId);
    // The popup still belongs to the bar in menu. The two inserts push its former first item to
    // position 2.
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, annotatemenu::kAnnotationEditText, L"View && Edit Text");
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    // TrackPopupMenu returns only after the menu closes, so the bar outlives its use; 2 does not
    // tell whether an item was chosen.
    return 2;
}

} // namespace fendrixpopup
