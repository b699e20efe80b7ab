#include "otf/VPresetTreeView.h"

#include "ui/TreeViewConst.h"
#include "ui/WinStyles.h"

const wchar_t* const CVPresetTreeView::kCategories[8] = {L"CT", L"CT Angio", L"CT Bone", L"CT Cardiac",
                                                         L"CT BAS", L"CT Colon", L"MR", L"MR Angio"};

CVPresetTreeView::CVPresetTreeView() = default;

CVPresetTreeView::~CVPresetTreeView()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVPresetTreeView::CreateTree(CWnd* parent, const RECT& place)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS;
    return Create(style, place, parent, kControlId);
}

void CVPresetTreeView::BuildCategories()
{
    DeleteAllItems();
    m_lists.clear();
    for (const wchar_t* name : kCategories)
        AddCategory(CString(name));
}

HTREEITEM CVPresetTreeView::AddCategory(const CString& name)
{
    HTREEITEM item = InsertItem(name);
    if (item == nullptr)
        return nullptr;
    m_lists.push_back(std::make_unique<OTFPresetList>());
    SetItemData(item, reinterpret_cast<DWORD_PTR>(m_lists.back().get()));
    return item;
}

CString CVPresetTreeView::GetSelectedPath() const
{
    CString path;
    for (HTREEITEM item = GetSelectedItem(); item != nullptr; item = GetParentItem(item))
        path = L"/" + GetItemText(item) + path;
    return path;
}

OTFPresetList* CVPresetTreeView::ListOf(HTREEITEM item) const
{
    return item != nullptr ? reinterpret_cast<OTFPresetList*>(GetItemData(item)) : nullptr;
}

OTFPresetList* CVPresetTreeView::GetSelectedList() const { return ListOf(GetSelectedItem()); }

HTREEITEM CVPresetTreeView::FindCategory(const CString& name) const
{
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item))
        if (GetItemText(item) == name)
            return item;
    return nullptr;
}
