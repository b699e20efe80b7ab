// A borderless pick list of attributes placed at a screen point; after OK the index of the
// chosen entry of the caller's list, -1 when none was chosen.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXListCtrl.h"
#include "api/config/DcmFieldInfo.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <vector>

class CORBANT_EXPORT CXDlgDCMInfoAddNEdit : public CEXDialog {
public:
    enum { kTemplate = 30024, kList = 30042 };

    explicit CXDlgDCMInfoAddNEdit(CWnd* parent);
    ~CXDlgDCMInfoAddNEdit() override;

    // Kept for the caller; the dialog does not use it. 0 for none.
    int SetParentList(CEXListCtrl* list);
    // Borrowed; 0 for none.
    int SetDcmInfoArray(const std::vector<SDcmInfo>* entries);
    void SetStartPos(CPoint point) { m_startPos = point; }
    void FillDataToList();
    int GetSelectedIndex() const { return m_nSelected; }
    CListCtrl& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();

    CDialogTemplate m_template;
    CEXListCtrl* m_pParentList = nullptr;
    const std::vector<SDcmInfo>* m_pEntries = nullptr;
    CPoint m_startPos;
    int m_nSelected = -1;
    CEXListCtrl m_list;
    CEXButton m_ok;
    CEXButton m_cancel;
};
