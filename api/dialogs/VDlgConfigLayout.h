// The editor of the preferred cell layouts that the 2D tool panel offers: the stored list, a
// rows and a columns choice from 1 to 15 with a preview, New, Save and Delete; OK stores the list.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "api/dialogs/VWndConfigLayout.h"
#include "api/host/CorbantExport.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"

#include <memory>

class CORBANT_EXPORT CVDlgConfigLayout : public CEXDialog {
public:
    enum { kList = 7284, kRow = 7132, kRowLabel = 7256, kCol = 7131, kColLabel = 7257, kNew = 7285, kSave = 7289,
           kDelete = 7288, kPreview = 7290 };
    enum { kAddLayout = 10250, kLayoutCount = 10252, kLayoutAt = 10253, kClearLayouts = 10254 };
    static constexpr int kMaxCells = 15;

    explicit CVDlgConfigLayout(CWnd* parent);
    ~CVDlgConfigLayout() override;

    void GetLayout(int* rows, int* columns) const;
    static CString LayoutText(int rows, int columns);
    // Rows from the first two characters, columns from the last two; an empty text is 1 x 1.
    static void ReadLayoutText(const CString& text, int* rows, int* columns);

    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    int IsExistSameItem();
    void RefreshMonitor();

    void OnSelchangeComLayoutRow();
    void OnSelchangeComLayoutCol();
    void OnBtnLayoutNew();
    void OnBtnLayoutSave();
    void OnBtnLayoutDelete();
    void OnItemchangedLstLayoutItem(int row);

    CListCtrl& List() { return m_list; }
    CVWndConfigLayout* Preview() { return m_preview.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    void LoadStoredLayouts();
    void StoreLayouts();
    void SelectRow(int row);
    int SelectedRow() const;
    bool Confirm(UINT text);

    CDialogTemplate m_template;
    int m_nRows = 1;
    int m_nColumns = 1;
    int m_nMode = 0;
    int m_nLastSelected = -1;
    bool m_bSelecting = false;
    CListCtrl m_list;
    CComboBox m_rowBox, m_colBox;
    CEXButton m_buttons[5];
    std::unique_ptr<CVWndConfigLayout> m_preview;
};
