// The preset gallery: the category tree at its left and the presets of the selected category
// beside it. A preset applies the transfer function it holds to the gallery's 3D view; the
// view's current function can be saved as a new preset of the category. Each preset is one
// file in the category's folder under the user's preset root.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "otf/VPresetTreeView.h"
#include "ui/ListCtrl.h"

class CVView;
class IVParameter;

class GORVANE_EXPORT CVDlgPresetControl : public CEXDialog {
public:
    static constexpr UINT kTemplate = 2011;
    static constexpr UINT kAddButton = 6006;
    static constexpr UINT kApplyButton = 6008;
    static constexpr UINT kGallery = 6012;
    static constexpr UINT kClose = 6011;
    static constexpr UINT kDelete = 6007;
    static constexpr UINT kMenuApply = 32771;
    static constexpr UINT kMenuDelete = 32772;
    static constexpr UINT kMenuImport = 32773;
    static constexpr UINT kMenuRename = 32777;

    CVDlgPresetControl(CVView* view, CWnd* parent);
    ~CVDlgPresetControl() override;

    void SetView(CVView* view) { m_view = view; }
    void SetFromAHP(int picking) { m_picking = picking != 0; }
    CString GetSelectedPresetPath() const { return m_selectedPath; }
    // The user's preset root ("<common folder>Preset_OTF"); empty without the common folder.
    static CString PresetRoot();

    // Loads every ".pst" of the folder into the list (damaged files are skipped).
    static void LoadPresetFile(const CString& folder, OTFPresetList* list);
    // Applies a preset's function to the view's volume: 2, or 0 without a volume.
    int ApplyViewingPreset(const OTFPresetItem& preset);
    // Saves the view's current function as a preset of the selected category: 1 when it was
    // written, 0 otherwise (nothing is left behind).
    int AddOTFPreset(const CString& name, const std::vector<unsigned char>& picture);
    void DeletePreset(int index);
    int IsPresetName(const CString& name) const;
    // Renames a preset of the selected category and its file: false for a refused or used name
    // or a file that cannot be renamed.
    bool RenamePreset(int index, const CString& name);
    // Imports every preset of a ".save" file into the selected category: the count added.
    int ImportPresets(const CString& path);
    // The gallery's items and the tree, for tests and the editor.
    CVPresetTreeView& GetTree() { return m_tree; }
    CListCtrl& GetGalleryView() { return m_list; }
    OTFPresetList* GetCurrentList() const { return m_tree.GetSafeHwnd() != nullptr ? m_tree.GetSelectedList() : nullptr; }
    void RebuildGallery();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Applies the item of the gallery at an index (a double click, "Apply Preset").
    int ApplyItem(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    IVParameter* VolumeObject() const;
    void LoadCategories();
    void OnAddPreset();
    void OnApplySelection();
    void OnDeleteSelection();
    void OnPresetImport();
    void OnRename();
    void ShowMenu();

    CVView* m_view;
    bool m_picking = false;
    CString m_selectedPath;
    CVPresetTreeView m_tree;
    CListCtrl m_list;
    CEXButton m_add;
    CEXButton m_apply;
};
