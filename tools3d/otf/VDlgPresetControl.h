// The preset gallery: the category tree at its left and the presets of the selected category
// beside it as 120 x 120 thumbnails with their names. A preset applies the transfer function it
// holds to the gallery's 3D view; the view's current function can be saved as a new preset of
// the category. Each preset is one file in the category's folder under the user's preset root;
// the built-in ones come from the pack beside the program.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "otf/VPresetTreeView.h"
#include "ui/ImageList.h"
#include "ui/ListCtrl.h"
#include "xml/XMLDOMDocument.h"

#include <memory>
#include <vector>

class CVDib;
class CVPresetInfoOfSorvith;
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
    static constexpr UINT kMenu = 2043;
    static constexpr UINT kMenuApply = 32771;
    static constexpr UINT kMenuDelete = 32772;
    static constexpr UINT kMenuImport = 32773;
    static constexpr UINT kMenuRename = 32777;
    static constexpr UINT kNameRefused = 1; // language text: the name is empty, used or not a file name
    static constexpr int kThumb = 120;

    CVDlgPresetControl(CVView* view, CWnd* parent);
    ~CVDlgPresetControl() override;

    void SetView(CVView* view) { m_view = view; }
    void SetFromAHP(int picking) { m_picking = picking != 0; }
    CString GetSelectedPresetPath() const { return m_selectedPath; }
    INT_PTR DoModal() override;
    // Non-zero: beside the parent window and on top; zero: hidden.
    void ShowPresetDialog(int show);
    // The user's preset root ("<common folder>Preset_OTF"); empty without the common folder.
    static CString PresetRoot();
    // "<program folder>PRESET_OTF.dat"; empty without the program folder.
    static CString PackPath();

    // The built-in presets from the pack: 1, or 0 when the pack is missing or fails its checks.
    static int UnpackPreset();
    // A pack of the category folders under the preset root, written into the folder.
    static int PackPreset(const CString& folder);
    // Loads every ".pst" of the folder into the list (damaged files are skipped).
    static void LoadPresetFile(const CString& folder, OTFPresetList* list);
    // The view's current function as a preset with its picture; null without a volume.
    std::unique_ptr<CVViewingPreset> CreateViewingPreset();
    // A function's byte form as a preset without picture.
    static std::unique_ptr<CVViewingPreset> CreateViewingPreset(const unsigned char* bytes, int count,
                                                                const CString& text);
    // The byte form a preset holds (its 10220 attribute); empty without one.
    static std::vector<unsigned char> InfoOf(const CVViewingPreset& preset);
    // Applies a preset's function to the view's volume: 2, or 0 without a volume.
    int ApplyViewingPreset(const CVViewingPreset& preset);
    // Saves the view's current function as a preset of the selected category: 1 when it was
    // written, 0 otherwise (nothing is left behind).
    int AddOTFPreset(const CString& name);
    void DeletePreset(int index);
    int IsPresetName(const CString& name) const;
    // Renames a preset of the selected category and its file: false for a refused or used name
    // or a file that cannot be renamed.
    bool RenamePreset(int index, const CString& name);
    // Imports every preset of a ".save" file into the selected category: the count added.
    int ImportPresets(const CString& path);
    // One imported preset: 1 when it was added, 0 without a category or when it was not written.
    int AddOTFPresetofSorvith(const CVPresetInfoOfSorvith& record, const CString& name,
                              const std::vector<unsigned char>& bitmap, int refresh);

    CVPresetTreeView& GetTree() { return m_tree; }
    CListCtrl& GetGalleryView() { return m_list; }
    CImageList& GetThumbnails() { return m_thumbnails; }
    OTFPresetList* GetCurrentList() const
    {
        return m_tree.GetSafeHwnd() != nullptr ? m_tree.GetSelectedList() : nullptr;
    }
    int GetItemCount() const { return m_items; }
    void RebuildGallery();
    // The profile request (1514 without, 1513 with the categories).
    IXMLDOMDocumentPtr MakeProfileRequest(bool withComponent) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Applies the item of the gallery at an index (a double click, "Apply Preset").
    int ApplyItem(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    IVParameter* VolumeObject() const;
    int ReadProfile();
    void SendProfile();
    void LoadCategories();
    void AddThumbnail(const CVViewingPreset& preset);
    void RemoveAllItems();
    bool SavePreset(std::unique_ptr<CVViewingPreset> preset, const CString& name,
                    const std::vector<unsigned char>& picture, int refresh);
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
    CImageList m_thumbnails;
    int m_items = 0;
    CEXButton m_add;
    CEXButton m_apply;
};
