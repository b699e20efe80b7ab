// "Display set layout": the user's display-set presets that fit one modality, each a division
// of the display-set area into cells naming their function units. Presets are created, edited,
// stored and deleted here; nothing reaches the layout parameter before OK, which hands every
// change over and returns the name in the name field.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"

#include <memory>
#include <vector>

class CVDSLayoutWnd;
class CVParamLayout;

class HALVEX_EXPORT CVDlgDSLayout : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6330;
    enum : UINT {
        kPresets = 7314, kNew = 7315, kEdit = 7317, kSave = 7320, kDelete = 7318, kNameLabel = 7307, kName = 7133,
        kRowLabel = 7288, kRows = 7132, kColumnLabel = 7289, kColumns = 7131, kUnits = 7134, kFirstEditor = 1000,
    };
    enum : int { kBrowsing = 0, kCreating = 1, kEditing = 2 };

    // Without a layout parameter the layout manager's is used.
    explicit CVDlgDSLayout(CWnd* parent = nullptr, CVParamLayout* parameters = nullptr);
    ~CVDlgDSLayout() override;

    void SetModality(const CString& modality) { m_modality = modality; }
    void AddMonitor(const RECT& rect);
    CString GetChosenName() const { return m_chosenName; }

    // The steps the controls run, open to the test host.
    void OnNew();
    void OnEdit();
    void OnSave();
    void OnDelete();
    void OnGridChoice();
    void OnSelectionChanged(int index);
    // The row chosen as a click on it does.
    void ChoosePreset(int row);
    void SetNameField(const CString& name);
    void OnOK() override;
    // The unit name to the cell under the screen point, or to the selected cell when the point
    // is outside every editing window.
    void GiveUnitName(const CString& name, const CPoint* screenPoint);
    void ClickedEditor(int editor);
    bool ValidatePreset();
    int GetEditMode() const { return m_mode; }
    int GetSelected() const { return m_selected; }
    const std::vector<_DSPRESETINFO>& WorkingPresets() const { return m_working; }
    const std::vector<_DSPRESETINFO>& RemovedPresets() const { return m_removed; }
    CVDSLayoutWnd* Editor(int index) const;
    std::vector<CString> PresetTexts() const;
    std::vector<CString> UnitTexts() const;
    // Percent of the frame, halves up; sides on the frame are exactly 0 and 100.
    static LONG ToPercent(LONG value, LONG start, LONG extent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CVParamLayout* Parameters() const;
    void ApplyThemes();
    void LayoutControls();
    void FillPresets();
    void FillUnits();
    void SetEditMode(int mode);
    void ShowSelectedPreset();
    void StoreEditedPreset();
    void MoveToRemoved(const CString& name);
    int FindWorking(const CString& name) const;
    CString NameField() const;
    void SetPresetText(int row, const CString& text);
    int SelectedRow() const;
    void SelectRow(int row);
    void ClearGridChoice();
    int Ask(UINT text, int type);
    void EndDrag(CPoint screen);

    CDialogTemplate m_template;
    CVParamLayout* m_parameters = nullptr;
    CString m_modality;
    CString m_chosenName;
    std::vector<RECT> m_monitorRects;
    std::vector<std::unique_ptr<CVDSLayoutWnd>> m_editors;
    std::vector<_DSPRESETINFO> m_working;
    std::vector<_DSPRESETINFO> m_removed;
    int m_mode = kBrowsing;
    int m_selected = -1;
    float m_ratio = 1.0F;
    bool m_dragging = false;
    bool m_selecting = false;
    CString m_dragName;
    std::unique_ptr<CWnd> m_dragImage;

    CEXListCtrl m_presets, m_units;
    CEXButton m_new, m_edit, m_save, m_delete, m_ok, m_cancel;
    CEXStatic m_nameLabel, m_rowLabel, m_columnLabel;
    CEXEdit m_name;
    CEXComboBox m_rows, m_columns;
};
