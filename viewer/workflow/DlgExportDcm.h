// The hand-over of one open study to the outside 3D viewer: a worker copies every image into
// the export folder as a DICOM file, runs the reconstruction program over it (which reports
// through the registered message "OZV_RECON_MSG") and, after a reported success, starts the
// viewer on the result. The worker hands every change of the controls to the dialog's thread;
// Cancel stays usable, ends a running reconstruction and waits for the worker.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/XDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CVDataInstanceInfo;

class HALVEX_EXPORT CDlgExportDcm : public CXDialog {
public:
    enum { kTemplate = 1069, kProgress = 7559, kStatus = 7560, kButton = 6164 };
    static constexpr int kHiddenImagePrivilege = 302;
    static constexpr UINT kMessageTimeOption = 12038;

    CDlgExportDcm(const CString& studyUID, CWnd* parent);
    ~CDlgExportDcm() override;

    static UINT m_nMsg;
    static UINT ThreadProc(CDlgExportDcm* dialog);

    int Export();
    int ProcessConvertImage(const CString& kind, const CString& folder, const CString& name,
                            CVDataInstanceInfo* instance);
    int CallRecon();
    int Call3dViewer();
    LRESULT OnReceiveMsg(WPARAM code, LPARAM value);
    void OnBnClickedBtnCancel();

    // Empties one of the two folders the program made at start-up (export and output): links
    // are removed, never followed. 0, touching nothing, for any other folder, "" or "/".
    static int DeleteFolderContents(const CString& folder);
    // The status text of a reconstruction code; empty for an unknown one.
    static CString StatusTextOf(WPARAM code);
    // The viewer's arguments for an output folder: its first sub-folder's "3DSlice1.dcm", else
    // its first file.
    static std::vector<CString> ViewerArguments(const CString& outputFolder);

    int IsSucceeded() const { return m_bSucceeded.load(); }
    int IsWorking() const { return m_bWorking.load(); }
    CString GetStatusText() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // What the worker asks of the dialog's thread.
    struct Update {
        enum Kind { kText, kRange, kPosition, kEnable, kButtonText, kTimedMessage, kNoImageBox, kClose } kind;
        int first = 0;
        int second = 0;
        CString text;
    };
    static void RegisterTemplate();
    void ApplyThemes();
    void Post(Update update);
    void ApplyUpdates();
    void StopWorker();
    bool WaitForRecon(DWORD processId);
    int ExportSeries(const CString& kind, const CString& folder, int& exported);

    CString m_strStudyUID;
    std::atomic<int> m_bSucceeded{0};
    std::atomic<int> m_bWorking{0};
    std::atomic<bool> m_bCancel{false};
    std::atomic<DWORD> m_reconProcess{0};
    std::thread m_worker;
    std::mutex m_updateLock;
    std::vector<Update> m_updates;
    CEXProgressCtrl m_progress;
    CEXStatic m_status;
    CEXButton m_button;
};
