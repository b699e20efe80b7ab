// The main program's top-level window: hot keys, timers, the relay of the loader's
// notifications to the viewer module, the messages other programs send, and the close order
// (viewer module, study-list module, then the window).
#pragma once

#include "ui/FrameWnd.h"

class IXCommonModule;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;

    // 10 to 60 seconds in steps of 10; else 0 and the timer stops.
    int SetTimer_AutoLoading(int seconds);
    void KillTimer_AutoLoading();
    // Any period above 0; else 0 and the timer stops.
    int SetTimer_AdditionalImage(int seconds);
    void KillTimer_AdditionalImage();

    BOOL DestroyWindow() override;

    static constexpr const wchar_t* kClassName = L"PelidorMainFrame";

    int m_bConfirmClose = 1;
    int m_bMemoryWarningShown = 0;
    int m_bAutoLoadingRelay = 1;
    int m_bAdditionalImageRelay = 1;
    // The last command line a later start handed over.
    CString m_strHandedOverCommandLine;

    // The outside planning and analysis programs: each one's process while it runs (0 when
    // none), watched by its timer.
    DWORD m_hOrthoviewProcess = 0;
    CString m_strOrthoviewResultFolder;
    UINT m_nOrthoviewPollMs = 0;
    DWORD m_hQMassProcess = 0;
    DWORD m_hQFlowProcess = 0;
    // The export description of the Orthoview results in that folder, handed to the viewer;
    // false when there is nothing to hand over.
    bool CollectOrthoviewResults(const CString& resultFolder);

    enum : UINT {
        kMsgLoaderNotification = 1522,
        kMsgDictationMode = 1524,
        kMsgMemoryWarning = 1624,
        kMsgFileOpenError = 1625,
        kMsgAutoLogOut = 3029,
        kMsgShareImage = 4025,
        kMsgOutsideCallStudy = 1724,
        kMsgOutsideCallRelated = 1725,
        kMsgOutsideCallPatient = 1726,
        kMsgMonitorSetupDrop = 5025,
        kMsgIgnored = 10524,
        kMsgReleaseMutex = 10624,
        kMsgAutoLogOutDone = 10625,
        kMsgAutoLoadingTick = 10628,
        kMsgAdditionalImageTick = 10629,
        kMsgOrthoviewStart = 1530,
        kMsgMedisStart = 5024,
        kMsgCardiacImport = 1525,
    };
    enum : UINT_PTR {
        kTimerOrthoview = 9993,
        kTimerQMass = 9995,
        kTimerQFlow = 9996,
        kTimerFootSwitch = 9997,
        kTimerAutoLoading = 9998,
        kTimerAdditionalImage = 9999,
    };

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    LRESULT OnCreateMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateAppMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimerMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnHotKeyMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommandMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoaderNotification(WPARAM wParam, LPARAM lParam);
    LRESULT OnMemoryWarning(WPARAM wParam, LPARAM lParam);
    LRESULT OnFileOpenError(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayTick(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoLogOut(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseMutex(WPARAM wParam, LPARAM lParam);
    LRESULT OnNothing(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenImage(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenPacsWorklist(WPARAM wParam, LPARAM lParam);
    LRESULT OnStudyStatusRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnPacsOperation(WPARAM wParam, LPARAM lParam);
    LRESULT OnShareImage(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrthoviewStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnMedisStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnCardiacImport(WPARAM wParam, LPARAM lParam);
    // A foot-switch button pressed or let go: 1 when the button has a name.
    LRESULT OnFootSwitchButton(WPARAM wParam, LPARAM lParam);
    // The watch of a planning program's process on its timer.
    void WatchOutsideProgram(UINT timer);
    DECLARE_MESSAGE_MAP()

private:
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // The foreground window is the frame or lies in its window tree.
    bool ForegroundIsOurs() const;
    bool CloseLater(LPARAM retry);
    void CancelForegroundDialogs();
    void CloseWindowHandling();
    void ToggleWorklist();
    static void SendToViewer(UINT id, void* data = nullptr);
    // Starts the job loader beside the program when setting.ini asks for it and none runs.
    static void StartJobLoader();
    // Restores the frame and brings it in front of every other window.
    void BringToFront();
};
