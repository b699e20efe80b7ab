// Shows the note of a key-object series read-only: title, sub-title, description, creator and
// date and time.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVKeyImageNoteDlg : public CEXDialog {
public:
    enum { IDD = 1047 };
    enum { kDescription = 1005, kTitle = 1012, kSubTitle = 1013, kClose = 1014, kCreator = 1015, kDateTime = 1016 };

    explicit CVKeyImageNoteDlg(CWnd* parent = nullptr);
    ~CVKeyImageNoteDlg() override;

    INT_PTR DoModal() override;
    void SetTitle(const CString& text) { m_strTitle = text; }
    void SetSubTitle(const CString& text) { m_strSubTitle = text; }
    void SetDescription(const CString& text) { m_strDescription = text; }
    void SetCreator(const CString& text) { m_strCreator = text; }
    void SetDateTime(const CString& text) { m_strDateTime = text; }
    void OnBtClose();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static UINT RegisteredTemplate();

    CString m_strTitle;
    CString m_strSubTitle;
    CString m_strDescription;
    CString m_strCreator;
    CString m_strDateTime;
    CEXEdit m_edits[5];
    CEXButton m_close;
};
