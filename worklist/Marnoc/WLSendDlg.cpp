#include "Marnoc/WLSendDlg.h"

#include "Marnoc/WLWrappedText.h"

#include "api/host/ObjectIds.h"
#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLSendTexts.h"
#include "Marnoc/WLTrace.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Ylvane/XMsgBox.h"
#include "base/StringList.h"
#include "ui/ClientDC.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/MessagePump.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "ui/WinStyles.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace wl_send_dlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kDropDownTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kProgressTheme = 908000022;
constexpr UINT kLabelTheme = 912000022;

const wchar_t* const kCompressionOptions[] = {
    L"DICOM JPEG Lossless compression for Uncompressed Images",
    L"Keep Original transfer syntax",
    L"No compression - Explicit VR Little Endian",
    L"DICOM JPEG Lossless compression",
    L"DICOM JPEG Lossy - Best quality",
    L"DICOM JPEG2K Lossless compression",
};

CDialogTemplate MakeSendTemplate()
{
    CDialogTemplate t(L"Send", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 262, 190, L"Tahoma", 9);
    t.GroupBox(L"Destination DICOM Server", CWLSendDlg::kIdServerGroup, 7, 5, 248, 66);
    t.LText(L"AETitle", CWLSendDlg::kIdAeLabel, 15, 20, 84, 10);
    t.EditText(CWLSendDlg::kIdAeTitle, 102, 18, 145, 12, ES_AUTOHSCROLL | WS_TABSTOP);
    t.LText(L"Host name (IP Address)", CWLSendDlg::kIdHostLabel, 15, 36, 84, 10);
    t.EditText(CWLSendDlg::kIdHost, 102, 34, 145, 12, ES_AUTOHSCROLL | WS_TABSTOP);
    t.LText(L"Port No.", CWLSendDlg::kIdPortLabel, 15, 52, 84, 10);
    t.EditText(CWLSendDlg::kIdPort, 102, 50, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP);
    t.PushButton(L"Network Test", CWLSendDlg::kIdNetworkTest, 187, 49, 60, 14, WS_TABSTOP);
    t.GroupBox(L"Options", CWLSendDlg::kIdOptionsGroup, 7, 75, 248, 52);
    t.AutoCheckBox(L"Change Patient ID", CWLSendDlg::kIdChangeId, 15, 89, 84, 10, WS_TABSTOP);
    t.EditText(CWLSendDlg::kIdNewId, 102, 87, 145, 12, ES_AUTOHSCROLL | WS_TABSTOP);
    t.LText(L"Compression option", CWLSendDlg::kIdCompressionLabel, 15, 107, 84, 10);
    t.ComboBox(CWLSendDlg::kIdCompression, 102, 105, 145, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    t.LText(L"status", CWLSendDlg::kIdStatus, 7, 133, 248, 10);
    t.Control(L"", CWLSendDlg::kIdProgress, L"msctls_progress32", WS_VISIBLE, 7, 146, 248, 10);
    t.DefPushButton(L"&Send", IDOK, 147, 168, 50, 14, WS_TABSTOP);
    t.PushButton(L"Close", IDCANCEL, 205, 168, 50, 14, WS_TABSTOP);
    return t;
}

CWLSendDlg::ModalHook& Hook()
{
    static CWLSendDlg::ModalHook hook;
    return hook;
}

CEXResMngr* Resources()
{
    return static_cast<CEXResMngr*>(GetWLGlobalObject(corbant::kGlobalResMngrOrdinary));
}

} // namespace wl_send_dlg

void CWLSendDlg::RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] { AfxRegisterDialogTemplate(IDD, wl_send_dlg::MakeSendTemplate()); });
}

CWLSendDlg::CWLSendDlg(CStringList* files, CWnd* parent)
    : CEXDialog(IDD, parent), m_pApp(static_cast<CDcmApp*>(GetWLGlobalObject(corbant::kGlobalDcmApp))),
      m_pSender(std::make_unique<CWLDicomSender>(m_pApp)), m_pFiles(files)
{
    RegisterTemplate();
}

CWLSendDlg::~CWLSendDlg()
{
    m_bClosing = true;
    JoinWorker();
    m_pSender.reset();
}

void CWLSendDlg::SetModalHook(ModalHook hook)
{
    wl_send_dlg::Hook() = std::move(hook);
}

INT_PTR CWLSendDlg::DoModal()
{
    if (wl_send_dlg::Hook())
        return wl_send_dlg::Hook()(*this);
    return CEXDialog::DoModal();
}

int CWLSendDlg::GetFileCount() const
{
    return m_pFiles != nullptr ? static_cast<int>(m_pFiles->GetCount()) : 0;
}

void CWLSendDlg::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Text(dx, kIdAeTitle, m_strAeTitle);
    DDX_Text(dx, kIdHost, m_strHost);
    DDX_Text(dx, kIdPort, m_strPort);
    DDX_Text(dx, kIdNewId, m_strNewId);
    DDX_Check(dx, kIdChangeId, m_nChangeId);
    DDX_CBIndex(dx, kIdCompression, m_nCompression);
    DDX_Text(dx, kIdStatus, m_strStatus);
}

void CWLSendDlg::BindControls()
{
    const std::pair<CWnd*, UINT> controls[] = {
        {&m_grpServer, kIdServerGroup},
        {&m_grpOptions, kIdOptionsGroup},
        {&m_lblAeTitle, kIdAeLabel},
        {&m_lblHost, kIdHostLabel},
        {&m_lblPort, kIdPortLabel},
        {&m_lblCompression, kIdCompressionLabel},
        {&m_lblStatus, kIdStatus},
        {&m_edtAeTitle, kIdAeTitle},
        {&m_edtHost, kIdHost},
        {&m_edtPort, kIdPort},
        {&m_edtNewId, kIdNewId},
        {&m_chkChangeId, kIdChangeId},
        {&m_btnNetworkTest, kIdNetworkTest},
        {&m_btnSend, IDOK},
        {&m_btnClose, IDCANCEL},
        {&m_cmbCompression, kIdCompression},
        {&m_progress, kIdProgress},
    };
    for (const auto& [control, id] : controls)
        if (control->GetSafeHwnd() == nullptr)
            control->SubclassDlgItem(id, this);
    // The group boxes paint their whole rectangle: they stay beneath the fields they frame.
    for (CWnd* box : {&m_grpServer, &m_grpOptions})
        box->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWLSendDlg::ApplyThemes()
{
    CEXResMngr* resources = wl_send_dlg::Resources();
    if (resources == nullptr)
        return;
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kDialogTheme))
        SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kButtonTheme))
        for (CEXButton* button :
             {&m_btnSend, &m_btnClose, &m_btnNetworkTest, &m_chkChangeId, &m_grpServer, &m_grpOptions})
            button->SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kLabelTheme))
        for (CEXStatic* label : {&m_lblAeTitle, &m_lblHost, &m_lblPort, &m_lblCompression, &m_lblStatus})
            label->SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kDropDownTheme))
        m_cmbCompression.SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kEditTheme))
        for (CEXEdit* edit : {&m_edtAeTitle, &m_edtHost, &m_edtPort, &m_edtNewId})
            edit->SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(wl_send_dlg::kProgressTheme))
        m_progress.SetTheme(theme);
}

BOOL CWLSendDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    BindControls();
    ApplyThemes();
    for (const wchar_t* option : wl_send_dlg::kCompressionOptions)
        m_cmbCompression.AddString(option);
    m_nCompression = 1;
    m_edtNewId.EnableWindow(m_nChangeId != 0);
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    ShowFileCount();
    UpdateData(FALSE);
    CenterWindow();
    return TRUE;
}

void CWLSendDlg::ShowFileCount()
{
    const int count = GetFileCount();
    if (count >= 2)
        m_strStatus.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kFilesToSend), count);
    else
        m_strStatus =
            CVSWorklistMLSupport::GetString(count == 1 ? wl_send_texts::kOneFileToSend : wl_send_texts::kNoFilesToSend);
    m_btnSend.EnableWindow(count > 0);
}

LRESULT CWLSendDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kMsgStatus:
        if (lParam != 0)
            OnStatus(*reinterpret_cast<const WLSendStatus*>(lParam));
        return 0;
    case kMsgProgress:
        m_progress.SetPos(static_cast<int>(wParam));
        return 0;
    case kMsgRunState:
        OnRunState(wParam != 0);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdChangeId) {
            OnChangeId();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdNetworkTest) {
            OnNetworkTest();
            return 0;
        }
        break;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

void CWLSendDlg::OnChangeId()
{
    m_edtNewId.EnableWindow(IsDlgButtonChecked(kIdChangeId) != 0);
}

void CWLSendDlg::ShowMessage(const CString& text)
{
    CXMsgBox box(text, 2, this);
    box.DoModal();
}

void CWLSendDlg::ShowError(const CString& text)
{
    // Lines broken at blanks only, the box as wide as its widest: a file's path stays whole.
    CXMsgBox box(wltext::Wrapped(text), 2, this);
    box.SetAutoNewLine(0);
    box.SetCaption(CVSWorklistMLSupport::GetString(wl_send_texts::kErrorCaption));
    box.DoModal();
}

bool CWLSendDlg::TakeFields(WLSendPeer& peer)
{
    UpdateData(TRUE);
    const UINT problem = CWLDicomSender::CheckPeer(m_strAeTitle, m_strHost, m_strPort, peer);
    if (problem == 0)
        return true;
    ShowError(CVSWorklistMLSupport::GetString(problem));
    return false;
}

void CWLSendDlg::OnNetworkTest()
{
    WLSendPeer peer;
    if (!TakeFields(peer))
        return;
    CString problem;
    if (m_pSender != nullptr && m_pSender->Echo(peer, problem)) {
        ShowMessage(CVSWorklistMLSupport::GetString(wl_send_texts::kTestSucceeded));
        return;
    }
    CString text;
    text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kTestFailed), problem.GetString());
    ShowError(text);
}

void CWLSendDlg::OnOK()
{
    CString caption;
    m_btnSend.GetWindowText(caption);
    if (caption != CVSWorklistMLSupport::GetString(wl_send_texts::kSendButton)) {
        StopSending();
        return;
    }
    WLSendPeer peer;
    if (TakeFields(peer))
        StartSending(peer);
}

void CWLSendDlg::OnCancel()
{
    // A second Escape handled while the first waits for the worker: the first ends the dialog.
    if (m_bClosing)
        return;
    m_bClosing = true;
    JoinWorker();
    if (m_pSender != nullptr)
        m_pSender->Close();
    CEXDialog::OnCancel();
}

void CWLSendDlg::StartSending(const WLSendPeer& peer)
{
    JoinWorker();
    WLSendOptions options;
    options.compression = m_nCompression;
    options.changePatientId = m_nChangeId;
    options.newPatientId = m_strNewId;
    m_nFilesSent = 0;
    m_bStop = false;
    m_bWorkerDone = false;
    // The caption changes here too, so that a second press before the worker starts is a Stop.
    OnRunState(true);
    m_worker = std::thread(&CWLSendDlg::RunWorker, this, peer, options);
}

void CWLSendDlg::StopSending()
{
    JoinWorker();
    OnRunState(false);
    if (m_nFilesSent > 0) {
        ShowMessage(SentText(m_nFilesSent.load()));
        return;
    }
    CString text;
    text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kSendFailed), L"0");
    ShowMessage(text);
}

void CWLSendDlg::JoinWorker()
{
    if (!m_worker.joinable())
        return;
    m_bStop = true;
    // The worker's reports are sent to this thread and wait for it: keep answering them.
    while (!m_bWorkerDone) {
        AfxPumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A message handled above may have joined it already (a Stop pressed meanwhile).
    if (m_worker.joinable())
        m_worker.join();
}

void CWLSendDlg::OnRunState(bool running)
{
    m_btnSend.SetWindowText(CVSWorklistMLSupport::GetString(running ? 1004 : 1012));
    m_btnClose.EnableWindow(!running);
}

void CWLSendDlg::Report(const CString& text, int sent, int total, bool failed)
{
    WLSendStatus status{text, sent, total, failed};
    ::SendMessageW(GetSafeHwnd(), kMsgStatus, 0, reinterpret_cast<LPARAM>(&status));
}

void CWLSendDlg::RunWorker(WLSendPeer peer, WLSendOptions options)
{
    std::vector<CString> files;
    if (m_pFiles != nullptr)
        for (POSITION pos = m_pFiles->GetHeadPosition(); pos != nullptr;)
            files.push_back(m_pFiles->GetNext(pos));
    const HWND self = GetSafeHwnd();
    ::SendMessageW(self, kMsgRunState, 1, 0);
    const int total = static_cast<int>(files.size());
    CString problem;
    if (!m_pSender->Open(peer, files, options.compression, problem)) {
        CString text;
        text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kConnectFailed), problem.GetString());
        Report(text, 0, 0, true);
        ::SendMessageW(self, kMsgProgress, 0, 0);
        WLTrace(L"Connect failed\n");
        m_pSender->Close();
    } else {
        bool failed = false;
        for (int i = 0; i < total && !failed && !m_bStop; ++i) {
            CString detail;
            if (!m_pSender->SendFile(files[static_cast<size_t>(i)], options, detail)) {
                // What arrived and what did not: the earlier files stay stored.
                const int sent = m_nFilesSent.load();
                CString text;
                CString counts;
                text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kSendFailed), detail.GetString());
                counts.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kSentAndNot), sent, total, total - sent);
                Report(text + L" " + counts, sent, total, true);
                failed = true;
                break;
            }
            m_nFilesSent = i + 1;
            ::SendMessageW(self, kMsgProgress, static_cast<WPARAM>(m_nFilesSent.load() * 100 / total), 0);
            CString text;
            text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kSentOfTotal), m_nFilesSent.load(), total);
            Report(text, m_nFilesSent.load(), total);
        }
        m_pSender->Close();
        if (!failed && !m_bStop)
            ::SendMessageW(self, kMsgProgress, 100, 0);
    }
    ::SendMessageW(self, kMsgRunState, 0, 0);
    m_bWorkerDone = true;
}

CString CWLSendDlg::SentText(int sent)
{
    if (sent == 1)
        return CVSWorklistMLSupport::GetString(wl_send_texts::kOneFileSent);
    CString text;
    text.Format(CVSWorklistMLSupport::GetString(wl_send_texts::kFilesSent), sent);
    return text;
}

// The status line is one line: a longer text (a failure's whole reason, which the box after it
// shows whole) ends in an ellipsis at the line's end instead of being clipped in mid-word.
CString CWLSendDlg::StatusLine(CWnd& label, const CString& text)
{
    CEXResMngr* resources = wl_send_dlg::Resources();
    const auto* theme =
        resources != nullptr ? dynamic_cast<CEXStaticTheme*>(resources->GetTheme(wl_send_dlg::kLabelTheme)) : nullptr;
    const CRFont* font = theme != nullptr && theme->m_pFontSet != nullptr ? theme->m_pFontSet->GetFont(0) : nullptr;
    if (font == nullptr)
        return text;
    CRect line;
    label.GetClientRect(&line);
    CClientDC dc(&label);
    return font->Abridge(&dc, text, line, 0);
}

void CWLSendDlg::OnStatus(const WLSendStatus& status)
{
    m_strStatus = status.text;
    if (status.sent == status.total && status.total > 0) {
        m_strStatus = CVSWorklistMLSupport::GetString(wl_send_texts::kAllFilesSent);
        if (!m_bClosing)
            ShowMessage(SentText(status.sent));
    }
    if (CWnd* label = GetDlgItem(kIdStatus))
        label->SetWindowText(StatusLine(*label, m_strStatus));
    if (status.failed && !m_bClosing)
        ShowError(m_strStatus);
}
