// The category tree of the preset gallery: one root item per category, each holding the
// category's presets in the order they were loaded or added. The tree owns them.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/config/VViewingPreset.h"
#include "base/CString.h"
#include "otf/VPresetTreeDropTarget.h"
#include "ui/TreeCtrl.h"

#include <memory>
#include <vector>

class IXMLDOMNodePtr;

using OTFPresetList = std::vector<std::unique_ptr<CVViewingPreset>>;

class GORVANE_EXPORT CVPresetTreeView : public CTreeCtrl {
public:
    static constexpr UINT kControlId = 33233;
    static constexpr UINT kMenu = 177;
    static constexpr UINT kMenuImport = 33232;
    static constexpr UINT kParentImport = 32773;
    // The categories in the tree's order.
    static const wchar_t* const kCategories[8];

    CVPresetTreeView();
    ~CVPresetTreeView() override;

    BOOL CreateTree(CWnd* parent, const RECT& place);
    void BuildCategories();
    HTREEITEM AddCategory(const CString& name);
    // "\" and the selected category's name ("/" here); empty without a selection.
    CString GetSelectedPath() const;
    OTFPresetList* GetSelectedList() const;
    OTFPresetList* ListOf(HTREEITEM item) const;
    // The category item of a name, null when there is none.
    HTREEITEM FindCategory(const CString& name) const;
    // One "Preset_Category" per category, in tree order, with its presets.
    void MakeComponent(IXMLDOMNodePtr component) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMenu(CPoint client);

    std::vector<std::unique_ptr<OTFPresetList>> m_lists;
    CVPresetTreeDropTarget m_dropTarget{*this};
};
