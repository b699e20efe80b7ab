// The information bar docked at the right: the object's annotations, the SCP-ECG wave points
// (P, QRS and T on- and offsets) and the details of the chosen annotation; it opens the DICOM
// information dialog.
#pragma once

#include "Kestrin/EcgDumpDlg.h"

#include "base/CString.h"
#include "ui/DialogBar.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"

#include <vector>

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
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnUpdateDicomInfo(CCmdUI* ui);
    afx_msg void OnUpdateBitLine(CCmdUI* ui);
    afx_msg void OnUpdateAlways(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Each control's rectangle as the template places it, in the bar's client pixels.
    struct TemplatePlace {
        HWND control;
        RECT rect;
    };
    void KeepTemplatePlaces();
    // The controls laid out top to bottom in the bar's height: a bar shorter than the template
    // takes what it lacks from the annotation list, the wave-point lists and the details box,
    // in proportion to their heights, each keeping three lines at least; the texts and the
    // buttons keep their sizes. A bar as tall as the template or taller shows it as it stands.
    void FitToHeight(int height);

    std::vector<TemplatePlace> m_places;
    // The record of each row of the annotation list.
    int m_rowRecords[20] = {};
    int m_nRows = 0;
};
