// The dialog that prepares an e-mail of the selected images: the subject, the file-name
// prefix, DICOM files or JPEG pictures, and whether the study's report goes as the text.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "view2d/V2DSettingsPageKit.h"

class CVEmailSendDlg : public CEXDialog {
public:
    enum {
        kTemplate = 30218,
        kCountLabel = 30297,
        kPrefixEdit = 30300,
        kWithReport = 30301,
        kSubjectEdit = 30303,
        kSubjectLabel = 30305,
        kPrefixLabel = 30306,
        kDicomFiles = 30307,
        kJpegFiles = 30308,
        kFormatGroup = 30341
    };

    explicit CVEmailSendDlg(CWnd* parent = nullptr);
    ~CVEmailSendDlg() override;

    void SetSelectedCount(int count) { m_nSelectedCount = count; }
    void SetFilePrefix(const CString& prefix) { m_strFilePrefix = prefix; }
    INT_PTR DoModal() override;

    int m_bWithReport = 0;
    int m_nSelectedCount = 0;
    CString m_strFilePrefix;
    CString m_strSubject;
    // 0 DICOM files, 1 JPEG pictures.
    int m_nAttachFormat = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    v2dsettings::CThemedControls m_controls;
};
