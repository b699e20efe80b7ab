// The DICOM send dialog (template 4001): sends a list of files from the medium to a storage
// server on a worker thread of its own, with progress, Stop, optional re-encoding and a new
// Patient ID, and a C-ECHO network test.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "Marnoc/WLDicomSender.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CDcmApp;
class CStringList;

// What the worker reports with message 1124.
struct MARNOC_EXPORT WLSendStatus {
    CString text;
    int sent = 0;
    int total = 0;
    // The run ended at this record: the text says why, in a box too, since the status line
    // shows only its start.
    bool failed = false;
};

class MARNOC_EXPORT CWLSendDlg : public CEXDialog {
public:
    static constexpr UINT IDD = 4001;
    static constexpr UINT kMsgStatus = WM_USER + 100;
    static constexpr int kIdServerGroup = 4006, kIdOptionsGroup = 4007, kIdAeTitle = 4008, kIdHost = 4009,
                         kIdPort = 4010, kIdAeLabel = 4011, kIdHostLabel = 4012, kIdPortLabel = 4013,
                         kIdChangeId = 4014, kIdNewId = 4015, kIdCompressionLabel = 4016, kIdCompression = 4017,
                         kIdProgress = 4020, kIdStatus = 4021, kIdNetworkTest = 4022;

    // The list stays the caller's until the dialog returns.
    explicit CWLSendDlg(CStringList* files, CWnd* parent = nullptr);
    ~CWLSendDlg() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // True from Send until the worker has ended.
    bool IsSending() const { return !m_bWorkerDone; }
    int GetFilesSent() const { return m_nFilesSent.load(); }
    const CString& GetStatusText() const { return m_strStatus; }
    int GetFileCount() const;

    // Tests run the modal loop in place of the user: the hook gets the dialog instead of its
    // window and returns the result; an empty hook shows the dialog again.
    using ModalHook = std::function<INT_PTR(CWLSendDlg& dialog)>;
    static void SetModalHook(ModalHook hook);

    // "n files were sent.", or its one-file form.
    static CString SentText(int sent);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    enum : UINT { kMsgProgress = WM_USER + 101, kMsgRunState = WM_USER + 102 };

    static void RegisterTemplate();
    void BindControls();
    void ApplyThemes();
    void ShowFileCount();
    // Reads the fields; false, after telling the user why, when they name no usable server.
    bool TakeFields(WLSendPeer& peer);
    void OnNetworkTest();
    void OnChangeId();
    void StartSending(const WLSendPeer& peer);
    void StopSending();
    // Halts the worker and waits for it, answering its reports meanwhile.
    void JoinWorker();
    void RunWorker(WLSendPeer peer, WLSendOptions options);
    void Report(const CString& text, int sent, int total, bool failed = false);
    void OnStatus(const WLSendStatus& status);
    static CString StatusLine(CWnd& label, const CString& text);
    void OnRunState(bool running);
    void ShowMessage(const CString& text);
    // The same box titled as an error.
    void ShowError(const CString& text);

    CEXStatic m_lblAeTitle, m_lblHost, m_lblPort, m_lblCompression, m_lblStatus;
    CEXEdit m_edtAeTitle, m_edtHost, m_edtPort, m_edtNewId;
    CEXButton m_grpServer, m_grpOptions, m_chkChangeId, m_btnNetworkTest, m_btnSend, m_btnClose;
    CEXComboBox m_cmbCompression;
    CEXProgressCtrl m_progress;

    CString m_strAeTitle = L"KORRIN";
    CString m_strHost;
    CString m_strPort = L"104";
    CString m_strNewId;
    int m_nChangeId = 0;
    int m_nCompression = 1;
    CString m_strStatus;

    CDcmApp* m_pApp;
    std::unique_ptr<CWLDicomSender> m_pSender;
    CStringList* m_pFiles;
    std::thread m_worker;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWorkerDone{true};
    bool m_bClosing = false;
    std::atomic<int> m_nFilesSent{0};
};
