#include "Kestrin/EcgUserSelectDlg.h"

#include "Kestrin/JqEcgDoc.h"

CEcgUserSelectDlg::CEcgUserSelectDlg(CWnd* parent) : CDialog(kestrin::IDD_USER_SELECT, parent)
{
    for (int i = 0; i < kestrin::kMaxChannels; ++i)
        m_positions[i] = i;
}

BOOL CEcgUserSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(L" User Channel List");
    m_list.SubclassDlgItem(kestrin::IDC_CHANNEL_LIST, this);
    m_list.ResetContent();
    if (m_pDoc != nullptr)
        for (DWORD ch = 0; ch < m_pDoc->m_nChannels && ch < CJqEcgDoc::kMaxChannels; ++ch) {
            const JqEcgChannel& channel = m_pDoc->m_channels[ch];
            if (channel.bAbsent)
                break;
            if (!channel.strSourceMeaning.IsEmpty())
                m_list.AddString(channel.strSourceMeaning);
        }
    for (int i = 0; i < m_nCount && i < kestrin::kMaxChannels; ++i)
        if (m_positions[i] >= 0 && m_positions[i] < m_list.GetCount())
            m_list.SetSel(m_positions[i], TRUE);
    return TRUE;
}

void CEcgUserSelectDlg::OnOK()
{
    int rows[kestrin::kMaxChannels] = {};
    const int selected = m_list.GetSelItems(kestrin::kMaxChannels, rows);
    m_nCount = selected > 0 ? selected : 0;
    for (int i = 0; i < m_nCount; ++i)
        m_positions[i] = rows[i];
    CDialog::OnOK();
}
