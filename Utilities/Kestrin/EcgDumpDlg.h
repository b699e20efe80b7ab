// The DICOM information dialog: the object's channel and sample counts, its acquisition
// context and the text listing of the whole object.
#pragma once

#include "base/CString.h"
#include "ui/Dialog.h"

class CJqEcgDoc;

class CEcgDumpDlg : public CDialog {
public:
    explicit CEcgDumpDlg(CWnd* parent = nullptr);

    // " 12 channel, 5000 samples : About 10.00 sec. "; no duration without a frequency.
    static CString SummaryText(const CJqEcgDoc& doc);
    // The text with every line ending in CR LF, as the listing edit shows lines.
    static CString CrLfLines(const CString& text);
    // The document shown; without one the frame's active document is taken.
    const CJqEcgDoc* m_pDoc = nullptr;
    CString m_strSummary;
    CString m_strContext;
    CString m_strListing;

    // The window the dialog belongs to while it runs.
    void SetOwnerWindow(CWnd* owner) { m_pParentWnd = owner; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
