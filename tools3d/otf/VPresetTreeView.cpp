/*
 * Fills a tree control with preset categories and ties a preset list to each item. AddCategory
 * stores the list in m_lists and its raw address in the item's data, and the lookups cast that
 * address back, so an item and its list must live equally long. CreateTree comes first, because
 * the other methods work on the window. A right click selects a category and can send an import
 * command to the parent window.
 */
#include "otf/VPresetTreeView.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/GorvaneThemeIds.h"
#include "Wendril/EXResMngr.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/TreeViewConst.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

const wchar_t* const CVPresetTreeView::kCategories[8] = {L"CT",     L"CT Angio", L"CT Bone", L"CT Cardiac",
                                                         L"CT BAS", L"CT Colon", L"MR",      L"MR Angio"};

CVPresetTreeView::CVPresetTreeView() = default;

CVPresetTreeView::~CVPresetTreeView()
{
    // The window goes while m_lists and m_dropTarget still exist; members are destroyed before the
    // base class destructor runs.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVPresetTreeView::CreateTree(CWnd* parent, const RECT& place)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    if (!Create(style, place, parent, kControlId))
        return FALSE;
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI2(corbant::kGlobalResMngrOrdinary));
    if (resources != nullptr)
        SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(resources->GetColor(gorvane::kColourPage)));
    m_dropTarget.Register(this);
    return TRUE;
}

void CVPresetTreeView::BuildCategories()
{
    // Items are removed before the lists, so no item is left holding the address of a freed list.
    DeleteAllItems();
    m_lists.clear();
    for (const wchar_t* name : kCategories)
        AddCategory(CString(name));
    SelectItem(GetRootItem());
}

HTREEITEM CVPresetTreeView::AddCategory(const CString& name)
{
    HTREEITEM item = InsertItem(name);
    if (item == nullptr)
        return nullptr;
    // Each list is allocated on its own, so its address stays valid when m_lists grows and moves
    // its pointers. A failed insertion returns earlier and adds no list.
    m_lists.push_back(std::make_unique<OTFPresetList>());
    SetItemData(item, reinterpret_cast<DWORD_PTR>(m_lists.back().get()));
    return item;
}

CString CVPresetTreeView::GetSelectedPath() const
{
    CString path;
    // Walks from the selected item up to its root and puts each name in front: a root "CT" gives
    // "/CT", and a child "X" below it would give "/CT/X".
    for (HTREEITEM item = GetSelectedItem(); item != nullptr; item = GetParentItem(item))
        path = L"/" + GetItemText(item) + path;
    return path;
}

OTFPresetList* CVPresetTreeView::ListOf(HTREEITEM item) const
{
    return item != nullptr ? reinterpret_cast<OTFPresetList*>(GetItemData(item)) : nullptr;
}

OTFPresetList* CVPresetTreeView::GetSelectedList() const
{
    return ListOf(GetSelectedItem());
}

HTREEITEM CVPresetTreeView::FindCategory(const CString& name) const
{
    // Only root items are compared, by exact text; with duplicate names the first one wins.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item))
        if (GetItemText(item) == name)
            return item;
    return nullptr;
}

void CVPresetTreeView::MakeComponent(IXMLDOMNodePtr component) const
{
    if (!component || GetSafeHwnd() == nullptr)
        return;
    // A category with an empty list still gets its element and name, so the XML keeps the full set
    // of categories.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) {
        IXMLDOMNodePtr category = AppendChildElement(component, L"Preset_Category", CString(), 0);
        AppendChildElement(category, L"Preset_Category_Name", GetItemText(item), 0);
        if (const OTFPresetList* list = ListOf(item))
            for (const auto& preset : *list)
                preset->MakeXML(category);
    }
}

void CVPresetTreeView::ShowMenu(CPoint client)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, kMenuImport, L"Import preset file..");
    CPoint screen = client;
    ClientToScreen(&screen);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting a command; a dismissed
    // menu returns 0 and nothing is sent. The position must be in screen coordinates, hence the
    // conversion above.
    const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this);
    if (chosen == kMenuImport && GetParent() != nullptr)
        GetParent()->SendMessage(WM_COMMAND, kParentImport, 0);
}

LRESULT CVPresetTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN: {
        // The category under the mouse is selected; every one but "General" offers the import.
        const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        HTREEITEM item = HitTest(at);
        if (item == nullptr)
            return 0;
        // Selecting comes before the menu, so the clicked category is already the current one when
        // the parent receives the import command.
        SelectItem(item);
        if (GetItemText(item) != L"General")
            ShowMenu(at);
        // The base class does not see the right button press, whether or not a menu was shown.
        return 0;
    }
    default:
        return CTreeCtrl::WindowProc(message, wParam, lParam);
    }
}
