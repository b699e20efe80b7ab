#include "Kestrin/EcgDialogBar.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/MainFrame.h"

#include "ui/CmdUI.h"
#include "ui/DataExchange.h"
#include "ui/FrameworkIds.h"
#include "ui/User.h"
#include "ui/View.h"

namespace ecg_dialog_bar {

constexpr LPCWSTR kGains[] = {L" 0.1mm", L" 5mm", L" 10mm", L" 20mm", L" 40mm"};
constexpr LPCWSTR kSpeeds[] = {L" 12.5mm/sec", L" 25mm/sec", L" 50mm/sec"};
constexpr COLORREF kFace = RGB(164, 163, 161);
constexpr COLORREF kDark = RGB(50, 50, 50);
constexpr COLORREF kText = RGB(255, 255, 255);

} // namespace ecg_dialog_bar

BEGIN_MESSAGE_MAP(CEcgDialogBar, CDialogBar)
    ON_BN_CLICKED(kestrin::IDC_OPEN, OnBnOpen)
    ON_BN_CLICKED(kestrin::IDC_CLOSE, OnBnClose)
    ON_BN_CLICKED(kestrin::IDC_PRINT, OnBnPrint)
    ON_BN_CLICKED(kestrin::IDC_3CHANNEL, OnBn3Channel)
    ON_BN_CLICKED(kestrin::IDC_6CHANNEL, OnBn6Channel)
    ON_BN_CLICKED(kestrin::IDC_12CHANNEL, OnBn12Channel)
    ON_BN_CLICKED(kestrin::IDC_USER_SELECT, OnBnUserSelect)
    ON_BN_CLICKED(kestrin::IDC_ZOOM, OnNothing)
    ON_BN_CLICKED(kestrin::IDC_SETTING, OnNothing)
    ON_BN_CLICKED(kestrin::IDC_INFORMATION, OnBnInformation)
    ON_BN_CLICKED(kestrin::IDC_EXIT, OnBnExit)
    ON_CBN_SELCHANGE(kestrin::IDC_GAIN_LIST, OnListChanged)
    ON_CBN_SELCHANGE(kestrin::IDC_SPEED_LIST, OnListChanged)
    ON_CBN_SELCHANGE(kestrin::IDC_RHYTHM_LIST, OnListChanged)
    ON_WM_HSCROLL()
    ON_UPDATE_COMMAND_UI(kestrin::IDC_RHYTHM_LIST, OnUpdateRhythm)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_GAIN_LIST, OnUpdateGain)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_SPEED_LIST, OnUpdateSpeed)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_OPEN, OnUpdateOpen)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_CLOSE, OnUpdateClose)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_PRINT, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_3CHANNEL, OnUpdate3Channel)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_6CHANNEL, OnUpdate6Channel)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_12CHANNEL, OnUpdate12Channel)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_USER_SELECT, OnUpdateUserSelect)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_ZOOM, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_INFORMATION, OnUpdateInformation)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_SETTING, OnUpdateSetting)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_EXIT, OnUpdateExit)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_PAGE_SPIN, OnUpdatePageSpin)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_PAGE_SLIDER, OnUpdatePageSlider)
END_MESSAGE_MAP()

CEcgDialogBar::CEcgDialogBar()
{
    for (int i = 0; i < kestrin::kMaxChannels; ++i)
        m_userChannels[i] = i;
}

BOOL CEcgDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    if (!CDialogBar::Create(parent, templateId, style, id))
        return FALSE;
    m_speedList.SubclassDlgItem(kestrin::IDC_SPEED_LIST, this);
    m_rhythmList.SubclassDlgItem(kestrin::IDC_RHYTHM_LIST, this);
    m_gainList.SubclassDlgItem(kestrin::IDC_GAIN_LIST, this);
    m_pageSpin.SubclassDlgItem(kestrin::IDC_PAGE_SPIN, this);
    m_pageSlider.SubclassDlgItem(kestrin::IDC_PAGE_SLIDER, this);
    UpdateData(FALSE);
    SetupButtons();
    // Print, zoom, setting and the channel-label list exist but are never shown.
    for (int hidden : {kestrin::IDC_PRINT, kestrin::IDC_ZOOM, kestrin::IDC_SETTING, kestrin::IDC_RHYTHM_LIST})
        if (CWnd* control = GetDlgItem(hidden))
            control->ShowWindow(SW_HIDE);
    return TRUE;
}

void CEcgDialogBar::SetupButtons()
{
    struct Kit {
        CEcgIconButton* button;
        int id;
        UINT icon;
        LPCWSTR tip;
    };
    const Kit kits[] = {
        {&m_open, kestrin::IDC_OPEN, kestrin::IDI_OPEN, L"Open"},
        {&m_close, kestrin::IDC_CLOSE, kestrin::IDI_CLOSE, L"Close"},
        {&m_print, kestrin::IDC_PRINT, kestrin::IDI_PRINT, L"Print"},
        {&m_3Channel, kestrin::IDC_3CHANNEL, kestrin::IDI_3CHANNEL, L"3 Channel"},
        {&m_6Channel, kestrin::IDC_6CHANNEL, kestrin::IDI_6CHANNEL, L"6 Channel"},
        {&m_12Channel, kestrin::IDC_12CHANNEL, kestrin::IDI_12CHANNEL, L"12 Channel"},
        {&m_userSelect, kestrin::IDC_USER_SELECT, kestrin::IDI_USER_SELECT, L"User Select"},
        {&m_zoom, kestrin::IDC_ZOOM, kestrin::IDI_ZOOM, L"Zoom"},
        {&m_information, kestrin::IDC_INFORMATION, kestrin::IDI_INFORMATION, L"Information"},
        {&m_setting, kestrin::IDC_SETTING, kestrin::IDI_SETTING, L"Setting"},
        {&m_exit, kestrin::IDC_EXIT, kestrin::IDI_EXIT, L"Exit"},
    };
    for (const Kit& kit : kits) {
        if (!kit.button->Attach(static_cast<UINT>(kit.id), this))
            continue;
        kit.button->SetIcon(kit.icon);
        for (auto slot : {CEcgIconButton::BkIn, CEcgIconButton::BkOut, CEcgIconButton::BkFocus})
            kit.button->SetColor(slot, ecg_dialog_bar::kFace);
        for (auto slot : {CEcgIconButton::BkPressed, CEcgIconButton::BkDisabled})
            kit.button->SetColor(slot, ecg_dialog_bar::kDark);
        for (auto slot : {CEcgIconButton::FgIn, CEcgIconButton::FgOut, CEcgIconButton::FgFocus,
                          CEcgIconButton::FgPressed, CEcgIconButton::FgDisabled})
            kit.button->SetColor(slot, ecg_dialog_bar::kText);
        kit.button->SetFlat(TRUE);
        kit.button->SetTooltipText(kit.tip);
    }
}

void CEcgDialogBar::DoDataExchange(CDataExchange* dx)
{
    CDialogBar::DoDataExchange(dx);
    DDX_Text(dx, kestrin::IDC_UNIT, m_strUnit);
}

BOOL CEcgDialogBar::SetDocument(CJqEcgDoc* doc)
{
    if (doc == nullptr)
        return FALSE;
    m_pDoc = doc;
    m_nChannels = m_nUserChannels = static_cast<int>(doc->m_nChannels);
    for (int i = 0; i < kestrin::kMaxChannels; ++i)
        m_userChannels[i] = i;
    m_bClose = 1;
    m_bUserLayout = 0;
    m_b12Channel = m_bUserSelect = m_nChannels > 0;
    m_b6Channel = m_nChannels > 1;
    m_b3Channel = m_nChannels > 3;
    m_strUnit = L"/" + doc->GainUnitsLabel();

    m_rhythmList.ResetContent();
    m_nLabelRows = 0;
    for (int ch = 0; ch < m_nChannels && ch < CJqEcgDoc::kMaxChannels && !doc->m_channels[ch].bAbsent; ++ch)
        if (!doc->m_channels[ch].strSourceMeaning.IsEmpty()) {
            m_rhythmList.AddString(doc->m_channels[ch].strSourceMeaning);
            m_rowChannels[m_nLabelRows++] = ch;
        }
    if (m_rhythmList.GetCount() > 0)
        m_rhythmList.SetCurSel(0);

    m_speedList.ResetContent();
    m_gainList.ResetContent();
    if (m_rhythmList.GetCount() > 0) {
        for (LPCWSTR gain : ecg_dialog_bar::kGains)
            m_gainList.AddString(gain);
        m_gainList.SetCurSel(2);
        for (LPCWSTR speed : ecg_dialog_bar::kSpeeds)
            m_speedList.AddString(speed);
        m_speedList.SetCurSel(1);
    }
    m_nGainList = m_gainList.GetCount();
    m_nSpeedList = m_speedList.GetCount();
    m_nColumns = 1;
    m_bRhythmList = 0;
    UpdateData(FALSE);
    UpdateDialogControls(GetDockingFrame(), TRUE);
    return TRUE;
}

JqEcgViewSettings CEcgDialogBar::GetViewSettings() const
{
    JqEcgViewSettings s;
    const int gain = m_gainList.GetSafeHwnd() != nullptr ? m_gainList.GetCurSel() : -1;
    const int speed = m_speedList.GetSafeHwnd() != nullptr ? m_speedList.GetCurSel() : -1;
    s.nGain = gain >= 0 ? gain : 2;
    s.nSpeed = speed >= 0 ? speed : 1;
    if (gain >= 0)
        m_gainList.GetLBText(gain, s.strGainText);
    if (speed >= 0)
        m_speedList.GetLBText(speed, s.strSpeedText);
    s.bListsEnabled = m_nGainList != 0 && m_nSpeedList != 0;
    s.nColumns = m_nColumns;
    s.bUserLayout = m_bUserLayout != 0;
    s.nUserChannels = 0;
    if (s.bUserLayout)
        for (int i = 0; i < m_nUserChannels && i < kestrin::kMaxChannels; ++i)
            if (const int ch = RowChannel(m_userChannels[i]); ch >= 0)
                s.userChannels[s.nUserChannels++] = ch;
    s.nRhythmChannel = m_rhythmList.GetSafeHwnd() != nullptr ? RowChannel(m_rhythmList.GetCurSel()) : -1;
    s.nPage = m_pageSlider.GetSafeHwnd() != nullptr ? m_pageSlider.GetPos() : 0;
    return s;
}

void CEcgDialogBar::SetPaging(bool paging, int lastPage, int currentPage)
{
    m_bPageSpin = m_bPageSlider = paging ? 1 : 0;
    if (m_pageSpin.GetSafeHwnd() != nullptr)
        m_pageSpin.EnableWindow(paging);
    if (m_pageSlider.GetSafeHwnd() != nullptr)
        m_pageSlider.EnableWindow(paging);
    if (!paging)
        return;
    m_pageSpin.SetRange32(0, lastPage);
    m_pageSpin.SetPos32(currentPage);
    m_pageSlider.SetRange(0, lastPage, FALSE);
    m_pageSlider.SetPos(currentPage);
}

void CEcgDialogBar::UpdateFlag(CCmdUI* ui, int flag) { ui->Enable(flag != 0); }

void CEcgDialogBar::RedrawViews() const
{
    if (m_pDoc != nullptr && m_pDoc->GetViewCount() > 0) {
        m_pDoc->UpdateAllViews(nullptr);
        return;
    }
    if (CFrameWnd* frame = GetDockingFrame())
        if (CView* view = frame->GetActiveView())
            view->Invalidate(TRUE);
}

void CEcgDialogBar::PostFrameCommand(UINT id) const
{
    if (CFrameWnd* frame = GetDockingFrame())
        frame->PostMessage(WM_COMMAND, id, 0);
}

void CEcgDialogBar::SetLayout(int columns, int rhythmList)
{
    m_bRhythmList = rhythmList;
    m_bUserLayout = 0;
    m_nColumns = columns;
    RedrawViews();
}

void CEcgDialogBar::OnBnOpen() { PostFrameCommand(ID_FILE_OPEN); }

void CEcgDialogBar::OnBnClose() { PostFrameCommand(ID_FILE_NEW); }

void CEcgDialogBar::OnBnPrint() { PostFrameCommand(ID_FILE_PRINT_PREVIEW); }

void CEcgDialogBar::OnBn3Channel() { SetLayout(4, 1); }

void CEcgDialogBar::OnBn6Channel() { SetLayout(2, 1); }

void CEcgDialogBar::OnBn12Channel() { SetLayout(1, 0); }

void CEcgDialogBar::OnBnUserSelect()
{
    m_userSelectDlg.m_pDoc = m_pDoc;
    m_userSelectDlg.SetOwnerWindow(GetDockingFrame());
    m_userSelectDlg.m_nCount = m_nUserChannels;
    for (int i = 0; i < kestrin::kMaxChannels; ++i)
        m_userSelectDlg.m_positions[i] = m_userChannels[i];
    if (m_userSelectDlg.DoModal() != IDOK)
        return;
    m_bUserLayout = 1;
    m_nUserChannels = m_userSelectDlg.m_nCount;
    for (int i = 0; i < kestrin::kMaxChannels; ++i)
        m_userChannels[i] = m_userSelectDlg.m_positions[i];
    m_bRhythmList = 0;
    m_nColumns = 1;
    RedrawViews();
}

void CEcgDialogBar::OnBnInformation()
{
    auto* frame = dynamic_cast<CMainFrame*>(GetDockingFrame());
    if (frame == nullptr)
        return;
    CEcgInfoBar& info = frame->GetInfoBar();
    frame->ShowControlBar(&info, !info.IsVisible(), FALSE);
    m_information.SetFlat(info.IsVisible());
}

void CEcgDialogBar::OnBnExit() { PostFrameCommand(ID_APP_EXIT); }

void CEcgDialogBar::OnListChanged() { RedrawViews(); }

void CEcgDialogBar::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    const HWND from = bar != nullptr ? reinterpret_cast<CWnd*>(bar)->GetSafeHwnd() : nullptr;
    if (from != nullptr && from == m_pageSpin.GetSafeHwnd()) {
        if (code == SB_ENDSCROLL)
            return;
        m_pageSlider.SetPos(m_pageSpin.GetPos32());
        RedrawViews();
    } else if (from != nullptr && from == m_pageSlider.GetSafeHwnd()) {
        RedrawViews();
    }
}
