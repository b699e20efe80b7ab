// The information bar docked at the right: the object's annotations, the SCP-ECG wave points
// (P, QRS and T on- and offsets) and the details of the chosen annotation; it opens the DICOM
// information dialog.
#pragma once

#include "Kestrin/EcgDumpDlg.h"

#include "base/CString.h"
#include "ui/DialogBar.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"

class CCmdUI;
class CJqEcgDoc;
struct JqEcgAnnotation;

class CEcgInfoBar : public CDialogBar {
public:
    CEcgInfoBar() = default;

    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id) override;
    BOOL SetDocument(CJqEcgDoc* doc);

    // The annotation list's text of a record; empty when it is not listed.
    static CString AnnotationLabel(const JqEcgAnnotation& a);
    // The details edit's text of a record.
    static CString AnnotationDetails(const JqEcgAnnotation& a);

    CJqEcgDoc* m_pDoc = nullptr;
    CEcgDumpDlg m_dumpDlg;
    int m_bDicomInfo = 0;
    int m_bBitLine = 0;
    CEdit m_details;
    CListBox m_qrsOnset, m_qrsOffset, m_tOffset, m_pOnset, m_pOffset;
    CListBox m_index;
    CListBox m_annotations;

    afx_msg void OnDicomInfo();
    afx_msg void OnBitLine() {}
    afx_msg void OnAnnotationChanged();
    afx_msg void OnIndexChanged();

protected:
    void ShowDetails();
    afx_msg void OnUpdateDicomInfo(CCmdUI* ui);
    afx_msg void OnUpdateBitLine(CCmdUI* ui);
    afx_msg void OnUpdateAlways(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The record of each row of the annotation list.
    int m_rowRecords[20] = {};
    int m_nRows = 0;
};
