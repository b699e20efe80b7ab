// The editor of a list of modality names that its caller owns: names are added (not starting
// with a digit, usable as an element name of the configuration, not listed yet), deleted and,
// in mode 1, moved, at once in the caller's list. Close and Escape both answer IDOK.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

class CStringArray;

class CORBANT_EXPORT CVDlgModalityConfig : public CEXDialog {
public:
    enum { kList = 7347, kGroup = 4009, kNameEdit = 7343, kAddButton = 7344, kDeleteButton = 7345, kUpButton = 30234,
           kDownButton = 30236 };
    static constexpr int kMaxInMode1 = 10;

    // Mode 1 keeps at most 10 names and shows the move buttons.
    CVDlgModalityConfig(CStringArray* list, CWnd* parent, int mode);
    ~CVDlgModalityConfig() override;

    void InitList();
    int IsInList(const CString& name) const;
    // The language text that refuses the typed name (trimmed in place), 0 when it may be added.
    static int CheckName(CString& name);

    void OnBtnModalityConfigAdd();
    void OnBtnModalityConfigDelete();
    void OnBtnModalityListOdertUp();
    void OnBtnModalityListOdertDown();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { EndDialog(IDOK); }

private:
    static CDialogTemplate MakeTemplate();
    void Move(int from, int to);

    CDialogTemplate m_template;
    CStringArray* m_pList;
    int m_nMode;
    CEXListCtrl m_list;
    CEXEdit m_edit;
    CEXButton m_buttons[5];
};
