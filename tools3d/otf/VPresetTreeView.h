// The category tree of the preset gallery: one root item per category, each holding the
// category's presets in the order they were loaded or added. The tree owns them.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/CString.h"
#include "ui/TreeCtrl.h"

#include <memory>
#include <vector>

struct GORVANE_EXPORT OTFPresetItem {
    CString name;                    // the file name without ".pst"
    CString path;                    // the ".pst" file
    std::vector<unsigned char> info; // the function's binary form
};

using OTFPresetList = std::vector<std::unique_ptr<OTFPresetItem>>;

class GORVANE_EXPORT CVPresetTreeView : public CTreeCtrl {
public:
    static constexpr UINT kControlId = 33233;
    // The categories in the tree's order.
    static const wchar_t* const kCategories[8];

    CVPresetTreeView();
    ~CVPresetTreeView() override;

    BOOL CreateTree(CWnd* parent, const RECT& place);
    void BuildCategories();
    HTREEITEM AddCategory(const CString& name);
    // "\" and the selected category's name; empty without a selection.
    CString GetSelectedPath() const;
    OTFPresetList* GetSelectedList() const;
    OTFPresetList* ListOf(HTREEITEM item) const;
    // The category item of a name, null when there is none.
    HTREEITEM FindCategory(const CString& name) const;

private:
    std::vector<std::unique_ptr<OTFPresetList>> m_lists;
};
