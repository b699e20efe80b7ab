#include "Kestrin/EcgDumpDlg.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/KestrinIds.h"

#include "ui/DataExchange.h"
#include "ui/FrameWnd.h"
#include "ui/WinApp.h"

CEcgDumpDlg::CEcgDumpDlg(CWnd* parent) : CDialog(kestrin::IDD_DUMP, parent) {}

CString CEcgDumpDlg::SummaryText(const CJqEcgDoc& doc)
{
    CString text;
    if (doc.m_nFrequency == 0)
        text.Format(L" %d channel, %d samples. ", static_cast<int>(doc.m_nChannels), static_cast<int>(doc.m_nSamples));
    else
        text.Format(L" %d channel, %d samples : About %.2f sec. ", static_cast<int>(doc.m_nChannels),
                    static_cast<int>(doc.m_nSamples), static_cast<double>(doc.m_nSamples) / doc.m_nFrequency);
    return text;
}

BOOL CEcgDumpDlg::OnInitDialog()
{
    SetWindowText(L" DICOM Information List");
    const CJqEcgDoc* doc = m_pDoc;
    if (doc == nullptr)
        if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
            doc = dynamic_cast<const CJqEcgDoc*>(frame->GetActiveDocument());
    if (doc != nullptr) {
        m_strSummary = SummaryText(*doc);
        m_strContext = doc->m_strContextConceptMeaning;
        m_strListing = doc->m_strListing;
        // The edit shows lines that end in CR LF.
        m_strListing.Replace(L"\r\n", L"\n");
        m_strListing.Replace(L"\n", L"\r\n");
    }
    return CDialog::OnInitDialog();
}

void CEcgDumpDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kestrin::IDC_SUMMARY, m_strSummary);
    DDX_Text(dx, kestrin::IDC_CONTEXT, m_strContext);
    DDX_Text(dx, kestrin::IDC_LISTING, m_strListing);
}
