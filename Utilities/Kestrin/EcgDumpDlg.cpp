#include "Kestrin/EcgDumpDlg.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/KestrinIds.h"

#include "ui/DataExchange.h"
#include "ui/FrameWnd.h"
#include "ui/WinApp.h"

#include <string>

CEcgDumpDlg::CEcgDumpDlg(CWnd* parent) : CDialog(kestrin::IDD_DUMP, parent) {}

CString CEcgDumpDlg::CrLfLines(const CString& text)
{
    // One pass: the listing runs to hundreds of thousands of characters.
    std::wstring lines;
    lines.reserve(static_cast<size_t>(text.GetLength()) + static_cast<size_t>(text.GetLength()) / 16);
    const wchar_t* p = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        if (p[i] == L'\n' && (i == 0 || p[i - 1] != L'\r'))
            lines += L'\r';
        lines += p[i];
    }
    return CString(lines.c_str());
}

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
        m_strListing = CrLfLines(doc->m_strListing);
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
