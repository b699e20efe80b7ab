// "Image set layout configuration": the user's image-set grid presets (an image-set grid with a
// cell grid in each image box) and the two preset sequences the toolbox's layout list offers.
// User presets change in the layout parameter at once; the sequences go into it on OK and when
// the kind shown switches. The opener makes the state permanent or rereads it.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXListBox.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVParamLayout;

class HALVEX_EXPORT CVDlgISConfig : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6487;
    enum : UINT {
        kNew = 7520, kEdit = 7521, kSave = 7524, kDelete = 7523, kGridLabel = 7526, kGrid = 7525,
        kCellLabel = 7528, kCellGrid = 7527, kDefault = 7532, kUserDefine = 7534, kPresets = 7418,
        kAdd = 3036, kRemove = 3037, kSequence = 7419, kUp = 3040, kDown = 3041,
    };
    enum : int { kCreating = 0, kEditing = 1, kBrowsing = 2 };
    enum : int { kBuiltIn = 0, kUser = 1 };

    // Without a layout parameter the layout manager's is used.
    explicit CVDlgISConfig(CVParamLayout* parameters = nullptr, CWnd* parent = nullptr);
    ~CVDlgISConfig() override;

    // The steps the controls run, open to the test host.
    void OnNew();
    void OnEdit();
    void OnSave();
    void OnDelete();
    void OnAdd();
    void OnRemove();
    void OnMove(int step);
    void OnKind(int kind);
    void OnPresetSelected();
    void OnGridChanged();
    void OnOK() override;

    int GetKind() const { return m_kind; }
    int GetMode() const { return m_mode; }
    // Names the items carry, and the texts shown.
    const std::vector<CString>& PresetNames() const { return m_presetNames; }
    const std::vector<CString>& SequenceNames() const { return m_sequenceNames; }
    std::vector<CString> ListTexts(UINT list) const;
    CRect GetPreviewRect() const { return m_preview; }
    // "%d X %d" of a name's first and last characters; the name qualifies as a plain grid when
    // that gives it back.
    static CString GridText(const CString& name);
    static bool IsPlainGrid(const CString& name) { return !name.IsEmpty() && GridText(name) == name; }
    // The counts of a grid text, each at least 1.
    static std::pair<int, int> GridCounts(const CString& text);
    // "a|b|" for a and b.
    static CString JoinSequence(const std::vector<CString>& names);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    CVParamLayout* Parameters() const;
    void ApplyThemes();
    void FillGridBoxes();
    void FillLists();
    void EnableButtons();
    void ShowSelectedPreset();
    void FixPreviewRect();
    void DrawPreview(CDC& dc);
    // The preset from the two grid texts; false when not stored (no selection, name taken).
    bool SaveUserPreset(bool selectStored);
    void StoreSequence();
    CString DisplayText(const CString& name) const;
    CString ComboText(const CEXComboBox& box) const;
    void SelectListItem(CEXListBox& list, int index);
    int Ask(UINT text, int type);

    CDialogTemplate m_template;
    CVParamLayout* m_parameters = nullptr;
    int m_kind = kBuiltIn;
    int m_mode = kBrowsing;
    int m_selected = -1;
    CRect m_preview{0, 0, 0, 0};
    bool m_previewFixed = false;
    std::vector<CString> m_presetNames;
    std::vector<CString> m_sequenceNames;

    CEXButton m_new, m_edit, m_save, m_delete, m_defaultRadio, m_userRadio, m_add, m_remove, m_up, m_down, m_ok, m_cancel;
    CEXStatic m_gridLabel, m_cellLabel;
    CEXComboBox m_grid, m_cellGrid;
    CEXListBox m_presets, m_sequence;
};
