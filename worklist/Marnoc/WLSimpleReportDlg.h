// The report of one study as a formatted page: the language's report template from the
// program folder (text or RTF) with its placeholders filled from the study's report node,
// shown read-only. Modeless; closing hides it for the next report.
#pragma once

#include "Marnoc/WLRTFSimpleReportView.h"
#include "Marnoc/WLReportImplBase.h"
#include "Marnoc/WLResizeDialog.h"
#include "Wendril/EXButton.h"
#include "base/UiLanguage.h"

namespace marnoc {

class CWLSimpleReportDlg : public CWLResizeDialog, public CWLReportImplBase {
public:
    static constexpr UINT IDD = 4004;
    static constexpr int kIdView = 4024;

    explicit CWLSimpleReportDlg(CWnd* parent = nullptr);
    ~CWLSimpleReportDlg() override;

    using CWLResizeDialog::Create;
    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // 0 without a node; otherwise the node's report in the view.
    int ShowReport(const IXMLDOMNodePtr& node);

    // The template's name (no folder, no extension) for a user interface language.
    static CString TemplateName(LANGID language);
    // The template in the folder: the ".txt" before the ".rtf"; rtf tells which; empty when none.
    static CString FindTemplate(const CString& folder, const CString& name, int& rtf);
    // Every placeholder of the template replaced, in order.
    CString FillTemplate(CString text, bool rtf);
    // Braces escaped and each line feed a paragraph break.
    static CString EscapeRtf(CString text);

    const CString& GetTemplatePath() const { return m_strTemplatePath; }
    int GetTextMode() const { return m_nTextMode; }
    CWLRTFSimpleReportView& GetView() { return m_reportView; }
    // The count the view gave for the last RTF stream.
    long GetStreamSize() const { return m_nStreamSize; }

private:
    static void RegisterTemplate();
    void ApplyThemes();
    void ShowText(const CString& text);

    CEXButton m_btnClose;
    CWLRTFSimpleReportView m_reportView;
    CString m_strTemplatePath;
    int m_nTextMode = 1;
    long m_nStreamSize = 0;
};

} // namespace marnoc
